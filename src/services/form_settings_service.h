#pragma once

#include "repositories/form_settings_repository.h"

namespace selvano {

class FormSettingsService {
public:
    explicit FormSettingsService(AppDatabase& db = AppDatabase::instance());

    ServiceFormSettings getServiceFormSettings();
    AppointmentFormSettings getAppointmentFormSettings();
    ProductFormSettings getProductFormSettings();
    QuoteFormSettings getQuoteFormSettings();
    DeviceTransactionFormSettings getDeviceTransactionFormSettings();

    void updateServiceFormSettings(const ServiceFormSettings& settings);
    void updateAppointmentFormSettings(const AppointmentFormSettings& settings);
    void updateQuoteFormSettings(const QuoteFormSettings& settings);
    void updateDeviceTransactionFormSettings(const DeviceTransactionFormSettings& settings);

private:
    FormSettingsRepository m_repository;
};

} // namespace selvano
