#pragma once

#include <QPointer>
#include <QString>
#include <QWindow>

#include <Qt>

namespace selvano::test {

// Keys as the window system delivers them, each press stamped with its time: a scanner's
// burst (digits a few ms apart, then Enter) or a person's typing. Each key goes to whatever
// has the keyboard when it comes, or, while `window` is set, to that window as the system
// sends the keys it queued for it: each offered as a shortcut to the window's focus object,
// then pressed (Qt hands it to the window's focus widget, shown or not).
class TimedKeys {
public:
    // One press, gapMs after the one before.
    void press(int gapMs, Qt::Key key, const QString& text = {},
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);
    // Each digit, then Enter, gapMs apart. way: "" plain digits; "shift" a Shift press before
    // every digit (a layout whose digits are shifted); "shift held" one Shift press for the
    // code and its Enter; "numlock" keypad digits and the keypad's Enter between two Num_Lock
    // presses; "late Enter" the Enter 120 ms after the last digit (a scanner that pauses
    // before it, or a busy machine). autoRepeat: every digit a repeat of a key held down.
    void scan(const QString& digits, int gapMs = 5, const QString& way = {},
              bool autoRepeat = false);
    // A person's typing: each character gapMs after the one before, no Enter.
    void type(const QString& text, int gapMs = 150);
    // Enter, gapMs after the key before.
    void enter(int gapMs) { press(gapMs, Qt::Key_Return, QStringLiteral("\r")); }

    QPointer<QWindow> window;
    quint64 time = 100000; // the window system's clock, in ms
};

} // namespace selvano::test
