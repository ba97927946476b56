#pragma once

#include "repositories/personnel_repository.h"

namespace selvano {

// Staff members. Their photos are handled by the settings page, not here.
class PersonnelService {
public:
    explicit PersonnelService(AppDatabase& db = AppDatabase::instance());

    QList<Personnel> getAllPersonnel();
    void addPersonnel(const Personnel& personnel);
    void updatePersonnel(const Personnel& personnel);
    void deletePersonnel(const QString& id);

private:
    PersonnelRepository m_repository;
};

} // namespace selvano
