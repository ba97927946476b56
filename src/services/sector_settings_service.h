#pragma once

#include "repositories/sector_settings_repository.h"

namespace selvano {

class SectorSettingsService {
public:
    explicit SectorSettingsService(AppDatabase& db = AppDatabase::instance());

    SectorSettings getSectorSettings(); // never fails

private:
    SectorSettingsRepository m_repository;
};

} // namespace selvano
