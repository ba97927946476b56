#include "widgets/focus_rules.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>

namespace selvano {

namespace {

class FocusRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish)
            return false;
        // Lists and tables keep their focus: their keys choose rows.
        auto* area = qobject_cast<QScrollArea*>(watched);
        if (area && area->focusPolicy() == Qt::StrongFocus)
            area->setFocusPolicy(Qt::ClickFocus);
        return false;
    }
};

} // namespace

void installFocusRules(QApplication& app) {
    static QPointer<QObject> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new FocusRules(&app);
    app.installEventFilter(installed);
}

} // namespace selvano
