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
    // The scanner field. The keyboard goes back to it after every mouse action on the page that
    // leaves the keyboard outside a text input, and a digit typed on another control of the page
    // (a button, a list, a menu), where digits have no use, goes to it.
    QLineEdit* scanner = nullptr;
    // The fewest and most digits of a code taken from a burst into another input (EAN-8 to
    // EAN-13).
    int minDigits = 8;
    int maxDigits = 13;
    // The longest pause between two keys of a burst, its Enter included: people type slower,
    // and a key held down repeats, which never counts.
    int maxKeyGapMs = 50;
    // A code typed as a burst into another input of the page (which has already got back what
    // the person had typed there), or onto a control while the scanner field is hidden.
    std::function<void(const QString& code)> scanned;
};

// Watches the keys and mouse releases of the widgets under a page (their dialogs and open
// dropdowns included) for the scanner's sake; lives as long as the page. Key times are the
// window system's event times (a busy page does not stretch a burst); events without one, as
// tests send them, are timed by the program's clock.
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
    bool scannerUsable() const;
    bool isInPage(const QWidget* widget) const;
    void giveScannerTheKeyboard();
    void startBurst(QWidget* target);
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
