#pragma once

#include "models/appointment.h"
#include "widgets/edit_dialog_frame.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace selvano {

class AppProvider;
class CustomFormFields;
class TimeButton;

// "Randevu Düzenle": edits an appointment's customer, phone, issue, day, time, duration, fee,
// cost, staff member, notes and custom fields. Texts are stored as typed and nothing is
// required; only "Ücret" and "Gider" must be empty or read as amounts ("1250,50"). "Kaydet"
// stores through AppProvider and closes; a refused or failed save keeps what was typed.
class AppointmentEditDialog : public EditDialogFrame {
    Q_OBJECT

public:
    AppointmentEditDialog(AppProvider& provider, const Appointment& appointment,
                          QWidget* parent = nullptr);

    // The appointment as "Kaydet" stores it now.
    Appointment changedAppointment() const;
    const QStringList& staffNames() const { return m_staffNames; }
    std::optional<QString> staffChoice() const;
    int duration() const { return m_duration; }
    CustomFormFields* customFields() const { return m_custom; }

protected:
    void store() override;

private:
    AppProvider& m_provider;
    Appointment m_appointment;
    QDateTime m_date;
    int m_duration;
    QStringList m_staffNames;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLineEdit* m_issue;
    TimeButton* m_time;
    QLineEdit* m_durationInput;
    QComboBox* m_staff = nullptr;
    QPlainTextEdit* m_notes;
    CustomFormFields* m_custom;
};

} // namespace selvano
