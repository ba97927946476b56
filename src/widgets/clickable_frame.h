#pragma once

#include "widgets/click_tracker.h"

#include <QFrame>

class QKeyEvent;

namespace selvano {

// A frame (none unless set) that takes a click as a button does: a left press and its release
// inside it (ClickTracker), or Space, Return or Enter without a modifier while it has the
// focus (one that takes none never hears them), emit clicked().
class ClickableFrame : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClickTracker m_click;
};

} // namespace selvano
