#pragma once

#include "models/record_status.h"

#include <QColor>
#include <QList>
#include <QString>

namespace selvano {

// The status a new quote starts with.
inline const QString kQuoteStatusOffered = QStringLiteral("teklif-verildi");

// The four statuses in the page's order (the count cards, the status filter, the detail
// dialog's chips, the template map): "teklif-verildi" blue, "onaylandi" orange, "tamamlandi"
// green, "reddedildi" red.
const QList<RecordStatus>& quoteStatuses();
// The label of a key. "taslak" (a quote stored without a status) and "gonderildi" read as
// "Teklif Verildi" but are none of the four: no card counts them and the status filter does
// not find them. Any other key is shown as it is stored.
QString quoteStatusLabel(const QString& key);
// The colour of one of the four; grey for any other key, "taslak" and "gonderildi" too.
QColor quoteStatusColor(const QString& key);

} // namespace selvano
