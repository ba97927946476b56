#pragma once

#include "models/appointment.h"
#include "repositories/record_table.h"

namespace selvano {

// Appointments, latest stored appointment day first; those of one moment in the order they
// were stored.
class AppointmentRepository {
public:
    explicit AppointmentRepository(AppDatabase& db = AppDatabase::instance());

    QList<Appointment> getAllAppointments() const; // never fails: empty list, failure logged
    void insertAppointment(const Appointment& appointment) const;
    void updateAppointment(const Appointment& appointment) const;
    void deleteAppointment(const QString& id) const;
    std::optional<Appointment>
    getAppointmentById(const QString& id) const; // None when no row has it
    // The appointments of one moment, in list order. Throws on failure.
    QList<Appointment> getAppointmentsAt(const QDateTime& date) const;

private:
    static SqlRow toRow(const Appointment& appointment);
    static Appointment fromRow(const RowReader& row);

    RecordTable<Appointment> m_table;
};

} // namespace selvano
