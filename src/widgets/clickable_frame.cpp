#include "widgets/clickable_frame.h"

#include <QKeyEvent>

namespace selvano {

void ClickableFrame::mousePressEvent(QMouseEvent* event) {
    m_click.press(event);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (m_click.release(event, rect()))
        emit clicked();
}

void ClickableFrame::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (focusPolicy() != Qt::NoFocus && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace selvano
