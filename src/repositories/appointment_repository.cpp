#include "repositories/appointment_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"appointments",
                                    "appointment_date DESC, rowid",
                                    " appointments from database",
                                    "Error loading appointments: ",
                                    "Appointment inserted successfully: ",
                                    "Error inserting appointment: ",
                                    nullptr,
                                    nullptr,
                                    ConflictRule::None,
                                    "appointment_date"};
} // namespace

AppointmentRepository::AppointmentRepository(AppDatabase& db)
    : m_table(db, kTraits, &toRow, &fromRow) {}

QList<Appointment> AppointmentRepository::getAllAppointments() const {
    return m_table.loadAll();
}
void AppointmentRepository::insertAppointment(const Appointment& a) const {
    m_table.insert(a);
}
void AppointmentRepository::updateAppointment(const Appointment& a) const {
    m_table.update(a);
}
void AppointmentRepository::deleteAppointment(const QString& id) const {
    m_table.remove(id);
}
std::optional<Appointment> AppointmentRepository::getAppointmentById(const QString& id) const {
    return m_table.findById(id);
}
QList<Appointment> AppointmentRepository::getAppointmentsAt(const QDateTime& date) const {
    return m_table.loadAt(date);
}

SqlRow AppointmentRepository::toRow(const Appointment& a) {
    return {{"id", a.id},
            {"customer_name", a.customerName},
            {"phone", a.phone},
            {"device_type", a.deviceType},
            {"brand", a.brand},
            {"model", a.model},
            {"issue_description", a.issueDescription},
            {"appointment_date", sqlDate(a.appointmentDate)},
            {"appointment_time", a.appointmentTime},
            {"estimated_duration", qint64(a.estimatedDuration)},
            {"status", a.status},
            {"notes", a.notes},
            {"created_date", sqlDate(a.createdDate)},
            {"extra_fields", sqlJson(a.extraFields)}};
}

Appointment AppointmentRepository::fromRow(const RowReader& row) {
    // The id, the dates, the time and the duration place the appointment: a bad one leaves
    // the row out; any other column takes the model's default for a bad value.
    Appointment a;
    a.id = row.text("id");
    a.customerName = row.textOr("customer_name", a.customerName);
    a.phone = row.textOr("phone", a.phone);
    a.deviceType = row.textOr("device_type", a.deviceType);
    a.brand = row.textOr("brand", a.brand);
    a.model = row.textOr("model", a.model);
    a.issueDescription = row.textOr("issue_description", a.issueDescription);
    a.appointmentDate = row.date("appointment_date");
    a.appointmentTime = row.text("appointment_time");
    a.estimatedDuration = int(row.integer("estimated_duration"));
    a.status = row.textOr("status", a.status);
    a.notes = row.textOr("notes", a.notes);
    a.createdDate = row.date("created_date");
    a.extraFields = row.map("extra_fields");
    return a;
}

} // namespace selvano
