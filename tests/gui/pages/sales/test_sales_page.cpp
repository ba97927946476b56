/*
 * Drives the sales page through Qt Test with the mouse, the keyboard and timed key bursts shaped
 * like a barcode scanner's, then checks the cart, the message bar's last message, the labels and
 * the rows stored in SQLite. Most tests build a Shop: a temporary data folder, a fake platform
 * with its clock, print and save fakes, and a loaded AppProvider. Products are added before
 * show(), so the page meets them on its first load. The fake clock's steps between keys are what
 * separate a scan from a person's typing: a burst follows a one-second gap and comes at one
 * moment, while slow typing steps 200 ms per key. Storage failures are made with temporary SQLite
 * triggers that abort inserts and are dropped again afterwards.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "pdf_text.h"
#include "providers/app_provider.h"
#include "screens/main_screen.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/sales/product_grid.h"
#include "screens/pages/sales/sales_history_section.h"
#include "services/ean13.h"
#include "stored_rows.h"
#include "test_support.h"
#include "timed_keys.h"
#include "widgets/confirm_dialog.h"
#include "widgets/filter_bar.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Builds a product whose buying price is half its selling price (30 gives 15, which checkout
// expects back from storage); the barcode and the category default to empty.
Product shopProduct(const QString& id, const QString& name, double price, int stock,
                    const QString& barcode = {}, const QString& category = {}) {
    return product(id, name,
                   {.category = category,
                    .buyPrice = price / 2,
                    .sellPrice = price,
                    .stock = stock,
                    .barcode = barcode});
}

// The window the page lives in, at a shop's screen size.
struct Shown {
    // Owns the window; the page and the message bar are its children and are deleted with it.
    std::unique_ptr<QWidget> window;
    // Not owned: valid only while the window above lives.
    SalesPage* page;
};

// Declared here so Shop::show can call it before its definition below; the default size is the
// 1366x768 screen most tests use.
Shown showPage(AppProvider& provider, QSize size = {1366, 768});

// A shop of the given products and the page over it.
struct Shop {
    // Members are built in declaration order, so the data folder and the platform exist before
    // loadedProvider runs; they are destroyed in reverse, so the window in shown goes before the
    // provider it was built over.
    TempDataFolder tmp;
    FakePlatform platform;
    // Loaded at construction, so products added in the constructor go through the provider into
    // the database.
    std::unique_ptr<AppProvider> provider = loadedProvider();
    Shown shown;
    // Null until show() is called.
    SalesPage* page = nullptr;

    // Each product is added through the provider before any page exists, so the grid lists them
    // once the page is shown.
    explicit Shop(const QList<Product>& products = {}) {
        for (const Product& p : products)
            provider->addProduct(p);
    }
    // Replaces any earlier window, deleting it, and returns the same pointer that it stores in
    // page.
    SalesPage* show() {
        shown = showPage(*provider);
        page = shown.page;
        return page;
    }
};

// Ayran at 30 (stock 10) and Bal at 70 (stock 2).
QList<Product> twoProducts() {
    // Ayran's stock of 10 and Bal's stock of 2 let checkout show a plain decrement (10 to 9) and
    // an oversold line (2 to 0).
    return {shopProduct("p1", "Ayran", 30, 10), shopProduct("p2", "Bal", 70, 2)};
}

// Builds a window holding only the page at zero margins, plus a message bar, shows and activates
// it, and returns once the events already queued have run.
Shown showPage(AppProvider& provider, QSize size) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new SalesPage(provider, window.get());
    layout->addWidget(page);
    // The bar is parented to the window and not kept; the tests read what it was asked to say
    // through MessageBar's static last message.
    new MessageBar(window.get());
    window->resize(size);
    window->show();
    window->activateWindow();
    // The result is ignored: a window that never becomes active still yields a page, and any focus
    // checks fail later instead.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
    QCoreApplication::processEvents(); // the first frame's step
    return {std::move(window), page};
}

// The sales page in the program's own frame: the rail at its left, the message strip at its
// foot, on a screen of that size.
struct Framed {
    // Owns the window; the MainScreen and the sales page are its children and go with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    MainScreen* screen = nullptr;
    SalesPage* page = nullptr;

    // If the window never becomes active the constructor returns early with page still null, so
    // callers QVERIFY(page) before using it.
    Framed(AppProvider& provider, QSize size) {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new MainScreen(provider, window.get());
        layout->addWidget(screen);
        new MessageBar(window.get());
        window->resize(size);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return;
        screen->selectIndex(1); // "Satış"
        // qobject_cast yields null if the page at the selected index is not a SalesPage, which the
        // callers' QVERIFY(page) also catches.
        page = qobject_cast<SalesPage*>(screen->currentPage());
        QCoreApplication::processEvents(); // the first frame's step
    }
};

QString labelText(SalesPage* page, const QString& name) {
    auto* label = page->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// A missing row counts as not shown; isVisibleTo judges against the page, so a row hidden through
// a hidden parent also counts as not shown.
bool rowShown(SalesPage* page, const QString& name) {
    auto* row = page->findChild<QWidget*>(name);
    return row && row->isVisibleTo(page);
}

// "name:quantity" per cart line, in cart order.
QString cartText(SalesPage* page, const AppProvider& provider) {
    // Each line's product is looked up in the provider's current list and dereferenced, so every
    // cart line's product must still be listed; e.g. Bal twice then Ayran once gives "Bal:2
    // Ayran:1", and an empty cart gives "".
    QStringList out;
    for (const CartLine& line : page->cart().lines())
        out << findProductById(provider.products(), line.productId)->name + ":" +
                   QString::number(line.quantity);
    return out.join(' ');
}

// A linear search over the grid's current rows by exact name; -1 when the product is not among
// them, whether filtered out or absent.
int rowOf(SalesPage* page, const QString& name) {
    ProductGrid* grid = page->grid();
    for (int row = 0; row < grid->productCount(); ++row)
        if (grid->productAt(row).name == name)
            return row;
    return -1;
}

// The click goes to the viewport, whose coordinates are the ones tileParts and tileRect give.
void clickAt(ProductGrid* grid, const QPoint& at) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}
// Scrolls the grid to the row first, so the photo's centre lies inside the viewport; plus and
// minus below skip this and need the tile already in view.
void tapTile(SalesPage* page, const QString& name) {
    const int row = rowOf(page, name);
    // QVERIFY2 inside a helper returns only from the helper: the failure is recorded and the
    // calling test goes on.
    QVERIFY2(row >= 0, qPrintable(name));
    page->grid()->scrollTo(page->grid()->productModel()->index(row));
    clickAt(page->grid(), page->grid()->tileParts(row).photo.center());
}
// Presses the plus of a tile that must already be in the cart; tiles outside it have no buttons
// (tilesAndCart checks a null minus).
void plus(SalesPage* page, const QString& name) {
    const int row = rowOf(page, name);
    QVERIFY(row >= 0);
    clickAt(page->grid(), page->grid()->tileParts(row).plus.center());
}
void minus(SalesPage* page, const QString& name) {
    const int row = rowOf(page, name);
    QVERIFY(row >= 0);
    clickAt(page->grid(), page->grid()->tileParts(row).minus.center());
}

// Writes straight into the scanner field and presses Return there with no clock step: the plain
// path, which needs no timing and no focus, unlike scanBurst.
void scan(SalesPage* page, const QString& text) {
    QLineEdit* field = page->scannerField();
    field->clear();
    typeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// A scanner: a while after the last key, the code and Enter with no pause between them, each
// key into whatever has the keyboard at that moment.
void scanBurst(FakeClock& clock, const QString& code) {
    // The one-second step puts a gap before the burst; its keys then all come at one clock moment,
    // the pattern these tests expect the page to take for a scanner.
    clock.fixed = clock.fixed.addSecs(1);
    for (QChar c : code) {
        // Focus is looked up again for every key, because an early key may move the keyboard
        // (closing a list, ending a question), and later keys must follow it.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, c.toLatin1());
    }
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
}

// A scanner that wraps its keys in modifier presses: "shift" presses Shift with every digit
// (a layout whose digits are shifted), "numlock" types keypad digits and the keypad's Enter
// between two Num_Lock presses. Each key into whatever has the keyboard at that moment.
void scanBurstWith(FakeClock& clock, const QString& code, const QString& way) {
    // The same one-second gap before the burst as in scanBurst.
    clock.fixed = clock.fixed.addSecs(1);
    const bool keypad = way == QLatin1String("numlock");
    // A QVERIFY inside this lambda returns only from the lambda, hence the currentTestFailed check
    // after each digit in the loop below.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, k, modifiers);
    };
    if (keypad)
        key(Qt::Key_NumLock);
    for (QChar c : code) {
        // Key_0 plus the digit's value gives its key code, e.g. '7' gives Qt::Key_7; the code must
        // be digits only, since any other character gives a value of -1.
        key(Qt::Key(Qt::Key_0 + c.digitValue()), keypad ? Qt::KeypadModifier : Qt::ShiftModifier);
        if (QTest::currentTestFailed())
            return;
    }
    if (keypad)
        key(Qt::Key_NumLock);
    // A keypad scan ends with the keypad's Enter (Key_Enter with KeypadModifier); the others end
    // with Return and no modifier.
    key(keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

// A person at the keyboard: each key a fifth of a second after the one before, into whatever
// has the keyboard.
void typeSlowly(FakeClock& clock, const QString& text) {
    // The clock steps 200 ms before every key, the first one included; an empty text sends nothing
    // and moves no clock.
    for (QChar c : text) {
        clock.fixed = clock.fixed.addMSecs(200);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, c.toLatin1());
    }
}

// Presses in quick succession, as the window system hands them on: every second press within
// the double-click time comes as a double click.
void pressQuickly(QWidget* widget, const QPoint& at, int presses) {
    // Even-numbered presses (0, 2, ...) are plain presses and odd ones double clicks, each
    // followed by a release; four presses give press, double, press, double.
    for (int i = 0; i < presses; ++i) {
        if (i % 2 == 0)
            QTest::mousePress(widget, Qt::LeftButton, {}, at);
        else
            QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
}

// The tile of a row lies wholly on the screen: inside the grid's viewport and inside the
// page's own scrolled view.
bool tileOnScreen(SalesPage* page, int row) {
    // tileRect is in viewport coordinates: it must fit the grid's viewport, and the same
    // rectangle, mapped by its top-left corner into the outer scroll area's viewport, must fit
    // that too.
    ProductGrid* grid = page->grid();
    const QRect tile = grid->tileRect(row);
    if (!grid->viewport()->rect().contains(tile))
        return false;
    auto* scroll = page->findChild<QScrollArea*>("salesScroll");
    const QRect inPage(grid->viewport()->mapTo(scroll->viewport(), tile.topLeft()), tile.size());
    return scroll->viewport()->rect().contains(inPage);
}

// The type is chosen first because any type choice empties the amount (panelFigures checks this),
// so typing before it would be lost.
void typeDiscount(SalesPage* page, const QString& type, const QString& text) {
    choose(page->discountTypeBox(), type);
    typeText(page->discountField(), text);
}

// One sales_transactions row, its fields in the SELECT's column order.
struct StoredLine {
    QString id, productId, productName, paymentType;
    int quantity = 0;
    double buyPrice = 0, sellPrice = 0, discount = 0, kdvRate = 0, kdv = 0, total = 0;
    // Milliseconds since the epoch; checkout expects the fake clock's moment of the sale.
    qint64 date = 0;
    // Stored as 1 with KDV and 0 without, per checkout.
    int kdvApplied = 0;
};

// Rows in rowid order, the order they were inserted; checkout relies on p1's line coming before
// p2's.
QList<StoredLine> storedLines() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT id, product_id, product_name, payment_type, quantity, buy_price, "
                        "sell_price, discount_amount, kdv_rate, kdv_amount, total_with_kdv, date, "
                        "kdv_applied FROM sales_transactions ORDER BY rowid");
    QList<StoredLine> out;
    while (q.executeStep()) {
        // Reads a column as text; the other columns are read by index 4 to 12 in the SELECT's
        // order, so changing the SELECT means changing the indices too.
        auto text = [&](int i) { return QString::fromStdString(q.getColumn(i).getString()); };
        out << StoredLine{text(0),
                          text(1),
                          text(2),
                          text(3),
                          q.getColumn(4).getInt(),
                          q.getColumn(5).getDouble(),
                          q.getColumn(6).getDouble(),
                          q.getColumn(7).getDouble(),
                          q.getColumn(8).getDouble(),
                          q.getColumn(9).getDouble(),
                          q.getColumn(10).getDouble(),
                          q.getColumn(11).getInt64(),
                          q.getColumn(12).getInt()};
    }
    return out;
}

// Gives -1 when company_info holds no row.
double storedKdvRate() {
    SQLite::Statement q(AppDatabase::instance().database(), "SELECT kdv_rate FROM company_info");
    return q.executeStep() ? q.getColumn(0).getDouble() : -1;
}

// A fault of the storage below the service: every insert of the given kind is refused.
void refuseInserts(const char* table, const QString& when, const QString& error) {
    // Makes a temporary trigger named refuse_<table> on this connection: before each insert that
    // matches the optional WHEN clause, RAISE(ABORT) fails the statement with the given text,
    // which the tests then find in the page's messages.
    AppDatabase::instance().database().exec(
        QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE INSERT ON %1 %2 BEGIN SELECT "
                       "RAISE(ABORT, '%3'); END")
            .arg(QString::fromLatin1(table), when, error)
            .toStdString());
}
// IF EXISTS makes this harmless when no trigger of that name was made.
void allowInserts(const char* table) {
    AppDatabase::instance().database().exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1")
                                                .arg(QString::fromLatin1(table))
                                                .toStdString());
}

} // namespace

// Each private slot runs as one test; a slot ending in _data supplies the rows its namesake test
// runs once each, and initTestCase runs once before all while init runs before every test.
class TestSalesPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scanner_data();
    void scanner();
    void scanAfterMouseAction_data();
    void scanAfterMouseAction();
    void scanWithAListOpen_data();
    void scanWithAListOpen();
    void scanIntoAnotherInput_data();
    void scanIntoAnotherInput();
    void scanWithModifierKeys_data();
    void scanWithModifierKeys();
    void scanAfterARailClick_data();
    void scanAfterARailClick();
    void scanWhileTheQuestionIsOpen_data();
    void scanWhileTheQuestionIsOpen();
    void keyboardSaleAndScanOnTheOverlay();
    void scanWhileTheReceiptIsBeingSaved();
    void secondPressKeepsTheCompletedSale_data();
    void secondPressKeepsTheCompletedSale();
    void scannedTileComesIntoView();
    void everyPressCounts_data();
    void everyPressCounts();
    void refusedDiscountSaysWhy_data();
    void refusedDiscountSaysWhy();
    void completeButtonGreyWhileCartEmpty();
    void completeButtonInViewWithEveryPanelOpen_data();
    void completeButtonInViewWithEveryPanelOpen();
    void tileNamesTellProductsApart_data();
    void tileNamesTellProductsApart();
    void tilesAndCart();
    void gridFilter();
    void stockBadges_data();
    void stockBadges();
    void panelFigures();
    void checkout_data();
    void checkout();
    void failingLineStoreKeepsEverything();
    void closeKeepsChoices();
    void kdvRate();
    void kdvRateStoreFails();
    void receiptOfTheSaleJustMade_data();
    void receiptOfTheSaleJustMade();
    void receiptSaveFails();
    void manyProductsPaintOnlyVisibleTiles();
};

void TestSalesPage::initTestCase() {
    applyTheme(*qApp); // the program's fonts and its keyboard rules (Enter on a focused button)
}

// The last message is static and outlives a test; clearing it lets the tests compare it with "" to
// prove that nothing was said.
void TestSalesPage::init() {
    MessageBar::clearLastMessage();
}

void TestSalesPage::scanner_data() {
    // Each row: the texts scanned in turn, the cart they should leave, and the last message.
    QTest::addColumn<QStringList>("scans");
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("message");
    const QString twelve = QStringLiteral("869123456789");
    // Twelve digits plus the computed check digit make a valid thirteen-digit code for the
    // twelve-digit barcode stored on Kalem.
    const QString checked = twelve + QString::number(*calculateEAN13Checksum(twelve));
    // (check + 1) % 10 always differs from the check digit, e.g. 9 becomes 0, so the code is
    // invalid.
    const QString wrongCheck = twelve + QString::number((*calculateEAN13Checksum(twelve) + 1) % 10);
    QTest::newRow("exact") << QStringList{"111"} << "Ayran:1"
                           << "Ayran eklendi";
    QTest::newRow("spaces around scan and stored code") << QStringList{"  222 "} << "Bal:1"
                                                        << "Bal eklendi";
    QTest::newRow("three scans, one line") << QStringList{"111", "111", "111"} << "Ayran:3"
                                           << "Ayran eklendi";
    // Stored as "AbC": "abc" finds nothing, while the exact "AbC" in the next row finds Çay.
    QTest::newRow("case must match") << QStringList{"abc"} << ""
                                     << "Ürün bulunamadı";
    QTest::newRow("case matching") << QStringList{"AbC"} << "Çay:1"
                                   << "Çay eklendi";
    // Twins of an older file: the first by name, and the code is said to be two products'.
    QTest::newRow("shared code: first by name, said so")
        << QStringList{"555"} << "Elma:1"
        << "Elma eklendi; bu barkod 2 üründe kayıtlı";
    QTest::newRow("unknown") << QStringList{"999"} << ""
                             << "Ürün bulunamadı";
    QTest::newRow("label of a twelve-digit code") << QStringList{checked} << "Kalem:1"
                                                  << "Kalem eklendi";
    QTest::newRow("wrong check digit") << QStringList{wrongCheck} << ""
                                       << "Ürün bulunamadı";
    // The stock page takes a code and its first twelve digits for one code: so does a scan.
    QTest::newRow("twelve digits of a stored thirteen") << QStringList{"590123412345"} << "Defter:1"
                                                        << "Defter eklendi";
    // A scan of spaces only is ignored: no line is added and nothing is said.
    QTest::newRow("blank: nothing, no message") << QStringList{"   "} << ""
                                                << "";
}

void TestSalesPage::scanner() {
    QFETCH(QStringList, scans);
    QFETCH(QString, cart);
    QFETCH(QString, message);
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 10, 5, "111"));
    // Stored with spaces around it; the row "spaces around scan and stored code" scans "  222 "
    // and still finds Bal.
    provider->addProduct(shopProduct("p2", "Bal", 10, 5, " 222 "));
    provider->addProduct(shopProduct("p3", "Çay", 10, 5, "AbC"));
    provider->addProduct(shopProduct("p4", "Zeytin", 10, 5, "555"));
    provider->addProduct(shopProduct("p6", "Kalem", 10, 5, "869123456789"));
    provider->addProduct(shopProduct("p7", "Defter", 10, 5, "5901234123457"));
    // Two products of one barcode, as a shop may hold them from before such a barcode was
    // refused (an older version, a restored backup).
    AppDatabase::instance().database().exec(
        "INSERT INTO products (id, name, category, buy_price, sell_price, stock, barcode) "
        "VALUES ('p5', 'Elma', '', 5, 10, 5, '555')");
    // The raw insert above bypasses the provider, so everything is reloaded for the page to see
    // Elma next to Zeytin under one code.
    provider->loadAllData();
    SalesPage* page = shop.show();

    for (const QString& text : scans)
        scan(page, text);
    QCOMPARE(cartText(page, *provider), cart);
    QCOMPARE(MessageBar::lastMessage().text, message);
    // The kind of message decides its look: not found is red for 2 s, a shared code orange for 3
    // s, a product added shows for 1 s with its colour unchecked.
    if (message == "Ürün bulunamadı") {
        QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
        QCOMPARE(MessageBar::lastMessage().durationMs, 2000);
    } else if (message.endsWith("üründe kayıtlı")) {
        QCOMPARE(MessageBar::lastMessage().color, QColor(material::kOrange));
        QCOMPARE(MessageBar::lastMessage().durationMs, 3000);
    } else if (!message.isEmpty()) {
        QCOMPARE(MessageBar::lastMessage().durationMs, 1000);
    }
    // The field is emptied after each scan; QTRY_VERIFY polls, so the keyboard may come back to it
    // once queued events have run.
    QCOMPARE(page->scannerField()->text(), QString());
    QTRY_VERIFY(page->scannerField()->hasFocus());
}

// Whatever the mouse did on the page, the next scan goes to the cart.
void TestSalesPage::scanAfterMouseAction_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("tile tapped") << "tile";
    QTest::newRow("plus pressed") << "plus";
    QTest::newRow("category chosen") << "category";
    QTest::newRow("payment type chosen") << "payment";
    QTest::newRow("discount type chosen") << "discount type";
    QTest::newRow("KDV ticked") << "kdv";
    QTest::newRow("panel clicked") << "panel";
}

// Each action takes the keyboard somewhere first; the test waits for it to come back to the
// scanner field, then a timed burst must add Ayran.
void TestSalesPage::scanAfterMouseAction() {
    QFETCH(QString, action);
    Shop shop({shopProduct("p1", "Ayran", 30, 10, "8690000000012", "İçecek"),
               shopProduct("p2", "Bal", 70, 5, "8690000000029", "Gıda")});
    shop.provider->addProductCategory("Gıda");
    shop.provider->addProductCategory("İçecek");
    SalesPage* page = shop.show();
    // Bal is put in the cart by a plain scan, so that the "plus" action has a cart tile to press.
    scan(page, "8690000000029");
    QCOMPARE(page->cart().quantity("p2"), 1);

    if (action == "tile") {
        tapTile(page, "Ayran");
    } else if (action == "plus") {
        plus(page, "Bal");
    } else if (action == "category") {
        pickWithMouse(page->filters()->choiceBox(), "İçecek");
    } else if (action == "payment") {
        pickWithMouse(page->paymentTypeBox(), "Kredi Kartı");
    } else if (action == "discount type") {
        pickWithMouse(page->discountTypeBox(), "Direkt Tutar");
    } else if (action == "kdv") {
        // A click near the check box's left end at half its height, where the tick is taken; the
        // next line proves it was.
        QTest::mouseClick(page->kdvCheck(), Qt::LeftButton, {},
                          QPoint(8, page->kdvCheck()->height() / 2));
        QVERIFY(page->kdvCheck()->isChecked());
    } else if (action == "panel") {
        QTest::mouseClick(page->findChild<QWidget*>("saleInfoPanel"), Qt::LeftButton, {},
                          QPoint(140, 10));
    }
    QTRY_VERIFY(page->scannerField()->hasFocus());

    // before is 1 after the "tile" action (Ayran tapped) and 0 otherwise; either way the burst
    // must add exactly one.
    const int before = page->cart().quantity("p1");
    scanBurst(shop.platform.clock, "8690000000012");
    QCOMPARE(page->cart().quantity("p1"), before + 1);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Ayran eklendi"));
    QCOMPARE(page->scannerField()->text(), QString());
    QVERIFY(page->scannerField()->hasFocus());
    // The mouse's work stays done.
    if (action == "category")
        QCOMPARE(page->filters()->choiceBox()->currentText(), QStringLiteral("İçecek"));
    if (action == "payment")
        QCOMPARE(page->choices().paymentType, QStringLiteral("Kredi Kartı"));
    if (action == "discount type")
        QCOMPARE(page->choices().discountType, DiscountType::Amount);
    // The plus press took Bal from 1 to 2 and the scan left it there.
    if (action == "plus")
        QCOMPARE(page->cart().quantity("p2"), 2);
}

// A list or menu of the page open: the scan's first digit closes it, and every digit the
// window system had queued for it meanwhile reaches the scanner field all the same.
void TestSalesPage::scanWithAListOpen_data() {
    QTest::addColumn<QString>("open"); // the dropdown whose list is open, or "menu"
    QTest::addColumn<QString>("way");  // as TimedKeys::scan
    QTest::newRow("the grid's categories") << "categories"
                                           << "";
    QTest::newRow("the grid's categories, Shift around the digits") << "categories"
                                                                    << "shift";
    QTest::newRow("İskonto Tipi") << "discount type"
                                  << "";
    QTest::newRow("Ödeme Tipi, keypad digits in Num_Lock") << "payment type"
                                                           << "numlock";
    QTest::newRow("the search's context menu") << "menu"
                                               << "";
}

void TestSalesPage::scanWithAListOpen() {
    QFETCH(QString, open);
    QFETCH(QString, way);
    // Bal has no barcode, so only Kalem's code can scan.
    Shop shop({shopProduct("p1", "Bal", 70, 5, "", "Gıda"),
               shopProduct("p2", "Kalem", 90, 5, "8690000000012", "Kırtasiye")});
    shop.provider->addProductCategory("Gıda");
    shop.provider->addProductCategory("Kırtasiye");
    SalesPage* page = shop.show();
    QTRY_VERIFY(page->scannerField()->hasFocus());
    // "menu" matches no dropdown and gives null, which selects the search field's context menu
    // instead.
    QComboBox* box = open == "categories"      ? page->filters()->choiceBox()
                     : open == "discount type" ? page->discountTypeBox()
                     : open == "payment type"  ? page->paymentTypeBox()
                                               : nullptr;
    const QString choice = box ? box->currentText() : QString();
    if (box) {
        QTest::mouseClick(box, Qt::LeftButton);
    } else {
        QLineEdit* search = page->filters()->searchField();
        // A mouse-reason context-menu event at (8, 8), with the matching global position, opens
        // the line edit's own menu as a popup.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(8, 8),
                               search->mapToGlobal(QPoint(8, 8)));
        QApplication::sendEvent(search, &menu);
    }
    QWidget* popup = nullptr;
    // The assignment sits inside the condition, so when QTRY_VERIFY stops polling, popup holds the
    // active popup.
    QTRY_VERIFY((popup = QApplication::activePopupWidget()));
    if (box) // the pointer rests on another item than the chosen one
        box->view()->setCurrentIndex(box->model()->index(box->currentIndex() == 0 ? 1 : 0, 0));

    // Each key into the list's window, as the system queued them while it had the keyboard.
    TimedKeys keys;
    // The keys go to the popup's window, as the window system would queue them, not to a focus
    // widget.
    keys.window = popup->windowHandle();
    // way is "", "shift" or "numlock", as the row's comment says.
    keys.scan("8690000000012", 5, way);
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Kalem:1"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Kalem eklendi"));
    QCOMPARE(page->scannerField()->text(), QString());
    QVERIFY(page->scannerField()->hasFocus());
    // The first digit closed the popup, and no other opened.
    QVERIFY(!QApplication::activePopupWidget());
    // The dropdown keeps the choice it had before its list opened.
    if (box)
        QCOMPARE(box->currentText(), choice);
}

// A scan typed into another input of the page is a scan; the input keeps what the person had
// typed. A person's typing, however many digits, stays where it was typed.
void TestSalesPage::scanIntoAnotherInput_data() {
    QTest::addColumn<QString>("input"); // object name of the input that has the keyboard
    QTest::addColumn<QString>("typed"); // by the person, first
    QTest::addColumn<bool>("enter");    // and then Enter, by the person
    QTest::addColumn<QString>("burst"); // then with no pause, and Enter
    QTest::addColumn<QString>("kept");  // what the input holds at the end
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("total");
    // The default type is a percentage: 10 % off Bal 70 plus Kalem 90, i.e. 160, gives 144.
    QTest::newRow("discount typed, then a scan") << "discountField"
                                                 << "10" << false << "8690000000012"
                                                 << "10"
                                                 << "Bal:1 Kalem:1"
                                                 << "TL144,00";
    // Silgi's stored code is twelve digits; 5 % off Bal 70 plus Silgi 6, i.e. 76, gives 72,20.
    QTest::newRow("a twelve-digit code into the discount") << "discountField"
                                                           << "5" << false << "869000000003"
                                                           << "5"
                                                           << "Bal:1 Silgi:1"
                                                           << "TL72,20";
    // The search keeps "Ka" and applies no discount, so the total is 70 + 90 = 160.
    QTest::newRow("search typed, then a scan") << "searchField"
                                               << "Ka" << false << "8690000000012"
                                               << "Ka"
                                               << "Bal:1 Kalem:1"
                                               << "TL160,00";
    QTest::newRow("the button reached by Shift+Tab") << "completeSale"
                                                     << "" << false << "8690000000012"
                                                     << ""
                                                     << "Bal:1 Kalem:1"
                                                     << "TL160,00";
    // Typed slowly and ended with the person's own Enter, the code stays in the search, adds
    // nothing, and only Bal's 70 is left.
    QTest::newRow("a code typed by hand stays in the search") << "searchField"
                                                              << "8690000000012" << true << ""
                                                              << "8690000000012"
                                                              << "Bal:1"
                                                              << "TL70,00";
    // Two digits and Enter at one moment are too short for a scan: they stay as a 10 % discount,
    // 70 less 7 gives 63.
    QTest::newRow("two quick digits are a discount") << "discountField"
                                                     << "" << false << "10"
                                                     << "10"
                                                     << "Bal:1"
                                                     << "TL63,00";
}

void TestSalesPage::scanIntoAnotherInput() {
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, burst);
    QFETCH(QString, kept);
    QFETCH(QString, cart);
    QFETCH(QString, total);
    Shop shop({shopProduct("p1", "Bal", 70, 5), shopProduct("p2", "Kalem", 90, 5, "8690000000012"),
               shopProduct("p3", "Silgi", 6, 5, "869000000003")});
    SalesPage* page = shop.show();
    FakeClock& clock = shop.platform.clock;
    // Bal is tapped first, so the cart is not empty and the complete button is enabled and can
    // take the keyboard.
    tapTile(page, "Bal");
    auto* field = page->findChild<QWidget*>(input);
    QVERIFY(field);
    // The complete button is reached by Shift+Tab from the scanner field; the line edits are
    // clicked.
    if (input == "completeSale") {
        QTRY_VERIFY(page->scannerField()->hasFocus());
        QTest::keyClick(page->scannerField(), Qt::Key_Backtab);
    } else {
        QTest::mouseClick(field, Qt::LeftButton);
    }
    QTRY_VERIFY(field->hasFocus());
    typeSlowly(clock, typed);
    // The person's Enter comes 200 ms after the last typed key, as slow as the typing.
    if (enter) {
        clock.fixed = clock.fixed.addMSecs(200);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    if (!burst.isEmpty())
        scanBurst(clock, burst);

    // Only line edits are compared: the button holds no typed text.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        QCOMPARE(edit->text(), kept);
    QCOMPARE(cartText(page, *shop.provider), cart);
    QCOMPARE(labelText(page, "totalValue"), total);
    // In the button's row the burst's Enter reached a focused "Satışı Tamamla", yet no sale was
    // completed.
    QVERIFY(!page->saleCompleted());
    QCOMPARE(page->scannerField()->text(), QString());
}

// A scanner whose digits come with Shift, or as keypad digits between Num_Lock presses, into
// the discount or the search: a scan all the same, and the input keeps what the person typed.
void TestSalesPage::scanWithModifierKeys_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("total");
    // Six rows, each input with each way; 15 % off 160 gives 136, and the search and the scanner
    // field apply no discount (160).
    for (const char* way : {"shift", "numlock"}) {
        QTest::newRow(qPrintable(QStringLiteral("discount, ") + way)) << "discountField"
                                                                      << "15" << way << "TL136,00";
        QTest::newRow(qPrintable(QStringLiteral("search, ") + way)) << "searchField"
                                                                    << "kal" << way << "TL160,00";
        QTest::newRow(qPrintable(QStringLiteral("scanner field, ") + way))
            << "barcodeScanner"
            << "" << way << "TL160,00";
    }
}

void TestSalesPage::scanWithModifierKeys() {
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, total);
    Shop shop(
        {shopProduct("p1", "Bal", 70, 5), shopProduct("p2", "Kalem", 90, 5, "8690000000012")});
    SalesPage* page = shop.show();
    FakeClock& clock = shop.platform.clock;
    tapTile(page, "Bal");
    auto* field = page->findChild<QLineEdit*>(input);
    QVERIFY(field);
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    typeSlowly(clock, typed);

    scanBurstWith(clock, "8690000000012", way);
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Bal:1 Kalem:1"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Kalem eklendi"));
    // The scanner field ends empty; the other inputs keep only what was typed slowly before the
    // burst.
    QCOMPARE(field->text(), input == "barcodeScanner" ? QString() : typed);
    QCOMPARE(labelText(page, "totalValue"), total);
    QCOMPARE(page->scannerField()->text(), QString());
}

// The page in the program's own frame: a click on the rail (its "Satış" item, its empty
// foot) leaves the keyboard outside the page; the next scan reaches the cart all the same and
// says so.
void TestSalesPage::scanAfterARailClick_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("the current rail item") << "item";
    QTest::newRow("the rail below its items") << "rail";
}

void TestSalesPage::scanAfterARailClick() {
    QFETCH(QString, where);
    Shop shop({shopProduct("p1", "Bal", 70, 5, "8690000000029"),
               shopProduct("p2", "Kalem", 90, 5, "8690000000012")});
    // Framed builds the whole MainScreen over the same provider and selects the sales page, whose
    // pointer the test uses.
    Framed framed(*shop.provider, QSize(1366, 768));
    MainScreen* screen = framed.screen;
    SalesPage* page = framed.page;
    QVERIFY(page);
    QTRY_VERIFY(page->scannerField()->hasFocus());
    scanBurst(shop.platform.clock, "8690000000029");
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Bal:1"));

    if (where == "item") {
        // A click on the rail item of the page already shown, which leaves that page in place, as
        // the compare below checks.
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("railItem1")), Qt::LeftButton);
    } else {
        auto* list = screen->findChild<QWidget*>(QStringLiteral("railList"));
        // A click 4 px above the list's bottom edge, below its items.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, list->height() - 4));
    }
    QCOMPARE(screen->currentPage(), page); // the same sale goes on
    scanBurst(shop.platform.clock, "8690000000012");
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Bal:1 Kalem:1"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Kalem eklendi"));
    QTRY_VERIFY(page->scannerField()->hasFocus());
    QCOMPARE(page->scannerField()->text(), QString());
}

// The question of a history card's "Satışı Sil" on screen: a scan goes to the cart and the
// question stays until the person answers it.
void TestSalesPage::scanWhileTheQuestionIsOpen_data() {
    QTest::addColumn<QString>("way"); // "" for plain digits, or as scanBurstWith
    QTest::addColumn<bool>("deleteIt");
    QTest::newRow("a scan, then İptal") << "" << false;
    QTest::newRow("a scan, then Sil") << "" << true;
    QTest::newRow("a scan with Shift") << "shift" << false;
    QTest::newRow("keypad digits in Num_Lock") << "numlock" << false;
}

void TestSalesPage::scanWhileTheQuestionIsOpen() {
    QFETCH(QString, way);
    QFETCH(bool, deleteIt);
    Shop shop(
        {shopProduct("p1", "Ayran", 30, 10), shopProduct("p2", "Kalem", 90, 5, "8690000000012")});
    SalesPage* page = shop.show();
    FakeClock& clock = shop.platform.clock;
    // One sale is completed and closed first, so that the history holds a card with a delete
    // button.
    tapTile(page, "Ayran");
    page->completeButton()->click();
    page->closeButton()->click();
    QCOMPARE(storedLines().size(), 1);
    // Opens the history's sales tab; QTRY_VERIFY waits until the card's delete button exists and
    // is shown.
    QTest::mouseClick(page->history()->tabButton(SalesHistorySection::Tab::Sales), Qt::LeftButton);
    QPushButton* remove = nullptr;
    QTRY_VERIFY((remove = page->history()->findChild<QPushButton*>("deleteSaleButton")) &&
                remove->isVisible());
    // Scrolls the page so that the button lies in view and the click lands on it.
    page->findChild<QScrollArea*>("salesScroll")->ensureWidgetVisible(remove);

    // The program's own dialog confirmer, so the question is a real modal dialog.
    DialogConfirmer real; // the program's own question, a real modal dialog
    // setConfirmerForTesting returns the confirmer it replaces; it is put back once the click has
    // returned.
    Confirmer* fake = setConfirmerForTesting(&real);
    struct Seen {
        bool asked = false, openAfterScan = false;
        QString cart, message;
    } seen;
    // The click on remove below runs the dialog's own event loop and returns only when it closes,
    // so this zero-delay timer fires inside that loop: it waits for the dialog to hold the
    // keyboard, scans, records what it sees, then answers.
    QTimer::singleShot(0, page, [&] {
        ConfirmDialog* question = nullptr;
        // If the dialog never shows, the lambda returns without scanning; seen.asked stays false
        // and the test fails after the click.
        if (!QTest::qWaitFor([&] {
                question = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
                return question && QApplication::focusWidget() &&
                       QApplication::focusWidget()->window() == question;
            }))
            return;
        seen.asked = true;
        if (way.isEmpty())
            scanBurst(clock, "8690000000012");
        else
            scanBurstWith(clock, "8690000000012", way);
        // Lets the events queued by the burst run before the state is read.
        QCoreApplication::processEvents();
        seen.openAfterScan = question->isVisible();
        seen.cart = cartText(page, *shop.provider);
        seen.message = MessageBar::lastMessage().text;
        // Confirm deletes the stored sale and cancel keeps it; either closes the dialog, which
        // ends the click below.
        QTest::mouseClick(deleteIt ? question->confirmButton() : question->cancelButton(),
                          Qt::LeftButton);
    });
    QTest::mouseClick(remove, Qt::LeftButton);
    setConfirmerForTesting(fake);
    QVERIFY(seen.asked);
    QVERIFY(seen.openAfterScan);
    QCOMPARE(seen.cart, QStringLiteral("Kalem:1"));
    QCOMPARE(seen.message, QStringLiteral("Kalem eklendi"));
    // Kalem stays in the cart whatever the answer.
    QCOMPARE(storedLines().size(), deleteIt ? 0 : 1);
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Kalem:1"));
    // The window's keyboard goes back to the scanner field once the question has gone.
    QCOMPARE(page->window()->focusWidget(), static_cast<QWidget*>(page->scannerField()));
}

// The keyboard's way through a sale stays: Shift+Tab to "Satışı Tamamla", Space, and Enter on
// "Kapat". A scan while the completed sale is shown begins the next sale.
void TestSalesPage::keyboardSaleAndScanOnTheOverlay() {
    Shop shop(
        {shopProduct("p1", "Ayran", 30, 10), shopProduct("p2", "Kalem", 90, 5, "8690000000012")});
    SalesPage* page = shop.show();
    FakeClock& clock = shop.platform.clock;
    tapTile(page, "Ayran");
    QTRY_VERIFY(page->scannerField()->hasFocus());
    // Shift+Tab from the scanner field reaches "Satışı Tamamla"; Space then presses it.
    QTest::keyClick(page->scannerField(), Qt::Key_Backtab);
    QVERIFY(page->completeButton()->hasFocus());
    QTest::keyClick(page->completeButton(), Qt::Key_Space);
    QVERIFY(page->saleCompleted());
    // After completion the keyboard moves to "Kapat" on the overlay.
    QTRY_VERIFY(page->closeButton()->hasFocus());

    // The burst's gap and Enter come while the overlay is shown; the first sale stays stored and
    // Kalem begins the next cart.
    scanBurst(clock, "8690000000012");
    QVERIFY(!page->saleCompleted());
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Kalem:1"));
    // Only the first sale is stored; the scan stored nothing.
    QCOMPARE(storedLines().size(), 1);
    QTRY_VERIFY(page->scannerField()->hasFocus());

    QTest::keyClick(page->scannerField(), Qt::Key_Backtab);
    QTest::keyClick(page->completeButton(), Qt::Key_Space);
    QVERIFY(page->saleCompleted());
    QTRY_VERIFY(page->closeButton()->hasFocus());
    clock.fixed = clock.fixed.addSecs(2); // a deliberate press, once the total was seen
    QTest::keyClick(page->closeButton(), Qt::Key_Return);
    QVERIFY(!page->saleCompleted());
    QVERIFY(page->cart().isEmpty());
    // The Space stored the second sale; the Return on "Kapat" closed the overlay and emptied the
    // cart.
    QCOMPARE(storedLines().size(), 2);
    QTRY_VERIFY(page->scannerField()->hasFocus());
}

// The receipt's save dialog (the system's, opened without a parent once the print dialog
// has gone) holds its suggested name selected: a scan there begins the next sale and neither
// renames nor saves the receipt, which the person then saves under its name.
void TestSalesPage::scanWhileTheReceiptIsBeingSaved() {
    Shop shop(
        {shopProduct("p1", "Ayran", 30, 10), shopProduct("p2", "Kalem", 90, 5, "8690000000012")});
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    page->completeButton()->click();
    QVERIFY(page->saleCompleted());
    struct Seen {
        QString nameAfterScan;
        bool openAfterScan = false;
        int result = -1;
    } seen;
    // A path under the temporary folder answers the save request, so the receipt is saved once the
    // dialog is accepted.
    shop.platform.save.answer = shop.tmp.root() + QStringLiteral("/fis.pdf");
    // Runs while the save request is pending: a dialog that behaves like the system's shows the
    // suggested name, the burst goes to it, and the person's Return 2 s later accepts it.
    shop.platform.save.whileOpen = [&](const SaveRequest& request) {
        SystemLikeSaveDialog save(request.suggestedName);
        // If the dialog cannot open, seen keeps its defaults and the checks below fail.
        if (!save.open())
            return;
        QDialog& dialog = save.dialog();
        QLineEdit* name = save.name();
        scanBurst(shop.platform.clock, "8690000000012");
        seen.nameAfterScan = name->text();
        seen.openAfterScan = dialog.isVisible();
        shop.platform.clock.fixed = shop.platform.clock.fixed.addSecs(2);
        QTest::keyClick(name, Qt::Key_Return); // the person's own
        seen.result = dialog.result();
    };
    page->printReceiptButton()->click();
    // One print job and one save request came from the single press.
    QCOMPARE(shop.platform.print.jobs.size(), 1);
    QCOMPARE(shop.platform.save.requests.size(), 1);
    const QString suggested = shop.platform.save.requests.first().suggestedName;
    QVERIFY(suggested.startsWith(QStringLiteral("satis_fis_")));
    QCOMPARE(seen.nameAfterScan, suggested);
    QVERIFY(seen.openAfterScan);
    QCOMPARE(seen.result, int(QDialog::Accepted));
    QVERIFY(!page->saleCompleted()); // the scan began the next sale
    QCOMPARE(cartText(page, *shop.provider), QStringLiteral("Kalem:1"));
    // Only the first sale is stored; the scanned Kalem waits in the new cart.
    QCOMPARE(storedLines().size(), 1);
}

// Enter on "Satışı Tamamla" pressed twice (a double press, a bouncing key): one sale is
// stored and the second press does not close its overlay, whose receipt can still be printed;
// "Kapat" takes a press that comes a while later.
void TestSalesPage::secondPressKeepsTheCompletedSale_data() {
    // key and modifiers are stored as ints and cast back before the press; afterMs is the clock
    // step before it.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("closes");
    // Presses 0, 150 and 300 ms after completion are taken as the same press and keep the overlay;
    // one a second later closes it.
    QTest::newRow("Enter 150 ms later") << int(Qt::Key_Return) << 0 << 150 << false;
    QTest::newRow("keypad Enter 150 ms later")
        << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 150 << false;
    QTest::newRow("Space 300 ms later") << int(Qt::Key_Space) << 0 << 300 << false;
    QTest::newRow("Enter at once") << int(Qt::Key_Return) << 0 << 0 << false;
    QTest::newRow("Enter a second later") << int(Qt::Key_Return) << 0 << 1000 << true;
}

void TestSalesPage::secondPressKeepsTheCompletedSale() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, afterMs);
    QFETCH(bool, closes);
    Shop shop({shopProduct("p1", "Ayran", 30, 10)});
    SalesPage* page = shop.show();
    FakeClock& clock = shop.platform.clock;
    tapTile(page, "Ayran");
    QTRY_VERIFY(page->scannerField()->hasFocus());
    QTest::keyClick(page->scannerField(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->completeButton()));
    // Return on the focused button completes the sale, and the keyboard moves to "Kapat", as
    // checked below.
    QTest::keyClick(page->completeButton(), Qt::Key_Return);
    QVERIFY(page->saleCompleted());
    QCOMPARE(storedLines().size(), 1);

    // Only the fake clock moves: no real time passes, but the page sees the step.
    clock.fixed = clock.fixed.addMSecs(afterMs);
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus, static_cast<QWidget*>(page->closeButton()));
    // The ints are cast back to a key and its modifiers.
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(page->saleCompleted(), !closes);
    // The second press never stores another sale, whether or not it closes.
    QCOMPARE(storedLines().size(), 1);
    if (closes) {
        QVERIFY(page->cart().isEmpty());
        return;
    }
    QVERIFY(page->overlay()->isVisible());
    // 30,00: Ayran at 30, with no discount or KDV.
    QCOMPARE(labelText(page, "overlayTotal"), QStringLiteral("Toplam: TL30,00"));
    // With no answer the save dialog counts as cancelled (receiptSaveFails relies on this), so
    // only the print is checked.
    shop.platform.save.answer.reset();
    QTest::mouseClick(page->printReceiptButton(), Qt::LeftButton);
    QCOMPARE(shop.platform.print.jobs.size(), 1);
    QVERIFY(page->saleCompleted());
}

// A large shop on a 1366 and a 1024 pixel wide screen: the scanned product's tile comes into
// view with its border and quantity.
void TestSalesPage::scannedTileComesIntoView() {
    // The folder, platform and provider are made by hand instead of a Shop, since the products
    // come straight from SQL.
    TempDataFolder tmp;
    FakePlatform platform;
    auto provider = loadedProvider();
    // Stored in one statement and loaded once (a store per product is slow under the sanitizer).
    AppDatabase::instance().database().exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
        "INSERT INTO products (id, name, category, buy_price, sell_price, stock, barcode) "
        "SELECT printf('p%04d', i), printf('Ürün %04d', i), '', 5, 10, 50, "
        "printf('869000000%04d', i) FROM n");
    // Reloads so that the provider and the grid see the inserted rows.
    provider->loadAllData();
    Shown shown = showPage(*provider, QSize(1366, 768));
    SalesPage* page = shown.page;
    QTRY_VERIFY(page->scannerField()->hasFocus());
    auto* scroll = page->findChild<QScrollArea*>("salesScroll");
    auto scanAndLook = [&](int i) {
        // arg(i, 4, 10, '0') pads to four digits, e.g. 17 gives "0017", matching the barcode made
        // in SQL.
        scanBurst(platform.clock, QString("869000000%1").arg(i, 4, 10, QChar('0')));
        const int row = rowOf(page, QString("Ürün %1").arg(i, 4, 10, QChar('0')));
        // The scanned product is in the cart.
        QVERIFY(page->cart().contains(page->grid()->productAt(row).id));
        QVERIFY2(tileOnScreen(page, row), qPrintable(QString::number(i)));
        // A non-null plus area means the tile is drawn as a cart tile, with its buttons and
        // quantity.
        QVERIFY(!page->grid()->tileParts(row).plus.isNull());
    };
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
        // Waits until the page has taken the new width before scanning.
        shown.window->resize(size);
        QTRY_COMPARE(page->width(), size.width());
        // The codes jump far apart in the list; 4321 comes twice, so a product already in the cart
        // must come into view again.
        for (const int i : {4321, 17, 2500, 4999, 4321})
            scanAndLook(i);
        // Scrolled down to the history, the page comes back up to the tile.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        scanAndLook(1234);
    }
}

// Every press of a tile's plus or minus counts, however quickly they follow each other.
void TestSalesPage::everyPressCounts_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("to");
    QTest::newRow("four quick plus") << "plus" << 1 << 4 << 5;
    QTest::newRow("two quick minus") << "minus" << 3 << 2 << 1;
    QTest::newRow("three quick plus") << "plus" << 1 << 3 << 4;
}

void TestSalesPage::everyPressCounts() {
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(int, presses);
    QFETCH(int, to);
    Shop shop(twoProducts());
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    // from - 1 presses after the tap: from 3 means the tap and two plus presses.
    for (int i = 1; i < from; ++i)
        plus(page, "Ayran");
    QCOMPARE(page->cart().quantity("p1"), from);
    // The parts are read once before pressing; the tile does not move while only its quantity
    // changes.
    const ProductTileDelegate::TileParts parts = page->grid()->tileParts(rowOf(page, "Ayran"));
    // E.g. four quick plus presses (press, double, press, double) take Ayran from 1 to 5: each
    // double click counts as one press.
    pressQuickly(page->grid()->viewport(), (button == "plus" ? parts.plus : parts.minus).center(),
                 presses);
    QCOMPARE(page->cart().quantity("p1"), to);
}

// A discount that is left out says why, and the note goes once the discount applies.
void TestSalesPage::refusedDiscountSaysWhy_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    // Ayran at 100 alone in the cart: 100,5 % is above 100 %, and an amount of 100,01 is above the
    // 100 subtotal.
    QTest::newRow("above 100 %") << "Yüzdelik"
                                 << "100,5"
                                 << "İskonto uygulanmadı: yüzde 100'den fazla olamaz";
    QTest::newRow("above the subtotal") << "Direkt Tutar"
                                        << "100,01"
                                        << "İskonto uygulanmadı: ara toplamdan (TL100,00) fazla "
                                           "olamaz";
}

void TestSalesPage::refusedDiscountSaysWhy() {
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, why);
    Shop shop({shopProduct("p1", "Ayran", 100, 10)});
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    QVERIFY(!rowShown(page, "discountRefused"));
    typeDiscount(page, type, text);
    QVERIFY(rowShown(page, "discountRefused"));
    QCOMPARE(labelText(page, "discountRefused"), why);
    // A refused discount leaves the total at the subtotal, 100, with no KDV.
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL100,00"));
    QVERIFY(!rowShown(page, "discountRow"));

    QTest::keyClick(page->discountField(), Qt::Key_Backspace); // 100, or 100,0
    // After Backspace the field holds "100," or "100,0": exactly the 100 % or 100 subtotal limit,
    // which applies.
    QVERIFY(!rowShown(page, "discountRefused"));
    QVERIFY(rowShown(page, "discountRow"));
    // A second product lifts the subtotal: an amount refused before may apply now.
    page->discountField()->setText(text);
    QVERIFY(rowShown(page, "discountRefused"));
    // Only the amount row: a second Ayran lifts the subtotal to 200, so 100,01 fits; a percentage
    // above 100 stays refused whatever the cart.
    if (type == "Direkt Tutar") {
        plus(page, "Ayran");
        QVERIFY(!rowShown(page, "discountRefused"));
    }
}

// "Satışı Tamamla" is drawn grey while the cart is empty and green once it is not.
void TestSalesPage::completeButtonGreyWhileCartEmpty() {
    Shop shop(twoProducts());
    SalesPage* page = shop.show();
    QPushButton* complete = page->completeButton();
    // The ground just inside the rounded left end, clear of the icon and the text.
    auto ground = [&] {
        // Grabs the button's pixels and reads one at x = 10, half way down.
        return complete->grab().toImage().pixelColor(QPoint(10, complete->height() / 2));
    };
    QVERIFY(!complete->isEnabled());
    const QColor empty = ground();
    // An HSL saturation below 30 of 255 counts as grey.
    QVERIFY2(empty.hslSaturation() < 30, qPrintable(empty.name()));
    tapTile(page, "Ayran");
    QVERIFY(complete->isEnabled());
    const QColor filled = ground();
    // Enabled, the ground is exactly the theme's green.
    QCOMPARE(filled, QColor(material::kGreen));
    minus(page, "Ayran");
    // Minus at quantity 1 empties the cart, and the same grey comes back pixel for pixel.
    QCOMPARE(ground(), empty);
}

// Names of one maker that differ only at their end are told apart on the tiles, on a
// 1366 and a 1024 pixel wide screen.
// On a 1366×768 (and a 1024×768) screen, the page at its top, with every part of the panel
// open (two products, a discount typed, KDV ticked), "Satışı Tamamla" is in view: a sale
// needs no scroll first.
void TestSalesPage::completeButtonInViewWithEveryPanelOpen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the discount's line under its field
    // Two screens, each with two rows: 10 % shown as a discount line, or 1000 refused as above the
    // 100 subtotal (Ayran 30 and Bal 70), shown as its reason instead.
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(name + ", discount")) << size << "Yüzdelik"
                                                       << "10"
                                                       << "discountRow";
        QTest::newRow(qPrintable(name + ", discount refused, the reason shown"))
            << size << "Direkt Tutar"
            << "1000"
            << "discountRefused";
    }
}

void TestSalesPage::completeButtonInViewWithEveryPanelOpen() {
    QFETCH(QSize, screen);
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Shop shop(twoProducts());
    // The company's rate is stored before the page is built, so the rate box shows when KDV is
    // ticked.
    shop.provider->updateKdvRate(18);
    Framed framed(*shop.provider, screen);
    SalesPage* page = framed.page;
    QVERIFY(page);
    tapTile(page, "Ayran");
    tapTile(page, "Bal");
    // The click near the check box's left end at half height ticks KDV, which opens its row and
    // the rate box.
    QTest::mouseClick(page->kdvCheck(), Qt::LeftButton, {},
                      QPoint(8, page->kdvCheck()->height() / 2));
    QVERIFY(page->kdvCheck()->isChecked());
    pickWithMouse(page->discountTypeBox(), type);
    QTest::mouseClick(page->discountField(), Qt::LeftButton);
    typeSlowly(shop.platform.clock, typed);
    QVERIFY(rowShown(page, shown));
    QVERIFY(rowShown(page, "kdvRow"));
    QVERIFY(page->kdvRateBox()->isVisible());
    auto* scroll = page->findChild<QScrollArea*>("salesScroll");
    // The page is scrolled to its top, so the check is of the layout as first seen.
    scroll->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();

    QPushButton* complete = page->completeButton();
    // The button's rectangle in the scroll viewport's coordinates must lie wholly inside that
    // viewport.
    const QRect button(complete->mapTo(scroll->viewport(), QPoint(0, 0)), complete->size());
    QVERIFY2(scroll->viewport()->rect().contains(button),
             qPrintable(QStringLiteral("button %1..%2, view %3")
                            .arg(button.top())
                            .arg(button.bottom())
                            .arg(scroll->viewport()->height())));
    // Nothing of the window covers it: the view ends above the message strip.
    const QPoint foot = complete->mapTo(framed.window.get(), QPoint(0, complete->height()));
    // The button's bottom edge must sit above the message strip, whose top is the window's height
    // less MessageBar::kHeight.
    QVERIFY(foot.y() <= framed.window->height() - MessageBar::kHeight);
}

void TestSalesPage::tileNamesTellProductsApart_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

void TestSalesPage::tileNamesTellProductsApart() {
    QFETCH(QSize, window);
    QList<Product> products;
    // Eighteen names sharing a long first part and differing only in a number at the end (97, 194,
    // up to 1746), then six longer ones (1013 up to 6078): 24 tiles in all.
    for (int i = 1; i <= 18; ++i)
        products << shopProduct(QString("a%1").arg(i), QString("Kestrel Arka Kapak %1").arg(i * 97),
                                10, 5);
    for (int i = 1; i <= 6; ++i)
        products << shopProduct(QString("h%1").arg(i),
                                QString("Kestrel Hızlı Şarj Adaptörü %1").arg(i * 1013), 10, 5);
    Shop shop(products);
    // Shown through showPage at the row's window size instead of Shop::show's default.
    shop.shown = showPage(*shop.provider, window);
    SalesPage* page = shop.shown.page;
    ProductGrid* grid = page->grid();
    QCOMPARE(grid->productCount(), 24);
    // The font the tiles draw names in, so the shown lines are measured as drawn.
    const QFont font = tileNameFont(grid->font());
    // In the cart too, where the buttons take room from the tile.
    for (const char* name :
         {"Kestrel Arka Kapak 97", "Kestrel Arka Kapak 194", "Kestrel Hızlı Şarj Adaptörü 1013"})
        tapTile(page, name);
    QSet<QString> shown;
    for (int row = 0; row < grid->productCount(); ++row) {
        const QStringList lines = grid->shownNameLines(row);
        const ProductTileDelegate::TileParts parts = grid->tileParts(row);
        // Each tile's name takes at most two lines, each no wider than the tile's name area.
        QVERIFY2(lines.size() <= 2, qPrintable(lines.join('|')));
        for (const QString& line : lines)
            QVERIFY2(QFontMetrics(font).horizontalAdvance(line) <= parts.name.width(),
                     qPrintable(line));
        // The joined lines must differ from every earlier tile's, so no two tiles read alike.
        QVERIFY2(!shown.contains(lines.join('|')), qPrintable(lines.join('|')));
        shown.insert(lines.join('|'));
        // The stock badge must not overlap the name, and the name must lie within the tile's
        // frame.
        QVERIFY2(!parts.badge.intersects(parts.name), qPrintable(lines.join('|')));
        QVERIFY(parts.frame.contains(parts.name));
    }
    QCOMPARE(page->cart().lines().size(), 3);
}

void TestSalesPage::tilesAndCart() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 10, 2));
    provider->addProduct(shopProduct("p2", "Bal", 20, 5));
    SalesPage* page = shop.show();
    // An empty cart leaves "Satışı Tamamla" disabled.
    QVERIFY(!page->completeButton()->isEnabled());

    tapTile(page, "Bal");
    tapTile(page, "Ayran");
    tapTile(page, "Bal"); // already in the cart: nothing
    QCOMPARE(cartText(page, *provider), QStringLiteral("Bal:1 Ayran:1"));
    QVERIFY(page->completeButton()->isEnabled());

    for (int i = 0; i < 4; ++i)
        plus(page, "Ayran"); // past the stock of 2, without complaint
    QCOMPARE(cartText(page, *provider), QStringLiteral("Bal:1 Ayran:5"));
    minus(page, "Ayran");
    QCOMPARE(cartText(page, *provider), QStringLiteral("Bal:1 Ayran:4"));

    minus(page, "Bal"); // at 1: out of the cart, its tile loses the buttons
    QCOMPARE(cartText(page, *provider), QStringLiteral("Ayran:4"));
    QVERIFY(page->grid()->tileParts(rowOf(page, "Bal")).minus.isNull());
    tapTile(page, "Bal"); // back in at the end
    QCOMPARE(cartText(page, *provider), QStringLiteral("Ayran:4 Bal:1"));
    minus(page, "Bal");
    minus(page, "Ayran");
    minus(page, "Ayran");
    minus(page, "Ayran");
    minus(page, "Ayran");
    // After every minus the cart is empty and the button disabled again.
    QCOMPARE(cartText(page, *provider), QString());
    QVERIFY(!page->completeButton()->isEnabled());
}

void TestSalesPage::gridFilter() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProductCategory("İçecek");
    provider->addProductCategory("Kırtasiye");
    provider->addProduct(shopProduct("p1", "Ayran", 10, 5, "8690001", "İçecek"));
    provider->addProduct(shopProduct("p2", "Kalem", 10, 5, "8690002", "Kırtasiye"));
    // "Silinmiş" is not among the stored categories: the product is still listed under all
    // categories, but the menu does not offer it.
    provider->addProduct(shopProduct("p3", "Eski Ürün", 10, 5, "7770003", "Silinmiş"));
    provider->addProduct(shopProduct("p4", "IŞIK Çubuğu", 10, 5, "7770004", "Kırtasiye"));
    SalesPage* page = shop.show();
    auto names = [&] {
        QStringList out;
        for (int row = 0; row < page->grid()->productCount(); ++row)
            out << page->grid()->productAt(row).name;
        return out.join(',');
    };
    // The grid lists by name, whatever the order of adding.
    QCOMPARE(names(), QStringLiteral("Ayran,Eski Ürün,IŞIK Çubuğu,Kalem"));
    QComboBox* category = page->filters()->choiceBox();
    QCOMPARE(category->currentText(), QStringLiteral("Tüm Kategoriler"));
    // "Tüm Kategoriler" plus the two stored categories, without "Silinmiş".
    QCOMPARE(category->count(), 3);

    QLineEdit* search = page->filters()->searchField();
    typeText(search, "0002"); // only in the barcode
    QCOMPARE(names(), QStringLiteral("Kalem"));
    search->clear();
    typeText(search, "ışık"); // Turkish lower case of a name in capitals
    QCOMPARE(names(), QStringLiteral("IŞIK Çubuğu"));
    search->clear();
    choose(category, "Kırtasiye");
    // With the search emptied, the category alone filters: its two products.
    QCOMPARE(names(), QStringLiteral("IŞIK Çubuğu,Kalem"));
    // The menu follows the stored categories; a choice still offered stays chosen.
    provider->addProductCategory("Aksesuar");
    QCOMPARE(category->count(), 4);
    QCOMPARE(category->currentText(), QStringLiteral("Kırtasiye"));
    QCOMPARE(names(), QStringLiteral("IŞIK Çubuğu,Kalem"));
    // Removing the chosen category falls back to "Tüm Kategoriler", and all four products show
    // again.
    provider->removeProductCategory("Kırtasiye");
    QCOMPARE(category->count(), 3);
    QCOMPARE(category->currentText(), QStringLiteral("Tüm Kategoriler"));
    QCOMPARE(names(), QStringLiteral("Ayran,Eski Ürün,IŞIK Çubuğu,Kalem"));
    choose(category, "İçecek");
    QCOMPARE(names(), QStringLiteral("Ayran"));
    choose(category, "Tüm Kategoriler");
    QCOMPARE(names(), QStringLiteral("Ayran,Eski Ürün,IŞIK Çubuğu,Kalem"));
}

void TestSalesPage::stockBadges_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<QRgb>("color");
    // The limits: 20 is the last red stock, 21 the first amber, 50 the last amber and 51 green.
    QTest::newRow("0") << 0 << material::kRed;
    QTest::newRow("20") << 20 << material::kRed;
    QTest::newRow("21") << 21 << material::kAmber;
    QTest::newRow("50") << 50 << material::kAmber;
    QTest::newRow("51") << 51 << material::kGreen;
}

void TestSalesPage::stockBadges() {
    QFETCH(int, stock);
    QFETCH(QRgb, color);
    // stockBadgeColor is checked on its own, with no page.
    QCOMPARE(stockBadgeColor(stock), QColor(color));
}

// What the panel shows, with the tie of a cent rounded away from zero.
void TestSalesPage::panelFigures() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 100, 5));
    provider->addProduct(shopProduct("p2", "Bal", 12.5, 5));
    SalesPage* page = shop.show();
    // One product: the caption reads "Ürün Tutarı"; with two products it becomes "Ara Toplam", as
    // checked at the end.
    QCOMPARE(labelText(page, "subtotalCaption"), QStringLiteral("Ürün Tutarı"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL0,00"));

    tapTile(page, "Ayran");
    QCOMPARE(labelText(page, "selectedCount"), QStringLiteral("1"));
    QCOMPARE(labelText(page, "subtotalCaption"), QStringLiteral("Ürün Tutarı"));
    // 10 % of 100 is 10; KDV at the default 20 % on 90 is 18; total 108.
    typeDiscount(page, "Yüzdelik", "10");
    page->kdvCheck()->click();
    QCOMPARE(labelText(page, "subtotalValue"), QStringLiteral("TL100,00"));
    QVERIFY(rowShown(page, "discountRow"));
    QCOMPARE(labelText(page, "discountAmount"), QStringLiteral("-TL10,00"));
    QVERIFY(rowShown(page, "kdvRow"));
    QCOMPARE(labelText(page, "kdvCaption"), QStringLiteral("KDV (%20):"));
    QCOMPARE(labelText(page, "kdvAmount"), QStringLiteral("TL18,00"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL108,00"));

    // 100.5 % is refused whole: no discount row.
    typeText(page->discountField(), ".5");
    // ".5" after "10" gives "10.5": the field takes a point as well as a comma.
    QCOMPARE(page->discountField()->text(), QStringLiteral("10.5"));
    page->discountField()->clear();
    typeText(page->discountField(), "100.5");
    QVERIFY(!rowShown(page, "discountRow"));
    // 100.5 % is refused: 100 plus 20 % KDV gives 120.
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL120,00"));

    // Any choice of the type empties the amount.
    choose(page->discountTypeBox(), "Direkt Tutar");
    QCOMPARE(page->discountField()->text(), QString());
    QCOMPARE(page->discountField()->placeholderText(), QStringLiteral("Örn: 50"));

    // Bal at 12,50 goes in and Ayran out, leaving Bal alone.
    tapTile(page, "Bal");
    minus(page, "Ayran");
    // 1 % of 12,50 is 0,125, a tie rounded away from zero to 0,13; total 12,63.
    choose(page->kdvRateBox(), "%1");
    page->kdvConfirmButton()->click();
    QCOMPARE(labelText(page, "kdvAmount"), QStringLiteral("TL0,13"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL12,63"));
    tapTile(page, "Ayran");
    QCOMPARE(labelText(page, "selectedCount"), QStringLiteral("2"));
    // Two products: the count shows 2 and the caption becomes "Ara Toplam".
    QCOMPARE(labelText(page, "subtotalCaption"), QStringLiteral("Ara Toplam"));
}

void TestSalesPage::checkout_data() {
    QTest::addColumn<QString>("discountType");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("kdv");
    QTest::addColumn<int>("extraBal"); // plus presses on the second product
    QTest::addColumn<QStringList>("stocks");
    // Per line: quantity, discount share, KDV rate, KDV, total.
    QTest::addColumn<QList<QList<double>>>("lines");
    QTest::addColumn<QString>("overlayTotal");
    // An amount is shared by line value: 10 gives 3 and 7, so KDV 20 % is 5,4 on 27 (total 32,4)
    // and 12,6 on 63 (total 75,6), 108 in all; 5,50 gives 1,65 and 3,85 the same way.
    QTest::newRow("direct 10 over 30 and 70, KDV 20")
        << "Direkt Tutar"
        << "10" << true << 0 << QStringList{"p1:9", "p2:1"}
        << QList<QList<double>>{{1, 3, 20, 5.4, 32.4}, {1, 7, 20, 12.6, 75.6}}
        << QStringLiteral("TL108,00");
    // A Turkish decimal comma in the discount is the decimal point.
    QTest::newRow("direct 5,50 over 30 and 70, KDV 20")
        << "Direkt Tutar"
        << "5,50" << true << 0 << QStringList{"p1:9", "p2:1"}
        << QList<QList<double>>{{1, 1.65, 20, 5.67, 34.02}, {1, 3.85, 20, 13.23, 79.38}}
        << QStringLiteral("TL113,40");
    // Bal is raised to 5 (350): 10 % gives 35 off it and 3 off Ayran, totals 315 and 27, 342 in
    // all; Bal's stock of 2 less 5 is stored as 0.
    QTest::newRow("oversold to 0, percent 10, KDV off")
        << "Yüzdelik"
        << "10" << false << 4 << QStringList{"p1:9", "p2:0"}
        << QList<QList<double>>{{1, 3, 0, 0, 27}, {5, 35, 0, 0, 315}} << QStringLiteral("TL342,00");
}

void TestSalesPage::checkout() {
    QFETCH(QString, discountType);
    QFETCH(QString, discount);
    QFETCH(bool, kdv);
    QFETCH(int, extraBal);
    QFETCH(QStringList, stocks);
    QFETCH(QList<QList<double>>, lines);
    QFETCH(QString, overlayTotal);
    Shop shop;
    auto& provider = shop.provider;
    FakePlatform& platform = shop.platform;
    for (const Product& p : twoProducts())
        provider->addProduct(p);
    SalesPage* page = shop.show();
    // The spy starts after show(), so only the sale's notifications are counted.
    QSignalSpy changed(provider.get(), &AppProvider::changed);

    tapTile(page, "Ayran");
    tapTile(page, "Bal");
    for (int i = 0; i < extraBal; ++i)
        plus(page, "Bal");
    typeDiscount(page, discountType, discount);
    if (kdv)
        page->kdvCheck()->click();
    choose(page->paymentTypeBox(), "Kredi Kartı");
    page->completeButton()->click();

    QCOMPARE(changed.count(), 1); // both lists reloaded, one notification
    QCOMPARE(storedStocks(), stocks);
    const QList<StoredLine> stored = storedLines();
    QCOMPARE(stored.size(), 2);
    const qint64 ms = platform.clock.fixed.toMSecsSinceEpoch();
    const QStringList ids{"p1", "p2"};
    for (int i = 0; i < 2; ++i) {
        const StoredLine& line = stored[i];
        // Each line's id is the sale's moment in ms, "_" and the product id.
        QCOMPARE(line.id, QString::number(ms) + "_" + ids[i]);
        QCOMPARE(line.productId, ids[i]);
        QCOMPARE(line.date, ms);
        QCOMPARE(line.paymentType, QStringLiteral("Kredi Kartı"));
        QCOMPARE(line.quantity, int(lines[i][0]));
        QCOMPARE(line.sellPrice, i == 0 ? 30.0 : 70.0);
        QCOMPARE(line.buyPrice, i == 0 ? 15.0 : 35.0);
        QCOMPARE(line.kdvApplied, kdv ? 1 : 0);
        // Money is compared in whole cents through qRound64(x * 100), so a stored 5.6699999 still
        // matches 5.67.
        QCOMPARE(qRound64(line.discount * 100), qRound64(lines[i][1] * 100));
        QCOMPARE(line.kdvRate, lines[i][2]);
        QCOMPARE(qRound64(line.kdv * 100), qRound64(lines[i][3] * 100));
        QCOMPARE(qRound64(line.total * 100), qRound64(lines[i][4] * 100));
    }
    QCOMPARE(provider->salesTransactions().size(), 2);
    // Ayran comes first in the provider's list; its stock fell from 10 to 9.
    QCOMPARE(provider->products().first().stock, 9);

    // The overlay replaces the page and shows what was sold.
    QVERIFY(page->saleCompleted());
    QTRY_VERIFY(page->overlay()->isVisible());
    // The overlay takes the page's place and hides the scanner field.
    QVERIFY(!page->scannerField()->isVisible());
    QVERIFY(page->findChild<QLabel*>("saleCompletedTitle")->isVisible());
    QCOMPARE(labelText(page, "overlayTotal"), overlayTotal);
    // The overlay shows two rows without KDV and three with it.
    QCOMPARE(page->findChildren<QWidget*>("overlayRow").size(), kdv ? 3 : 2);
}

// A line that cannot be stored drops the whole sale: every stock and line stays as it was.
void TestSalesPage::failingLineStoreKeepsEverything() {
    Shop shop;
    auto& provider = shop.provider;
    for (const Product& p : twoProducts())
        provider->addProduct(p);
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    tapTile(page, "Bal");
    // Only Bal's line is refused; Ayran's line comes first, so its writes must be undone with the
    // rest.
    refuseInserts("sales_transactions", "WHEN NEW.product_id = 'p2'", "disk dolu");
    QSignalSpy changed(provider.get(), &AppProvider::changed);
    // Collects the log lines, of which exactly one error line is expected.
    LogCapture log;

    page->completeButton()->click();
    QCOMPARE(MessageBar::lastMessage().text,
             QStringLiteral("Satış tamamlanırken hata oluştu: disk dolu"));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QCOMPARE(log.startingWith("Error completing sale: ").size(), 1);
    QCOMPARE(storedStocks(), (QStringList{"p1:10", "p2:2"}));
    QVERIFY(storedLines().isEmpty());
    // No change notification goes out for a sale that was dropped.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(provider->products().first().stock, 10);
    QVERIFY(provider->salesTransactions().isEmpty());
    QVERIFY(!page->saleCompleted());
    QVERIFY(page->scannerField()->isVisible());
    QCOMPARE(cartText(page, *provider), QStringLiteral("Ayran:1 Bal:1"));
    // The cart is kept and the button stays enabled, so the same sale can be tried again.
    QVERIFY(page->completeButton()->isEnabled());

    // Once the fault is gone the same cart goes through.
    allowInserts("sales_transactions");
    page->completeButton()->click();
    QCOMPARE(storedLines().size(), 2);
    QCOMPARE(storedStocks(), (QStringList{"p1:9", "p2:1"}));
}

void TestSalesPage::closeKeepsChoices() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 100, 10));
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    // 100 less 5 is 95; KDV at 20 % adds 19; total 114.
    typeDiscount(page, "Direkt Tutar", "5");
    page->kdvCheck()->click();
    choose(page->paymentTypeBox(), "Havale/EFT");
    // The search "Ay" keeps Ayran listed; after closing, the search must still hold it.
    typeText(page->filters()->searchField(), "Ay");
    page->completeButton()->click();
    QVERIFY(page->saleCompleted());
    QCOMPARE(page->lastSaleTotal(), 114.0);
    QCOMPARE(labelText(page, "overlayTotal"), QStringLiteral("TL114,00"));

    // Closing empties the cart but keeps the discount, its type, the KDV tick, the payment type
    // and the search.
    page->closeButton()->click();
    QVERIFY(!page->saleCompleted());
    QTRY_VERIFY(page->scannerField()->isVisible());
    QVERIFY(page->cart().isEmpty());
    QVERIFY(!page->completeButton()->isEnabled());
    QCOMPARE(page->discountField()->text(), QStringLiteral("5"));
    QCOMPARE(page->discountTypeBox()->currentText(), QStringLiteral("Direkt Tutar"));
    QVERIFY(page->kdvCheck()->isChecked());
    QCOMPARE(page->paymentTypeBox()->currentText(), QStringLiteral("Havale/EFT"));
    QCOMPARE(page->filters()->searchField()->text(), QStringLiteral("Ay"));
    QCOMPARE(page->grid()->productCount(), 1);
    // Only Ayran is listed, and its tile has no buttons since the cart is empty.
    QVERIFY(page->grid()->tileParts(0).plus.isNull());
}

void TestSalesPage::kdvRate() {
    Shop shop;
    auto& provider = shop.provider;
    // The company's rate of 10 is stored before the page is built.
    provider->updateKdvRate(10);
    provider->addProduct(shopProduct("p1", "Ayran", 100, 10));
    SalesPage* page = shop.show();
    QCOMPARE(page->choices().kdvRate, 10.0); // the company's rate after the first frame
    tapTile(page, "Ayran");
    page->kdvCheck()->click();
    QVERIFY(page->kdvRateBox()->isVisible());
    // 30 rates are offered, with the company's rate chosen.
    QCOMPARE(page->kdvRateBox()->count(), 30);
    QCOMPARE(page->kdvRateBox()->currentText(), QStringLiteral("%10"));

    choose(page->kdvRateBox(), "%18"); // not confirmed: the totals stay
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL110,00"));
    page->kdvCheck()->click();
    page->kdvCheck()->click(); // ticked again: the company's rate comes back
    QCOMPARE(page->kdvRateBox()->currentText(), QStringLiteral("%10"));

    choose(page->kdvRateBox(), "%18");
    // Confirming stores 18 in company_info, says so for 2 s, and the totals use it: 100 plus 18.
    page->kdvConfirmButton()->click();
    QCOMPARE(storedKdvRate(), 18.0);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("KDV oranı %18 olarak kaydedildi"));
    QCOMPARE(MessageBar::lastMessage().durationMs, 2000);
    QCOMPARE(labelText(page, "kdvCaption"), QStringLiteral("KDV (%18):"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL118,00"));

    page->kdvCheck()->click(); // off: the rates stay
    QVERIFY(!rowShown(page, "kdvRow"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL100,00"));
}

// A rate that could not be stored is not announced and not used.
void TestSalesPage::kdvRateStoreFails() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 100, 10));
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    page->kdvCheck()->click();
    // The stored rate before the failure; the checks below expect the default of 20.
    const double before = storedKdvRate();
    // With no WHEN clause every insert into company_info is refused, and the confirm is expected
    // to run into it.
    refuseInserts("company_info", QString(), "salt okunur");

    choose(page->kdvRateBox(), "%8");
    page->kdvConfirmButton()->click();
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QVERIFY(MessageBar::lastMessage().text.endsWith("salt okunur"));
    QVERIFY(!MessageBar::lastMessage().text.contains("kaydedildi"));
    QCOMPARE(storedKdvRate(), before);
    // The provider keeps 20, as does the page's caption and rate box below.
    QCOMPARE(provider->companyInfo().kdvRate, 20.0);
    QCOMPARE(labelText(page, "kdvCaption"), QStringLiteral("KDV (%20):"));
    QCOMPARE(page->kdvRateBox()->currentText(), QStringLiteral("%20"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL120,00"));
    // The button stays enabled for another try; the trigger is then dropped before the test ends.
    QVERIFY(page->kdvConfirmButton()->isEnabled());
    allowInserts("company_info");
}

// "Fiş Yazdır" prints the receipt of the sale just completed and then offers it to the save
// dialog as "satis_fis_<ms>.pdf"; the receipt keeps the sold cart whatever the product list
// does while the overlay is shown.
void TestSalesPage::receiptOfTheSaleJustMade_data() {
    // widthMm is the receipt width set on the company; pagePt is the PDF page width it should
    // give, in points (80 mm is about 226,8 pt).
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("pagePt");
    QTest::addColumn<bool>("kdv");
    QTest::addColumn<QStringList>("body"); // between the company header and the footer
    // Bal 2 x 70 = 140 and Ayran 30 make 170; 10 % takes 17, leaving 153; KDV at 20 % adds 30,60,
    // giving 183,60.
    QTest::newRow("80 mm, discount and KDV")
        << 80.0 << 227.0 << true
        << QStringList{"Bal 2 x 70,00 = 140,00 TL", "Ayran 1 x 30,00 = 30,00 TL",
                       "Ara Toplam: TL170,00",      "İskonto (10%): -TL17,00",
                       "KDV (%20): TL30,60",        "TOPLAM (KDV Dahil): TL183,60",
                       "Ödeme Tipi: Havale/EFT"};
    QTest::newRow("58 mm, discount only")
        << 58.0 << 164.0 << false
        << QStringList{"Bal 2 x 70,00 = 140,00 TL", "Ayran 1 x 30,00 = 30,00 TL",
                       "Ara Toplam: TL170,00",      "İskonto (10%): -TL17,00",
                       "TOPLAM: TL153,00",          "Ödeme Tipi: Havale/EFT"};
}

void TestSalesPage::receiptOfTheSaleJustMade() {
    QFETCH(double, widthMm);
    QFETCH(double, pagePt);
    QFETCH(bool, kdv);
    QFETCH(QStringList, body);
    Shop shop(twoProducts());
    auto& provider = shop.provider;
    // The company's name and phone become the receipt's two header lines; the width sets its page.
    provider->updateCompanyInfo(provider->companyInfo().copyWith(
        {.name = "Işıl Ticaret", .phone = "0532 111 22 33", .receiptWidthMm = widthMm}));
    SalesPage* page = shop.show();
    tapTile(page, "Bal");
    // Bal goes in first and is raised to 2, so it prints first.
    plus(page, "Bal");
    tapTile(page, "Ayran");
    typeDiscount(page, "Yüzdelik", "10");
    if (kdv)
        page->kdvCheck()->click();
    choose(page->paymentTypeBox(), "Havale/EFT");
    page->completeButton()->click();
    QVERIFY(page->saleCompleted());
    QTRY_VERIFY(page->printReceiptButton()->isVisible());
    QCOMPARE(page->printReceiptButton()->text(), QStringLiteral("Fiş Yazdır"));
    // A product gone meanwhile leaves the cart, not the receipt.
    provider->deleteProduct("p1");

    FakePlatform& platform = shop.platform;
    page->printReceiptButton()->click();
    QCOMPARE(platform.print.jobs.size(), 1);
    QCOMPARE(platform.save.requests.size(), 1);
    const SaveRequest request = platform.save.requests.first();
    // The name is built from the fake clock's moment in ms at the press.
    QCOMPARE(request.suggestedName, QStringLiteral("satis_fis_") +
                                        QString::number(platform.clock.fixed.toMSecsSinceEpoch()) +
                                        QStringLiteral(".pdf"));
    QVERIFY(request.bytes && request.bytes->startsWith("%PDF"));
    // The bytes offered for saving are exactly the PDF that was printed.
    QCOMPARE(*request.bytes, platform.print.jobs.first().pdf);
    QCOMPARE(qRound(platform.print.jobs.first().pageSizeMm.width()), qRound(widthMm));
    // With no answer the save is cancelled, and a cancel says nothing.
    QCOMPARE(MessageBar::lastMessage().text, QString());
#ifdef SELVANO_HAVE_POPPLER
    // The text is checked only when the Poppler reader is built in; each line is simplified before
    // comparing.
    Pdf pdf(*request.bytes);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.page->pageSizeF().width(), pagePt);
    QStringList lines = pdf.lines();
    for (QString& line : lines)
        line = line.simplified();
    // The receipt reads: the company's two lines, the row's body, then the fixed footer.
    const QStringList expected =
        QStringList{"Işıl Ticaret", "0532 111 22 33"} + body + QStringList{"BİLGİ FİŞİDİR"};
    QCOMPARE(lines, expected);
#else
    // Without Poppler these row values go unused.
    Q_UNUSED(pagePt);
    Q_UNUSED(body);
#endif

    // Again: the same receipt under the name of the new moment; the overlay stays.
    platform.clock.fixed = platform.clock.fixed.addSecs(5);
    page->printReceiptButton()->click();
    QCOMPARE(platform.save.requests.size(), 2);
    QCOMPARE(platform.save.requests.last().suggestedName,
             QStringLiteral("satis_fis_") +
                 QString::number(platform.clock.fixed.toMSecsSinceEpoch()) +
                 QStringLiteral(".pdf"));
    // The writer stamps the wall-clock second into the file; the rest must be the same.
    const auto withoutStamp = [](const QByteArray& bytes) {
        // Removes the PDF's creation-date entry, so two files written seconds apart can be
        // compared.
        return QString::fromLatin1(bytes).remove(QRegularExpression("/CreationDate \\(D:[^)]*\\)"));
    };
    QCOMPARE(withoutStamp(*platform.save.requests.last().bytes), withoutStamp(*request.bytes));
    // Printing again leaves the overlay shown.
    QVERIFY(page->saleCompleted());
}

// A save that fails is reported; a cancelled one is not.
void TestSalesPage::receiptSaveFails() {
    Shop shop(twoProducts());
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    page->completeButton()->click();
    QVERIFY(page->saleCompleted());
    FakePlatform& platform = shop.platform;
    page->printReceiptButton()->click(); // cancelled
    QCOMPARE(platform.save.requests.size(), 1);
    QCOMPARE(MessageBar::lastMessage().text, QString());

    // A path inside a folder the test never makes, so writing there fails.
    platform.save.answer = shop.tmp.root() + QStringLiteral("/yok/fis.pdf");
    // Asks the fake to write the receipt's bytes to that path, so the failure is a real one.
    platform.save.writeContent = true;
    LogCapture log;
    page->printReceiptButton()->click();
    QCOMPARE(platform.print.jobs.size(), 2); // printed before the save failed
    const QString message = MessageBar::lastMessage().text;
    // The message must carry text after the prefix: the error's own reason.
    QVERIFY2(message.startsWith(QStringLiteral("Yazdırma hatası: ")) &&
                 message.size() > QStringLiteral("Yazdırma hatası: ").size(),
             qPrintable(message));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QCOMPARE(log.startingWith("Error printing sales receipt: ").size(), 1);
    // A failed save leaves the completed sale shown.
    QVERIFY(page->saleCompleted());
}

// Thousands of products: the grid fetches the photos of the tiles on screen only.
void TestSalesPage::manyProductsPaintOnlyVisibleTiles() {
    TempDataFolder tmp;
    FakePlatform platform;
    // Set before the page exists, so every image the grid asks for is recorded in requested.
    platform.images.hold = true;
    auto provider = loadedProvider();
    // All 5000 products go into one transaction through the batch.
    provider->runInTransaction("Error adding products: ", [](AppProvider::Batch& batch) {
        for (int i = 0; i < 5000; ++i) {
            // Price 10 + i, stock i % 80 and barcode 86900 plus four digits, e.g. 7 gives p0007 at
            // 17 with stock 7.
            Product p = shopProduct(QString("p%1").arg(i, 4, 10, QChar('0')),
                                    QString("Ürün %1").arg(i, 4, 10, QChar('0')), 10 + i, i % 80,
                                    QString("86900%1").arg(i, 4, 10, QChar('0')));
            p.imagePath = QString("https://example.com/p%1.png").arg(i);
            batch.addProduct(p);
        }
    });
    Shown shown = showPage(*provider);
    SalesPage* page = shown.page;
    QCOMPARE(page->grid()->productCount(), 5000);
    // repaint paints at once, so the image requests are made before counting.
    page->grid()->viewport()->repaint();
    const qsizetype asked = platform.images.requested.size();
    // Between 1 and 60 requests out of 5000 products: only the tiles on screen.
    QVERIFY2(asked > 0 && asked <= 60, qPrintable(QString::number(asked)));
    // "4999" appears only in p4999's name and barcode, leaving one row.
    typeText(page->filters()->searchField(), "4999");
    QCOMPARE(page->grid()->productCount(), 1);
}

// Makes the main function, which creates the application object and runs every slot of the class.
QTEST_MAIN(TestSalesPage)
#include "test_sales_page.moc"
