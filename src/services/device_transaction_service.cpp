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
    const QStringList photos = stored ? stored->photos : QStringList();
    for (const QString& photo : photos)
        m_files.markFreeable(photo); // a crash before the deletions leaves them to the next start
    try {
        m_repository.deleteTransaction(id);
    } catch (...) {
        for (const QString& photo : photos)
            m_files.deleteFile(photo); // still named: kept
        throw;
    }
    for (const QString& photo : photos)
        m_files.deleteFile(photo);
}

} // namespace selvano
