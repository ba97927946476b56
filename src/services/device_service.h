#pragma once

#include "repositories/device_repository.h"

namespace selvano {

// Service jobs. Deleting one deletes its row only, never a file.
class DeviceService {
public:
    explicit DeviceService(AppDatabase& db = AppDatabase::instance());

    QList<Device> getAllDevices();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<Device> getDeviceById(const QString& id);
    void addDevice(const Device& device);
    void updateDevice(const Device& device);
    void deleteDevice(const QString& id);

private:
    DeviceRepository m_repository;
};

} // namespace selvano
