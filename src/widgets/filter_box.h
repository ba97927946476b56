#pragma once

#include <QString>

class QFrame;
class QWidget;

namespace selvano {

// The white rounded box that holds one filter of a record list (icon, input, clear button),
// laid out as a row.
QFrame* filterBox(QWidget* parent, const QString& objectName);

} // namespace selvano
