#pragma once

#include "repositories/sales_transaction_repository.h"

namespace selvano {

// Sale lines; forwards to the repository. Lines are never changed.
class SalesTransactionService {
public:
    explicit SalesTransactionService(AppDatabase& db = AppDatabase::instance());

    QList<SalesTransaction> getAllTransactions();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<SalesTransaction> getTransactionById(const QString& id);
    // The stored lines of one moment, in list order. Throws on failure.
    QList<SalesTransaction> getTransactionsAt(const QDateTime& date);
    void addTransaction(const SalesTransaction& transaction);
    void deleteTransaction(const QString& id);

private:
    SalesTransactionRepository m_repository;
};

} // namespace selvano
