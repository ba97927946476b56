#pragma once

#include "repositories/appointment_repository.h"

namespace selvano {

// Appointments; forwards to the repository.
class AppointmentService {
public:
    explicit AppointmentService(AppDatabase& db = AppDatabase::instance());

    QList<Appointment> getAllAppointments();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<Appointment> getAppointmentById(const QString& id);
    // The stored rows of one moment, in list order. Throws on failure.
    QList<Appointment> getAppointmentsAt(const QDateTime& date);
    void addAppointment(const Appointment& appointment);
    void updateAppointment(const Appointment& appointment);
    void deleteAppointment(const QString& id);

private:
    AppointmentRepository m_repository;
};

} // namespace selvano
