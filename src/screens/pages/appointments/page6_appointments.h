#pragma once

#include "models/appointment.h"
#include "models/form_field_definition.h"
#include "services/appointment_schedule.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace selvano {

class AppProvider;
class AppointmentForm;
class CountCardRow;
class FilterBar;
class MonthCalendarDialog;
class PageTemplateMap;
class PagedRecordTable;

// The appointments page: the four status cards, the add form for single appointments and
// series, the coming days' panel and the list with its search, status and day filters.
// The main screen builds a new instance each time its rail item is chosen.
class Appointments : public QWidget {
    Q_OBJECT

public:
    Appointments(AppProvider& provider, QWidget* parent = nullptr);

    PagedRecordTable* table() const { return m_table; }
    AppointmentForm* form() const { return m_form; }
    // The appointment of a table record (its index into the page's list).
    const Appointment& appointmentAt(int record) const { return m_appointments[record]; }
    std::optional<QDateTime> filterDate() const { return m_filterDate; }
    // Sets the day filter as a tap on a coming day or "Seç" does; the page number stays.
    void setFilterDate(const std::optional<QDateTime>& day);
    // Opens the month calendar over the page and returns at once.
    void showCalendar();
    MonthCalendarDialog* calendar() const { return m_calendar; }

    // The page's copy of the stored message and receipt texts of every status, read once
    // after the first frame; the messages, receipts and the detail dialog's editor use it.
    PageTemplateMap* templates() const { return m_templates; }
    // Opens the detail dialog of the appointment with that id over the page.
    void showDetail(const QString& appointmentId);
    // The filled message text of the status through click-to-chat, after the can-open test.
    void sendStatusWhatsApp(const Appointment& appointment, const QString& status);
    // The roll receipt of the status's filled text, printed and then offered for saving.
    void printAppointmentReceipt(const Appointment& appointment, const QString& status);
    // The template box of the appointment's status (a detail dialog's foot).
    QWidget* buildTemplateEditor(const Appointment& appointment);

signals:
    // "Detay" in a row.
    void detailRequested(const QString& appointmentId);

private:
    QWidget* buildList();
    void buildTable();
    void redraw();
    void applyFilters(bool resetPage);
    void updateCount();
    void updateDayRow();
    void rebuildUpcoming();

    AppProvider& m_provider;
    QList<Appointment> m_appointments; // the provider's list as of the last redraw
    std::vector<SlotKey> m_keys;       // of m_appointments
    QDateTime m_now;                   // read once per redraw
    QString m_fieldsSignature;
    QList<FormFieldDefinition> m_columnFields; // the custom columns, searched too
    std::optional<QDateTime> m_filterDate;

    CountCardRow* m_cards = nullptr;
    AppointmentForm* m_form = nullptr;
    QWidget* m_upcoming = nullptr;
    QVBoxLayout* m_upcomingColumn = nullptr;
    QWidget* m_upcomingBody = nullptr;
    QLabel* m_count = nullptr;
    FilterBar* m_filters = nullptr;
    QPushButton* m_dayButton = nullptr;
    QLabel* m_dayLabel = nullptr;
    QLabel* m_dayBadge = nullptr;
    QPushButton* m_dayClear = nullptr;
    PagedRecordTable* m_table = nullptr;
    MonthCalendarDialog* m_calendar = nullptr;
    PageTemplateMap* m_templates = nullptr;
};

} // namespace selvano
