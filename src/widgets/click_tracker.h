#pragma once

#include <QMouseEvent>
#include <QRect>

namespace selvano {

// A click as a button takes it: a left press, then its release inside the area. A press that
// moved out before its release is no click. Both events are taken, so none reaches the parent.
class ClickTracker {
public:
    void press(QMouseEvent* event) {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }

    // True when this release ends a click.
    bool release(QMouseEvent* event, const QRect& area) {
        const bool click = m_pressed && event->button() == Qt::LeftButton &&
                           area.contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        return click;
    }

private:
    bool m_pressed = false;
};

} // namespace selvano
