#pragma once

#include "repositories/appointment_repository.h"

namespace selvano {

// Appointments; forwards to the repository.
class AppointmentService {
public:
    explicit AppointmentService(AppDatabase& db = AppDatabase::instance());

    QList<Appointment> getAllAppointments();
    void addAppointment(const Appointment& appointment);
    void updateAppointment(const Appointment& appointment);
    void deleteAppointment(const QString& id);

private:
    AppointmentRepository m_repository;
};

} // namespace selvano
