#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace selvano {

// How a page takes the keys of a barcode scanner. A scanner types its code and Enter into
// whatever has the keyboard, much faster than a person types; none of its codes may be lost or
// land in another input.
struct ScanCaptureConfig {
    // The scanner field, if the page has one. The keyboard goes back to it after every mouse
    // action in the page's window (the rail's included) that leaves the keyboard outside a
    // text input, and a digit typed on another control there (a button, a list, a menu),
    // where digits have no use, goes to it. Without one a control's digits are held for the
    // scan they may begin.
    QLineEdit* scanner = nullptr;
    // The fewest and most digits of a code taken from a burst into another input (EAN-8 to
    // EAN-13).
    int minDigits = 8;
    int maxDigits = 13;
    // The longest pause between two keys of a burst: people type slower, and a key held down
    // repeats, which never counts.
    int maxKeyGapMs = 50;
    // The longest pause before the Enter of a burst of at least minDigits digits, which no
    // person types: some scanners pause before the Enter they add (and a busy machine hands
    // it on late), and no person presses Enter that soon after a code they did not type.
    int maxEnterGapMs = 200;
    // A code typed as a burst into another input of the page (which has already got back what
    // the person had typed there), onto a control while the scanner field is hidden or the
    // page has none, or onto a question or dialog open over the page (which stays open,
    // unanswered), where no part around the keyboard names a target (setScanTarget).
    std::function<void(const QString& code)> scanned;
};

// Where a scan goes that lands in a part of the page: the page itself, a card on it, a dialog
// opened over it. A part's inputs take only a person's typing; its barcode input takes the
// scanner's code.
struct ScanTargetConfig {
    // The code replaces this input's text (a product's barcode, a search). None: the part
    // refuses scans.
    QLineEdit* input = nullptr;
    // Shows noteText after a scan: that the code went into input (until input's text changes
    // again), or why the part refused it.
    QLabel* note = nullptr;
    QString noteText = QStringLiteral("Okutulan barkod buraya yazıldı");
};

// The part's target, for every scan whose keys land inside it (its dialogs and lists
// included) and no part nearer the keyboard names one; kept as long as the part lives.
void setScanTarget(QWidget* part, ScanTargetConfig target);
// The word under a barcode input that a scanned code was put there: hidden until then.
QLabel* makeScanNote(QWidget* parent, const QString& objectName);

// Watches the keys and mouse releases of the page's window (the rail beside the page too),
// its open dropdowns and the questions and dialogs opened over it, for the scanner's sake;
// lives as long as the page. Keys that type nothing (Shift, Num_Lock, other modifiers) belong
// to a burst; keypad digits and the keypad's Enter count as digits and Enter. On a control of
// a question or dialog a burst of digits and Enter is a scan, never an answer. A burst goes
// on where the keyboard moves meanwhile (a dialog that opens, a list that closes), and keys
// the window system had queued for a list, menu or dialog of the page that closed since go
// where the keyboard is now. Key times are the window system's event times (a busy page does
// not stretch a burst); events without one, as tests send them, are timed by the program's
// clock. A scan goes to the nearest part around the keyboard that names a target, else the
// page's, else to `scanned`.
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
    // What an input held before a burst typed into it, given back once the burst turned out a
    // scan.
    struct Before {
        QPointer<QLineEdit> edit;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    struct Burst {
        QString digits;
        KeyTime last;
        // A digit was held from a control, where it did nothing: any number of digits is a
        // code then, as a shop's own short codes are.
        bool held = false;
        std::vector<Before> touched;
    };

    bool onKey(QWidget* focus, QKeyEvent* key);
    // Where Qt hands a key typed into widget's window.
    static QWidget* focusOfItsWindow(QWidget* widget);
    bool scannerUsable() const;
    bool isInPage(const QWidget* widget) const;
    bool isOverThePage(const QWidget* focus) const;
    void giveScannerTheKeyboard();
    void closePopup();
    // A digit typed at `at`, into input (held from a control when none): it goes on the burst,
    // or begins a new one.
    void addDigit(QLineEdit* input, const QKeyEvent* key, KeyTime at);
    void endBurst() { m_burst.reset(); }
    bool endsAScan(const QKeyEvent* key, KeyTime at) const;
    void deliver(QWidget* focus, const QString& code);
    static KeyTime timeOf(const QKeyEvent* key);
    // Within maxGapMs (maxKeyGapMs when negative) of the burst's last key.
    bool soonAfterLast(KeyTime at, int maxGapMs = -1) const;

    QWidget* m_page;
    ScanCaptureConfig m_config;
    std::optional<Burst> m_burst;
    bool m_focusCheckQueued = false;
};

} // namespace selvano
