#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QLabel;
class QToolButton;
class QWidget;

namespace selvano {

// Material icons by ligature name ("warehouse", "search", "delete_forever"): the icon font
// turns the name into its one glyph.
QFont materialIconFont(int pixelSize);
// The glyph centred in a size × size pixmap (device pixel ratio applied).
QPixmap materialPixmap(const QString& name, const QColor& color, int size, qreal dpr = 1.0);
QIcon materialIcon(const QString& name, const QColor& color, int size = 24);

// A label that shows the glyph as text, so it scales and recolours like text.
QLabel* makeIconLabel(const QString& name, const QColor& color, int size,
                      QWidget* parent = nullptr);
// Sets the icon and icon size of a button.
void setMaterialIcon(QAbstractButton* button, const QString& name, const QColor& color,
                     int size = 24);

// A flat icon-only tool button, as the pages use for edit, delete and clear actions.
QToolButton* makeIconButton(QWidget* parent, const QString& objectName, const QString& iconName,
                            const QColor& color, int size, const QString& toolTip = {});

} // namespace selvano
