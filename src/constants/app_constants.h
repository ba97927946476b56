#pragma once

#include <QList>
#include <QString>

namespace selvano {

struct Sector {
    QString name;
};

// The fifteen business sectors, in their fixed order.
const QList<Sector>& sectors();

} // namespace selvano
