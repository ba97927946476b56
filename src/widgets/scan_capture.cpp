#include "widgets/scan_capture.h"

#include "platform/clock.h"
#include "widgets/form_layout.h"
#include "widgets/page_action.h"

#include "constants/palette.h"
#include "widgets/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace selvano {

namespace {

bool isTextInput(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* box = qobject_cast<const QComboBox*>(w))
        return box->isEditable();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

// The one-line editor that holds what is typed into w; none for a multi-line editor, whose
// keys are left alone (Enter is a line break there).
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(w))
        return w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool isDigitKey(const QKeyEvent* key) {
    const QString text = key->text();
    // Shift is allowed: on some keyboard layouts the digits are shifted keys.
    return !key->isAutoRepeat() && text.size() == 1 && text[0] >= QLatin1Char('0') &&
           text[0] <= QLatin1Char('9') &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isEnterKey(const QKeyEvent* key) {
    // The keypad's Enter too; Shift may still be down from the last digit.
    return !key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

// A key that types nothing by itself: a scanner wraps digits in Shift (layouts whose digits
// are shifted) or Num_Lock (keypad digits) presses, which belong to its burst.
bool isModifierKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// The target a part named, kept as a child of the part.
class ScanTargetHolder : public QObject {
public:
    ScanTargetHolder(QWidget* part, const ScanTargetConfig& target)
        : QObject(part), input(target.input), note(target.note), noteText(target.noteText) {
        setObjectName(QStringLiteral("scanTarget"));
    }

    static ScanTargetHolder* of(const QWidget* part) {
        for (QObject* child : part->children())
            if (auto* holder = dynamic_cast<ScanTargetHolder*>(child))
                return holder;
        return nullptr;
    }
    // The target of the nearest part around widget that names one.
    static ScanTargetHolder* around(const QWidget* widget) {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (ScanTargetHolder* holder = of(w))
                return holder;
        return nullptr;
    }

    void take(const QString& code) const {
        if (input)
            input->setText(code);
        if (note) {
            note->setText(noteText);
            note->show();
        }
        // Once the word has its place: it and the input may lie below a dialog's fold.
        QTimer::singleShot(0, this, [this] {
            reveal(note && note->isVisible() ? static_cast<QWidget*>(note) : input);
        });
    }

    QPointer<QLineEdit> input;
    QPointer<QLabel> note;
    QString noteText;
};

} // namespace

void setScanTarget(QWidget* part, ScanTargetConfig target) {
    delete ScanTargetHolder::of(part);
    new ScanTargetHolder(part, target);
    // The word goes once the code is changed or replaced (a new code made, the card cleared).
    if (target.input && target.note)
        QObject::connect(target.input, &QLineEdit::textChanged, target.note, &QWidget::hide,
                         Qt::UniqueConnection);
}

QLabel* makeScanNote(QWidget* parent, const QString& objectName) {
    auto* note = new QLabel(parent);
    note->setObjectName(objectName);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(material::kBlue))));
    note->setWordWrap(true);
    note->hide();
    return note;
}

ScanCapture::ScanCapture(QWidget* page, ScanCaptureConfig config)
    : QObject(page), m_page(page), m_config(std::move(config)) {
    setObjectName(QStringLiteral("scanCapture"));
    qApp->installEventFilter(this);
}

ScanCapture::~ScanCapture() {
    qApp->removeEventFilter(this);
}

bool ScanCapture::isInPage(const QWidget* widget) const {
    // Across windows: a dropdown's open list and a page's dialogs are the page's too, and so
    // is the rest of the page's window (the rail beside it) and every question or dialog
    // opened over that window while the page shows, a modal one without a parent too (the
    // system's save dialog opened right after the print dialog, no window being active).
    if (!widget || !m_page->isVisible())
        return false;
    if (widget->window()->isModal())
        return true;
    const QWidget* window = m_page->window();
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == m_page || w == window)
            return true;
    return false;
}

bool ScanCapture::isOverThePage(const QWidget* focus) const {
    // A dropdown's open list is a window of its own but no dialog.
    const QWidget* window = focus->window();
    return (window != m_page->window() && window->windowType() != Qt::Popup) ||
           QApplication::activeModalWidget();
}

bool ScanCapture::scannerUsable() const {
    return m_config.scanner && m_config.scanner->isVisible() && m_config.scanner->isEnabled();
}

QWidget* ScanCapture::focusOfItsWindow(QWidget* widget) {
    QWidget* window = widget->window();
    return window->focusWidget() ? window->focusWidget() : window;
}

bool ScanCapture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // After the click has done its work (a tile added, a choice made, a dropdown closed).
        if (!m_focusCheckQueued && isInPage(qobject_cast<QWidget*>(watched))) {
            m_focusCheckQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_focusCheckQueued = false;
                giveScannerTheKeyboard();
            });
        }
        return false;
    }
    // A key press is first offered as a shortcut: an open list takes Enter as a pick then.
    const bool offered = event->type() == QEvent::ShortcutOverride;
    if (event->type() != QEvent::KeyPress && !offered)
        return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver)
        return false;
    QWidget* focus = QApplication::focusWidget();
    auto* key = static_cast<QKeyEvent*>(event);
    if (receiver != focus) {
        // Only the first delivery: a key the focused widget ignores goes on to its parents.
        if (receiver != focusOfItsWindow(receiver))
            return false;
        // The window system hands a key to the window it was typed into, and Qt to that
        // window's focus widget: an open menu that takes no focus, a dialog that shows but
        // has not been told it is active yet (its first input takes the keys then), or a
        // list that has closed since, the keys of whose burst go where the keyboard is now.
        if (receiver->window()->isVisible() || !focus)
            focus = receiver;
        else if (!isInPage(receiver))
            return false;
    }
    if (receiver != focus) {
        if (offered) {
            // Wanted by no shortcut and no closed list: the press comes next, and goes on.
            key->accept();
            return true;
        }
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                        key->isAutoRepeat(), key->count());
        again.setTimestamp(key->timestamp());
        QApplication::sendEvent(focus, &again);
        return true;
    }
    if (!isInPage(focus))
        return false;
    if (offered) {
        if (!endsAScan(key, timeOf(key)))
            return false;
        key->accept(); // the press is the scan's
        return true;
    }
    bool taken = false;
    guardedSilent([&] { taken = onKey(focus, key); });
    return taken;
}

bool ScanCapture::onKey(QWidget* focus, QKeyEvent* key) {
    QLineEdit* scanner = m_config.scanner;
    if (focus == scanner) {
        endBurst();
        return false;
    }
    const KeyTime at = timeOf(key);
    if (isModifierKey(key)) {
        // Part of the burst; it extends it as any key of the scanner's does.
        if (!key->isAutoRepeat() && soonAfterLast(at))
            m_burst->last = at;
        return false;
    }
    const bool digit = isDigitKey(key);
    const bool textInput = isTextInput(focus);
    if (digit && !textInput && !isOverThePage(focus) && scannerUsable()) {
        // A digit has no use on a button, a list or a menu: it begins a code.
        endBurst();
        closePopup();
        scanner->setFocus(Qt::OtherFocusReason);
        scanner->insert(key->text());
        return true;
    }
    if (textInput && !lineEditOf(focus)) {
        endBurst();
        return false;
    }
    if (digit) {
        addDigit(lineEditOf(focus), key, at);
        // An input takes its digit and gets its text back if the burst is a scan; on a control
        // (a question's button, a list that would jump to an item) the digit is held.
        return !textInput;
    }
    if (!endsAScan(key, at)) {
        endBurst();
        return false;
    }
    const QString code = m_burst->digits;
    for (const Before& before : m_burst->touched) {
        if (QLineEdit* edit = before.edit) {
            edit->setText(before.text);
            if (before.selectionStart >= 0)
                edit->setSelection(before.selectionStart, before.selectionLength);
            else
                edit->setCursorPosition(before.cursor);
        }
    }
    endBurst();
    closePopup();
    deliver(focus, code);
    return true; // the Enter is the scan's, not the input's, nor a focused button's or dialog's
}

void ScanCapture::addDigit(QLineEdit* input, const QKeyEvent* key, KeyTime at) {
    if (!soonAfterLast(at))
        m_burst.emplace();
    Burst& burst = *m_burst;
    if (!input) {
        burst.held = true;
    } else if (std::none_of(burst.touched.begin(), burst.touched.end(),
                            [input](const Before& b) { return b.edit == input; })) {
        Before before;
        before.edit = input;
        before.text = input->text();
        before.cursor = input->cursorPosition();
        if (input->hasSelectedText()) {
            before.selectionStart = input->selectionStart();
            before.selectionLength = input->selectionLength();
        }
        burst.touched.push_back(before);
    }
    if (burst.digits.size() <= m_config.maxDigits)
        burst.digits += key->text();
    burst.last = at;
}

void ScanCapture::deliver(QWidget* focus, const QString& code) {
    if (const ScanTargetHolder* target = ScanTargetHolder::around(focus))
        target->take(code);
    else if (const ScanTargetHolder* page = ScanTargetHolder::of(m_page))
        page->take(code); // a window over the page without a parent (a system dialog)
    else if (m_config.scanned)
        m_config.scanned(code);
}

void ScanCapture::closePopup() {
    if (QWidget* popup = QApplication::activePopupWidget(); popup && isInPage(popup)) {
        if (auto* box = qobject_cast<QComboBox*>(popup->parentWidget()))
            box->hidePopup();
        else
            popup->close();
    }
}

bool ScanCapture::endsAScan(const QKeyEvent* key, KeyTime at) const {
    if (!isEnterKey(key) || !m_burst)
        return false;
    const qsizetype digits = m_burst->digits.size();
    const bool code = digits >= m_config.minDigits;
    if (!soonAfterLast(at, code ? m_config.maxEnterGapMs : m_config.maxKeyGapMs))
        return false;
    return m_burst->held ? digits > 0 : code && digits <= m_config.maxDigits;
}

ScanCapture::KeyTime ScanCapture::timeOf(const QKeyEvent* key) {
    if (key->timestamp() != 0)
        return {qint64(key->timestamp()), true};
    return {appClock().now().toMSecsSinceEpoch(), false};
}

bool ScanCapture::soonAfterLast(KeyTime at, int maxGapMs) const {
    if (!m_burst)
        return false;
    const qint64 gap = at.ms - m_burst->last.ms;
    return at.fromEvent == m_burst->last.fromEvent && gap >= 0 &&
           gap <= (maxGapMs >= 0 ? maxGapMs : m_config.maxKeyGapMs);
}

void ScanCapture::giveScannerTheKeyboard() {
    if (!scannerUsable() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus->window() != m_config.scanner->window() || isTextInput(focus)))
        return;
    m_config.scanner->setFocus(Qt::OtherFocusReason);
}

} // namespace selvano
