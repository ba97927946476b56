#include "widgets/layout_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace selvano {

LayoutButton::LayoutButton(const LayoutButtonStyle& style, QWidget* parent)
    : QAbstractButton(parent), m_style(style) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Its texts in the text colour, not a button's: a child label takes its colour from the
    // ground it stands on, a button's ground giving the button-text colour.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // As tall as its layout; a long text is cut to the width it gets, never widens the row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LayoutButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = hasFocus();
    QColor ground = m_style.background;
    if (isDown())
        ground = m_style.pressed;
    else if (focused && m_style.focusBackground.isValid())
        ground = m_style.focusBackground;
    else if (underMouse())
        ground = m_style.hover;
    const QColor frame =
        focused && m_style.focusBorder.isValid() ? m_style.focusBorder : m_style.border;
    const qreal pen = !frame.isValid() ? 0 : focused && m_style.focusBorder.isValid() ? 2 : 1;
    painter.setPen(frame.isValid() ? QPen(frame, pen) : QPen(Qt::NoPen));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2),
                            m_style.radius, m_style.radius);
}

void LayoutButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace selvano
