#pragma once

#include "models/appointment.h"
#include "services/appointment_schedule.h"
#include "widgets/record_page.h"

#include <QDateTime>
#include <QList>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace selvano {

class AppointmentForm;
class MonthCalendarDialog;

// The appointments page: the four status cards, the add form for single appointments and
// series, the coming days' panel and the list with its search, status and day filters.
// The main screen builds a new instance each time its rail item is chosen.
class Appointments : public RecordPageOf<Appointment> {
    Q_OBJECT

public:
    Appointments(AppProvider& provider, QWidget* parent = nullptr);

    AppointmentForm* form() const { return m_form; }
    // The appointment of a table record (its index into the page's list).
    const Appointment& appointmentAt(int record) const { return recordAt(record); }
    std::optional<QDateTime> filterDate() const { return m_filterDate; }
    // Sets the day filter as a tap on a coming day or "Seç" does; the page number stays.
    void setFilterDate(const std::optional<QDateTime>& day);
    // Opens the month calendar over the page and returns at once.
    void showCalendar();
    MonthCalendarDialog* calendar() const { return m_calendar; }

    // The filled message text of the status through click-to-chat, after the can-open test.
    void sendStatusWhatsApp(const Appointment& appointment, const QString& status);
    // The roll receipt of the status's filled text, printed and then offered for saving.
    void printAppointmentReceipt(const Appointment& appointment, const QString& status);
    // The template box of the appointment's status (a detail dialog's foot).
    QWidget* buildTemplateEditor(const Appointment& appointment);

protected:
    using RecordPageOf::filterDate;
    void openDetail(const Appointment& appointment) override;
    QList<FormFieldDefinition> columnFields() const override;
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) override;
    void listRead() override;
    void recordMoved(int from, int to) override;
    void refreshParts() override;
    void redrawn() override;
    // Its own filter: the status, and the day or else only the coming ones.
    void applyFilters() override { filterList(true); }

private:
    static RecordPageConfig pageSettings(Appointments* page);
    QString filledText(const Appointment& appointment, const QString& status, int text) const;
    void buildDayRow(QFrame* card);
    void filterList(bool resetPage);
    void updateCount();
    void updateDayRow();
    void rebuildUpcoming();

    std::vector<SlotKey> m_keys;               // of the list
    QDateTime m_now;                           // read once per redraw
    QList<FormFieldDefinition> m_columnFields; // the custom columns, searched too
    std::optional<QDateTime> m_filterDate;

    // The coming days' panel: its card and column, and the content made afresh each redraw.
    struct Upcoming {
        QWidget* card = nullptr;
        QVBoxLayout* column = nullptr;
        QWidget* body = nullptr;
    };
    // The day filter's row: the button with its day and badge, and its clear button.
    struct DayRow {
        QPushButton* button = nullptr;
        QLabel* label = nullptr;
        QLabel* badge = nullptr;
        QPushButton* clear = nullptr;
    };

    AppointmentForm* m_form = nullptr;
    Upcoming m_upcoming;
    DayRow m_day;
    MonthCalendarDialog* m_calendar = nullptr;
};

} // namespace selvano
