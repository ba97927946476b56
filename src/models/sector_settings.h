#pragma once

#include <QString>
#include <QStringList>

namespace selvano {

// The single, read-only sector row.
struct SectorSettings {
    QString selectedSector;
    QStringList deviceTypes;
};

} // namespace selvano
