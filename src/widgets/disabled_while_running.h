#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace selvano {

// Disables a button while it lives and enables it again at the end of the scope, unless the
// button was destroyed meanwhile (a page's save: a second press cannot store twice).
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QAbstractButton* button) : m_button(button) {
        if (button)
            button->setEnabled(false);
    }
    ~DisabledWhileRunning() {
        if (m_button)
            m_button->setEnabled(true);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace selvano
