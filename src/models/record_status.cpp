#include "models/record_status.h"

#include <QStringList>

namespace selvano {

QStringList statusKeys(const QList<RecordStatus>& statuses) {
    QStringList keys;
    for (const RecordStatus& s : statuses)
        keys << s.key;
    return keys;
}

const RecordStatus* findStatus(const QList<RecordStatus>& statuses, const QString& key) {
    for (const auto& s : statuses)
        if (s.key == key)
            return &s;
    return nullptr;
}

QString statusLabelIn(const QList<RecordStatus>& statuses, const QString& key) {
    const RecordStatus* s = findStatus(statuses, key);
    return s ? s->label : key;
}

QColor statusColorIn(const QList<RecordStatus>& statuses, const QString& key, QRgb fallback) {
    const RecordStatus* s = findStatus(statuses, key);
    return QColor(s ? s->color : fallback);
}

QList<RecordStatus> statusesInOrder(const QList<RecordStatus>& statuses, const QStringList& keys) {
    QList<RecordStatus> out;
    for (const QString& key : keys)
        if (const RecordStatus* s = findStatus(statuses, key))
            out << *s;
    return out;
}

} // namespace selvano
