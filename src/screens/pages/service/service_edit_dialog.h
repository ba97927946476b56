#pragma once

#include "models/device.h"
#include "models/form_field_definition.h"
#include "widgets/edit_dialog_frame.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;

namespace selvano {

class AppProvider;
class CustomFormFields;

// "Hizmet Kaydı Düzenle": edits a job's customer, phone, issue, date, staff member, fees and
// custom fields. Fees are stored as typed, but only when empty or readable as a number
// ("1250,50"): anything else keeps the dialog open with "Ücret/Gider geçerli bir sayı olmalı".
// "Kaydet" stores through AppProvider and closes; a failed store keeps the dialog open with
// what was typed.
class ServiceEditDialog : public EditDialogFrame {
    Q_OBJECT

public:
    ServiceEditDialog(AppProvider& provider, const Device& device,
                      const QList<FormFieldDefinition>& fields, QWidget* parent = nullptr);

    // The job as "Kaydet" stores it now.
    Device changedDevice() const;
    // The active staff names offered, and the choice (none when nothing is chosen).
    const QStringList& staffNames() const { return m_staffNames; }
    std::optional<QString> staffChoice() const;
    CustomFormFields* customFields() const { return m_custom; }

signals:
    void deviceUpdated(const QString& id);

protected:
    void store() override;

private:
    AppProvider& m_provider;
    Device m_device;
    QDateTime m_date;
    QStringList m_staffNames;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLineEdit* m_issue;
    QLineEdit* m_repairPrice;
    QLineEdit* m_partPrice;
    QComboBox* m_staff = nullptr;
    CustomFormFields* m_custom;
};

} // namespace selvano
