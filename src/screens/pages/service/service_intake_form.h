#pragma once

#include "models/device.h"
#include "models/form_field_definition.h"
#include "widgets/record_form.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace selvano {

// "Hizmet Kaydı Formu": customer, phone, fees, date, staff member, description and the
// service form's custom fields. "Hizmet Kaydı Oluştur" stores a new job as received and empties
// the form; a refused or failed store keeps every input as typed.
class ServiceIntakeForm : public RecordForm {
    Q_OBJECT

public:
    ServiceIntakeForm(AppProvider& provider, QWidget* parent = nullptr);

    // The custom fields' inputs for the service form's fields.
    void setFields(const QList<FormFieldDefinition>& fields);
    // The staff choices follow the active staff; a choice no longer offered is dropped.
    void refresh();

private:
    static RecordFormConfig formConfig();
    bool validate();
    Device buildNewDevice() const;
    void createDevice();
    void clear();

    AppProvider& m_provider;
    std::optional<QString> m_selectedPersonnel;
    QStringList m_photos; // nothing on this page adds a photo
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_repairPrice = nullptr;
    QLineEdit* m_partPrice = nullptr;
    QPlainTextEdit* m_issue = nullptr;
    QLabel* m_customerNameError = nullptr;
    QLabel* m_phoneError = nullptr;
    QLabel* m_repairPriceError = nullptr;
    QLabel* m_partPriceError = nullptr;
    DateButton* m_dateButton = nullptr;
    QComboBox* m_personnel = nullptr;
    CustomFormFields* m_custom = nullptr;
    QPushButton* m_createButton = nullptr;
};

} // namespace selvano
