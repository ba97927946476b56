#include "widgets/scan_capture.h"

#include "platform/clock.h"
#include "widgets/page_action.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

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

} // namespace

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
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only the first delivery: a key the focused widget ignores goes on to its parents.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || watched != focus || !isInPage(focus))
        return false;
    bool taken = false;
    guardedSilent([&] { taken = onKey(focus, static_cast<QKeyEvent*>(event)); });
    return taken;
}

bool ScanCapture::onKey(QWidget* focus, QKeyEvent* key) {
    QLineEdit* scanner = m_config.scanner;
    if (focus == scanner) {
        endBurst();
        return false;
    }
    if (isModifierKey(key)) {
        // Part of the burst; it extends it as any key of the scanner's does.
        const KeyTime at = timeOf(key);
        if (!key->isAutoRepeat() && m_target == focus && soonAfterLast(at))
            m_last = at;
        return false;
    }
    const bool digit = isDigitKey(key);
    if (!isTextInput(focus) && isOverThePage(focus))
        return onKeyOverThePage(focus, key, digit);
    if (digit && !isTextInput(focus) && scannerUsable()) {
        // A digit has no use on a button, a list or a menu: it begins a code.
        endBurst();
        if (QWidget* popup = QApplication::activePopupWidget(); popup && isInPage(popup)) {
            if (auto* box = qobject_cast<QComboBox*>(popup->parentWidget()))
                box->hidePopup();
            else
                popup->close();
        }
        scanner->setFocus(Qt::OtherFocusReason);
        scanner->insert(key->text());
        return true;
    }
    const bool textInput = isTextInput(focus);
    if (textInput && !lineEditOf(focus)) {
        endBurst();
        return false;
    }
    const KeyTime at = timeOf(key);
    if (digit) {
        addDigit(focus, key, at);
        return false; // the input takes it; it is given back if the burst is a scan
    }
    const bool scan = isEnterKey(key) && m_target == focus && soonAfterLast(at) &&
                      m_digits.size() >= m_config.minDigits &&
                      m_digits.size() <= m_config.maxDigits;
    if (!scan) {
        endBurst();
        return false;
    }
    const QString code = m_digits;
    if (QLineEdit* edit = m_before.edit) {
        edit->setText(m_before.text);
        if (m_before.selectionStart >= 0)
            edit->setSelection(m_before.selectionStart, m_before.selectionLength);
        else
            edit->setCursorPosition(m_before.cursor);
    }
    endBurst();
    if (m_config.scanned)
        m_config.scanned(code);
    return true; // the Enter is the scan's, not the input's (nor a focused button's)
}

bool ScanCapture::onKeyOverThePage(QWidget* focus, QKeyEvent* key, bool digit) {
    // A question's or dialog's buttons take no digits, and its Enter would answer it: the
    // burst is kept whole and goes to the page as a scan; a person's Enter still answers.
    const KeyTime at = timeOf(key);
    if (digit) {
        addDigit(focus, key, at);
        return true;
    }
    if (!isEnterKey(key) || m_target != focus || !soonAfterLast(at) || m_digits.isEmpty()) {
        endBurst();
        return false;
    }
    const QString code = m_digits;
    endBurst();
    if (m_config.scanned)
        m_config.scanned(code);
    return true;
}

void ScanCapture::startBurst(QWidget* target) {
    m_target = target;
    m_digits.clear();
    m_before = {};
    if (QLineEdit* edit = lineEditOf(target)) {
        m_before.edit = edit;
        m_before.text = edit->text();
        m_before.cursor = edit->cursorPosition();
        if (edit->hasSelectedText()) {
            m_before.selectionStart = edit->selectionStart();
            m_before.selectionLength = edit->selectionLength();
        }
    }
}

void ScanCapture::addDigit(QWidget* target, const QKeyEvent* key, KeyTime at) {
    if (m_target != target || !soonAfterLast(at))
        startBurst(target);
    if (m_digits.size() <= m_config.maxDigits)
        m_digits += key->text();
    m_last = at;
}

void ScanCapture::endBurst() {
    m_target = nullptr;
    m_digits.clear();
    m_before = {};
}

ScanCapture::KeyTime ScanCapture::timeOf(const QKeyEvent* key) {
    if (key->timestamp() != 0)
        return {qint64(key->timestamp()), true};
    return {appClock().now().toMSecsSinceEpoch(), false};
}

bool ScanCapture::soonAfterLast(KeyTime at) const {
    const qint64 gap = at.ms - m_last.ms;
    return m_target && at.fromEvent == m_last.fromEvent && gap >= 0 && gap <= m_config.maxKeyGapMs;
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
