#include "services/sales_transaction_service.h"

namespace selvano {

SalesTransactionService::SalesTransactionService(AppDatabase& db) : m_repository(db) {}

QList<SalesTransaction> SalesTransactionService::getAllTransactions() {
    return m_repository.getAllTransactions();
}

std::optional<SalesTransaction> SalesTransactionService::getTransactionById(const QString& id) {
    return m_repository.getTransactionById(id);
}
QList<SalesTransaction> SalesTransactionService::getTransactionsAt(const QDateTime& date) {
    return m_repository.getTransactionsAt(date);
}
void SalesTransactionService::addTransaction(const SalesTransaction& transaction) {
    m_repository.insertTransaction(transaction);
}
void SalesTransactionService::deleteTransaction(const QString& id) {
    m_repository.deleteTransaction(id);
}

} // namespace selvano
