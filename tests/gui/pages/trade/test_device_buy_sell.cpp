/*
 * Qt Test cases for the device buy/sell page: each test builds a Page fixture, seeds trades, form
 * fields or templates through its AppProvider, opens the page and drives its widgets by object
 * name. The fixture's platform member supplies the answers of date, file and save pickers and a
 * fixed clock, and records opened links, print jobs and save requests, so tests set its answers
 * before acting and read its records afterwards. Results are also read from MessageBar's last
 * message and straight from SQLite via storedRow and storedCount. Templates are only read once the
 * page is shown, so template tests call openLoaded before anything else.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/trade/device_trade_detail_dialog.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "stored_rows.h"
#include "test_support.h"
#include "widgets/message_bar.h"
#include "widgets/paged_record_table.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// A listed trade; phone and T.C. number end in the id's last four digits.
DeviceTransaction listedTrade(const QString& id, const QString& type, double price,
                              const QDateTime& date,
                              const QString& name = QStringLiteral("Ali Veli")) {
    // The id's last four characters, left-padded with '0', become the phone and T.C. suffix: id
    // "7" gives "0007", so the phone is "+905320000007"; id "1766" is kept whole. Ids longer than
    // four characters share a suffix when their last four match.
    const QString tail = id.right(4).rightJustified(4, '0');
    // Every listed trade carries the condition "İyi", so a search for "iyi" that finds nothing
    // shows that conditions are not searched.
    return trade(id, name, date,
                 {.type = type,
                  .condition = QStringLiteral("İyi"),
                  .price = price,
                  .tc = QStringLiteral("1234567") + tail,
                  .phone = QStringLiteral("+90532000") + tail});
}

// Field order mirrors the SELECT list in storedRow: seven text columns, then the price and the
// date, which the tests compare with the clock in epoch milliseconds.
struct StoredRow {
    QString type, deviceType, serialNo, condition, phone, photos, extra;
    double price = 0;
    qint64 date = 0;
};

// Reads the first row of device_transactions, or nullopt when the table is empty; the query has no
// ORDER BY, so callers use it only where at most one row was stored.
std::optional<StoredRow> storedRow() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT type, device_type, serial_no, physical_condition, customer_phone, "
                        "photos, extra_fields, price, date FROM device_transactions");
    if (!q.executeStep())
        return std::nullopt;
    // Each text column is converted through std::string so Turkish letters such as "Ç" and "İ"
    // compare equal to the QStringLiteral values the tests expect.
    auto text = [&](int i) { return QString::fromStdString(q.getColumn(i).getString()); };
    // The column indices are positional: 0 to 6 are the text columns in SELECT order, 7 is the
    // price and 8 the date, so a change to the query must shift these too.
    return StoredRow{text(0),
                     text(1),
                     text(2),
                     text(3),
                     text(4),
                     text(5),
                     text(6),
                     q.getColumn(7).getDouble(),
                     q.getColumn(8).getInt64()};
}

// Adds to the page fixture the lookups and form actions the tests repeat, always finding widgets
// by their object names.
struct Page : test::PageFixture<DeviceBuySell> {
    // Every test lays the page out at the same 1400x900 size, so scrolling and the table's page of
    // rows behave the same from run to run.
    void open() { PageFixture::open(QSize(1400, 900)); }
    QString text(const QString& label) const { return child<QLabel>(label)->text(); }
    // Ids of the rows on the pager's current page, in the order shown; each visible record index
    // is mapped back to its transaction.
    QStringList listedIds() const {
        QStringList ids;
        for (int r : page->table()->visibleRecords())
            ids << page->transactionAt(r).id;
        return ids;
    }
    // Ids of every record that passes the current filters, across all pages, sorted so that
    // comparisons ignore the newest-first display order.
    QStringList matchedIds() const {
        QStringList ids;
        for (int r : page->table()->matches())
            ids << page->transactionAt(r).id;
        ids.sort();
        return ids;
    }
    // Clears the box first, so the new query replaces the old one rather than being appended to
    // it.
    void search(const QString& text) {
        auto* box = child<QLineEdit>("searchField");
        box->clear();
        typeText(box, text);
    }
    // The answer must be set before the click, because the button asks the platform's date picker
    // for its day when pressed.
    void pickStart(const QDate& d) {
        platform.dates.dateAnswer = d;
        child<QPushButton>("startDateButton")->click();
    }
    void pickEnd(const QDate& d) {
        platform.dates.dateAnswer = d;
        child<QPushButton>("endDateButton")->click();
    }
    // Fills every fixed input of the form validly (no photos).
    void fillForm(const QString& type) {
        // Any type other than "alış" selects the sale segment.
        child<QPushButton>(type == "alış" ? "typeSegment_alis" : "typeSegment_satis")->click();
        typeText(child<QLineEdit>("customerNameInput"), QStringLiteral("Ayşe Kaya"));
        typeText(child<QLineEdit>("phoneInput"), QStringLiteral("5321234567"));
        typeText(child<QLineEdit>("addressInput"), QStringLiteral("Kadıköy"));
        typeText(child<QLineEdit>("tcInput"), QStringLiteral("12345678901"));
        choose(child<QComboBox>("conditionInput"), QStringLiteral("Çok İyi"));
        // A decimal comma: the page reads it as 800.5, which a sale stores as "800.50" under
        // buyPrice in its extra fields.
        typeText(child<QLineEdit>("buyPriceInput"), QStringLiteral("800,5"));
        // Only a sale has a sale price; a purchase stores the buy price as its price.
        if (type == "satış")
            typeText(child<QLineEdit>("sellPriceInput"), QStringLiteral("1200"));
    }
    // All the files are handed to the picker together, so one click on the add button takes them
    // in one go, named pick0.png, pick1.png and so on.
    void addPhotos(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << makeImage(QStringLiteral("pick%1.png").arg(i));
        platform.picker.answer = paths;
        child<QToolButton>("addPhotoButton")->click();
    }
    int thumbnails() const {
        // Removed thumbnails can remain children until their deferred deletion runs; flushing
        // those events first makes the count reflect removals at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (auto* t : page->findChildren<PhotoThumbnail*>())
            n += t->objectName().startsWith("photoThumb_") ? 1 : 0;
        return n;
    }
    void save() { child<QPushButton>("saveButton")->click(); }
    // Images the picker hands over: real files in the temporary folder.
    QString makeImage(const QString& name) const {
        const QString path = tmp.root() + QStringLiteral("/") + name;
        // A small solid blue PNG is enough to be a decodable picture the page accepts and copies.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path, "PNG");
        return path;
    }
};

// The page shown and its templates read.
void openLoaded(Page& p) {
    // QTRY_VERIFY polls, because the templates are read only after the page is shown and not
    // within the show call itself.
    p.open();
    QTRY_VERIFY(p.page->templatesLoaded());
}

QDialog* templateDialog(const Page& p) {
    // Returns null when no editor was opened, which is how tests check that the editor was
    // refused.
    return p.page->findChild<QDialog*>(QStringLiteral("templateEditorDialog"));
}

QString storedTemplate(AppProvider& provider, const QString& kind, const QString& key) {
    // "wa" selects the WhatsApp text; any other kind selects the receipt text.
    const auto text = kind == QLatin1String("wa") ? provider.getWhatsappTemplate(key)
                                                  : provider.getReceiptTemplate(key);
    return text.value_or(QStringLiteral("<none>"));
}

} // namespace

// QTEST_MAIN runs the private slots in declaration order; each slot with a matching _data slot
// runs once per row of that slot.
class TestDeviceBuySell : public QObject {
    Q_OBJECT

private slots:
    // Test mode points the standard writable locations at test folders, so nothing a test writes
    // reaches the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The cards count every record by its exact type, whatever the list's search and filter;
    // the profit is green only when the sales exceed the purchases.
    void totals_data() {
        QTest::addColumn<QList<double>>("purchases");
        QTest::addColumn<QList<double>>("sales");
        QTest::addColumn<QString>("purchaseText");
        QTest::addColumn<QString>("saleText");
        QTest::addColumn<QString>("profitText");
        QTest::addColumn<bool>("profitGreen");
        // With no records all three amounts are zero; a zero profit is not green.
        QTest::newRow("none") << QList<double>{} << QList<double>{} << "₺0,00"
                              << "₺0,00"
                              << "₺0,00" << false;
        // Purchases 400 + 600 = 1000 against sales of 750 give a profit of 750 - 1000 = -250,
        // shown red.
        QTest::newRow("loss") << QList<double>{400, 600} << QList<double>{750} << "₺1000,00"
                              << "₺750,00"
                              << "₺-250,00" << false;
        // Sales of 1000.5 minus purchases of 750 give 250.5, shown as "₺250,50" with two decimals
        // and a decimal comma, in green.
        QTest::newRow("profit") << QList<double>{750} << QList<double>{1000.5} << "₺750,00"
                                << "₺1000,50"
                                << "₺250,50" << true;
        // Equal totals give zero profit; it is red, because green needs the sales to exceed the
        // purchases strictly.
        QTest::newRow("equal") << QList<double>{500} << QList<double>{500} << "₺500,00"
                               << "₺500,00"
                               << "₺0,00" << false;
    }
    void totals() {
        QFETCH(QList<double>, purchases);
        QFETCH(QList<double>, sales);
        QFETCH(QString, purchaseText);
        QFETCH(QString, saleText);
        QFETCH(QString, profitText);
        QFETCH(bool, profitGreen);
        Page p;
        // n runs through both loops, so purchase and sale ids never collide and each trade gets
        // its own date.
        int n = 0;
        for (double price : purchases) {
            ++n;
            p.provider->addDeviceTransaction(
                listedTrade(QString::number(n), QStringLiteral("alış"), price, march(n)));
        }
        for (double price : sales) {
            ++n;
            p.provider->addDeviceTransaction(
                listedTrade(QString::number(n), QStringLiteral("satış"), price, march(n)));
        }
        // A type of its own counts in neither card.
        p.provider->addDeviceTransaction(
            listedTrade(QStringLiteral("99"), QStringLiteral("takas"), 5000, march(20)));
        // Opened after seeding, so the page reads every record when it first shows.
        p.open();
        // The same checks run before and after filtering, which proves the cards ignore the list's
        // search and type filter.
        auto check = [&] {
            QCOMPARE(p.text("summaryCount_purchases"), QString::number(purchases.size()));
            QCOMPARE(p.text("summaryAmount_purchases"), purchaseText);
            QCOMPARE(p.text("summaryCount_sales"), QString::number(sales.size()));
            QCOMPARE(p.text("summaryAmount_sales"), saleText);
            QCOMPARE(p.text("summaryAmount_profit"), profitText);
            QCOMPARE(
                p.child<QLabel>("summaryAmount_profit")->property("amountColor").value<QColor>(),
                QColor(profitGreen ? material::kGreen : material::kRed));
            // The card itself is green for a profit, as its amount.
            QCOMPARE(p.child<QWidget>("summaryCard_profit")->property("cardColor").value<QColor>(),
                     QColor(profitGreen ? material::kGreen : material::kRed));
        };
        check();
        // n + 1 because the "takas" trade is listed, though it is counted in neither card.
        QCOMPARE(p.text("listCount"), QString::number(n + 1) + " işlem");
        // Filters narrow the list only.
        choose(p.child<QComboBox>("typeFilter"), QStringLiteral("Satım"));
        p.search(QStringLiteral("zzz"));
        check();
        QCOMPARE(p.text("listCount"), QStringLiteral("0 işlem"));
        // The empty-list text shows even though records exist, because none of them pass the
        // filters.
        QCOMPARE(p.page->table()->emptyTextShown().value_or(QString()),
                 QStringLiteral("Henüz işlem yok."));
    }

    // Search finds the name lower-cased, phone and T.C. number as stored and words of the
    // notes, never custom values, prices or conditions; the type and the date range (whole
    // calendar days) combine with it.
    void filters_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("type"); // dropdown text, "" none
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("expected");
        // An invalid date stands for no bound picked; a type of "" means the type filter is left
        // untouched.
        const QDate none;
        QTest::newRow("all") << ""
                             << "" << none << none << QStringList{"1", "2", "3", "4", "5"};
        // The stored name is upper case, so "ayse" finds it only because the name is lower-cased
        // before matching.
        QTest::newRow("name lower-cased") << "ayse"
                                          << "" << none << none << QStringList{"2"};
        // The trailing space is kept, and no stored name has a space after that word, so nothing
        // is found.
        QTest::newRow("query not trimmed") << "kaya "
                                           << "" << none << none << QStringList{};
        // Phones end in the id's four digits, so trade 3's phone "+905320000003" is the only one
        // containing "0000003".
        QTest::newRow("phone part") << "0000003"
                                    << "" << none << none << QStringList{"3"};
        // Every T.C. number is "1234567" followed by "000" and the id digit, so all five contain
        // "67000".
        QTest::newRow("tc part") << "67000"
                                 << "" << none << none << QStringList{"1", "2", "3", "4", "5"};
        // Trade 4's notes read "Kasada Çizik var"; the lower-case query finds that word.
        QTest::newRow("notes word") << "çizik"
                                    << "" << none << none << QStringList{"4"};
        // Trade 5 holds "mavi" only as a custom value, and custom values are not searched.
        QTest::newRow("custom value") << "mavi"
                                      << "" << none << none << QStringList{};
        // 1500 is trade 1's price; prices are not searched.
        QTest::newRow("price") << "1500"
                               << "" << none << none << QStringList{};
        QTest::newRow("condition") << "iyi"
                                   << "" << none << none << QStringList{};
        QTest::newRow("purchases") << ""
                                   << "Alım" << none << none << QStringList{"1", "3", "5"};
        QTest::newRow("sales") << ""
                               << "Satım" << none << none << QStringList{"2", "4"};
        QTest::newRow("all types")
            << ""
            << "Tüm İşlemler" << none << none << QStringList{"1", "2", "3", "4", "5"};
        // Trade 1 at march(9, 23, 59) falls outside while trade 2 at march(10, 0, 0) is kept, so
        // the range starts at the start day's midnight.
        QTest::newRow("from start day midnight")
            << ""
            << "" << QDate(2026, 3, 10) << none << QStringList{"2", "3", "4", "5"};
        // Trade 3 at march(20, 23, 59) stays while trade 4 at march(21, 0, 0) is cut, so the end
        // day counts to its last minute.
        QTest::newRow("until end day 23:59")
            << ""
            << "" << none << QDate(2026, 3, 20) << QStringList{"1", "2", "3"};
        // Of trades 2 and 3 inside the range, only trade 3 is a purchase.
        QTest::newRow("range and type")
            << ""
            << "Alım" << QDate(2026, 3, 10) << QDate(2026, 3, 20) << QStringList{"3"};
    }
    void filters() {
        QFETCH(QString, query);
        QFETCH(QString, type);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, expected);
        Page p;
        // Fixes today, which becomes the end picker's latest allowed day checked below.
        p.platform.clock.fixed = QDateTime(QDate(2026, 4, 1), QTime(9, 0));
        auto t1 = listedTrade("1", "alış", 1500, march(9, 23, 59), "Mehmet Can");
        auto t2 = listedTrade("2", "satış", 900, march(10, 0, 0), "AYSE KAYA");
        auto t3 = listedTrade("3", "alış", 300, march(20, 23, 59), "Zeki Bal");
        auto t4 = listedTrade("4", "satış", 200, march(21, 0, 0), "Ece Su");
        t4.notes = QStringLiteral("Kasada Çizik var");
        auto t5 = listedTrade("5", "alış", 100, march(25), "Can Er");
        t5.extraFields.setText(QStringLiteral("color"), QStringLiteral("mavi"));
        for (const auto& t : {t1, t2, t3, t4, t5})
            p.provider->addDeviceTransaction(t);
        p.open();
        auto* clear = p.child<QToolButton>("clearFiltersButton");
        // Before any filter is set the clear button is hidden.
        QVERIFY(clear->isHidden());
        if (!query.isEmpty())
            p.search(query);
        if (!type.isEmpty())
            choose(p.child<QComboBox>("typeFilter"), type);
        if (start.isValid())
            p.pickStart(start);
        if (end.isValid())
            p.pickEnd(end);
        QCOMPARE(p.matchedIds(), expected);
        QCOMPARE(p.text("listCount"), QString::number(expected.size()) + " işlem");
        // Choosing "Tüm İşlemler" sets no filter, so in that row the clear button stays hidden.
        const bool anySet = !query.isEmpty() || (!type.isEmpty() && type != "Tüm İşlemler") ||
                            start.isValid() || end.isValid();
        QCOMPARE(clear->isHidden(), !anySet);
        // The last date request is from the picker opened last: the end picker when an end was
        // picked, whose earliest day is the chosen start, otherwise the start picker, whose
        // earliest day is 2020-01-01.
        if (start.isValid()) {
            // The end picker cannot go before the start day nor past today.
            QCOMPARE(p.platform.dates.dateRequests.last().first,
                     end.isValid() ? start : QDate(2020, 1, 1));
            QCOMPARE(p.platform.dates.dateRequests.last().last, QDate(2026, 4, 1));
        }
        // Clearing empties everything, the search box included.
        clear->click();
        QCOMPARE(p.child<QLineEdit>("searchField")->text(), QString());
        QCOMPARE(p.matchedIds().size(), 5);
        QVERIFY(clear->isHidden());
    }

    // Twenty rows a page, newest first; any filter change returns to page 1; the pager is blue.
    void paging() {
        Page p;
        // 21 trades with ids and prices 1 to 21, one date each, so id 21 is the newest.
        for (int i = 1; i <= 21; ++i)
            p.provider->addDeviceTransaction(listedTrade(QString::number(i), "alış", i, march(i)));
        p.open();
        // Twenty rows a page: 21 records need two pages.
        QCOMPARE(p.page->table()->pageCount(), 2);
        QCOMPARE(p.listedIds().size(), 20);
        QCOMPARE(p.listedIds().first(), QStringLiteral("21"));
        p.child<QToolButton>("pagerNext")->click();
        // The second page holds only the oldest record.
        QCOMPARE(p.listedIds(), QStringList{"1"});
        // The end date keeps all 21 records, yet the change still sends the pager back to page 1.
        p.pickEnd(QDate(2026, 3, 31));
        QCOMPARE(p.page->table()->currentPage(), 1);
        p.child<QToolButton>("pagerNext")->click();
        // Deleting a record while on page 2 leaves 20 records; the pager drops the empty page and
        // shows page 1.
        p.provider->deleteDeviceTransaction(QStringLiteral("1"));
        QCOMPARE(p.page->table()->currentPage(), 1);
        QCOMPARE(p.page->table()->pageCount(), 1);
        QCOMPARE(p.text("listCount"), QStringLiteral("20 işlem"));
    }

    // Fixed columns, the price coloured by type, and custom columns for active fields other
    // than the table's own ids.
    void columns() {
        Page p;
        // "price" is one of the fixed column ids, so this field gets no column of its own; the
        // inactive "old" gets none either.
        p.provider->addDeviceTransactionFormField(field("price", {.name = "F_price"}));
        p.provider->addDeviceTransactionFormField(field("address", {.name = "F_address"}));
        p.provider->addDeviceTransactionFormField(field("old", {.name = "F_old", .active = false}));
        p.provider->addDeviceTransactionFormField(field("color", {.name = "F_color"}));
        auto sale = listedTrade("1", "satış", 1250.5, march(2));
        sale.extraFields.setText(QStringLiteral("color"), QStringLiteral("Mavi"));
        p.provider->addDeviceTransaction(sale);
        p.provider->addDeviceTransaction(listedTrade("2", "alış", 10, march(1)));
        p.open();
        auto* model = p.page->table()->model();
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        // The first fixed column has an empty header.
        QStringList expectedHeaders{"", "Ad Soyad", "Telefon", "Fiyat", "Fiziksel Durum", "Notlar"};
        // The expected custom headers are rebuilt from the provider's settings, so any fields it
        // already holds are counted as well as those added here.
        for (const auto& f : p.provider->deviceTransactionFormSettings().fields)
            if (f.isActive && !QStringList{"customer_name", "phone", "transaction_type", "price",
                                           "brand", "model"}
                                   .contains(f.id))
                expectedHeaders << f.fieldName;
        QCOMPARE(headers, expectedHeaders);
        QVERIFY(headers.contains("F_address") && headers.contains("F_color"));
        QVERIFY(!headers.contains("F_price") && !headers.contains("F_old"));
        const int color = int(headers.indexOf("F_color"));
        const int address = int(headers.indexOf("F_address"));
        // Column 3 is "Fiyat"; row 0 is the sale because its date is the newer, and its 1250.5
        // shows as "₺1250,50" without a thousands separator.
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("₺1250,50"));
        // A sale's price is green and a purchase's red.
        QCOMPARE(model->index(0, 3).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(material::kGreen));
        QCOMPARE(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(material::kRed));
        QCOMPARE(model->index(0, color).data().toString(), QStringLiteral("Mavi"));
        // The address column is empty because the sale stores no value under "address".
        QCOMPARE(model->index(0, address).data().toString(), QString());
    }

    // Fewer than two photos stops the save whatever the inputs; invalid inputs show their
    // texts either way.
    void tooFewPhotosBlocksSave_data() {
        QTest::addColumn<int>("photos");
        QTest::addColumn<bool>("filled");
        QTest::newRow("none, filled") << 0 << true;
        QTest::newRow("one, filled") << 1 << true;
        QTest::newRow("one, empty") << 1 << false;
        QTest::newRow("two, empty") << 2 << false;
    }
    void tooFewPhotosBlocksSave() {
        QFETCH(int, photos);
        QFETCH(bool, filled);
        Page p;
        p.open();
        if (filled)
            p.fillForm("alış");
        p.addPhotos(photos);
        // Clearing first lets an empty text mean that the save showed no message at all.
        MessageBar::clearLastMessage();
        p.save();
        QCOMPARE(storedCount("device_transactions"), 0);
        // With two photos but an empty form, the save stops on the inputs without the photo
        // message.
        QCOMPARE(MessageBar::lastMessage().text,
                 photos < 2 ? QStringLiteral("En az 2 fotoğraf eklemelisiniz.") : QString());
        // The name error shows only when the form was left empty.
        QCOMPARE(p.child<QLabel>("customerNameError")->isHidden(), filled);
        // A refused save clears neither the thumbnails nor the photos picked.
        QCOMPARE(p.thumbnails(), photos); // nothing is reset
    }

    // A purchase stores the purchase price; a sale the sale price with the purchase price
    // under "buyPrice" in the standard form every reader takes. Photos are copies in the
    // images folder; custom fields land in the extra fields, the serial number and device type
    // filled from theirs.
    void storesTransaction_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("extra");
        // The stored extra text is compared character for character, so key order and the empty
        // note_area value must match exactly.
        QTest::newRow("purchase")
            << "alış" << 800.5
            << R"({"imei_serial":"IMEI-1","device_type":"Telefon","note_area":""})";
        // A sale adds buyPrice with two decimals and a decimal point, "800.50", from the typed
        // "800,5".
        QTest::newRow("sale")
            << "satış" << 1200.0
            << R"({"imei_serial":"IMEI-1","device_type":"Telefon","note_area":"","buyPrice":"800.50"})";
    }
    void storesTransaction() {
        QFETCH(QString, type);
        QFETCH(double, price);
        QFETCH(QString, extra);
        Page p;
        p.provider->addDeviceTransactionFormField(field("imei_serial", {.name = "F_imei_serial"}));
        p.provider->addDeviceTransactionFormField(
            field("buy_price", {.name = "F_buy_price"})); // the form's own
        p.provider->addDeviceTransactionFormField(
            field("device_type", {.name = "F_device_type", .required = true}));
        p.provider->addDeviceTransactionFormField(
            field("note_area", {.name = "F_note_area", .type = "textarea"}));
        p.provider->addDeviceTransactionFormField(
            field("gone", {.name = "F_gone", .active = false}));
        p.open();
        // Neither the textarea field nor the form's own buy_price gets a customField_ line edit.
        QVERIFY(!p.page->findChild<QWidget*>("customField_note_area"));
        QVERIFY(!p.page->findChild<QWidget*>("customField_buy_price"));
        p.fillForm(type);
        typeText(p.child<QLineEdit>("customField_imei_serial"), QStringLiteral("IMEI-1"));

        // Three picked, one of which is gone: two copies, and the message says why not three.
        const QString a = p.makeImage("a.png");
        const QString b = p.makeImage("b.png");
        // The picker returns the three paths in this order, the missing one between the two real
        // ones.
        p.platform.picker.answer = {a, p.tmp.root() + "/missing.png", b};
        p.child<QToolButton>("addPhotoButton")->click();
        QCOMPARE(MessageBar::lastMessage().text,
                 QStringLiteral("2 fotoğraf kaydedildi. Fotoğraf alınmadı: missing.png (dosya "
                                "bulunamadı)"));
        QCOMPARE(p.thumbnails(), 2);

        // The required custom field blocks the save until filled.
        p.save();
        QCOMPARE(storedCount("device_transactions"), 0);
        QVERIFY(!p.child<QLabel>("customFieldError_device_type")->isHidden());
        typeText(p.child<QLineEdit>("customField_device_type"), QStringLiteral("Telefon"));
        p.save();

        // Only the second save, after the required field is filled, stores a row.
        const auto row = storedRow();
        QVERIFY(row);
        QCOMPARE(storedCount("device_transactions"), 1);
        QCOMPARE(row->type, type);
        QCOMPARE(row->price, price);
        QCOMPARE(row->extra, extra);
        QCOMPARE(row->serialNo, QStringLiteral("IMEI-1"));
        QCOMPARE(row->deviceType, QStringLiteral("Telefon"));
        QCOMPARE(row->condition, QStringLiteral("Çok İyi"));
        // The typed "5321234567" is stored with "+90" in front.
        QCOMPARE(row->phone, QStringLiteral("+905321234567"));
        // The stored date is the platform clock's fixed time in epoch milliseconds.
        QCOMPARE(row->date, p.platform.clock.fixed.toMSecsSinceEpoch());
        const QJsonArray photos = QJsonDocument::fromJson(row->photos.toUtf8()).array();
        QCOMPARE(photos.size(), 2);
        for (const auto& v : photos) {
            const QFileInfo copy(v.toString());
            // Each stored photo path is a copy inside the images folder, not the file picked.
            QCOMPARE(copy.absolutePath(), QDir(p.tmp.imagesFolder()).absolutePath());
            QVERIFY(copy.isFile());
        }
        // The originals are still in place, so the photos were copied, not moved.
        QVERIFY(QFile::exists(a) && QFile::exists(b));
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("İşlem kaydedildi"));
        // When that message has had its time, a second one names the kind added.
        p.platform.clock.advance(std::chrono::milliseconds(MessageBar::kDefaultDurationMs - 1));
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("İşlem kaydedildi"));
        p.platform.clock.advance(std::chrono::milliseconds(1));
        // The second message names the stored type, e.g. "İşlem eklendi (alış)" for a purchase.
        QCOMPARE(MessageBar::lastMessage().text, "İşlem eklendi (" + row->type + ")");
        // A stored transaction empties the form and returns it to a sale.
        QCOMPARE(p.thumbnails(), 0);
        QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QString());
        QCOMPARE(p.child<QLineEdit>("buyPriceInput")->text(), QString());
        // After a store the form returns to a sale, whichever type was saved.
        QVERIFY(p.child<QPushButton>("typeSegment_satis")->isChecked());
    }

    // In the program's own look the chosen one of "Satış" and "Alış" is filled, the other not.
    void typeSegmentShowsChoice() {
        // The current style sheet is kept so the default look is restored for the tests that
        // follow.
        const QString sheet = qApp->styleSheet();
        applyTheme(*qApp);
        Page p;
        p.open();
        auto* sale = p.child<QPushButton>("typeSegment_satis");
        auto* purchase = p.child<QPushButton>("typeSegment_alis");
        // A point of the button's ground, inside its border and above its text.
        auto ground = [](QPushButton* b) {
            const QImage image = b->grab().toImage();
            // The pixel is taken at the middle of the width, 4 pixels down from the top edge.
            return QColor(image.pixel(image.width() / 2, 4));
        };
        const QColor filled(material::kPurple);
        QCOMPARE(ground(sale), filled);
        QVERIFY(ground(purchase) != filled);
        // A real mouse click goes through the button's own press handling, not just a state
        // change.
        QTest::mouseClick(purchase, Qt::LeftButton);
        QVERIFY(purchase->isChecked());
        QCOMPARE(ground(purchase), filled);
        QVERIFY(ground(sale) != filled);
        // Restores the style sheet applyTheme replaced.
        qApp->setStyleSheet(sheet);
    }

    // The trade list folds its search with the Turkish table too.
    void searchFoldsTurkishLetters_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("ışık") << "ışık" << QStringList{"1"};
        QTest::newRow("IŞIK") << "IŞIK" << QStringList{"1"};
        // İ folds to dotted i, so "İSMAİL" finds the stored "İsmail".
        QTest::newRow("İSMAİL") << "İSMAİL" << QStringList{"2"};
    }
    void searchFoldsTurkishLetters() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Page p;
        p.provider->addDeviceTransaction(
            listedTrade("1", "alış", 100, march(1), QStringLiteral("Ayşe Işık")));
        p.provider->addDeviceTransaction(
            listedTrade("2", "satış", 200, march(2), QStringLiteral("İsmail Kaya")));
        p.open();
        p.search(query);
        QCOMPARE(p.matchedIds(), found);
    }

    // With no type chosen the type filter says "Tüm İşlemler", not its hint; also after a type
    // was chosen and cleared again.
    void typeFilterShowsAllWhenNone() {
        Page p;
        p.open();
        auto* type = p.child<QComboBox>("typeFilter");
        // With no type chosen the box shows "Tüm İşlemler" rather than its hint.
        QCOMPARE(type->currentText(), QStringLiteral("Tüm İşlemler"));
        choose(type, QStringLiteral("Satım"));
        QCOMPARE(type->currentText(), QStringLiteral("Satım"));
        choose(type, QStringLiteral("Tüm İşlemler"));
        QCOMPARE(type->currentText(), QStringLiteral("Tüm İşlemler"));
    }

    // A Turkish user types a decimal comma and thousands points: the price inputs keep what
    // was typed and the stored price is the amount meant; anything else the form refuses.
    void priceInputsTakeDecimalComma_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored"); // -1: nothing stored
        // A decimal comma: "1250,50" is stored as 1250.5.
        QTest::newRow("comma") << "1250,50"
                               << "1250,50" << 1250.5;
        // Points as thousands separators are dropped before the comma is read.
        QTest::newRow("thousands") << "1.250,50"
                                   << "1.250,50" << 1250.5;
        // A lone point followed by two digits is read as the decimal point.
        QTest::newRow("point") << "1250.50"
                               << "1250.50" << 1250.5;
        // Kept as typed, and refused at the save: never cut to another amount.
        QTest::newRow("a point that reads as no amount") << "1.25.000"
                                                         << "1.25.000" << -1.0;
        // Three digits after the comma are refused, not read as 12345 or rounded to 12.35.
        QTest::newRow("third decimal") << "12,345"
                                       << "12,345" << -1.0;
        QTest::newRow("letters") << "abc"
                                 << "abc" << -1.0;
        // The text "nan" is refused like any other letters, so no non-numeric price is stored.
        QTest::newRow("nan") << "nan"
                             << "nan" << -1.0;
    }
    void priceInputsTakeDecimalComma() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        Page p;
        p.open();
        p.fillForm(QStringLiteral("alış"));
        auto* price = p.child<QLineEdit>("buyPriceInput");
        // fillForm already typed "800,5", so the input is emptied before the row's text is typed.
        price->clear();
        typeText(price, typed);
        // The input keeps what was typed; nothing reformats it.
        QCOMPARE(price->text(), shown);
        p.addPhotos(2);
        p.save();
        // -1 marks rows that must store nothing and show the price error.
        if (stored < 0) {
            QCOMPARE(storedCount("device_transactions"), 0);
            QVERIFY(!p.child<QLabel>("buyPriceError")->isHidden());
            return;
        }
        QCOMPARE(storedCount("device_transactions"), 1);
        QCOMPARE(storedRow()->price, stored);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("İşlem kaydedildi"));
    }

    // A stored transaction puts the cursor back in the form's first input: the save button,
    // disabled while it stores, handed the focus on to the list's search. The page shows the
    // input, however far down it had been scrolled meanwhile.
    void savedFormTakesTheFocusBack() {
        Page p;
        // Twenty stored trades fill the list beside the form, so the page holds more than the
        // scroll area shows.
        for (int i = 1; i <= 20; ++i)
            p.provider->addDeviceTransaction(trade(QString::number(i), QStringLiteral("Ali"),
                                                   QDateTime(QDate(2026, 3, i), QTime(10, 0))));
        p.open();
        // Focus is only reported for an active window, so the test waits until the page's window
        // is active.
        p.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        p.fillForm(QStringLiteral("alış"));
        p.addPhotos(2);
        auto* save = p.child<QPushButton>("saveButton");
        // The save button holds the focus when it is pressed.
        save->setFocus();
        auto* column = p.page->findChild<QScrollArea*>();
        QVERIFY(column);
        // Scrolled to the bottom, the name input lies out of view, as the first check confirms.
        column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
        auto* name = p.child<QLineEdit>("customerNameInput");
        // The input counts as in sight only when its whole rectangle, mapped into the viewport,
        // fits inside it.
        const auto inSight = [column, name] {
            const QRect at(name->mapTo(column->viewport(), QPoint(0, 0)), name->size());
            return column->viewport()->rect().contains(at);
        };
        QVERIFY(!inSight());
        // Space on the focused button clicks it, as a user pressing it from the keyboard.
        QTest::keyClick(save, Qt::Key_Space);
        QCOMPARE(storedCount("device_transactions"), 21);
        // After the store the name input, the form's first, holds the focus again.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        QVERIFY(inSight());
    }

    // A picked file that is no picture is refused, saying why; removing a thumbnail forgets
    // the photo, and its copy, which no record took, goes too.
    void thumbnails() {
        Page p;
        p.open();
        const QString good = p.makeImage("good.png");
        const QString other = p.makeImage("other.png");
        // A file with a .png name whose bytes are plain text, not an image.
        const QString bad = p.tmp.root() + "/bad.png";
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        // The bad file sits between two good ones, so the two good ones are still taken.
        p.platform.picker.answer = {good, bad, other};
        p.child<QToolButton>("addPhotoButton")->click();
        QCOMPARE(MessageBar::lastMessage().text,
                 QStringLiteral("2 fotoğraf kaydedildi. Fotoğraf alınmadı: bad.png (bir resim "
                                "dosyası değil)"));
        QCOMPARE(p.thumbnails(), 2);
        QCOMPARE(p.child<PhotoThumbnail>("photoThumb_0")->state(), PhotoThumbnail::State::Shown);
        QVERIFY(!p.child<PhotoThumbnail>("photoThumb_0")->picture().isNull());
        // Only the two pictures were copied; the refused file was not.
        const QStringList copies = QDir(p.tmp.imagesFolder()).entryList(QDir::Files);
        QCOMPARE(copies.size(), 2);
        p.child<QToolButton>("photoRemove_0")->click();
        // QTRY_COMPARE polls until the removed thumbnail has actually gone.
        QTRY_COMPARE(p.thumbnails(), 1);
        // The remaining thumbnail, the one from other.png, is renumbered to photoThumb_0 and is
        // still shown.
        QCOMPARE(p.child<PhotoThumbnail>("photoThumb_0")->state(), PhotoThumbnail::State::Shown);
        // The removed photo's copy is deleted from the images folder.
        QCOMPARE(QDir(p.tmp.imagesFolder()).entryList(QDir::Files).size(), 1);
    }

    // Photos copied for the form that no transaction took go when they are removed or the
    // page is left; the stored ones stay.
    void photoCopiesNoTradeTookAreRemoved_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("kept");
        // Three copies, one removed before the save: two stay, both named by the stored record.
        QTest::newRow("three picked, one removed, Kaydet")
            << QStringList{"pick3", "remove", "save"} << 2;
        // Leaving the page without a save deletes all three copies.
        QTest::newRow("picked, leave the page") << QStringList{"pick3", "leave"} << 0;
        // The trigger makes the save fail, so no record takes the copies and leaving deletes them.
        QTest::newRow("picked, failed Kaydet, leave the page")
            << QStringList{"pick3", "fail", "save", "leave"} << 0;
        // Three copies are stored with the first record; the three picked after it are deleted on
        // leaving.
        QTest::newRow("stored, then picked again, leave the page")
            << QStringList{"pick3", "save", "pick3", "leave"} << 3;
    }
    void photoCopiesNoTradeTookAreRemoved() {
        QFETCH(QStringList, steps);
        QFETCH(int, kept);
        Page p;
        p.open();
        for (const QString& step : steps) {
            if (step == "pick3") {
                // Each pick fills the form too, so a later save passes the input checks.
                p.fillForm("alış");
                p.addPhotos(3);
            } else if (step == "remove") {
                p.child<QToolButton>("photoRemove_0")->click();
            } else if (step == "fail") {
                // The trigger aborts every insert into device_transactions, making any later save
                // fail.
                AppDatabase::instance().database().exec(
                    "CREATE TRIGGER no_trades BEFORE INSERT ON device_transactions "
                    "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
            } else if (step == "save") {
                p.save();
            } else {
                // Destroying the page stands for leaving it.
                p.page.reset();
            }
        }
        // The file names every stored transaction refers to, sorted to match the directory listing
        // below.
        QStringList named;
        for (const DeviceTransaction& t : p.provider->deviceTransactions())
            for (const QString& photo : t.photos)
                named << QFileInfo(photo).fileName();
        named.sort();
        QCOMPARE(named.size(), kept);
        // Hidden files are listed too, so no leftover copy can escape the comparison; both lists
        // are sorted by name.
        QCOMPARE(QDir(p.tmp.imagesFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 named);
    }

    // A second press while the first store runs stores nothing more: two transactions must not
    // share the same photo files.
    void secondPressDuringSaveStoresOneRow() {
        Page p;
        p.open();
        p.fillForm("alış");
        p.addPhotos(2);
        int presses = 0;
        // The handler presses save once more on the first change signal, while the first store is
        // handling it.
        QObject::connect(p.provider.get(), &AppProvider::changed, p.page.get(), [&] {
            if (presses++ == 0) {
                // With the clock a second later, a second store would not clash with the first
                // one's id, so only the guard on the running save can stop it.
                p.platform.clock.fixed = p.platform.clock.fixed.addSecs(1); // a fresh id
                p.save();
            }
        });
        p.save();
        QCOMPARE(storedCount("device_transactions"), 1);
        // Once the store finishes the save button is enabled again.
        QVERIFY(p.child<QPushButton>("saveButton")->isEnabled());
    }

    // Declared here and defined after the class; moc still treats them as private slots, run in
    // this order.
    void templatesLoadAfterShow();
    void failedTemplateReadEndsLoading();
    void templateEditorReadsAgainAfterFailure();
    void editorInsertsAndSaves();
    void failedTemplateSaveKeepsEditor();
    void failedReceiptStoreKeepsBothTexts();
    void sendWhatsApp_data();
    void sendWhatsApp();
    void printReceipt_data();
    void printReceipt();

    // A failed store shows the error and leaves the form as filled.
    // "Detay" opens the transaction's detail dialog; its buttons run the page's message and
    // template operations for that transaction.
    void detailOpensWithPageActions() {
        Page p;
        // Template keys join "device_", the type and "_wa" or "_rc".
        p.provider->setWhatsappTemplate(QStringLiteral("device_satış_wa"),
                                        QStringLiteral("{musteri_adi} {fiyat}"));
        p.provider->addDeviceTransaction(listedTrade("7", "satış", 1500, march(2), "Zeynep Ak"));
        openLoaded(p);
        // The link check answers yes, so sending opens a link.
        p.platform.links.canOpenAnswer = true;
        auto* detail = p.child<QToolButton>("detailButton_0");
        QVERIFY(detail);
        detail->click();
        // QPointer becomes null if the dialog deletes itself, so later checks never touch a freed
        // dialog.
        QPointer<DeviceTradeDetailDialog> dialog = p.page->findChild<DeviceTradeDetailDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->currentTransaction().id, QStringLiteral("7"));
        dialog->findChild<QPushButton*>("whatsappSendButton")->click();
        // The link carries the phone's digits without the plus and the filled template,
        // percent-encoded, with the price as "₺1500,00".
        QCOMPARE(
            p.platform.links.opened.value(0).toString(QUrl::FullyEncoded),
            QStringLiteral("https://wa.me/905320000007?text=Zeynep%20Ak%20%E2%82%BA1500%2C00"));
        // The template editor opens as a child of the detail dialog, so it is found there rather
        // than on the page.
        dialog->findChild<QPushButton*>("editTemplatesButton")->click();
        QDialog* editor = dialog->findChild<QDialog*>(QStringLiteral("templateEditorDialog"));
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QPlainTextEdit*>("whatsappTemplateInput")->toPlainText(),
                 QStringLiteral("{musteri_adi} {fiyat}"));
        editor->close();
        dialog->close();
    }

    void failedSaveKeepsForm() {
        Page p;
        p.open();
        p.fillForm("satış");
        p.addPhotos(2);
        // With the table dropped the insert fails, which exercises the save's error path.
        AppDatabase::instance().database().exec("DROP TABLE device_transactions");
        p.save();
        // QVERIFY2 prints the actual message when the prefix check fails.
        QVERIFY2(MessageBar::lastMessage().text.startsWith(
                     QStringLiteral("İşlem kaydedilirken hata oluştu: ")),
                 qPrintable(MessageBar::lastMessage().text));
        // The failed store keeps photos, inputs and chosen condition, and re-enables the save
        // button.
        QCOMPARE(p.thumbnails(), 2);
        QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(p.child<QLineEdit>("sellPriceInput")->text(), QStringLiteral("1200"));
        QCOMPARE(p.child<QComboBox>("conditionInput")->currentText(), QStringLiteral("Çok İyi"));
        QVERIFY(p.child<QPushButton>("saveButton")->isEnabled());
    }
};

// Builds its own page instead of opening the fixture's, so the state before the first show can be
// checked.
void TestDeviceBuySell::templatesLoadAfterShow() {
    Page p;
    p.provider->setWhatsappTemplate(QStringLiteral("device_alış_wa"), QStringLiteral("A-wa"));
    p.provider->setReceiptTemplate(QStringLiteral("device_alış_rc"), QStringLiteral("A-rc"));
    p.provider->setReceiptTemplate(QStringLiteral("device_satış_rc"), QStringLiteral("S-rc"));
    // Replaces the fixture's page with one built but not yet shown.
    p.page = std::make_unique<DeviceBuySell>(*p.provider);
    // Pending events run, so a read that waited only for the event loop would have finished; it
    // must still be waiting for the show.
    QCoreApplication::processEvents();
    // Not shown yet: nothing read, and the editor does not open over empty texts.
    QVERIFY(!p.page->templatesLoaded());
    // Before the templates are read the editor does not open at all.
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "alış", 10, march(1)));
    QVERIFY(!templateDialog(p));

    p.page->show();
    QTRY_VERIFY(p.page->templatesLoaded());
    QCOMPARE(p.page->transactionTemplates("alış").whatsapp, QStringLiteral("A-wa"));
    QCOMPARE(p.page->transactionTemplates("alış").receipt, QStringLiteral("A-rc"));
    // No WhatsApp text was stored for sales, so the page's copy is an empty string.
    QCOMPARE(p.page->transactionTemplates("satış").whatsapp, QString());
    QCOMPARE(p.page->transactionTemplates("satış").receipt, QStringLiteral("S-rc"));

    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "alış", 10, march(1)));
    QDialog* dialog = templateDialog(p);
    QVERIFY(dialog && dialog->isVisible());
    // A purchase's editor is titled "Alım Şablonları".
    QCOMPARE(dialog->findChild<QLabel*>("templateEditorTitle")->text(),
             QStringLiteral("Alım Şablonları"));
    QCOMPARE(dialog->findChild<QPlainTextEdit*>("whatsappTemplateInput")->toPlainText(),
             QStringLiteral("A-wa"));
    QCOMPARE(dialog->findChild<QPlainTextEdit*>("receiptTemplateInput")->toPlainText(),
             QStringLiteral("A-rc"));
    // "İptal" closes without storing.
    dialog->findChild<QPlainTextEdit*>("whatsappTemplateInput")->setPlainText("değişti");
    dialog->findChild<QPushButton*>("templateCancelButton")->click();
    QVERIFY(!dialog->isVisible());
    // Cancelling left both the stored text and the page's copy unchanged.
    QCOMPARE(storedTemplate(*p.provider, "wa", "device_alış_wa"), QStringLiteral("A-wa"));
    QCOMPARE(p.page->transactionTemplates("alış").whatsapp, QStringLiteral("A-wa"));
}

// A read that fails ends the loading: the types read before keep their texts, the rest stay
// empty, and the editor stays closed so it cannot overwrite what could not be read.
void TestDeviceBuySell::failedTemplateReadEndsLoading() {
    Page p;
    p.provider->setWhatsappTemplate(QStringLiteral("device_alış_wa"), QStringLiteral("A-wa"));
    p.provider->setReceiptTemplate(QStringLiteral("device_satış_rc"), QStringLiteral("S-rc"));
    // A value of the wrong kind makes the strict row reader fail.
    AppDatabase::instance().database().exec(
        "INSERT INTO templates (type, status, content) VALUES ('whatsapp', 'device_satış_wa', "
        "X'00')");
    // Collects the log lines written while it lives, so the failure message can be waited for.
    LogCapture log;
    p.open();
    QTRY_VERIFY(
        !log.startingWith(QStringLiteral("Error loading transaction templates: ")).isEmpty());
    QVERIFY(!p.page->templatesLoaded());
    // The purchase text read before the failing row keeps its value, while the sale receipt,
    // stored as "S-rc", stays empty because reading stopped at the bad row.
    QCOMPARE(p.page->transactionTemplates("alış").whatsapp, QStringLiteral("A-wa"));
    QCOMPARE(p.page->transactionTemplates("satış").receipt, QString());
    // With the load unfinished the editor is refused, so it cannot open over empty texts.
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "satış", 10, march(1)));
    QVERIFY(!templateDialog(p));
}

// After a failed read "Şablon Düzenle" reads the texts again: a second failure is shown and
// keeps the editor closed, a read that succeeds opens it over the stored texts.
void TestDeviceBuySell::templateEditorReadsAgainAfterFailure() {
    Page p;
    p.provider->setReceiptTemplate(QStringLiteral("device_satış_rc"), QStringLiteral("S-rc"));
    AppDatabase::instance().database().exec(
        "INSERT INTO templates (type, status, content) VALUES ('whatsapp', 'device_satış_wa', "
        "X'00')");
    LogCapture log;
    p.open();
    QTRY_VERIFY(
        !log.startingWith(QStringLiteral("Error loading transaction templates: ")).isEmpty());
    // Cleared so the message checked next can only come from the editor's own attempt.
    MessageBar::clearLastMessage();

    // The editor reads the templates again; the bad row fails a second time, shown in the message
    // bar.
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "satış", 10, march(1)));
    QVERIFY(!templateDialog(p));
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Şablonlar yüklenemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    QVERIFY(!p.page->templatesLoaded());

    // Turning the bad row's content into text makes the next read succeed.
    AppDatabase::instance().database().exec(
        "UPDATE templates SET content = 'S-wa' WHERE status = 'device_satış_wa'");
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "satış", 10, march(1)));
    // The read done by the editor finishes within the call, so no polling is needed here.
    QVERIFY(p.page->templatesLoaded());
    QDialog* dialog = templateDialog(p);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->findChild<QPlainTextEdit*>("whatsappTemplateInput")->toPlainText(),
             QStringLiteral("S-wa"));
    QCOMPARE(dialog->findChild<QPlainTextEdit*>("receiptTemplateInput")->toPlainText(),
             QStringLiteral("S-rc"));
    dialog->close();
}

// A chip replaces the selected word (and, with no caret placed, goes to the end); "Kaydet"
// stores both texts, updates the page's copy and closes the editor.
void TestDeviceBuySell::editorInsertsAndSaves() {
    Page p;
    openLoaded(p);
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "satış", 10, march(1)));
    QPointer<QDialog> dialog = templateDialog(p);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>("templateEditorTitle")->text(),
             QStringLiteral("Satış Şablonları"));
    auto* wa = dialog->findChild<QPlainTextEdit*>("whatsappTemplateInput");
    auto* rc = dialog->findChild<QPlainTextEdit*>("receiptTemplateInput");
    QVERIFY(wa && rc);
    QCOMPARE(wa->placeholderText(), QStringLiteral("Şablon metnini buraya yazın..."));

    // "Sayın " takes positions 0 to 5, so positions 6 to 10 select the word "KİŞİ".
    wa->setPlainText(QStringLiteral("Sayın KİŞİ, teşekkürler"));
    QTextCursor select = wa->textCursor();
    select.setPosition(6);
    select.setPosition(10, QTextCursor::KeepAnchor);
    wa->setTextCursor(select);
    // The chip replaces the selection with "{musteri_adi}", 13 characters long.
    dialog->findChild<QPushButton*>("whatsappTemplateInput_chip_0")->click(); // {musteri_adi}
    QCOMPARE(wa->toPlainText(), QStringLiteral("Sayın {musteri_adi}, teşekkürler"));
    // The caret lands right after the inserted placeholder: 6 + 13 = 19.
    QCOMPARE(wa->textCursor().position(), 6 + 13);
    QVERIFY(!wa->textCursor().hasSelection());

    rc->setPlainText(QStringLiteral("FİŞ\n"));
    // No caret was placed in the receipt text, so the chip's placeholder goes after the trailing
    // newline.
    dialog->findChild<QPushButton*>("receiptTemplateInput_chip_10")->click(); // {fotograf1}
    QCOMPARE(rc->toPlainText(), QStringLiteral("FİŞ\n{fotograf1}"));

    auto* save = dialog->findChild<QPushButton*>("templateSaveButton");
    // The save button is at least 120 by 45 pixels.
    QVERIFY(save->minimumWidth() >= 120 && save->minimumHeight() >= 45);
    save->click();
    QCOMPARE(storedTemplate(*p.provider, "wa", "device_satış_wa"),
             QStringLiteral("Sayın {musteri_adi}, teşekkürler"));
    QCOMPARE(storedTemplate(*p.provider, "rc", "device_satış_rc"),
             QStringLiteral("FİŞ\n{fotograf1}"));
    QCOMPARE(p.page->transactionTemplates("satış").whatsapp,
             QStringLiteral("Sayın {musteri_adi}, teşekkürler"));
    QCOMPARE(p.page->transactionTemplates("satış").receipt, QStringLiteral("FİŞ\n{fotograf1}"));
    // Saving the sale's texts leaves the purchase's WhatsApp text unstored.
    QCOMPARE(storedTemplate(*p.provider, "wa", "device_alış_wa"), QStringLiteral("<none>"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şablonlar kaydedildi"));
    // The dialog may close or be deleted later, so the check polls and accepts a null pointer.
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}

// A failed store shows the error, keeps the editor open with its text and leaves the page's
// copy as it was.
void TestDeviceBuySell::failedTemplateSaveKeepsEditor() {
    Page p;
    p.provider->setWhatsappTemplate(QStringLiteral("device_alış_wa"), QStringLiteral("eski"));
    openLoaded(p);
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "alış", 10, march(1)));
    QDialog* dialog = templateDialog(p);
    QVERIFY(dialog);
    auto* wa = dialog->findChild<QPlainTextEdit*>("whatsappTemplateInput");
    wa->setPlainText(QStringLiteral("yeni"));
    // With the templates table dropped the save must fail.
    AppDatabase::instance().database().exec("DROP TABLE templates");
    dialog->findChild<QPushButton*>("templateSaveButton")->click();
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Şablonlar kaydedilemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    QVERIFY(MessageBar::lastMessage().text.size() > 26); // the error follows
    // Pending events run first, so a deferred close would already have happened before the dialog
    // is checked.
    QCoreApplication::processEvents();
    // The same dialog is still open with the edited text.
    QVERIFY(templateDialog(p) == dialog && dialog->isVisible());
    QCOMPARE(wa->toPlainText(), QStringLiteral("yeni"));
    QCOMPARE(p.page->transactionTemplates("alış").whatsapp, QStringLiteral("eski"));
}

// When the receipt text cannot be stored the message is not stored either: the database and
// the page's copy keep both old texts, so the copy never uses a text the database does not
// hold.
void TestDeviceBuySell::failedReceiptStoreKeepsBothTexts() {
    Page p;
    p.provider->setReceiptTemplate(QStringLiteral("device_alış_rc"), QStringLiteral("eski fiş"));
    openLoaded(p);
    // Only receipt inserts are aborted; a WhatsApp insert on its own would pass the trigger.
    AppDatabase::instance().database().exec(
        "CREATE TRIGGER no_receipts BEFORE INSERT ON templates WHEN NEW.type = 'receipt' "
        "BEGIN SELECT RAISE(ABORT, 'receipt store refused'); END");
    p.page->showTemplateEditor(p.page.get(), listedTrade("1", "alış", 10, march(1)));
    QDialog* dialog = templateDialog(p);
    QVERIFY(dialog);
    dialog->findChild<QPlainTextEdit*>("whatsappTemplateInput")->setPlainText("yeni mesaj");
    dialog->findChild<QPlainTextEdit*>("receiptTemplateInput")->setPlainText("yeni fiş");
    dialog->findChild<QPushButton*>("templateSaveButton")->click();
    QVERIFY(MessageBar::lastMessage().text.startsWith(QStringLiteral("Şablonlar kaydedilemedi: ")));
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    // The WhatsApp text, which the trigger does not block, is not kept either: both texts are
    // stored together or not at all.
    QCOMPARE(storedTemplate(*p.provider, "wa", "device_alış_wa"), QStringLiteral("<none>"));
    QCOMPARE(storedTemplate(*p.provider, "rc", "device_alış_rc"), QStringLiteral("eski fiş"));
    // The page's copy keeps the old texts, matching what the database holds.
    QCOMPARE(p.page->transactionTemplates("alış").whatsapp, QString());
    QCOMPARE(p.page->transactionTemplates("alış").receipt, QStringLiteral("eski fiş"));
}

void TestDeviceBuySell::sendWhatsApp_data() {
    QTest::addColumn<QString>("stored"); // the "alış" WhatsApp text; empty: none stored
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<QString>("link"); // opened; empty: none
    QTest::addColumn<QString>("message");
    // With nothing stored the message is empty; the phone's spaces and plus are dropped, leaving
    // "905321112233".
    QTest::newRow("nothing stored")
        << ""
        << "+90 532 111 22 33" << true << "https://wa.me/905321112233?text="
        << "";
    // A phone with no digits gives an empty number, and the link is opened anyway.
    QTest::newRow("no digits still opens") << ""
                                           << "yok" << true << "https://wa.me/?text="
                                           << "";
    // {islem_turu} becomes "Alım" for a purchase and {fiyat} the price "₺10,00"; the phone "0532"
    // is used as it is, with no country code added.
    QTest::newRow("filled text") << "{islem_turu} {fiyat}"
                                 << "0532" << true
                                 << "https://wa.me/0532?text=Al%C4%B1m%20%E2%82%BA10%2C00"
                                 << "";
    // When the link cannot be opened nothing is opened and the message says so.
    QTest::newRow("cannot open") << "x"
                                 << "0532" << false << ""
                                 << "WhatsApp açılamadı";
}

void TestDeviceBuySell::sendWhatsApp() {
    QFETCH(QString, stored);
    QFETCH(QString, phone);
    QFETCH(bool, canOpen);
    QFETCH(QString, link);
    QFETCH(QString, message);
    Page p;
    if (!stored.isEmpty())
        p.provider->setWhatsappTemplate(QStringLiteral("device_alış_wa"), stored);
    openLoaded(p);
    p.platform.links.canOpenAnswer = canOpen;
    DeviceTransaction t = listedTrade("1", "alış", 10, march(1));
    // The phone given by the row replaces the one listedTrade built.
    t.customerPhone = phone;
    p.page->sendTransactionWhatsApp(t);
    QStringList opened;
    for (const QUrl& url : p.platform.links.opened)
        opened << QString::fromLatin1(url.toEncoded());
    QCOMPARE(opened, link.isEmpty() ? QStringList() : QStringList{link});
    // Each row asks exactly once whether the link can be opened, whatever the answer.
    QCOMPARE(p.platform.links.asked.size(), 1);
    QCOMPARE(MessageBar::lastMessage().text, message);
}

// The receipt goes to the printer and then to the save dialog under its file name; a failure
// of the save is reported, a cancel is not.
void TestDeviceBuySell::printReceipt_data() {
    QTest::addColumn<QString>("answer"); // relative to the temporary folder; empty: cancelled
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("messageStart");
    // No path answered stands for a cancelled dialog: nothing written and no message.
    QTest::newRow("cancelled") << "" << false << "";
    QTest::newRow("saved") << "fis.pdf" << true << "";
    // The folder "yok" is never created, so writing into it fails and the error follows the
    // prefix.
    QTest::newRow("save fails") << "yok/fis.pdf" << false << "Yazdırma hatası: ";
}

void TestDeviceBuySell::printReceipt() {
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(QString, messageStart);
    Page p;
    p.provider->setReceiptTemplate(QStringLiteral("device_satış_rc"),
                                   QStringLiteral("SATIŞ FİŞİ\n{musteri_adi}"));
    openLoaded(p);
    // Built even when cancelled, where it names the temporary folder itself.
    const QString path = p.tmp.root() + QStringLiteral("/") + answer;
    if (!answer.isEmpty())
        p.platform.save.answer = path;
    // With writeContent set the chosen path receives the bytes, so the written check can look for
    // the file.
    p.platform.save.writeContent = true;
    // The id "1766" reappears in the suggested file name.
    p.page->printDeviceTransactionReceipt(listedTrade("1766", "satış", 10, march(1)));
    // Every row prints once and asks once where to save, even when the save is then cancelled.
    QCOMPARE(p.platform.print.jobs.size(), 1);
    QCOMPARE(p.platform.save.requests.size(), 1);
    const SaveRequest& request = p.platform.save.requests.first();
    QCOMPARE(request.suggestedName, QStringLiteral("cihaz_fis_1766.pdf"));
    // The saved bytes start with the PDF header and equal the printed job's PDF.
    QVERIFY(request.bytes && request.bytes->startsWith("%PDF"));
    QCOMPARE(*request.bytes, p.platform.print.jobs.first().pdf);
    // The file counts as written only when a path was answered and the file exists.
    QCOMPARE(QFileInfo::exists(path) && !answer.isEmpty(), written);
    const QString message = MessageBar::lastMessage().text;
    if (messageStart.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.startsWith(messageStart) && message.size() > messageStart.size(),
                 qPrintable(message));
}

// QTEST_MAIN creates the application and runs the test object; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDeviceBuySell)
#include "test_device_buy_sell.moc"
