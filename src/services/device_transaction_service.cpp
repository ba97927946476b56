#include "services/device_transaction_service.h"

namespace selvano {

DeviceTransactionService::DeviceTransactionService(AppDatabase& db)
    : m_repository(db), m_files(db) {}

QList<DeviceTransaction> DeviceTransactionService::getAllTransactions() {
    return m_repository.getAllTransactions();
}

std::optional<DeviceTransaction> DeviceTransactionService::getTransactionById(const QString& id) {
    return m_repository.getTransactionById(id);
}

void DeviceTransactionService::addTransaction(const DeviceTransaction& transaction) {
    m_repository.insertTransaction(transaction);
}

void DeviceTransactionService::updateTransaction(const DeviceTransaction& transaction) {
    m_repository.updateTransaction(transaction);
}

void DeviceTransactionService::deleteTransaction(const QString& id) {
    const std::optional<DeviceTransaction> stored = m_repository.getTransactionById(id);
    m_repository.deleteTransaction(id);
    if (stored)
        for (const QString& photo : stored->photos)
            m_files.deleteFile(photo);
}

} // namespace selvano
