#include "fakes.h"
#include "test_support.h"

#include "widgets/focus_rules.h"
#include "widgets/scan_capture.h"

#include <QtTest>
#include <QtWidgets>

using namespace selvano;
using selvano::test::FakePlatform;

namespace {

// A page with a scanner field, another field, a multi-line note and a button.
struct Page {
    FakePlatform platform;
    QWidget window;
    QLineEdit* scanner = new QLineEdit(&window);
    QLineEdit* field = new QLineEdit(&window);
    QPlainTextEdit* notes = new QPlainTextEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Tamam"), &window);
    QStringList scanned;
    int clicks = 0;
    quint64 time = 100000; // the window system's clock, in ms

    Page() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{scanner, field, notes, button})
            layout->addWidget(w);
        ScanCaptureConfig config;
        config.scanner = scanner;
        config.scanned = [this](const QString& code) { scanned << code; };
        new ScanCapture(&window, config);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
    }

    // One key into whatever has the keyboard, gapMs after the one before, stamped with the
    // window system's time as a real keyboard or scanner event is.
    void key(int gapMs, Qt::Key code, const QString& text, bool autoRepeat = false) {
        time += gapMs;
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text, autoRepeat);
        press.setTimestamp(time);
        QApplication::sendEvent(focus, &press);
    }
    void keys(int gapMs, const QString& digits, bool autoRepeat = false) {
        for (QChar c : digits)
            key(gapMs, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), autoRepeat);
        key(gapMs, Qt::Key_Return, QStringLiteral("\r"));
    }
};

} // namespace

class TestScanCapture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void burst_data();
    void burst();
    void selectionComesBack();
    void mouseGivesTheScannerTheKeyboard();
};

void TestScanCapture::initTestCase() {
    installFocusRules(*qApp); // Enter on a focused button presses it, as in the program
}

// Which keys are a scan, by the window system's key times, and what the input keeps.
void TestScanCapture::burst_data() {
    QTest::addColumn<QString>("target"); // "field", "notes", "button", "button, no scanner"
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("kept"); // the target's text (the scanner's for a button)
    QTest::newRow("EAN-13, 8 ms apart") << "field"
                                        << "8690000000012" << 8 << false << "8690000000012"
                                        << "ab";
    QTest::newRow("UPC-A, at the slowest a scanner types")
        << "field"
        << "036000291452" << 50 << false << "036000291452"
        << "ab";
    QTest::newRow("EAN-8") << "field"
                           << "96385074" << 8 << false << "96385074"
                           << "ab";
    QTest::newRow("seven digits are no code") << "field"
                                              << "9638507" << 8 << false << ""
                                              << "ab9638507";
    QTest::newRow("fourteen digits are no code") << "field"
                                                 << "86900000000121" << 8 << false << ""
                                                 << "ab86900000000121";
    QTest::newRow("a person: 80 ms apart") << "field"
                                           << "8690000000012" << 80 << false << ""
                                           << "ab8690000000012";
    QTest::newRow("a key held down") << "field"
                                     << "0000000000000" << 8 << true << ""
                                     << "ab0000000000000";
    QTest::newRow("a multi-line note keeps its keys") << "notes"
                                                      << "8690000000012" << 8 << false << ""
                                                      << "ab8690000000012\n";
    QTest::newRow("digits on a button go to the scanner") << "button"
                                                          << "8690000000012" << 8 << false << ""
                                                          << "8690000000012";
    QTest::newRow("the scanner hidden: a scan all the same")
        << "button, no scanner"
        << "8690000000012" << 8 << false << "8690000000012"
        << "";
}

void TestScanCapture::burst() {
    QFETCH(QString, target);
    QFETCH(QString, digits);
    QFETCH(int, gapMs);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, scanned);
    QFETCH(QString, kept);
    Page page;
    page.field->setText(QStringLiteral("ab"));
    page.notes->setPlainText(QStringLiteral("ab"));
    page.notes->moveCursor(QTextCursor::End);
    if (target.endsWith(QLatin1String("no scanner")))
        page.scanner->hide();
    QWidget* focus = target == "field"   ? static_cast<QWidget*>(page.field)
                     : target == "notes" ? static_cast<QWidget*>(page.notes)
                                         : static_cast<QWidget*>(page.button);
    focus->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(focus->hasFocus());
    QSignalSpy returned(page.field, &QLineEdit::returnPressed);

    page.keys(gapMs, digits, autoRepeat);
    QCOMPARE(page.scanned, scanned.isEmpty() ? QStringList() : QStringList{scanned});
    if (target == "field") {
        QCOMPARE(page.field->text(), kept);
        QCOMPARE(page.field->cursorPosition(), int(kept.size()));
        // The scan's Enter is not the field's.
        QCOMPARE(returned.count(), scanned.isEmpty() ? 1 : 0);
    } else if (target == "notes") {
        QCOMPARE(page.notes->toPlainText(), kept);
    } else if (target == "button") {
        QCOMPARE(page.scanner->text(), kept);
        QVERIFY(page.scanner->hasFocus());
    }
    QCOMPARE(page.clicks, 0);
}

// A burst over a selection (which it replaced) gives the text and the selection back.
void TestScanCapture::selectionComesBack() {
    Page page;
    page.field->setText(QStringLiteral("12,50"));
    page.field->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(page.field->hasFocus());
    page.field->setSelection(3, 2);
    page.keys(5, QStringLiteral("8690000000012"));
    QCOMPARE(page.scanned, QStringList{QStringLiteral("8690000000012")});
    QCOMPARE(page.field->text(), QStringLiteral("12,50"));
    QCOMPARE(page.field->selectedText(), QStringLiteral("50"));
}

// A click that leaves the keyboard on a control gives it to the scanner; a click into a
// text input leaves it there; Space on a button still presses it.
void TestScanCapture::mouseGivesTheScannerTheKeyboard() {
    Page page;
    QTest::mouseClick(page.button, Qt::LeftButton);
    QCOMPARE(page.clicks, 1);
    QTRY_VERIFY(page.scanner->hasFocus());
    QTest::mouseClick(page.field, Qt::LeftButton);
    QTRY_VERIFY(page.field->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(page.field->hasFocus());
    QTest::mouseClick(page.notes->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(page.notes->hasFocus());

    page.button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.button, Qt::Key_Space);
    QCOMPARE(page.clicks, 2);
    QVERIFY(page.button->hasFocus());
}

QTEST_MAIN(TestScanCapture)
#include "test_scan_capture.moc"
