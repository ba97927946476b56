#pragma once

#include "models/record_status.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace selvano {

// The status a new appointment starts with.
inline const QString kAppointmentStatusReceived = QStringLiteral("kayit-alindi");

// The four statuses in the page's own order (the detail dialog's chips, the template map):
// "kayit-alindi" blue, "ertelendi" orange, "iptal-edildi" red, "tamamlandi" green.
const QList<RecordStatus>& appointmentStatuses();
// The keys in the order of the count cards and of the status filter.
const QStringList& appointmentCardOrder();
// The label of a key; any other key is shown as it is stored.
QString appointmentStatusLabel(const QString& key);
// The colour of a key; any other key is grey.
QColor appointmentStatusColor(const QString& key);

} // namespace selvano
