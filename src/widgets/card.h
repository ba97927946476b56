#pragma once

#include "constants/palette.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace selvano {

// The look of a white card: the forms, lists, totals and settings sections of the pages.
struct CardStyle {
    QColor background = Qt::white;
    QColor border = QColor(material::kGrey300); // one pixel
    int radius = 12;
    // A soft shadow under the card; 0: no shadow.
    int shadowBlur = 0;
    QPoint shadowOffset = QPoint(0, 2);
    QColor shadowColor = QColor(0, 0, 0, 40);
};

// A rounded card with no layout yet; the style sheet names the card by objectName, so it does
// not reach the widgets inside it.
QFrame* makeCard(QWidget* parent, const QString& objectName, const CardStyle& style = {});
// Gives a card made by makeCard another look (a card framed in the colour of a choice).
void setCardStyle(QFrame* card, const CardStyle& style);

// Turns `card` into a settings section card: a white card with a thin border and a soft
// shadow, opened by a strip tinted in the section's colour with the title on the left and
// the icon on the right. Returns the layout of the card's body.
QVBoxLayout* buildSectionCard(QWidget* card, const QString& title, const QString& iconName,
                              const QColor& color);

// A line in a settings card's body that says its stored list could not be read, so nothing is
// saved over it; shown by showReadFailureNote while there is a failure, hidden otherwise.
QLabel* addReadFailureNote(QVBoxLayout* body, QWidget* parent);
void showReadFailureNote(QLabel* note, const std::optional<QString>& failure);

// The style of the settings cards (outline border, 12 blur shadow).
CardStyle sectionCardStyle();

// A card marked by a colour: the border at 30 % and a soft shadow at 10 % of it (totals cards,
// the reports' chart).
CardStyle colouredCardStyle(const QColor& colour);

} // namespace selvano
