/*
 * Keeps the whole text in m_full and shows a right-elided copy that fits the label's contents
 * width. Setting the text, resizing, and changing the font or style all run elide(). The size hint
 * asks for the whole text's width, but the minimum asks only for an ellipsis, so a layout may
 * shrink the label down to "…".
 */
#include "widgets/elided_label.h"

#include <QEvent>
#include <QResizeEvent>

namespace selvano {

ElidedLabel::ElidedLabel(const QString& text, const QString& objectName, QWidget* parent)
    : QLabel(parent) {
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    // The fixed vertical policy keeps the label one line high; horizontally it may be shrunk below
    // its hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    m_full = text;
    // A tooltip takes markup when it looks like markup: escaped inside <qt> it shows as typed.
    setToolTip(text.isEmpty() ? QString()
                              : QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped()));
    elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_full) + m.left() + m.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A style sheet or font set later measures the text anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide() {
    const int width = contentsRect().width() - 2 * margin();
    // If the margins are wider than the contents rect, the width would be negative; it is clamped
    // to zero before eliding.
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width));
    // An unchanged string is not set again, so a resize that keeps the same cut does not reset the
    // label.
    if (text() != shown)
        setText(shown);
}

} // namespace selvano
