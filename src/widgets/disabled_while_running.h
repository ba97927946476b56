#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace selvano {

// Disables a button while it lives and enables it again at the end of the scope, unless the
// button was destroyed meanwhile (a page's save: a second press cannot store twice).
// A disabled button hands its focus to the next widget of its window; a button pressed from
// the keyboard gets it back at the end, unless the action moved the focus elsewhere on purpose
// (a refused input) or the button went out of sight, so the next key does not press the
// neighbour ("Yazdır" after "PDF").
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QAbstractButton* button) : m_button(button) {
        if (!button)
            return;
        const bool hadFocus = button->hasFocus();
        button->setEnabled(false);
        if (hadFocus) {
            m_restoreFocus = true;
            m_handedTo = button->window()->focusWidget();
        }
    }
    ~DisabledWhileRunning() {
        if (!m_button)
            return;
        m_button->setEnabled(true);
        // Only where the disabling put it: not after the action chose another input.
        if (m_restoreFocus && m_button->isVisible() &&
            m_button->window()->focusWidget() == m_handedTo.data())
            m_button->setFocus(Qt::OtherFocusReason);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_handedTo;
    bool m_restoreFocus = false;
};

} // namespace selvano
