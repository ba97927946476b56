#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace selvano {

// How a page takes the keys of a barcode scanner. A scanner types its code and Enter into
// whatever has the keyboard, much faster than a person types; none of its codes may be lost or
// land in another input.
struct ScanCaptureConfig {
    // The scanner field. The keyboard goes back to it after every mouse action in the page's
    // window (the rail's included) that leaves the keyboard outside a text input, and a digit
    // typed on another control there (a button, a list, a menu), where digits have no use,
    // goes to it.
    QLineEdit* scanner = nullptr;
    // The fewest and most digits of a code taken from a burst into another input (EAN-8 to
    // EAN-13).
    int minDigits = 8;
    int maxDigits = 13;
    // The longest pause between two keys of a burst, its Enter included: people type slower,
    // and a key held down repeats, which never counts.
    int maxKeyGapMs = 50;
    // A code typed as a burst into another input of the page (which has already got back what
    // the person had typed there), onto a control while the scanner field is hidden, or onto
    // a question or dialog open over the page (which stays open, unanswered).
    std::function<void(const QString& code)> scanned;
};

// Watches the keys and mouse releases of the page's window (the rail beside the page too),
// its open dropdowns and the questions and dialogs opened over it, for the scanner's sake;
// lives as long as the page. Keys that type nothing (Shift, Num_Lock, other modifiers) belong
// to a burst; keypad digits and the keypad's Enter count as digits and Enter. On a control of
// a question or dialog a burst of digits and Enter is a scan (`scanned`), never an answer.
// Key times are the window system's event times (a busy page does not stretch a burst);
// events without one, as tests send them, are timed by the program's clock.
class ScanCapture : public QObject {
    Q_OBJECT

public:
    ScanCapture(QWidget* page, ScanCaptureConfig config);
    ~ScanCapture() override;

    const ScanCaptureConfig& config() const { return m_config; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyTime {
        qint64 ms = 0;
        bool fromEvent = false; // the window system's time, else the clock's
    };
    // What an input held before a burst began, given back once the burst turned out a scan.
    struct Before {
        QPointer<QLineEdit> edit;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    bool onKey(QWidget* focus, QKeyEvent* key);
    // The keys on a control of a question or dialog open over the page.
    bool onKeyOverThePage(QWidget* focus, QKeyEvent* key, bool digit);
    bool scannerUsable() const;
    bool isInPage(const QWidget* widget) const;
    bool isOverThePage(const QWidget* focus) const;
    void giveScannerTheKeyboard();
    void startBurst(QWidget* target);
    // A digit typed at `at` into target: it goes on the burst there, or begins a new one.
    void addDigit(QWidget* target, const QKeyEvent* key, KeyTime at);
    void endBurst();
    static KeyTime timeOf(const QKeyEvent* key);
    bool soonAfterLast(KeyTime at) const;

    QWidget* m_page;
    ScanCaptureConfig m_config;
    QPointer<QWidget> m_target; // the input the burst goes to
    QString m_digits;
    KeyTime m_last;
    Before m_before;
    bool m_focusCheckQueued = false;
};

} // namespace selvano
