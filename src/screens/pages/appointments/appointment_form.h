#pragma once

#include "models/form_field_definition.h"
#include "widgets/record_form.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QVBoxLayout;

namespace selvano {

class AppProvider;
class CustomFormFields;
class DateButton;
class TimeButton;

// The "Yeni Randevu Ekle" card: one appointment, or a series of one to twenty that share the
// customer, texts, fee and custom values and differ in day, time and duration. A series is
// stored in one transaction: all of it or none.
class AppointmentForm : public QWidget {
    Q_OBJECT

public:
    explicit AppointmentForm(AppProvider& provider, QWidget* parent = nullptr);

    // The form's custom fields and the active staff, from the provider's state now.
    void refresh();

    enum class Mode { Single, Series };
    Mode mode() const { return m_mode; }
    QString paymentType() const { return m_paymentType; }
    int seriesCount() const { return int(m_slots.size()); }
    QDateTime selectedDate() const { return m_selectedDate; }
    QString selectedTime() const { return m_selectedTime; }
    int duration() const { return m_duration; }

    // One planned appointment of a series.
    struct Slot {
        QDateTime date;
        QString time;
        int duration = 60;
        QWidget* card = nullptr;
        DateButton* dateButton = nullptr;
        TimeButton* timeButton = nullptr;
        QLineEdit* durationInput = nullptr;
        QLabel* durationError = nullptr;
    };
    const QList<Slot>& slotList() const { return m_slots; }

private:
    void buildChoices();
    void buildInputs();
    void setMode(Mode mode);
    void setPaymentType(const QString& type);
    void ensureSlots(int count);
    void resetSlots();
    void addSlot();
    bool validate();
    void save();
    void saveSingle();
    void saveSeries();
    void clearAfterSave();

    AppProvider& m_provider;
    Mode m_mode = Mode::Single;
    QString m_paymentType;
    QDateTime m_selectedDate;
    QString m_selectedTime;
    int m_duration = 60;
    QString m_fieldsSignature;

    RecordForm* m_form = nullptr;
    QPushButton* m_singleChip = nullptr;
    QPushButton* m_seriesChip = nullptr;
    QWidget* m_seriesChoices = nullptr;      // the payment chips of a series
    QWidget* m_seriesCountChoices = nullptr; // how many appointments a series holds
    QPushButton* m_inAdvanceChip = nullptr;
    QPushButton* m_perAppointmentChip = nullptr;
    QComboBox* m_count = nullptr;
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_issue = nullptr;
    QWidget* m_dateSlot = nullptr;
    QWidget* m_timeSlot = nullptr;
    QWidget* m_durationSlot = nullptr;
    DateButton* m_dateButton = nullptr;
    TimeButton* m_timeButton = nullptr;
    QLineEdit* m_durationInput = nullptr;
    QLabel* m_durationError = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_fee = nullptr;
    QLineEdit* m_partPrice = nullptr;
    QList<QLabel*> m_requiredErrors; // name, phone, fee, part price
    CustomFormFields* m_custom = nullptr;
    QWidget* m_slotArea = nullptr;
    QVBoxLayout* m_slotColumn = nullptr;
    QList<Slot> m_slots;
    QPushButton* m_saveButton = nullptr;
};

} // namespace selvano
