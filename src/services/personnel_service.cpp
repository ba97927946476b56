#include "services/personnel_service.h"

namespace selvano {

PersonnelService::PersonnelService(AppDatabase& db) : m_repository(db) {}

QList<Personnel> PersonnelService::getAllPersonnel() {
    return m_repository.getAllPersonnel();
}
void PersonnelService::addPersonnel(const Personnel& personnel) {
    m_repository.insertPersonnel(personnel);
}
void PersonnelService::updatePersonnel(const Personnel& personnel) {
    m_repository.updatePersonnel(personnel);
}
void PersonnelService::deletePersonnel(const QString& id) {
    m_repository.deletePersonnel(id);
}

} // namespace selvano
