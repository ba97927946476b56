#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace selvano {

// One status key of a record kind: the key the record stores, its name in the status filter,
// the detail dialog's chips and the template titles, the caption of its count card, its colour
// and the icon of its card.
struct RecordStatus {
    QString key;
    QString label;
    QString caption;
    QRgb color;
    QString iconName;
};

// The statuses' keys in their order.
QStringList statusKeys(const QList<RecordStatus>& statuses);
// The status of the key in the list, or null for a key the list does not know.
const RecordStatus* findStatus(const QList<RecordStatus>& statuses, const QString& key);
// The status's label; an unknown key is shown as it is stored.
QString statusLabelIn(const QList<RecordStatus>& statuses, const QString& key);
// The status's colour; an unknown key has the fallback.
QColor statusColorIn(const QList<RecordStatus>& statuses, const QString& key, QRgb fallback);
// The statuses of the keys, in the keys' order (a key the list does not know is left out).
QList<RecordStatus> statusesInOrder(const QList<RecordStatus>& statuses, const QStringList& keys);

} // namespace selvano
