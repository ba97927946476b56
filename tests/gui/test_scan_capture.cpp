#include "fakes.h"
#include "test_support.h"
#include "timed_keys.h"

#include "widgets/confirm_dialog.h"
#include "widgets/focus_rules.h"
#include "widgets/scan_capture.h"

#include <QtTest>
#include <QtWidgets>

using namespace selvano;
using selvano::test::FakePlatform;

namespace {

// A page with a scanner field, another field, a multi-line note, a button and a dropdown.
struct Page {
    FakePlatform platform;
    QWidget window;
    QLineEdit* scanner = new QLineEdit(&window);
    QLineEdit* field = new QLineEdit(&window);
    QPlainTextEdit* notes = new QPlainTextEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Tamam"), &window);
    QComboBox* kinds = new QComboBox(&window);
    QStringList scanned;
    int clicks = 0;
    test::TimedKeys typing;

    Page() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{scanner, field, notes, button, kinds})
            layout->addWidget(w);
        kinds->addItems(
            {QStringLiteral("Kılıf"), QStringLiteral("Kablo"), QStringLiteral("Ekran")});
        ScanCaptureConfig config;
        config.scanner = scanner;
        config.scanned = [this](const QString& code) { scanned << code; };
        new ScanCapture(&window, config);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
    }

    // Keys into whatever has the keyboard, stamped with the window system's time as a real
    // keyboard's or scanner's are.
    void key(int gapMs, Qt::Key code, const QString& text, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        typing.press(gapMs, code, text, modifiers, autoRepeat);
    }
    void keys(int gapMs, const QString& digits, bool autoRepeat = false) {
        typing.scan(digits, gapMs, {}, autoRepeat);
    }
    void keysWith(const QString& way, int gapMs, const QString& digits) {
        typing.scan(digits, gapMs, way);
    }
};

// A page without a scanner field: its search takes a scan; a card on it takes one into its
// barcode input with a word under it; a dialog over it refuses one with a word.
struct PartsPage {
    FakePlatform platform;
    QWidget window;
    QLineEdit* search = new QLineEdit(&window);
    QPushButton* pageButton = new QPushButton(QStringLiteral("Ürün Ekle"), &window);
    QWidget* card = new QWidget(&window);
    QLineEdit* name = new QLineEdit(card);
    QLineEdit* price = new QLineEdit(card);
    QComboBox* kind = new QComboBox(card);
    QLineEdit* barcode = new QLineEdit(card);
    QLabel* note = makeScanNote(card, QStringLiteral("note"));
    QPushButton* save = new QPushButton(QStringLiteral("Kaydet"), card);
    QDialog* dialog = new QDialog(&window);
    QLineEdit* count = new QLineEdit(dialog);
    QLabel* reason = new QLabel(dialog);
    QPushButton* add = new QPushButton(QStringLiteral("Ekle"), dialog);
    int entered = 0; // Enter pressed in an input or a button, or the dialog accepted
    test::TimedKeys typing;

    PartsPage() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(search);
        layout->addWidget(pageButton);
        layout->addWidget(card);
        auto* fields = new QVBoxLayout(card);
        for (QWidget* w : std::initializer_list<QWidget*>{name, price, kind, barcode, note, save})
            fields->addWidget(w);
        kind->addItems({QStringLiteral("Kılıf"), QStringLiteral("Kablo"), QStringLiteral("Ekran")});
        auto* rows = new QVBoxLayout(dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{count, reason, add})
            rows->addWidget(w);
        dialog->setWindowModality(Qt::WindowModal);
        add->setDefault(true);
        reason->hide();
        for (QLineEdit* edit : {search, name, price, barcode})
            QObject::connect(edit, &QLineEdit::returnPressed, [this] { ++entered; });
        for (QPushButton* b : {pageButton, save})
            QObject::connect(b, &QPushButton::clicked, [this] { ++entered; });
        QObject::connect(add, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(dialog, &QDialog::accepted, [this] { ++entered; });
        new ScanCapture(&window, {});
        setScanTarget(&window, {.input = search});
        setScanTarget(card, {.input = barcode, .note = note});
        setScanTarget(dialog, {.note = reason, .noteText = QStringLiteral("Barkod alınmadı")});
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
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
    void keysQueuedForAClosedListReachTheScanner_data();
    void keysQueuedForAClosedListReachTheScanner();
    void partsNameTheirTargets_data();
    void partsNameTheirTargets();
    void burstGoesOnWhereTheKeyboardMoves();
    void scanIntoADialogNotYetActive();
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

// A list or menu open over the page: its first digit closes it, and the keys the window
// system had queued for it meanwhile reach the scanner field all the same.
void TestScanCapture::keysQueuedForAClosedListReachTheScanner_data() {
    QTest::addColumn<QString>("popup"); // "dropdown" or "menu"
    QTest::addColumn<QString>("way");   // as TimedKeys::scan
    QTest::newRow("a dropdown's list") << "dropdown"
                                       << "";
    QTest::newRow("a dropdown's list, keypad digits in Num_Lock") << "dropdown"
                                                                  << "numlock";
    QTest::newRow("a menu") << "menu"
                            << "";
    QTest::newRow("a menu, Shift around the digits") << "menu"
                                                     << "shift";
}

void TestScanCapture::keysQueuedForAClosedListReachTheScanner() {
    QFETCH(QString, popup);
    QFETCH(QString, way);
    Page page;
    QWidget* shown = nullptr;
    if (popup == "dropdown") {
        page.kinds->setFocus(Qt::OtherFocusReason);
        page.kinds->showPopup();
        // The pointer rests on another item than the chosen one.
        page.kinds->view()->setCurrentIndex(page.kinds->model()->index(2, 0));
        shown = page.kinds->view()->window();
    } else {
        auto* menu = new QMenu(&page.window);
        menu->addAction(QStringLiteral("Kopyala"));
        menu->addAction(QStringLiteral("Yapıştır"));
        menu->popup(page.field->mapToGlobal(QPoint(4, 4)));
        shown = menu;
    }
    QTRY_COMPARE(QApplication::activePopupWidget(), shown);
    QSignalSpy entered(page.scanner, &QLineEdit::returnPressed);
    // Every key into the popup's window, as the system queued them while it had the keyboard.
    page.typing.window = shown->windowHandle();
    page.keysWith(way, 5, QStringLiteral("8690000000012"));
    QCOMPARE(page.scanner->text(), QStringLiteral("8690000000012"));
    QCOMPARE(entered.count(), 1);
    QVERIFY(!shown->isVisible());
    QVERIFY(page.scanner->hasFocus());
    QCOMPARE(page.kinds->currentIndex(), 0); // no digit chose an item
    QVERIFY(page.scanned.isEmpty());
}

// Where a scan goes on a page without a scanner field, and what every input keeps; a
// person's typing, fast or slow, stays where it was typed and its Enter does its work.
void TestScanCapture::partsNameTheirTargets_data() {
    QTest::addColumn<QString>("focus"); // the object that has the keyboard
    QTest::addColumn<QString>("way");   // as TimedKeys::scan
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QString>("texts"); // search|name|price|barcode|count, after the keys
    QTest::addColumn<QString>("word");  // the note's or the reason's text shown, or none
    QTest::addColumn<bool>("entered");
    const QString ean13 = QStringLiteral("8690000000012");
    const QString ean8 = QStringLiteral("96385074");
    const QString note = QStringLiteral("Okutulan barkod buraya yazıldı");
    const QString refused = QStringLiteral("Barkod alınmadı");
    // A scan at a scanner's pace.
    QTest::newRow("the card's name, its text selected")
        << "name"
        << "" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("the card's name, Shift around the digits")
        << "name"
        << "shift" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("the card's name, the scanner's Enter late")
        << "name"
        << "late Enter" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("an EAN-8 into the card's price")
        << "price"
        << "" << ean8 << 5 << "kal|Kılıf||" + ean8 + "|" << note << false;
    QTest::newRow("the barcode input: the code replaces what it held")
        << "barcode"
        << "" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("the card's dropdown")
        << "kind"
        << "" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("the card's dropdown with its list open")
        << "kind list"
        << "" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("the card's button")
        << "save"
        << "" << ean13 << 5 << "kal|Kılıf||" + ean13 + "|" << note << false;
    QTest::newRow("the search") << "search"
                                << "" << ean13 << 5 << ean13 + "|Kılıf||200|"
                                << "" << false;
    QTest::newRow("a button of the page: into the search")
        << "page button"
        << "" << ean13 << 5 << ean13 + "|Kılıf||200|"
        << "" << false;
    QTest::newRow("the dialog's count: refused")
        << "count"
        << "" << ean8 << 5 << "kal|Kılıf||200|" << refused << false;
    QTest::newRow("the dialog's count, keypad digits: refused")
        << "count"
        << "numlock" << ean13 << 5 << "kal|Kılıf||200|" << refused << false;
    QTest::newRow("the dialog's button: refused")
        << "add"
        << "" << ean13 << 5 << "kal|Kılıf||200|" << refused << false;
    // A person.
    QTest::newRow("a price typed") << "price"
                                   << ""
                                   << "45" << 150 << "kal|Kılıf|45|200|"
                                   << "" << true;
    QTest::newRow("a count typed") << "count"
                                   << ""
                                   << "3" << 150 << "kal|Kılıf||200|3"
                                   << "" << true;
    QTest::newRow("a barcode typed by hand, fast")
        << "barcode"
        << "" << ean13 << 70 << "kal|Kılıf||200" + ean13 + "|"
        << "" << true;
    QTest::newRow("a code typed by hand slowly over the name")
        << "name"
        << "" << ean13 << 150 << "kal|" + ean13 + "||200|"
        << "" << true;
    QTest::newRow("two quick digits and a late Enter are a count")
        << "count"
        << "late Enter"
        << "12" << 5 << "kal|Kılıf||200|12"
        << "" << true;
    QTest::newRow("two quick digits and Enter are a count") << "count"
                                                            << ""
                                                            << "12" << 5 << "kal|Kılıf||200|12"
                                                            << "" << true;
}

void TestScanCapture::partsNameTheirTargets() {
    QFETCH(QString, focus);
    QFETCH(QString, way);
    QFETCH(QString, digits);
    QFETCH(int, gapMs);
    QFETCH(QString, texts);
    QFETCH(QString, word);
    QFETCH(bool, entered);
    PartsPage page;
    page.search->setText(QStringLiteral("kal"));
    page.name->setText(QStringLiteral("Kılıf"));
    page.barcode->setText(QStringLiteral("200"));
    const bool inDialog = focus == "count" || focus == "add";
    if (inDialog) {
        page.dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(page.dialog));
    }
    const QHash<QString, QWidget*> widgets{
        {"search", page.search},   {"page button", page.pageButton},
        {"name", page.name},       {"price", page.price},
        {"kind", page.kind},       {"kind list", page.kind},
        {"barcode", page.barcode}, {"save", page.save},
        {"count", page.count},     {"add", page.add}};
    QWidget* target = widgets.value(focus);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(target->hasFocus());
    if (focus == "name")
        page.name->selectAll(); // as an edit dialog opens
    if (focus == "kind list") {
        page.kind->showPopup();
        QTRY_COMPARE(QApplication::activePopupWidget(), page.kind->view()->window());
        page.kind->view()->setCurrentIndex(page.kind->model()->index(2, 0)); // under the pointer
    }

    page.typing.scan(digits, gapMs, way);
    const QStringList shown{page.search->text(), page.name->text(), page.price->text(),
                            page.barcode->text(), page.count->text()};
    QCOMPARE(shown.join(QLatin1Char('|')), texts);
    QLabel* said = inDialog ? page.reason : page.note;
    QCOMPARE(said->isVisible() ? said->text() : QString(), word);
    QCOMPARE(page.entered > 0, entered);
    QCOMPARE(page.kind->currentIndex(), 0);
    QCOMPARE(page.dialog->isVisible(), inDialog && !entered);
    QVERIFY(!QApplication::activePopupWidget());
    if (focus == "name" && !entered)
        QCOMPARE(page.name->selectedText(), QStringLiteral("Kılıf"));
    if (!word.isEmpty() && !inDialog) {
        // The word goes once the code is typed over.
        page.barcode->setFocus(Qt::OtherFocusReason);
        page.typing.type(QStringLiteral("9"));
        QVERIFY(!page.note->isVisible());
    }
}

// A scan whose first digits came while the keyboard was on a button, the rest once a dialog
// or card gave its first input the keyboard: one scan, and the input keeps its text.
void TestScanCapture::burstGoesOnWhereTheKeyboardMoves() {
    PartsPage page;
    page.name->setText(QStringLiteral("Kılıf"));
    page.pageButton->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(page.pageButton->hasFocus());
    for (QChar c : QStringLiteral("869000"))
        page.typing.press(5, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c));
    page.name->setFocus(Qt::OtherFocusReason);
    page.name->selectAll();
    page.typing.scan(QStringLiteral("0000012"), 5);
    QCOMPARE(page.barcode->text(), QStringLiteral("8690000000012"));
    QCOMPARE(page.name->text(), QStringLiteral("Kılıf"));
    QCOMPARE(page.name->selectedText(), QStringLiteral("Kılıf"));
    QCOMPARE(page.entered, 0);
    QCOMPARE(page.search->text(), QString());
}

// A dialog shows and the window system already hands it the scanner's keys, before Qt has
// made it the active window: its input takes them as a scan all the same, and its Enter
// accepts nothing.
void TestScanCapture::scanIntoADialogNotYetActive() {
    PartsPage page;
    page.pageButton->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(page.pageButton->hasFocus());
    page.dialog->open(); // its activation waits in the event queue
    page.count->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page.pageButton));
    page.typing.window = page.dialog->windowHandle();
    page.typing.scan(QStringLiteral("8690000000012"));
    QCOMPARE(page.count->text(), QString());
    QVERIFY(page.reason->isVisibleTo(page.dialog));
    QCOMPARE(page.entered, 0);
    QVERIFY(page.dialog->isVisible());
}

QTEST_MAIN(TestScanCapture)
#include "test_scan_capture.moc"
