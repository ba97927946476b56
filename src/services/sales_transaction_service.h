#pragma once

#include "repositories/sales_transaction_repository.h"

namespace selvano {

// Sale lines; forwards to the repository. Lines are never changed.
class SalesTransactionService {
public:
    explicit SalesTransactionService(AppDatabase& db = AppDatabase::instance());

    QList<SalesTransaction> getAllTransactions();
    void addTransaction(const SalesTransaction& transaction);
    void deleteTransaction(const QString& id);

private:
    SalesTransactionRepository m_repository;
};

} // namespace selvano
