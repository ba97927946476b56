#include "repositories/sector_settings_repository.h"

#include "repositories/record_table.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

SectorSettingsRepository::SectorSettingsRepository(AppDatabase& db) : m_db(db) {}

SectorSettings SectorSettingsRepository::getSectorSettings() const {
    try {
        SQLite::Statement query(m_db.database(),
                                "SELECT * FROM sector_settings WHERE id = ? LIMIT 1");
        query.bind(1, 1);
        if (!query.executeStep()) {
            logLine(QStringLiteral("Sector settings not found, returning default"));
            return SectorSettings();
        }
        const RowReader row(query);
        const SectorSettings settings = fromRow(row);
        // Told after the load like a record read with defaults: service jobs then get no
        // device type from the sector.
        if (row.hasDefaults()) {
            logLine(QStringLiteral("Row of sector_settings read with defaults (id 1): ") +
                    row.defaultedColumns().join(QStringLiteral(", ")));
            UnreadRowsReport::add({.defaulted = 1});
        }
        logLine(QStringLiteral("Sector settings loaded: ") + settings.selectedSector);
        return settings;
    } catch (...) {
        logLine(QStringLiteral("Error loading sector settings: ") + currentErrorText());
        UnreadRowsReport::add({.failed = true});
        return SectorSettings();
    }
}

SectorSettings SectorSettingsRepository::fromRow(const RowReader& row) {
    SectorSettings settings;
    settings.selectedSector = row.textOr("selected_sector", QString());
    if (row.hasDefaults())
        throw BadValue("column 'selected_sector' does not hold text");
    // The device types are read on their own: malformed JSON, or a value that is not text
    // at all (a number, a blob), gives none, and the selected sector still counts. The row's
    // brands and auto messages are carried by nothing, so they are not read at all.
    settings.deviceTypes = row.list("device_types");
    return settings;
}

} // namespace selvano
