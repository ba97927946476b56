/*
 * Drives the sales page the way a cashier would and checks what it shows and what it stores. Each
 * test builds a `Shop`: a temporary data folder, a fake platform and a loaded provider. The page
 * is then shown in a sized window and worked through its scanner field, tile clicks, discount and
 * KDV controls and complete button. Results are read from the cart, the panel labels, the last
 * message-bar message and, through direct SQLite queries, the stored rows. Storage faults are
 * simulated with temporary triggers that abort chosen inserts and are dropped again afterwards.
 */
#include "database/app_database.h"
#include "fakes.h"
#include "pdf_text.h"
#include "providers/app_provider.h"
#include "screens/pages/page2_sales.h"
#include "screens/pages/sales/product_grid.h"
#include "services/ean13.h"
#include "test_support.h"
#include "widgets/filter_bar.h"
#include "widgets/message_bar.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Buy price is half the sell price, so 30 gives 15 and 70 gives 35, the buy prices `checkout`
// expects. The last two fields are left empty.
Product shopProduct(const QString& id, const QString& name, double price, int stock,
                    const QString& barcode = {}, const QString& category = {}) {
    return Product{id,    name,    category,     price / 2,   price,
                   stock, barcode, std::nullopt, std::nullopt};
}

// The window the page lives in, at a shop's screen size.
struct Shown {
    // Owns the page through Qt parenting, so resetting it also destroys the page and the message
    // bar.
    std::unique_ptr<QWidget> window;
    // Not owned here; it lives as long as `window`.
    SalesPage* page;
};

// Declared before `Shop` because `Shop::show` calls it. The default size is a common shop screen,
// 1366 by 768.
Shown showPage(AppProvider& provider, QSize size = {1366, 768});

// A shop of the given products and the page over it.
struct Shop {
    // Members are built in declaration order: the data folder first, then the fake platform, then
    // the provider that loads from them. Destruction runs in reverse, so the shown window and its
    // page go before the provider they refer to.
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    Shown shown;
    // Stays null until `show()` is called.
    SalesPage* page = nullptr;

    // Products are added before any page exists, so the page sees them when it is first built.
    explicit Shop(const QList<Product>& products = {}) {
        for (const Product& p : products)
            provider->addProduct(p);
    }
    SalesPage* show() {
        shown = showPage(*provider);
        page = shown.page;
        return page;
    }
};

// Ayran at 30 (stock 10) and Bal at 70 (stock 2).
QList<Product> twoProducts() {
    // Selling one of each in `checkout` leaves stocks p1:9 and p2:1.
    return {shopProduct("p1", "Ayran", 30, 10), shopProduct("p2", "Bal", 70, 2)};
}

// The layout has zero margins, so the page fills the whole window.
Shown showPage(AppProvider& provider, QSize size) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new SalesPage(provider, window.get());
    layout->addWidget(page);
    // Parented to the window and not kept. Tests read its static `lastMessage` instead.
    new MessageBar(window.get());
    window->resize(size);
    window->show();
    window->activateWindow();
    // The result is ignored, so the test goes on even if activation times out.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
    // One extra event round lets work queued for the page's first frame run. `kdvRate` relies on
    // this to see the company's rate already loaded.
    QCoreApplication::processEvents(); // the first frame's step
    return {std::move(window), page};
}

QString labelText(SalesPage* page, const QString& name) {
    auto* label = page->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Visibility is judged relative to the page, and a missing row counts as hidden.
bool rowShown(SalesPage* page, const QString& name) {
    auto* row = page->findChild<QWidget*>(name);
    return row && row->isVisibleTo(page);
}

// "name:quantity" per cart line, in cart order.
QString cartText(SalesPage* page, const AppProvider& provider) {
    QStringList out;
    for (const CartLine& line : page->cart().lines())
        out << findProductById(provider.products(), line.productId)->name + ":" +
                   QString::number(line.quantity);
    return out.join(' ');
}

// Searches the grid in its current filtered order and returns -1 when the name is not shown.
int rowOf(SalesPage* page, const QString& name) {
    ProductGrid* grid = page->grid();
    for (int row = 0; row < grid->productCount(); ++row)
        if (grid->productAt(row).name == name)
            return row;
    return -1;
}

// The tiles are painted inside the grid, so clicks go to its viewport in viewport coordinates.
void clickAt(ProductGrid* grid, const QPoint& at) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}
// Scrolls first so the tile is on screen before its photo's centre is clicked. A failed `QVERIFY2`
// here returns only from this helper; the caller's next comparison then reports the failure.
void tapTile(SalesPage* page, const QString& name) {
    const int row = rowOf(page, name);
    QVERIFY2(row >= 0, qPrintable(name));
    page->grid()->scrollTo(page->grid()->productModel()->index(row));
    clickAt(page->grid(), page->grid()->tileParts(row).photo.center());
}
// Does not scroll, so the tile must already be on screen. The plus rect exists only while the
// product is in the cart.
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

// Clears any leftover text, types the code and presses Return to submit it.
void scan(SalesPage* page, const QString& text) {
    QLineEdit* field = page->scannerField();
    field->clear();
    typeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The type is chosen first because choosing a type empties the amount field, as `panelFigures`
// shows.
void typeDiscount(SalesPage* page, const QString& type, const QString& text) {
    choose(page->discountTypeBox(), type);
    typeText(page->discountField(), text);
}

// Field order matches the column order of the query in `storedLines`.
struct StoredLine {
    QString id, productId, productName, paymentType;
    int quantity = 0;
    double buyPrice = 0, sellPrice = 0, discount = 0, kdvRate = 0, kdv = 0, total = 0;
    qint64 date = 0;
    int kdvApplied = 0;
};

// Rows come back by rowid, which is insertion order, so index 0 is the first stored line of a
// sale.
QList<StoredLine> storedLines() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT id, product_id, product_name, payment_type, quantity, buy_price, "
                        "sell_price, discount_amount, kdv_rate, kdv_amount, total_with_kdv, date, "
                        "kdv_applied FROM sales_transactions ORDER BY rowid");
    QList<StoredLine> out;
    while (q.executeStep()) {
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

// "id:stock" of every stored product, in id order.
QStringList storedStocks() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT id, stock FROM products ORDER BY id");
    QStringList out;
    while (q.executeStep())
        out << QString::fromStdString(q.getColumn(0).getString()) + ":" +
                   QString::number(q.getColumn(1).getInt());
    return out;
}

// Returns -1 when the table has no row.
double storedKdvRate() {
    SQLite::Statement q(AppDatabase::instance().database(), "SELECT kdv_rate FROM company_info");
    return q.executeStep() ? q.getColumn(0).getDouble() : -1;
}

// A fault of the storage below the service: every insert of the given kind is refused.
void refuseInserts(const char* table, const QString& when, const QString& error) {
    AppDatabase::instance().database().exec(
        QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE INSERT ON %1 %2 BEGIN SELECT "
                       "RAISE(ABORT, '%3'); END")
            .arg(QString::fromLatin1(table), when, error)
            .toStdString());
}
// `IF EXISTS` makes this harmless when no trigger was installed.
void allowInserts(const char* table) {
    AppDatabase::instance().database().exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1")
                                                .arg(QString::fromLatin1(table))
                                                .toStdString());
}

} // namespace

// Each slot builds its own `Shop`, so no data or window carries over between tests.
class TestSalesPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void scanner_data();
    void scanner();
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

// Runs before every test so message checks see only what that test caused.
void TestSalesPage::init() {
    MessageBar::clearLastMessage();
}

// `checked` is the twelve-digit code plus its own EAN-13 check digit. `wrongCheck` adds one modulo
// ten, so it always differs: a checksum of 9 becomes 0. Kalem is stored under the bare twelve
// digits, so only the correct thirteenth digit finds it. Zeytin and Elma share "555", and Elma
// wins by name order. Blank input adds nothing and shows no message.
void TestSalesPage::scanner_data() {
    QTest::addColumn<QStringList>("scans");
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("message");
    const QString twelve = QStringLiteral("869123456789");
    const QString checked = twelve + QString::number(*calculateEAN13Checksum(twelve));
    const QString wrongCheck = twelve + QString::number((*calculateEAN13Checksum(twelve) + 1) % 10);
    QTest::newRow("exact") << QStringList{"111"} << "Ayran:1"
                           << "Ayran eklendi";
    QTest::newRow("spaces around scan and stored code") << QStringList{"  222 "} << "Bal:1"
                                                        << "Bal eklendi";
    QTest::newRow("three scans, one line") << QStringList{"111", "111", "111"} << "Ayran:3"
                                           << "Ayran eklendi";
    QTest::newRow("case must match") << QStringList{"abc"} << ""
                                     << "Ürün bulunamadı";
    QTest::newRow("case matching") << QStringList{"AbC"} << "Çay:1"
                                   << "Çay eklendi";
    QTest::newRow("shared code: first by name") << QStringList{"555"} << "Elma:1"
                                                << "Elma eklendi";
    QTest::newRow("unknown") << QStringList{"999"} << ""
                             << "Ürün bulunamadı";
    QTest::newRow("label of a twelve-digit code") << QStringList{checked} << "Kalem:1"
                                                  << "Kalem eklendi";
    QTest::newRow("wrong check digit") << QStringList{wrongCheck} << ""
                                       << "Ürün bulunamadı";
    QTest::newRow("blank: nothing, no message") << QStringList{"   "} << ""
                                                << "";
}

// Each row scans its codes into a shop of fixed products and checks the resulting cart and the
// last message.
void TestSalesPage::scanner() {
    QFETCH(QStringList, scans);
    QFETCH(QString, cart);
    QFETCH(QString, message);
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 10, 5, "111"));
    provider->addProduct(shopProduct("p2", "Bal", 10, 5, " 222 "));
    provider->addProduct(shopProduct("p3", "Çay", 10, 5, "AbC"));
    provider->addProduct(shopProduct("p4", "Zeytin", 10, 5, "555"));
    provider->addProduct(shopProduct("p6", "Kalem", 10, 5, "869123456789"));
    // Two products of one barcode, as a shop may hold them from before such a barcode was
    // refused (an older version, a restored backup).
    AppDatabase::instance().database().exec(
        "INSERT INTO products (id, name, category, buy_price, sell_price, stock, barcode) "
        "VALUES ('p5', 'Elma', '', 5, 10, 5, '555')");
    // Elma was written straight into the table, bypassing the provider, so a reload is needed for
    // the provider and page to see it.
    provider->loadAllData();
    SalesPage* page = shop.show();

    for (const QString& text : scans)
        scan(page, text);
    QCOMPARE(cartText(page, *provider), cart);
    QCOMPARE(MessageBar::lastMessage().text, message);
    // A miss is shown in red for 2000 ms. A found product is shown for 1000 ms.
    if (message == "Ürün bulunamadı") {
        QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
        QCOMPARE(MessageBar::lastMessage().durationMs, 2000);
    } else if (!message.isEmpty()) {
        QCOMPARE(MessageBar::lastMessage().durationMs, 1000);
    }
    // After every scan the field is emptied and gets focus back. Focus may return only after the
    // event loop runs, so it is polled.
    QCOMPARE(page->scannerField()->text(), QString());
    QTRY_VERIFY(page->scannerField()->hasFocus());
}

// Clicks tiles and their plus and minus buttons and checks the cart order and the complete button.
void TestSalesPage::tilesAndCart() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 10, 2));
    provider->addProduct(shopProduct("p2", "Bal", 20, 5));
    SalesPage* page = shop.show();
    // With an empty cart the sale cannot be completed.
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
    // A null minus rect means the tile no longer draws its quantity buttons.
    QVERIFY(page->grid()->tileParts(rowOf(page, "Bal")).minus.isNull());
    tapTile(page, "Bal"); // back in at the end
    QCOMPARE(cartText(page, *provider), QStringLiteral("Ayran:4 Bal:1"));
    minus(page, "Bal");
    minus(page, "Ayran");
    minus(page, "Ayran");
    minus(page, "Ayran");
    minus(page, "Ayran");
    QCOMPARE(cartText(page, *provider), QString());
    QVERIFY(!page->completeButton()->isEnabled());
}

// The grid lists products by name. The category menu holds "Tüm Kategoriler" plus the stored
// categories, so 3 entries for two categories. "Silinmiş" is not a stored category, so it is never
// offered, yet its product still shows under all categories.
void TestSalesPage::gridFilter() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProductCategory("İçecek");
    provider->addProductCategory("Kırtasiye");
    provider->addProduct(shopProduct("p1", "Ayran", 10, 5, "8690001", "İçecek"));
    provider->addProduct(shopProduct("p2", "Kalem", 10, 5, "8690002", "Kırtasiye"));
    provider->addProduct(shopProduct("p3", "Eski Ürün", 10, 5, "7770003", "Silinmiş"));
    provider->addProduct(shopProduct("p4", "IŞIK Çubuğu", 10, 5, "7770004", "Kırtasiye"));
    SalesPage* page = shop.show();
    auto names = [&] {
        QStringList out;
        for (int row = 0; row < page->grid()->productCount(); ++row)
            out << page->grid()->productAt(row).name;
        return out.join(',');
    };
    QCOMPARE(names(), QStringLiteral("Ayran,Eski Ürün,IŞIK Çubuğu,Kalem"));
    QComboBox* category = page->filters()->choiceBox();
    QCOMPARE(category->currentText(), QStringLiteral("Tüm Kategoriler"));
    QCOMPARE(category->count(), 3);

    QLineEdit* search = page->filters()->searchField();
    // Matches only Kalem's barcode "8690002"; no name contains it.
    typeText(search, "0002"); // only in the barcode
    QCOMPARE(names(), QStringLiteral("Kalem"));
    search->clear();
    typeText(search, "ışık"); // Turkish lower case of a name in capitals
    QCOMPARE(names(), QStringLiteral("IŞIK Çubuğu"));
    search->clear();
    choose(category, "Kırtasiye");
    QCOMPARE(names(), QStringLiteral("IŞIK Çubuğu,Kalem"));
    // The menu follows the stored categories; a choice still offered stays chosen.
    provider->addProductCategory("Aksesuar");
    QCOMPARE(category->count(), 4);
    QCOMPARE(category->currentText(), QStringLiteral("Kırtasiye"));
    QCOMPARE(names(), QStringLiteral("IŞIK Çubuğu,Kalem"));
    // Removing the chosen category drops the choice back to all categories and the full list.
    provider->removeProductCategory("Kırtasiye");
    QCOMPARE(category->count(), 3);
    QCOMPARE(category->currentText(), QStringLiteral("Tüm Kategoriler"));
    QCOMPARE(names(), QStringLiteral("Ayran,Eski Ürün,IŞIK Çubuğu,Kalem"));
    choose(category, "İçecek");
    QCOMPARE(names(), QStringLiteral("Ayran"));
    choose(category, "Tüm Kategoriler");
    QCOMPARE(names(), QStringLiteral("Ayran,Eski Ürün,IŞIK Çubuğu,Kalem"));
}

// The boundaries are checked on both sides: up to 20 red, 21 to 50 amber, 51 and above green.
void TestSalesPage::stockBadges_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("0") << 0 << material::kRed;
    QTest::newRow("20") << 20 << material::kRed;
    QTest::newRow("21") << 21 << material::kAmber;
    QTest::newRow("50") << 50 << material::kAmber;
    QTest::newRow("51") << 51 << material::kGreen;
}

void TestSalesPage::stockBadges() {
    QFETCH(int, stock);
    QFETCH(QRgb, color);
    QCOMPARE(stockBadgeColor(stock), QColor(color));
}

// What the panel shows, with the tie of a cent rounded away from zero.
void TestSalesPage::panelFigures() {
    // Ayran at 100 with 10 % off is 90. KDV at 20 % of 90 is 18, so the total is 108. The discount
    // applies before KDV.
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 100, 5));
    provider->addProduct(shopProduct("p2", "Bal", 12.5, 5));
    SalesPage* page = shop.show();
    QCOMPARE(labelText(page, "subtotalCaption"), QStringLiteral("Ürün Tutarı"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL0,00"));

    tapTile(page, "Ayran");
    QCOMPARE(labelText(page, "selectedCount"), QStringLiteral("1"));
    QCOMPARE(labelText(page, "subtotalCaption"), QStringLiteral("Ürün Tutarı"));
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
    // Typing ".5" after "10" is accepted as text, giving 10.5 %.
    QCOMPARE(page->discountField()->text(), QStringLiteral("10.5"));
    page->discountField()->clear();
    typeText(page->discountField(), "100.5");
    QVERIFY(!rowShown(page, "discountRow"));
    // With the 100.5 % discount refused, the total is 100 plus 20 % KDV, which is 120.
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL120,00"));

    // Any choice of the type empties the amount.
    choose(page->discountTypeBox(), "Direkt Tutar");
    QCOMPARE(page->discountField()->text(), QString());
    QCOMPARE(page->discountField()->placeholderText(), QStringLiteral("Örn: 50"));

    tapTile(page, "Bal");
    minus(page, "Ayran");
    // Bal alone is 12.5, and 1 % of it is 0.125, which rounds to 0.13. The total is 12.63.
    // Confirming also stores 1 as the company rate.
    choose(page->kdvRateBox(), "%1");
    page->kdvConfirmButton()->click();
    QCOMPARE(labelText(page, "kdvAmount"), QStringLiteral("TL0,13"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL12,63"));
    tapTile(page, "Ayran");
    QCOMPARE(labelText(page, "selectedCount"), QStringLiteral("2"));
    // With two products in the cart the caption reads "Ara Toplam"; with one it reads "Ürün
    // Tutarı".
    QCOMPARE(labelText(page, "subtotalCaption"), QStringLiteral("Ara Toplam"));
}

// A direct discount is shared by line price. With 10 over 30 and 70, Ayran gets 3 and Bal 7. KDV
// 20 % of 27 is 5.4, giving 32.4; of 63 it is 12.6, giving 75.6. That makes 108. The 5,50 row
// shares 1.65 and 3.85 the same way and ends at 113.40.
void TestSalesPage::checkout_data() {
    QTest::addColumn<QString>("discountType");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("kdv");
    QTest::addColumn<int>("extraBal"); // plus presses on the second product
    QTest::addColumn<QStringList>("stocks");
    // Per line: quantity, discount share, KDV rate, KDV, total.
    QTest::addColumn<QList<QList<double>>>("lines");
    QTest::addColumn<QString>("overlayTotal");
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
    // Four extra presses make Bal's quantity 5 against a stock of 2, and its stock ends at 0. The
    // 10 % shares are 3 and 35, giving 27 + 315 = 342. With KDV off, rate 0 is stored.
    QTest::newRow("oversold to 0, percent 10, KDV off")
        << "Yüzdelik"
        << "10" << false << 4 << QStringList{"p1:9", "p2:0"}
        << QList<QList<double>>{{1, 3, 0, 0, 27}, {5, 35, 0, 0, 315}} << QStringLiteral("TL342,00");
}

// Completes a sale by card with the row's discount and KDV choice, then checks the stored rows,
// the stocks and the overlay.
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

    // Stocks and sales are both reloaded but announced with one `changed` signal.
    QCOMPARE(changed.count(), 1); // both lists reloaded, one notification
    QCOMPARE(storedStocks(), stocks);
    const QList<StoredLine> stored = storedLines();
    QCOMPARE(stored.size(), 2);
    const qint64 ms = platform.clock.fixed.toMSecsSinceEpoch();
    const QStringList ids{"p1", "p2"};
    for (int i = 0; i < 2; ++i) {
        const StoredLine& line = stored[i];
        // Line ids join the fake clock's milliseconds and the product id, so one sale's lines
        // share the prefix.
        QCOMPARE(line.id, QString::number(ms) + "_" + ids[i]);
        QCOMPARE(line.productId, ids[i]);
        QCOMPARE(line.date, ms);
        QCOMPARE(line.paymentType, QStringLiteral("Kredi Kartı"));
        QCOMPARE(line.quantity, int(lines[i][0]));
        QCOMPARE(line.sellPrice, i == 0 ? 30.0 : 70.0);
        QCOMPARE(line.buyPrice, i == 0 ? 15.0 : 35.0);
        QCOMPARE(line.kdvApplied, kdv ? 1 : 0);
        // Money is compared in whole cents, so floating-point residue such as 5.4000000001 does
        // not fail the check.
        QCOMPARE(qRound64(line.discount * 100), qRound64(lines[i][1] * 100));
        QCOMPARE(line.kdvRate, lines[i][2]);
        QCOMPARE(qRound64(line.kdv * 100), qRound64(lines[i][3] * 100));
        QCOMPARE(qRound64(line.total * 100), qRound64(lines[i][4] * 100));
    }
    QCOMPARE(provider->salesTransactions().size(), 2);
    QCOMPARE(provider->products().first().stock, 9);

    // The overlay replaces the page and shows what was sold.
    QVERIFY(page->saleCompleted());
    QTRY_VERIFY(page->overlay()->isVisible());
    QVERIFY(!page->scannerField()->isVisible());
    QVERIFY(page->findChild<QLabel*>("saleCompletedTitle")->isVisible());
    QCOMPARE(labelText(page, "overlayTotal"), overlayTotal);
    // One overlay row per product, plus one for KDV when applied.
    QCOMPARE(page->findChildren<QWidget*>("overlayRow").size(), kdv ? 3 : 2);
}

// A line that cannot be stored drops the whole sale: every stock and line stays as it was.
void TestSalesPage::failingLineStoreKeepsEverything() {
    // The trigger refuses only Bal's line, so Ayran's line and stock changes are made first. Their
    // absence afterwards shows the whole sale is undone as one unit.
    Shop shop;
    auto& provider = shop.provider;
    for (const Product& p : twoProducts())
        provider->addProduct(p);
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    tapTile(page, "Bal");
    refuseInserts("sales_transactions", "WHEN NEW.product_id = 'p2'", "disk dolu");
    QSignalSpy changed(provider.get(), &AppProvider::changed);
    LogCapture log;

    page->completeButton()->click();
    // The message carries the trigger's abort text after the fixed prefix.
    QCOMPARE(MessageBar::lastMessage().text,
             QStringLiteral("Satış tamamlanırken hata oluştu: disk dolu"));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QCOMPARE(log.startingWith("Error completing sale: ").size(), 1);
    QCOMPARE(storedStocks(), (QStringList{"p1:10", "p2:2"}));
    QVERIFY(storedLines().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(provider->products().first().stock, 10);
    QVERIFY(provider->salesTransactions().isEmpty());
    QVERIFY(!page->saleCompleted());
    QVERIFY(page->scannerField()->isVisible());
    // The cart and the complete button are left as they were, so the same sale can be retried.
    QCOMPARE(cartText(page, *provider), QStringLiteral("Ayran:1 Bal:1"));
    QVERIFY(page->completeButton()->isEnabled());

    // Once the fault is gone the same cart goes through.
    allowInserts("sales_transactions");
    page->completeButton()->click();
    QCOMPARE(storedLines().size(), 2);
    QCOMPARE(storedStocks(), (QStringList{"p1:9", "p2:1"}));
}

// 100 minus a direct 5 is 95, and KDV 20 % adds 19, so the total is 114. Closing the overlay
// empties the cart but keeps every other choice.
void TestSalesPage::closeKeepsChoices() {
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 100, 10));
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    typeDiscount(page, "Direkt Tutar", "5");
    page->kdvCheck()->click();
    choose(page->paymentTypeBox(), "Havale/EFT");
    typeText(page->filters()->searchField(), "Ay");
    page->completeButton()->click();
    QVERIFY(page->saleCompleted());
    QCOMPARE(page->lastSaleTotal(), 114.0);
    QCOMPARE(labelText(page, "overlayTotal"), QStringLiteral("TL114,00"));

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
    // The search "Ay" still filters the grid. With the cart empty, the tile has no plus button.
    QCOMPARE(page->grid()->productCount(), 1);
    QVERIFY(page->grid()->tileParts(0).plus.isNull());
}

// The company rate is set to 10 before the page is built.
void TestSalesPage::kdvRate() {
    Shop shop;
    auto& provider = shop.provider;
    provider->updateKdvRate(10);
    provider->addProduct(shopProduct("p1", "Ayran", 100, 10));
    SalesPage* page = shop.show();
    // The page reads the company rate during its first frame, which `showPage` lets run.
    QCOMPARE(page->choices().kdvRate, 10.0); // the company's rate after the first frame
    tapTile(page, "Ayran");
    page->kdvCheck()->click();
    QVERIFY(page->kdvRateBox()->isVisible());
    // The rate menu holds 30 entries and starts on the company rate.
    QCOMPARE(page->kdvRateBox()->count(), 30);
    QCOMPARE(page->kdvRateBox()->currentText(), QStringLiteral("%10"));

    choose(page->kdvRateBox(), "%18"); // not confirmed: the totals stay
    // Until confirmed, the chosen rate changes nothing: 100 plus 10 % is still 110.
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL110,00"));
    page->kdvCheck()->click();
    page->kdvCheck()->click(); // ticked again: the company's rate comes back
    QCOMPARE(page->kdvRateBox()->currentText(), QStringLiteral("%10"));

    choose(page->kdvRateBox(), "%18");
    page->kdvConfirmButton()->click();
    // Confirming writes the rate to the company row and shows a message for 2000 ms.
    QCOMPARE(storedKdvRate(), 18.0);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("KDV oranı %18 olarak kaydedildi"));
    QCOMPARE(MessageBar::lastMessage().durationMs, 2000);
    QCOMPARE(labelText(page, "kdvCaption"), QStringLiteral("KDV (%18):"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL118,00"));

    // Unticking hides the KDV row and drops KDV from the total but keeps the rates.
    page->kdvCheck()->click(); // off: the rates stay
    QVERIFY(!rowShown(page, "kdvRow"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL100,00"));
}

// A rate that could not be stored is not announced and not used.
void TestSalesPage::kdvRateStoreFails() {
    // The company rate starts at 20, as the later checks of 20.0 and "%20" show.
    Shop shop;
    auto& provider = shop.provider;
    provider->addProduct(shopProduct("p1", "Ayran", 100, 10));
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    page->kdvCheck()->click();
    const double before = storedKdvRate();
    // Every insert into the company table is refused from here on, which makes storing the rate
    // fail.
    refuseInserts("company_info", QString(), "salt okunur");

    choose(page->kdvRateBox(), "%8");
    page->kdvConfirmButton()->click();
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QVERIFY(MessageBar::lastMessage().text.endsWith("salt okunur"));
    QVERIFY(!MessageBar::lastMessage().text.contains("kaydedildi"));
    QCOMPARE(storedKdvRate(), before);
    QCOMPARE(provider->companyInfo().kdvRate, 20.0);
    QCOMPARE(labelText(page, "kdvCaption"), QStringLiteral("KDV (%20):"));
    // The menu falls back to the stored 20 %. The confirm button stays enabled so the rate can be
    // tried again.
    QCOMPARE(page->kdvRateBox()->currentText(), QStringLiteral("%20"));
    QCOMPARE(labelText(page, "totalValue"), QStringLiteral("TL120,00"));
    QVERIFY(page->kdvConfirmButton()->isEnabled());
    // Dropped so the temporary trigger does not outlive this test's checks.
    allowInserts("company_info");
}

// "Fiş Yazdır" prints the receipt of the sale just completed and then offers it to the save
// dialog as "satis_fis_<ms>.pdf"; the receipt keeps the sold cart whatever the product list
// does while the overlay is shown.
void TestSalesPage::receiptOfTheSaleJustMade_data() {
    // The expected page widths are the millimetres converted at 72 / 25.4 points per millimetre
    // and rounded: 80 mm gives 226.8, so 227, and 58 mm gives 164.4, so 164. In both rows Bal 2 ×
    // 70 and Ayran 30 make 170, and 10 % off gives 153. With KDV, 20 % of 153 is 30.60, giving
    // 183.60.
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("pagePt");
    QTest::addColumn<bool>("kdv");
    QTest::addColumn<QStringList>("body"); // between the company header and the footer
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

// Sells Bal twice and Ayran once with the row's receipt width, then prints the receipt and checks
// the print job, the save request and, when Poppler is built in, the text.
void TestSalesPage::receiptOfTheSaleJustMade() {
    QFETCH(double, widthMm);
    QFETCH(double, pagePt);
    QFETCH(bool, kdv);
    QFETCH(QStringList, body);
    Shop shop(twoProducts());
    auto& provider = shop.provider;
    provider->updateCompanyInfo(provider->companyInfo().copyWith(
        {.name = "Işıl Ticaret", .phone = "0532 111 22 33", .receiptWidthMm = widthMm}));
    SalesPage* page = shop.show();
    tapTile(page, "Bal");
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
    QCOMPARE(request.suggestedName, QStringLiteral("satis_fis_") +
                                        QString::number(platform.clock.fixed.toMSecsSinceEpoch()) +
                                        QStringLiteral(".pdf"));
    QVERIFY(request.bytes && request.bytes->startsWith("%PDF"));
    // The saved bytes are the very PDF sent to the printer.
    QCOMPARE(*request.bytes, platform.print.jobs.first().pdf);
    QCOMPARE(qRound(platform.print.jobs.first().pageSizeMm.width()), qRound(widthMm));
    // No message appears when printing and saving both go through.
    QCOMPARE(MessageBar::lastMessage().text, QString());
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(*request.bytes);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.page->pageSizeF().width(), pagePt);
    // Each text line is simplified, so spacing in the PDF layout does not affect the comparison.
    QStringList lines = pdf.lines();
    for (QString& line : lines)
        line = line.simplified();
    const QStringList expected =
        QStringList{"Işıl Ticaret", "0532 111 22 33"} + body + QStringList{"BİLGİ FİŞİDİR"};
    QCOMPARE(lines, expected);
#else
    // Without Poppler the text and page size cannot be read, so these columns go unused.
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
        // The regex strips the `/CreationDate` entry, the only part expected to differ between the
        // two prints.
        return QString::fromLatin1(bytes).remove(QRegularExpression("/CreationDate \\(D:[^)]*\\)"));
    };
    QCOMPARE(withoutStamp(*platform.save.requests.last().bytes), withoutStamp(*request.bytes));
    QVERIFY(page->saleCompleted());
}

// A save that fails is reported; a cancelled one is not.
void TestSalesPage::receiptSaveFails() {
    // The first print is answered with no save path, which counts as cancelled.
    Shop shop(twoProducts());
    SalesPage* page = shop.show();
    tapTile(page, "Ayran");
    page->completeButton()->click();
    QVERIFY(page->saleCompleted());
    FakePlatform& platform = shop.platform;
    page->printReceiptButton()->click(); // cancelled
    QCOMPARE(platform.save.requests.size(), 1);
    QCOMPARE(MessageBar::lastMessage().text, QString());

    // The folder "yok" is never created, so writing the receipt there fails.
    platform.save.answer = shop.tmp.root() + QStringLiteral("/yok/fis.pdf");
    platform.save.writeContent = true;
    LogCapture log;
    page->printReceiptButton()->click();
    // The second print job exists, so printing happens before the save is attempted.
    QCOMPARE(platform.print.jobs.size(), 2); // printed before the save failed
    const QString message = MessageBar::lastMessage().text;
    // The message must carry some detail after the prefix, not just the prefix alone.
    QVERIFY2(message.startsWith(QStringLiteral("Yazdırma hatası: ")) &&
                 message.size() > QStringLiteral("Yazdırma hatası: ").size(),
             qPrintable(message));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QCOMPARE(log.startingWith("Error printing sales receipt: ").size(), 1);
    QVERIFY(page->saleCompleted());
}

// Thousands of products: the grid fetches the photos of the tiles on screen only.
void TestSalesPage::manyProductsPaintOnlyVisibleTiles() {
    // The fake image loader holds requests instead of answering them, so they are only counted.
    TempDataFolder tmp;
    FakePlatform platform;
    platform.images.hold = true;
    auto provider = loadedProvider();
    // All 5000 products go in through one batch. Ids and names are zero-padded to four digits, so
    // name order matches number order. Stock `i % 80` covers all three badge colours.
    provider->runInTransaction("Error adding products: ", [](AppProvider::Batch& batch) {
        for (int i = 0; i < 5000; ++i) {
            Product p = shopProduct(QString("p%1").arg(i, 4, 10, QChar('0')),
                                    QString("Ürün %1").arg(i, 4, 10, QChar('0')), 10 + i, i % 80,
                                    QString("86900%1").arg(i, 4, 10, QChar('0')));
            // Each product has a distinct remote photo, so every image request names one tile.
            p.imagePath = QString("https://example.com/p%1.png").arg(i);
            batch.addProduct(p);
        }
    });
    QElapsedTimer timer;
    timer.start();
    Shown shown = showPage(*provider);
    SalesPage* page = shown.page;
    QCOMPARE(page->grid()->productCount(), 5000);
    // A forced repaint makes the grid request photos. At most 60 requests means only tiles on
    // screen were asked for, not 5000.
    page->grid()->viewport()->repaint();
    const qsizetype asked = platform.images.requested.size();
    QVERIFY2(asked > 0 && asked <= 60, qPrintable(QString::number(asked)));
    // "4999" appears in only one name, "Ürün 4999", and one barcode, "869004999", so one product
    // remains.
    typeText(page->filters()->searchField(), "4999");
    QCOMPARE(page->grid()->productCount(), 1);
    // The timer covers showing, painting and filtering, and all of it must finish within 20
    // seconds.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

// `QTEST_MAIN` supplies `main` and runs every private slot. The `.moc` include is needed because
// the `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(TestSalesPage)
#include "test_sales_page.moc"
