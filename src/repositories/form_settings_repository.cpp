#include "repositories/form_settings_repository.h"

#include "database/database_helper.h"
#include "utils/app_error.h"
#include "utils/json_map.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

FormSettingsRepository::FormSettingsRepository(AppDatabase& db) : m_db(db) {}

ServiceFormSettings FormSettingsRepository::getServiceFormSettings() const {
    return readSettings<ServiceFormSettings>();
}
AppointmentFormSettings FormSettingsRepository::getAppointmentFormSettings() const {
    return readSettings<AppointmentFormSettings>();
}
ProductFormSettings FormSettingsRepository::getProductFormSettings() const {
    return readSettings<ProductFormSettings>();
}
QuoteFormSettings FormSettingsRepository::getQuoteFormSettings() const {
    return readSettings<QuoteFormSettings>();
}
DeviceTransactionFormSettings FormSettingsRepository::getDeviceTransactionFormSettings() const {
    return readSettings<DeviceTransactionFormSettings>();
}

void FormSettingsRepository::updateServiceFormSettings(const ServiceFormSettings& s) const {
    writeSettings(QString::fromLatin1(ServiceFormSettings::formType), s.fields);
}
void FormSettingsRepository::updateAppointmentFormSettings(const AppointmentFormSettings& s) const {
    writeSettings(QString::fromLatin1(AppointmentFormSettings::formType), s.fields);
}
void FormSettingsRepository::updateQuoteFormSettings(const QuoteFormSettings& s) const {
    writeSettings(QString::fromLatin1(QuoteFormSettings::formType), s.fields);
}
void FormSettingsRepository::updateDeviceTransactionFormSettings(
    const DeviceTransactionFormSettings& s) const {
    writeSettings(QString::fromLatin1(DeviceTransactionFormSettings::formType), s.fields);
}

QList<FormFieldDefinition> FormSettingsRepository::readFields(const QString& formType) const {
    SQLite::Statement query(m_db.database(),
                            "SELECT fields FROM form_settings WHERE form_type = ? LIMIT 1");
    query.bind(1, formType.toStdString());
    if (!query.executeStep())
        return {};
    // The list is written whole: one unreadable field fails the read rather than giving part
    // of the list, which a save would then store over the rest.
    const RowReader row(query);
    const QString text = row.textOr("fields", QStringLiteral("[]"));
    const auto fail = [&](const std::string& why) {
        return BadValue("form_settings (" + formType.toStdString() + "): " + why);
    };
    if (row.hasDefaults())
        throw fail("column 'fields' does not hold text");
    if (text.isEmpty())
        return {};
    const auto json = parseJson(text);
    if (!json || !json->is_array())
        throw fail("the fields are not a JSON array");
    QList<FormFieldDefinition> fields;
    for (const auto& element : *json) {
        try {
            fields.append(FormFieldDefinition::fromJson(element));
        } catch (const std::exception& e) {
            throw fail(e.what());
        }
    }
    return fields;
}

void FormSettingsRepository::writeSettings(const QString& formType,
                                           const QList<FormFieldDefinition>& fields) const {
    try {
        OrderedJson array = OrderedJson::array();
        for (const auto& field : fields)
            array.push_back(field.toJson());
        insertRow(m_db.database(), "form_settings",
                  {{"id", formType}, {"form_type", formType}, {"fields", encodeJson(array)}},
                  ConflictRule::Replace);
        logLine(QStringLiteral("Form settings updated successfully: %1 (%2 fields)")
                    .arg(formType)
                    .arg(fields.size()));
    } catch (...) {
        logLine(QStringLiteral("Error updating form settings (") + formType +
                QStringLiteral("): ") + currentErrorText());
        throw;
    }
}

} // namespace selvano
