#include "widgets/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWheelEvent>

namespace selvano {

namespace {

// The dropdown or spin box that watched belongs to (its own line edit included), within one
// window: a dropdown's open list is a window of its own and keeps its wheel.
QWidget* valueWidgetOf(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
    return nullptr;
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // With WheelFocus the wheel would focus the box first and then change it.
            auto* widget = qobject_cast<QWidget*>(watched);
            if ((qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) &&
                widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        // Focused or not: a pick leaves the box focused, and the next notch, meant for the page,
        // would choose (and on some pages store) another value.
        QWidget* box = valueWidgetOf(watched);
        if (!box)
            return false;
        // The page scrolls instead: the nearest scrolling area around the box gets the wheel.
        auto* wheel = static_cast<QWheelEvent*>(event);
        for (QWidget* w = box->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(w);
            if (!area)
                continue;
            QWidget* viewport = area->viewport();
            const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
            QWheelEvent forwarded(at, wheel->globalPosition(), wheel->pixelDelta(),
                                  wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                                  wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(viewport, &forwarded);
            break;
        }
        // Accepted, or the application would hand it on to the parents (a second scroll).
        event->accept();
        return true;
    }
};

} // namespace

void installWheelGuard(QApplication& app) {
    static QPointer<QObject> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new WheelGuard(&app);
    app.installEventFilter(installed);
}

} // namespace selvano
