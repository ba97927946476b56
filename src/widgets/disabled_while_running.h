#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

namespace selvano {

// Disables a button while it lives and enables it again at the end of the scope, unless the
// button was destroyed meanwhile (a page's save: a second press cannot store twice). A focused
// button hands the focus on when it is disabled (to the list's search below a form); it takes
// the focus back at the end unless the work moved it elsewhere (a stored record's first input),
// so a failed save leaves the keyboard where it was.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QAbstractButton* button) : m_button(button) {
        if (!button)
            return;
        m_hadFocus = button->hasFocus();
        button->setEnabled(false);
        m_handedTo = QApplication::focusWidget();
    }
    ~DisabledWhileRunning() {
        if (!m_button)
            return;
        m_button->setEnabled(true);
        if (m_hadFocus && QApplication::focusWidget() == m_handedTo.data())
            m_button->setFocus(Qt::OtherFocusReason);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_handedTo;
    bool m_hadFocus = false;
};

} // namespace selvano
