#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace selvano {

// A list card's header row: the bold title at the left and, at the right, a grey count label
// ("listTitle", "listCount") that the page keeps to update.
QHBoxLayout* makeListHeader(QWidget* card, const QString& title, QLabel** count);

} // namespace selvano
