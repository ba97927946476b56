#pragma once

#include "models/record_status.h"

#include <QList>
#include <QString>

namespace selvano {

// One status of a service job (see models/record_status).
using ServiceStatus = RecordStatus;

// The key a new job starts with.
inline const QString kServiceStatusReceived = QStringLiteral("servise-alindi");

// The four statuses in their order (cards, filter, chips).
const QList<ServiceStatus>& serviceStatuses();
// The status's label; an unknown key is shown as it is stored.
QString serviceStatusLabel(const QString& key);

} // namespace selvano
