#include "services/sector_settings_service.h"

namespace selvano {

SectorSettingsService::SectorSettingsService(AppDatabase& db) : m_repository(db) {}

SectorSettings SectorSettingsService::getSectorSettings() {
    return m_repository.getSectorSettings();
}

} // namespace selvano
