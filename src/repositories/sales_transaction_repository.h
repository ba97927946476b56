#pragma once

#include "models/sales_transaction.h"
#include "repositories/record_table.h"

namespace selvano {

// Sale lines, newest first; lines of one moment in the order they were stored. Lines are only
// added and deleted.
class SalesTransactionRepository {
public:
    explicit SalesTransactionRepository(AppDatabase& db = AppDatabase::instance());

    QList<SalesTransaction> getAllTransactions() const; // never fails: empty list, failure logged
    void insertTransaction(const SalesTransaction& transaction) const;
    void deleteTransaction(const QString& id) const;
    std::optional<SalesTransaction>
    getTransactionById(const QString& id) const; // None when no row has it
    // The lines of one moment (one sale's), in list order. Throws on failure.
    QList<SalesTransaction> getTransactionsAt(const QDateTime& date) const;

private:
    static SqlRow toRow(const SalesTransaction& transaction);
    static SalesTransaction fromRow(const RowReader& row);

    RecordTable<SalesTransaction> m_table;
};

} // namespace selvano
