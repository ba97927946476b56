#include "services/device_service.h"

namespace selvano {

DeviceService::DeviceService(AppDatabase& db) : m_repository(db) {}

QList<Device> DeviceService::getAllDevices() {
    return m_repository.getAllDevices();
}

std::optional<Device> DeviceService::getDeviceById(const QString& id) {
    return m_repository.getDeviceById(id);
}
void DeviceService::addDevice(const Device& device) {
    m_repository.insertDevice(device);
}
void DeviceService::updateDevice(const Device& device) {
    m_repository.updateDevice(device);
}
void DeviceService::deleteDevice(const QString& id) {
    m_repository.deleteDevice(id);
}

} // namespace selvano
