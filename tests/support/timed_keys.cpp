/*
 * Sends key presses stamped with a clock that grows by each gap: to a set window, offered first as
 * a shortcut to its focus object, or else to the application's focus widget; scan and type build
 * their sequences from press.
 */
#include "timed_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest>

namespace selvano::test {

void TimedKeys::press(int gapMs, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers,
                      bool autoRepeat) {
    // The clock moves before sending: from the starting 100000, a first press 5 ms apart is
    // stamped 100005.
    time += gapMs;
    if (window) {
        // The system offers the key to the window's focus object as a shortcut first.
        QKeyEvent offer(QEvent::ShortcutOverride, key, modifiers, text, autoRepeat);
        offer.setTimestamp(time);
        // Sent ignored, so a receiver that accepts it is the one claiming the key.
        offer.ignore();
        QApplication::sendEvent(window->focusObject() ? window->focusObject() : window.data(),
                                &offer);
    }
    QObject* receiver = window ? static_cast<QObject*>(window.data()) : QApplication::focusWidget();
    // On a missing receiver QVERIFY2 fails the test and returns, so nothing is sent.
    QVERIFY2(receiver, "no window has the keyboard");
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    event.setTimestamp(time);
    QApplication::sendEvent(receiver, &event);
}

void TimedKeys::scan(const QString& digits, int gapMs, const QString& way, bool autoRepeat) {
    const bool keypad = way == QLatin1String("numlock");
    // Both "shift" and "shift held" put Shift on every digit, and "numlock" puts the keypad flag
    // on them instead.
    const Qt::KeyboardModifiers digitModifiers =
        keypad ? Qt::KeypadModifier
               : (way.startsWith(QLatin1String("shift")) ? Qt::ShiftModifier : Qt::NoModifier);
    if (keypad)
        press(gapMs, Qt::Key_NumLock);
    if (way == QLatin1String("shift held"))
        press(gapMs, Qt::Key_Shift);
    for (QChar c : digits) {
        if (way == QLatin1String("shift"))
            press(gapMs, Qt::Key_Shift);
        press(gapMs, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), digitModifiers, autoRepeat);
    }
    if (keypad)
        press(gapMs, Qt::Key_NumLock);
    // Example: scan("12", 5, "shift") sends Shift, 1, Shift, 2 and a Return without modifier, 5 ms
    // apart; "late Enter" only widens this last gap to 120.
    press(way == QLatin1String("late Enter") ? 120 : gapMs, keypad ? Qt::Key_Enter : Qt::Key_Return,
          QStringLiteral("\r"),
          keypad ? Qt::KeypadModifier
                 : (way == QLatin1String("shift held") ? Qt::ShiftModifier : Qt::NoModifier));
}

void TimedKeys::type(const QString& text, int gapMs) {
    for (QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        if (c.isDigit())
            key = Qt::Key(Qt::Key_0 + c.digitValue());
        else if (c.unicode() < 128 && c.isLetter())
            key = Qt::Key(c.toUpper().unicode());
        press(gapMs, key, QString(c));
    }
}

} // namespace selvano::test
