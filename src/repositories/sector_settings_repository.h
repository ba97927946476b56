#pragma once

#include "database/app_database.h"
#include "database/database_helper.h"
#include "models/sector_settings.h"

namespace selvano {

// The single, read-only sector row (id 1).
class SectorSettingsRepository {
public:
    explicit SectorSettingsRepository(AppDatabase& db = AppDatabase::instance());

    // Never fails: a missing or unreadable row gives empty settings. What it could not read
    // goes to this thread's UnreadRowsReport: the device types read with defaults, or the row
    // whole (failed).
    SectorSettings getSectorSettings() const;

private:
    static SectorSettings fromRow(const RowReader& row);

    AppDatabase& m_db;
};

} // namespace selvano
