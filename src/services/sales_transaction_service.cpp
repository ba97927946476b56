#include "services/sales_transaction_service.h"

namespace selvano {

SalesTransactionService::SalesTransactionService(AppDatabase& db) : m_repository(db) {}

QList<SalesTransaction> SalesTransactionService::getAllTransactions() {
    return m_repository.getAllTransactions();
}
void SalesTransactionService::addTransaction(const SalesTransaction& transaction) {
    m_repository.insertTransaction(transaction);
}
void SalesTransactionService::deleteTransaction(const QString& id) {
    m_repository.deleteTransaction(id);
}

} // namespace selvano
