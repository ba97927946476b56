#include "services/form_settings_service.h"

namespace selvano {

FormSettingsService::FormSettingsService(AppDatabase& db) : m_repository(db) {}

ServiceFormSettings FormSettingsService::getServiceFormSettings() {
    return m_repository.getServiceFormSettings();
}
AppointmentFormSettings FormSettingsService::getAppointmentFormSettings() {
    return m_repository.getAppointmentFormSettings();
}
ProductFormSettings FormSettingsService::getProductFormSettings() {
    return m_repository.getProductFormSettings();
}
QuoteFormSettings FormSettingsService::getQuoteFormSettings() {
    return m_repository.getQuoteFormSettings();
}
DeviceTransactionFormSettings FormSettingsService::getDeviceTransactionFormSettings() {
    return m_repository.getDeviceTransactionFormSettings();
}

void FormSettingsService::updateServiceFormSettings(const ServiceFormSettings& settings) {
    m_repository.updateServiceFormSettings(settings);
}
void FormSettingsService::updateAppointmentFormSettings(const AppointmentFormSettings& settings) {
    m_repository.updateAppointmentFormSettings(settings);
}
void FormSettingsService::updateQuoteFormSettings(const QuoteFormSettings& settings) {
    m_repository.updateQuoteFormSettings(settings);
}
void FormSettingsService::updateDeviceTransactionFormSettings(
    const DeviceTransactionFormSettings& settings) {
    m_repository.updateDeviceTransactionFormSettings(settings);
}

} // namespace selvano
