#include "widgets/focus_rules.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

namespace selvano {

namespace {

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A multi-line input draws its text cursor only while it has the focus: its control turns the
// cursor on for any key it handles, focused or not, and an input that lost the focus would
// then show a second cursor beside the focused one's.
void followFocusWithCursor(QObject* watched) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
        plain->setCursorWidth(plain->hasFocus() ? 1 : 0);
    else if (auto* rich = qobject_cast<QTextEdit*>(watched))
        rich->setCursorWidth(rich->hasFocus() ? 1 : 0);
}

class FocusRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::FocusIn || type == QEvent::FocusOut)
            followFocusWithCursor(watched);
        if (event->type() == QEvent::Polish) {
            // Lists and tables keep their focus: their keys choose rows.
            auto* area = qobject_cast<QScrollArea*>(watched);
            if (area && area->focusPolicy() == Qt::StrongFocus)
                area->setFocusPolicy(Qt::ClickFocus);
            // A dialog's default button is only the one it names (its "Kaydet"): Qt would
            // otherwise make the first button of the Tab chain the default when it opens (a
            // date button, a template's save), and Enter in any field would press it.
            if (auto* button = qobject_cast<QPushButton*>(watched); button && !button->isDefault())
                button->setAutoDefault(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        // Enter on a focused button presses that button ("İptal" cancels, a date button opens
        // its picker), not the dialog's default; on a page, where Qt would ignore it, too.
        auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!isEnter(key) || !button || !button->hasFocus() || !button->isEnabled() ||
            !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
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
