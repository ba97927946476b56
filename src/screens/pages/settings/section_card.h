#pragma once

#include <QColor>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace selvano {

// Turns `card` into a settings section card: white, rounded, a thin border and a soft
// shadow, opened by a strip tinted in the section's colour with the title on the left and
// the icon on the right. Returns the layout of the card's body.
QVBoxLayout* buildSectionCard(QWidget* card, const QString& title, const QString& iconName,
                              const QColor& color);

} // namespace selvano
