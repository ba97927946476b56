#pragma once

#include "database/app_database.h"
#include "models/form_settings.h"

namespace selvano {

// The custom fields of the record forms, one row per form type.
class FormSettingsRepository {
public:
    explicit FormSettingsRepository(AppDatabase& db = AppDatabase::instance());

    // A missing row (or an empty text) gives the form with no fields; a row that cannot be
    // read whole (a field that breaks the rules, malformed JSON) fails, as does the database.
    ServiceFormSettings getServiceFormSettings() const;
    AppointmentFormSettings getAppointmentFormSettings() const;
    ProductFormSettings getProductFormSettings() const;
    QuoteFormSettings getQuoteFormSettings() const;
    DeviceTransactionFormSettings getDeviceTransactionFormSettings() const;

    void updateServiceFormSettings(const ServiceFormSettings& settings) const;
    void updateAppointmentFormSettings(const AppointmentFormSettings& settings) const;
    void updateQuoteFormSettings(const QuoteFormSettings& settings) const;
    void updateDeviceTransactionFormSettings(const DeviceTransactionFormSettings& settings) const;

private:
    template <class Settings> Settings readSettings() const {
        Settings settings;
        settings.fields = readFields(QString::fromLatin1(Settings::formType));
        return settings;
    }
    QList<FormFieldDefinition> readFields(const QString& formType) const;
    void writeSettings(const QString& formType, const QList<FormFieldDefinition>& fields) const;

    AppDatabase& m_db;
};

} // namespace selvano
