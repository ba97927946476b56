#include "widgets/icons.h"

#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QToolButton>

namespace selvano {

QFont materialIconFont(int pixelSize) {
    QFont font(materialIconFamily());
    font.setPixelSize(pixelSize > 0 ? pixelSize : 24);
    font.setStyleStrategy(QFont::NoFontMerging); // a missing glyph must not turn into letters
    return font;
}

QPixmap materialPixmap(const QString& name, const QColor& color, int size, qreal dpr) {
    const qreal ratio = dpr > 0 ? dpr : 1.0;
    // A table's action cells are made again at every keystroke of its search: each glyph is
    // drawn once per colour, size and ratio (pixmaps share their data, so a copy is cheap).
    const QString key = QStringLiteral("selvano-icon:%1:%2:%3:%4")
                            .arg(name, QString::number(color.rgba(), 16), QString::number(size),
                                 QString::number(ratio));
    if (QPixmap cached; QPixmapCache::find(key, &cached))
        return cached;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(materialIconFont(size));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon materialIcon(const QString& name, const QColor& color, int size) {
    QIcon icon;
    icon.addPixmap(materialPixmap(name, color, size, 1.0));
    icon.addPixmap(materialPixmap(name, color, size, 2.0));
    return icon;
}

QLabel* makeIconLabel(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(name, parent);
    label->setFont(materialIconFont(size));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return label;
}

void setMaterialIcon(QAbstractButton* button, const QString& name, const QColor& color, int size) {
    button->setIcon(materialIcon(name, color, size));
    button->setIconSize(QSize(size, size));
}

QToolButton* makeIconButton(QWidget* parent, const QString& objectName, const QString& iconName,
                            const QColor& color, int size, const QString& toolTip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    setMaterialIcon(button, iconName, color, size);
    return button;
}

} // namespace selvano
