#pragma once

#include "repositories/device_transaction_repository.h"
#include "services/file_service.h"

namespace selvano {

// Device purchases and sales. Deleting one deletes its photos once the row is gone, those no
// other row names.
class DeviceTransactionService {
public:
    explicit DeviceTransactionService(AppDatabase& db = AppDatabase::instance());

    QList<DeviceTransaction> getAllTransactions();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<DeviceTransaction> getTransactionById(const QString& id);
    void addTransaction(const DeviceTransaction& transaction);
    void updateTransaction(const DeviceTransaction& transaction); // keeps every photo
    void deleteTransaction(const QString& id);

private:
    DeviceTransactionRepository m_repository;
    FileService m_files;
};

} // namespace selvano
