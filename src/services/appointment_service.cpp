#include "services/appointment_service.h"

namespace selvano {

AppointmentService::AppointmentService(AppDatabase& db) : m_repository(db) {}

QList<Appointment> AppointmentService::getAllAppointments() {
    return m_repository.getAllAppointments();
}

std::optional<Appointment> AppointmentService::getAppointmentById(const QString& id) {
    return m_repository.getAppointmentById(id);
}
QList<Appointment> AppointmentService::getAppointmentsAt(const QDateTime& date) {
    return m_repository.getAppointmentsAt(date);
}
void AppointmentService::addAppointment(const Appointment& appointment) {
    m_repository.insertAppointment(appointment);
}
void AppointmentService::updateAppointment(const Appointment& appointment) {
    m_repository.updateAppointment(appointment);
}
void AppointmentService::deleteAppointment(const QString& id) {
    m_repository.deleteAppointment(id);
}

} // namespace selvano
