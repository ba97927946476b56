#include "fakes.h"
#include "test_support.h"

#include "widgets/confirm_dialog.h"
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
    void key(int gapMs, Qt::Key code, const QString& text, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        time += gapMs;
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text, autoRepeat);
        press.setTimestamp(time);
        QApplication::sendEvent(focus, &press);
    }
    void keys(int gapMs, const QString& digits, bool autoRepeat = false) {
        for (QChar c : digits)
            key(gapMs, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), autoRepeat);
        key(gapMs, Qt::Key_Return, QStringLiteral("\r"));
    }
    // A scanner's way of typing a code: "shift" presses Shift before every digit (a layout
    // whose digits are shifted), "shift held" once for the code and its Enter, "numlock"
    // types keypad digits and the keypad's Enter between two Num_Lock presses.
    void keysWith(const QString& way, int gapMs, const QString& digits) {
        const bool keypad = way == "numlock";
        const Qt::KeyboardModifiers digitMods = keypad ? Qt::KeypadModifier : Qt::ShiftModifier;
        if (keypad)
            key(gapMs, Qt::Key_NumLock, QString());
        if (way == "shift held")
            key(gapMs, Qt::Key_Shift, QString());
        for (QChar c : digits) {
            if (way == "shift")
                key(gapMs, Qt::Key_Shift, QString());
            key(gapMs, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), false, digitMods);
        }
        if (keypad)
            key(gapMs, Qt::Key_NumLock, QString());
        key(gapMs, keypad ? Qt::Key_Enter : Qt::Key_Return, QStringLiteral("\r"), false,
            keypad ? Qt::KeypadModifier
                   : (way == "shift held" ? Qt::ShiftModifier : Qt::NoModifier));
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
    void modifierKeysBelongToTheBurst_data();
    void modifierKeysBelongToTheBurst();
    void questionIsNeverAnsweredByAScan_data();
    void questionIsNeverAnsweredByAScan();
    void scanIntoADialogsInputKeepsIt();
    void clickBesideThePageGivesTheScannerTheKeyboard();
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

// Shift and Num_Lock presses inside a burst keep it a scan; keypad digits and the keypad's
// Enter are digits and Enter. A person typing the same way stays a person.
void TestScanCapture::modifierKeysBelongToTheBurst_data() {
    QTest::addColumn<QString>("target"); // "field" or "button"
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("kept"); // the field's text, or the scanner's for a button
    const QString code = QStringLiteral("8690000000012");
    for (const char* way : {"shift", "shift held", "numlock"}) {
        QTest::newRow(qPrintable(QStringLiteral("into the field, ") + way))
            << "field" << way << 8 << code << "ab";
        QTest::newRow(qPrintable(QStringLiteral("a person, ") + way))
            << "field" << way << 80 << "" << QString("ab" + code);
        QTest::newRow(qPrintable(QStringLiteral("onto a button, ") + way))
            << "button" << way << 8 << "" << code;
    }
}

void TestScanCapture::modifierKeysBelongToTheBurst() {
    QFETCH(QString, target);
    QFETCH(QString, way);
    QFETCH(int, gapMs);
    QFETCH(QString, scanned);
    QFETCH(QString, kept);
    Page page;
    page.field->setText(QStringLiteral("ab"));
    QWidget* focus = target == "field" ? static_cast<QWidget*>(page.field) : page.button;
    focus->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(focus->hasFocus());
    QSignalSpy returned(page.field, &QLineEdit::returnPressed);
    page.keysWith(way, gapMs, QStringLiteral("8690000000012"));
    QCOMPARE(page.scanned, scanned.isEmpty() ? QStringList() : QStringList{scanned});
    if (target == "field") {
        QCOMPARE(page.field->text(), kept);
        QCOMPARE(returned.count(), scanned.isEmpty() ? 1 : 0);
    } else {
        QCOMPARE(page.scanner->text(), kept);
        QVERIFY(page.scanner->hasFocus());
    }
    QCOMPARE(page.clicks, 0);
}

// A question open over the page: a scanner's burst on its buttons is a scan and leaves the
// question open; a person's Enter answers it as ever.
void TestScanCapture::questionIsNeverAnsweredByAScan_data() {
    QTest::addColumn<QString>("way"); // as keysWith, or "plain"
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("parentless"); // as a system dialog may open, no window active
    QTest::addColumn<QString>("scanned");
    QTest::newRow("EAN-13") << "plain"
                            << "8690000000012" << 8 << false << "8690000000012";
    QTest::newRow("a short code of the shop's own") << "plain"
                                                    << "111" << 8 << false << "111";
    QTest::newRow("Shift around the digits") << "shift"
                                             << "8690000000012" << 8 << false << "8690000000012";
    QTest::newRow("keypad digits in Num_Lock") << "numlock"
                                               << "8690000000012" << 8 << false << "8690000000012";
    QTest::newRow("a question without a parent") << "plain"
                                                 << "8690000000012" << 8 << true << "8690000000012";
    QTest::newRow("a person's digits and Enter") << "plain"
                                                 << "12" << 200 << false << "";
}

void TestScanCapture::questionIsNeverAnsweredByAScan() {
    QFETCH(QString, way);
    QFETCH(QString, digits);
    QFETCH(int, gapMs);
    QFETCH(bool, parentless);
    QFETCH(QString, scanned);
    Page page;
    ConfirmOptions options;
    options.title = QStringLiteral("Satışı sil");
    ConfirmDialog question(options, parentless ? nullptr : &page.window);
    QSignalSpy answered(&question, &QDialog::finished);
    question.open();
    QVERIFY(QTest::qWaitForWindowActive(&question));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(question.cancelButton()));

    if (way == "plain")
        page.keys(gapMs, digits);
    else
        page.keysWith(way, gapMs, digits);
    QCOMPARE(page.scanned, scanned.isEmpty() ? QStringList() : QStringList{scanned});
    QCOMPARE(answered.count(), scanned.isEmpty() ? 1 : 0);
    QCOMPARE(question.isVisible(), !scanned.isEmpty());
    if (!scanned.isEmpty()) {
        QCOMPARE(question.result(), 0);
        // The person's own Enter, a while later, still answers.
        page.key(500, Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(answered.count(), 1);
        QCOMPARE(question.result(), int(QDialog::Rejected));
    }
    QCOMPARE(page.scanner->text(), QString());
}

// A dialog over the page with a text input (the system's save dialog, its file name
// selected), opened without a parent: a scan into the input is a scan, the name stays and
// the dialog stays open; a person's Enter then saves it.
void TestScanCapture::scanIntoADialogsInputKeepsIt() {
    Page page;
    test::SystemLikeSaveDialog save(QStringLiteral("satis_fis_1.pdf"));
    QVERIFY(save.open());
    QDialog& dialog = save.dialog();
    QLineEdit* name = save.name();

    page.keys(5, QStringLiteral("8690000000012"));
    QCOMPARE(page.scanned, QStringList{QStringLiteral("8690000000012")});
    QCOMPARE(name->text(), QStringLiteral("satis_fis_1.pdf"));
    QCOMPARE(name->selectedText(), QStringLiteral("satis_fis_1.pdf"));
    QVERIFY(dialog.isVisible());
    page.key(500, Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The page sits in a window beside other parts (the program's rail): a click there that
// leaves the keyboard outside every input gives it to the scanner field, and a digit typed
// there goes to it too.
void TestScanCapture::clickBesideThePageGivesTheScannerTheKeyboard() {
    FakePlatform platform;
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* rail = new QScrollArea(&window); // takes the focus on a click, as the rail's does
    auto* item = new QPushButton(QStringLiteral("Satış"));
    item->setFocusPolicy(Qt::TabFocus);
    rail->setWidget(item);
    row->addWidget(rail);
    auto* page = new QWidget(&window);
    row->addWidget(page);
    auto* column = new QVBoxLayout(page);
    auto* scanner = new QLineEdit(page);
    auto* field = new QLineEdit(page);
    column->addWidget(scanner);
    column->addWidget(field);
    QStringList scanned;
    ScanCaptureConfig config;
    config.scanner = scanner;
    config.scanned = [&scanned](const QString& code) { scanned << code; };
    new ScanCapture(page, config);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    rail->setFocusPolicy(Qt::ClickFocus);

    field->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(item, Qt::LeftButton);
    QTRY_VERIFY(scanner->hasFocus());

    rail->setFocus(Qt::OtherFocusReason); // the keyboard left on the rail
    QTest::keyClick(rail, Qt::Key_8);
    QVERIFY(scanner->hasFocus());
    QCOMPARE(scanner->text(), QStringLiteral("8"));
    QVERIFY(scanned.isEmpty());
}

QTEST_MAIN(TestScanCapture)
#include "test_scan_capture.moc"
