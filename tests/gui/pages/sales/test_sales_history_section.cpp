#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/sales/sales_history_section.h"
#include "services/sales_history.h"
#include "stored_rows.h"
#include "test_support.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

using Tab = SalesHistorySection::Tab;

const QDateTime kNoon(QDate(2025, 3, 9), QTime(12, 0));

Product shopProduct(const QString& id, const QString& name, int stock = 10) {
    return product(id, name, {.buyPrice = 5, .sellPrice = 10, .stock = stock});
}

struct LineParts {
    QString id;
    QString productId;
    int quantity = 1;
    qint64 ms = 0; // after kNoon
    double price = 10;
    QString payment = QStringLiteral("Nakit");
    double discount = 0;
    double kdv = 0;
};

SalesTransaction saleLine(const LineParts& p) {
    SalesTransaction t;
    t.id = p.id;
    t.productId = p.productId;
    t.productName = QStringLiteral("satıldığı adı");
    t.quantity = p.quantity;
    t.buyPrice = p.price / 2;
    t.sellPrice = p.price;
    t.date = kNoon.addMSecs(p.ms);
    t.paymentType = p.payment;
    t.discountAmount = p.discount;
    t.kdvApplied = p.kdv != 0;
    t.kdvRate = p.kdv != 0 ? 20 : 0;
    t.kdvAmount = p.kdv;
    t.totalWithKdv = p.price * p.quantity - p.discount + p.kdv;
    return t;
}

// The sales page in a window with a message bar, over a shop of products and sale lines.
struct Shop {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    std::unique_ptr<QWidget> window;
    SalesPage* page = nullptr;
    SalesHistorySection* history = nullptr;

    void addProducts(const QList<Product>& products) {
        for (const Product& p : products)
            provider->addProduct(p);
    }
    void addLines(const QList<SalesTransaction>& lines) {
        provider->runInTransaction("Error adding lines: ", [&](AppProvider::Batch& batch) {
            for (const SalesTransaction& line : lines)
                batch.addSalesTransaction(line);
        });
    }
    // n sales of one line each, a minute apart, the newest ("s<n-1>") first.
    void addSales(int n) {
        QList<SalesTransaction> lines;
        for (int i = 0; i < n; ++i)
            lines << saleLine({.id = QStringLiteral("s%1").arg(i, 5, 10, QChar('0')),
                               .productId = QStringLiteral("p1"),
                               .ms = i * 60000});
        addLines(lines);
    }
    void show(QSize size = {1366, 768}) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new SalesPage(*provider, window.get());
        layout->addWidget(page);
        new MessageBar(window.get());
        window->resize(size);
        window->show();
        QCoreApplication::processEvents();
        history = page->history();
    }
    void press(Tab tab) { history->tabButton(tab)->click(); }
};

// The widgets shown in the open tab's card under that name, in reading order (cards of an
// earlier drawing are gone once the event loop has run).
QList<QWidget*> shownItems(SalesHistorySection* history, const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QWidget*> out;
    for (QWidget* w : history->card()->findChildren<QWidget*>(name))
        if (w->isVisibleTo(history))
            out << w;
    return out;
}

QString textOf(QWidget* item, const QString& name) {
    QStringList texts;
    for (QLabel* label : item->findChildren<QLabel*>(name))
        texts << label->text();
    return texts.isEmpty() ? QStringLiteral("<none>") : texts.join(QStringLiteral(" | "));
}

// Per sale card: the date, then the lines, then the amounts.
QStringList saleCards(SalesHistorySection* history) {
    QStringList out;
    for (QWidget* card : shownItems(history, QStringLiteral("saleCard"))) {
        QStringList parts{textOf(card, "saleDate"), textOf(card, "salePayment")};
        const auto quantities = card->findChildren<QLabel*>("lineQuantity");
        const auto names = card->findChildren<QLabel*>("lineName");
        const auto prices = card->findChildren<QLabel*>("linePrice");
        for (qsizetype i = 0; i < names.size(); ++i)
            parts << quantities[i]->text() + "x " + names[i]->text() + " " + prices[i]->text();
        for (const char* name : {"saleDiscount", "saleKdv", "saleTotal"})
            if (auto* label = card->findChild<QLabel*>(name))
                parts << label->text();
        out << parts.join(QStringLiteral("; "));
    }
    return out;
}

// "count name total" per row of a product tab.
QStringList productRows(SalesHistorySection* history, const QString& name) {
    QStringList out;
    for (QWidget* row : shownItems(history, name))
        out << textOf(row, "soldCount") + " " + textOf(row, "soldName") + " / " +
                   textOf(row, "soldTotal");
    return out;
}

bool pagerShown(SalesHistorySection* history, Tab tab) {
    return history->pager(tab)->isVisibleTo(history);
}

void clickPageNumber(Pager* pager, int page) {
    PageNumbers* numbers = pager->numbers();
    QTest::mouseClick(numbers, Qt::LeftButton, {}, numbers->buttonRect(page).center());
}

// The first sale card's delete button.
QPushButton* firstDeleteButton(SalesHistorySection* history) {
    const QList<QWidget*> cards = shownItems(history, QStringLiteral("saleCard"));
    return cards.isEmpty() ? nullptr : cards.first()->findChild<QPushButton*>("deleteSaleButton");
}

} // namespace

class TestSalesHistorySection : public QObject {
    Q_OBJECT

private slots:
    void tabsOpenAndClose();
    void emptyHistory();
    void paging_data();
    void paging();
    void cardsShowCurrentNames();
    void productLists();
    void everyTabFollowsEveryChange();
    void deleteSale_data();
    void deleteSale();
    void failingDeleteKeepsEveryLine();
    void deletingLastPageShowsThePageBefore();
    void afterADeleteAsAFreshHistory_data();
    void afterADeleteAsAFreshHistory();
    void manySalesBuildOnePage();
    void completedSaleClosesTheTabs();
    void keyboardRunsThroughTheCards();
    void longNamesStayInsideThePage();
};

void TestSalesHistorySection::tabsOpenAndClose() {
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran")});
    shop.addSales(45);
    shop.show();
    SalesHistorySection* history = shop.history;
    QCOMPARE(history->selectedTab(), std::nullopt);
    QVERIFY(!history->card()->isVisibleTo(history));
    QCOMPARE(history->tabButton(Tab::Sales)->text(), QStringLiteral("Satışlar"));
    QCOMPARE(history->tabButton(Tab::Most)->text(), QStringLiteral("Çok Satılan Ürünler"));
    QCOMPARE(history->tabButton(Tab::Least)->text(), QStringLiteral("Az Satılan Ürünler"));
    // The three buttons share the row equally (to a pixel of rounding).
    const int width = history->tabButton(Tab::Sales)->width();
    QVERIFY(width > 300);
    QVERIFY(qAbs(history->tabButton(Tab::Most)->width() - width) <= 1);
    QVERIFY(qAbs(history->tabButton(Tab::Least)->width() - width) <= 1);

    shop.press(Tab::Sales);
    QCOMPARE(history->selectedTab(), Tab::Sales);
    QVERIFY(history->tabButton(Tab::Sales)->isChecked());
    QVERIFY(history->tabButton(Tab::Sales)->graphicsEffect()); // raised
    QVERIFY(!history->tabButton(Tab::Most)->graphicsEffect());
    QVERIFY(history->card()->isVisibleTo(history));
    QCOMPARE(history->card()->findChild<QLabel*>("historyHeading")->text(),
             QStringLiteral("Satışlar"));
    QCOMPARE(shownItems(history, "saleCard").size(), 20);

    // Another tab closes the open one; pressing the open one closes it.
    clickPageNumber(history->pager(Tab::Sales), 2);
    QCOMPARE(history->currentPage(Tab::Sales), 2);
    shop.press(Tab::Most);
    QCOMPARE(history->selectedTab(), Tab::Most);
    QVERIFY(!history->tabButton(Tab::Sales)->isChecked());
    QCOMPARE(history->card()->findChild<QLabel*>("historyHeading")->text(),
             QStringLiteral("Çok Satılan Ürünler"));
    QVERIFY(shownItems(history, "saleCard").isEmpty());
    shop.press(Tab::Most);
    QCOMPARE(history->selectedTab(), std::nullopt);
    QVERIFY(!history->card()->isVisibleTo(history));

    // Opening a tab starts it at page 1, and so does closing it.
    shop.press(Tab::Sales);
    QCOMPARE(history->currentPage(Tab::Sales), 1);
    history->pager(Tab::Sales)->findChild<QToolButton*>("pagerNext")->click();
    QCOMPARE(history->currentPage(Tab::Sales), 2);
    shop.press(Tab::Sales);
    QCOMPARE(history->currentPage(Tab::Sales), 1);
}

void TestSalesHistorySection::emptyHistory() {
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran"), shopProduct("p2", "Bal")});
    shop.show();
    SalesHistorySection* history = shop.history;
    shop.press(Tab::Sales);
    auto* empty = history->card()->findChild<QLabel*>("historyEmpty");
    QVERIFY(empty->isVisibleTo(history));
    QCOMPARE(empty->text(), QStringLiteral("Henüz satış yapılmadı."));
    QVERIFY(!pagerShown(history, Tab::Sales));
    shop.press(Tab::Most);
    QVERIFY(!empty->isVisibleTo(history));
    QVERIFY(history->card()->findChild<QLabel*>("historyHeading")->isVisibleTo(history));
    QVERIFY(productRows(history, "mostSoldRow").isEmpty());
    shop.press(Tab::Least);
    QCOMPARE(productRows(history, "leastSoldRow"),
             (QStringList{"0 Ayran / Toplam 0", "0 Bal / Toplam 0"}));
}

void TestSalesHistorySection::paging_data() {
    QTest::addColumn<int>("sales");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("onLast"); // cards on the last page
    QTest::newRow("20 sales: no pager") << 20 << 1 << 20;
    QTest::newRow("21 sales: two pages") << 21 << 2 << 1;
    QTest::newRow("41 sales: three pages") << 41 << 3 << 1;
}

void TestSalesHistorySection::paging() {
    QFETCH(int, sales);
    QFETCH(int, pages);
    QFETCH(int, onLast);
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran")});
    shop.addSales(sales);
    shop.show();
    SalesHistorySection* history = shop.history;
    shop.press(Tab::Sales);
    Pager* pager = history->pager(Tab::Sales);
    QCOMPARE(pagerShown(history, Tab::Sales), pages > 1);
    QCOMPARE(pager->pageCount(), pages);
    QCOMPARE(pager->style().accent, QColor(material::kAmber));
    QCOMPARE(history->pager(Tab::Most)->style().accent, QColor(material::kGreen));
    QCOMPARE(history->pager(Tab::Least)->style().accent, QColor(material::kRed));
    QCOMPARE(shownItems(history, "saleCard").size(), std::min(sales, 20));
    // Newest first: the first card of page 1 is the latest sale.
    QCOMPARE(textOf(shownItems(history, "saleCard").first(), "saleDate"),
             QStringLiteral("9.3.2025 - ") +
                 kNoon.addSecs(60LL * (sales - 1)).toString(QStringLiteral("H:mm")));
    if (pages == 1)
        return;
    QVERIFY(!pager->findChild<QToolButton*>("pagerPrevious")->isEnabled());
    clickPageNumber(pager, pages);
    QCOMPARE(history->currentPage(Tab::Sales), pages);
    QCOMPARE(shownItems(history, "saleCard").size(), onLast);
    QCOMPARE(textOf(shownItems(history, "saleCard").last(), "saleDate"),
             QStringLiteral("9.3.2025 - 12:00")); // the oldest sale, last of all
    QVERIFY(!pager->findChild<QToolButton*>("pagerNext")->isEnabled());
    pager->findChild<QToolButton*>("pagerPrevious")->click();
    QCOMPARE(history->currentPage(Tab::Sales), pages - 1);
    QCOMPARE(shownItems(history, "saleCard").size(), 20);
}

// The cards group the lines and show the products by their names of today.
void TestSalesHistorySection::cardsShowCurrentNames() {
    Shop shop;
    shop.addProducts(
        {shopProduct("p1", "Ayran"), shopProduct("p2", "Bal"), shopProduct("p3", "<b>Çay</b>")});
    shop.addLines({
        // One checkout with a discount and KDV, and one 2.9 s later joining it.
        saleLine({.id = "a1",
                  .productId = "p1",
                  .quantity = 2,
                  .ms = 0,
                  .price = 12.5,
                  .discount = 2.5,
                  .kdv = 4.5}),
        saleLine(
            {.id = "a2", .productId = "p2", .ms = 0, .price = 75, .discount = 7.5, .kdv = 13.5}),
        saleLine({.id = "b1", .productId = "p3", .ms = 2900, .price = 5}),
        // Paid by card a second later: a sale of its own.
        saleLine({.id = "c1", .productId = "p1", .ms = 3900, .payment = "Kredi Kartı"}),
        // An early morning sale, nothing but the total.
        saleLine({.id = "d1", .productId = "p2", .ms = -(4 * 3600 + 55 * 60) * 1000LL}),
    });
    shop.provider->updateProduct(shopProduct("p1", "Ayran 200 ml"));
    shop.provider->deleteProduct("p2");
    shop.show();
    shop.press(Tab::Sales);
    QCOMPARE(saleCards(shop.history),
             (QStringList{
                 "9.3.2025 - 12:00; Ödeme: Kredi Kartı; 1x Ayran 200 ml Fiyat: TL10,00; "
                 "Toplam Tutar: TL10,00",
                 "9.3.2025 - 12:00; Ödeme: Nakit; 1x <b>Çay</b> Fiyat: TL5,00; "
                 "2x Ayran 200 ml Fiyat: TL12,50; 1x Bilinmeyen Ürün Fiyat: TL75,00; "
                 "İskonto: TL10,00; KDV: TL18,00; Toplam Tutar: TL113,00",
                 "9.3.2025 - 7:05; Ödeme: Nakit; 1x Bilinmeyen Ürün Fiyat: TL10,00; "
                 "Toplam Tutar: TL10,00",
             }));
    // A name is shown as typed, not as markup.
    for (QLabel* name : shop.history->card()->findChildren<QLabel*>("lineName"))
        QCOMPARE(name->textFormat(), Qt::PlainText);
}

void TestSalesHistorySection::productLists() {
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran"), shopProduct("p2", "Bal"),
                      shopProduct("p3", "Cips"), shopProduct("p4", "Defter")});
    shop.addLines({saleLine({.id = "a", .productId = "p1", .quantity = 2, .ms = 0}),
                   saleLine({.id = "b", .productId = "p2", .quantity = 7, .ms = 60000}),
                   saleLine({.id = "c", .productId = "p1", .quantity = 3, .ms = 120000}),
                   saleLine({.id = "d", .productId = "p4", .quantity = 1, .ms = 180000})});
    shop.provider->updateProduct(shopProduct("p1", "Ayran 1 L"));
    shop.provider->deleteProduct("p2");
    shop.show();
    shop.press(Tab::Most);
    QCOMPARE(productRows(shop.history, "mostSoldRow"),
             (QStringList{"7 Bilinmeyen Ürün / Toplam 7", "5 Ayran 1 L / Toplam 5",
                          "1 Defter / Toplam 1"}));
    shop.press(Tab::Least);
    // The deleted product drops out; the one never sold leads.
    QCOMPARE(productRows(shop.history, "leastSoldRow"),
             (QStringList{"0 Cips / Toplam 0", "1 Defter / Toplam 1", "5 Ayran 1 L / Toplam 5"}));

    // The lists follow the provider: a sale made meanwhile shows at once.
    shop.addLines({saleLine({.id = "e", .productId = "p3", .quantity = 9, .ms = 240000})});
    QCOMPARE(productRows(shop.history, "leastSoldRow").last(), QStringLiteral("9 Cips / Toplam 9"));
}

// What a tab worked out is kept for its pages, but a change to the lists reaches every tab,
// the open one at once and the others when opened, however the change came (a sale, a
// product renamed, a reload).
void TestSalesHistorySection::everyTabFollowsEveryChange() {
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran"), shopProduct("p2", "Bal")});
    shop.addSales(25); // of p1
    shop.show();
    shop.press(Tab::Most);
    QCOMPARE(productRows(shop.history, "mostSoldRow"), (QStringList{"25 Ayran / Toplam 25"}));
    shop.press(Tab::Least);
    QCOMPARE(productRows(shop.history, "leastSoldRow"),
             (QStringList{"0 Bal / Toplam 0", "25 Ayran / Toplam 25"}));
    shop.press(Tab::Sales);
    clickPageNumber(shop.history->pager(Tab::Sales), 2);
    QCOMPARE(shownItems(shop.history, "saleCard").size(), 5);

    // A sale of Bal, newest, with "Satışlar" open on its second page: one more card there.
    shop.addLines({saleLine({.id = "new", .productId = "p2", .quantity = 30, .ms = 3600000})});
    QCOMPARE(shownItems(shop.history, "saleCard").size(), 6);
    shop.press(Tab::Most);
    QCOMPARE(productRows(shop.history, "mostSoldRow"),
             (QStringList{"30 Bal / Toplam 30", "25 Ayran / Toplam 25"}));
    shop.provider->updateProduct(shopProduct("p1", "Ayran 1 L"));
    QCOMPARE(productRows(shop.history, "mostSoldRow"),
             (QStringList{"30 Bal / Toplam 30", "25 Ayran 1 L / Toplam 25"}));
    shop.press(Tab::Least);
    QCOMPARE(productRows(shop.history, "leastSoldRow"),
             (QStringList{"25 Ayran 1 L / Toplam 25", "30 Bal / Toplam 30"}));
    shop.press(Tab::Sales);
    QCOMPARE(textOf(shownItems(shop.history, "saleCard").first(), "lineName"),
             QStringLiteral("Bal"));

    // Lines written behind the program's back and read again by a reload.
    {
        SQLite::Statement q(AppDatabase::instance().database(),
                            "DELETE FROM sales_transactions WHERE id = 'new'");
        q.exec();
    }
    shop.provider->loadAllData();
    QCOMPARE(textOf(shownItems(shop.history, "saleCard").first(), "lineName"),
             QStringLiteral("Ayran 1 L"));
    shop.press(Tab::Most);
    QCOMPARE(productRows(shop.history, "mostSoldRow"), (QStringList{"25 Ayran 1 L / Toplam 25"}));
}

void TestSalesHistorySection::deleteSale_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("message");
    QTest::newRow("İptal") << false << QStringList{"a1", "a2", "b1", "old"} << QString();
    // Two checkouts a second apart are one sale: both go.
    QTest::newRow("Sil") << true << QStringList{"old"} << QStringLiteral("Satış kaydı silindi");
}

void TestSalesHistorySection::deleteSale() {
    QFETCH(bool, answer);
    QFETCH(QStringList, kept);
    QFETCH(QString, message);
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran", 7), shopProduct("p2", "Bal", 3)});
    shop.addLines({saleLine({.id = "a1", .productId = "p1", .quantity = 2, .ms = 60000}),
                   saleLine({.id = "a2", .productId = "p2", .ms = 60000}),
                   saleLine({.id = "b1", .productId = "p1", .ms = 61000}),
                   saleLine({.id = "old", .productId = "p2", .ms = 0})});
    shop.show();
    shop.press(Tab::Sales);
    QCOMPARE(shownItems(shop.history, "saleCard").size(), 2);
    shop.platform.confirmer.answer = answer;
    QSignalSpy changed(shop.provider.get(), &AppProvider::changed);

    firstDeleteButton(shop.history)->click();
    QCOMPARE(shop.platform.confirmer.asked.size(), 1);
    const ConfirmOptions& asked = shop.platform.confirmer.asked.first();
    QCOMPARE(asked.title, QStringLiteral("Satışı sil"));
    QCOMPARE(asked.message, QStringLiteral("Bu satış kaydını silmek istediğinize emin misiniz?"));
    QCOMPARE(asked.cancelText, QStringLiteral("İptal"));
    QCOMPARE(asked.confirmText, QStringLiteral("Sil"));
    QCOMPARE(asked.confirmColor, QColor(material::kRed));

    QCOMPARE(storedIds("sales_transactions"), kept);
    QCOMPARE(changed.count(), answer ? 1 : 0); // the whole sale at once
    QCOMPARE(MessageBar::lastMessage().text, message);
    QCOMPARE(shownItems(shop.history, "saleCard").size(), answer ? 1 : 2);
    // No stock comes back.
    QCOMPARE(storedStocks(), (QStringList{"p1:7", "p2:3"}));
    QCOMPARE(shop.provider->products().first().stock, 7);
}

// A line that cannot be deleted keeps the whole sale: no line of it goes.
void TestSalesHistorySection::failingDeleteKeepsEveryLine() {
    Shop shop;
    shop.addProducts(
        {shopProduct("p1", "Ayran"), shopProduct("p2", "Bal"), shopProduct("p3", "Cips")});
    shop.addLines({saleLine({.id = "x1", .productId = "p1", .ms = 0}),
                   saleLine({.id = "x2", .productId = "p2", .ms = 0}),
                   saleLine({.id = "x3", .productId = "p3", .ms = 0})});
    AppDatabase::instance().database().exec(
        "CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON sales_transactions "
        "WHEN OLD.id = 'x2' BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    shop.show();
    shop.press(Tab::Sales);
    LogCapture log;
    QSignalSpy changed(shop.provider.get(), &AppProvider::changed);

    // A failed removal asks again, as every delete does; the second answer is "İptal".
    shop.platform.confirmer.queued = {true};
    shop.platform.confirmer.answer = false;
    firstDeleteButton(shop.history)->click();
    QCOMPARE(shop.platform.confirmer.asked.size(), 2);
    QCOMPARE(shop.platform.confirmer.asked.last().title, QStringLiteral("Satışı sil"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Silinirken hata oluştu: kilitli"));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QCOMPARE(log.startingWith("Error deleting sale: "),
             QStringList{"Error deleting sale: kilitli"});
    QCOMPARE(storedIds("sales_transactions"), (QStringList{"x1", "x2", "x3"}));
    QCOMPARE(shop.provider->salesTransactions().size(), 3);
    QCOMPARE(changed.count(), 0);
    const QList<QWidget*> cards = shownItems(shop.history, "saleCard");
    QCOMPARE(cards.size(), 1);
    QCOMPARE(cards.first()->findChildren<QLabel*>("lineName").size(), 3);

    // With the fault gone the same button deletes the sale.
    AppDatabase::instance().database().exec("DROP TRIGGER refuse_delete");
    shop.platform.confirmer.answer = true;
    firstDeleteButton(shop.history)->click();
    QCOMPARE(storedIds("sales_transactions"), QStringList());
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Satış kaydı silindi"));
    QVERIFY(shop.history->card()->findChild<QLabel*>("historyEmpty")->isVisibleTo(shop.history));
}

void TestSalesHistorySection::deletingLastPageShowsThePageBefore() {
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran")});
    shop.addSales(21);
    shop.show();
    shop.press(Tab::Sales);
    clickPageNumber(shop.history->pager(Tab::Sales), 2);
    QCOMPARE(shownItems(shop.history, "saleCard").size(), 1);
    firstDeleteButton(shop.history)->click();
    QCOMPARE(storedIds("sales_transactions").size(), 20);
    QVERIFY(!storedIds("sales_transactions").contains("s00000")); // the oldest sale was on page 2
    QCOMPARE(shop.history->currentPage(Tab::Sales), 1);
    QCOMPARE(shownItems(shop.history, "saleCard").size(), 20);
    QVERIFY(!pagerShown(shop.history, Tab::Sales));
}

void TestSalesHistorySection::afterADeleteAsAFreshHistory_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("card"); // on that page, from 0
    QTest::newRow("the newest") << 1 << 0;
    QTest::newRow("between two that join") << 1 << 1;
    QTest::newRow("the page's last, between two that join") << 1 << 19;
    QTest::newRow("on the second page") << 2 << 2;
    QTest::newRow("the oldest") << 3 << 4;
}

// The history after a delete from its cards (which carries what it worked out over the delete)
// against one drawn afresh from the same lists: the same cards, pages and Tab order.
void TestSalesHistorySection::afterADeleteAsAFreshHistory() {
    QFETCH(int, page);
    QFETCH(int, card);
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran"), shopProduct("p2", "Bal")});
    // 45 sales of one to three lines, newest first a minute apart, but sales 1 and 19 are paid
    // by card a second after the one before and a second before the next: with them gone,
    // their neighbours are one sale.
    QList<SalesTransaction> lines;
    qint64 ms = 0;
    for (int k = 0; k < 45; ++k) {
        const bool byCard = k == 1 || k == 19;
        ms -= k == 1 || k == 2 || k == 19 || k == 20 ? 1000 : 60000;
        for (int j = 0; j <= k % 3; ++j)
            lines << saleLine(
                {.id = QStringLiteral("s%1_%2").arg(k, 2, 10, QChar('0')).arg(j),
                 .productId = j == 0 ? QStringLiteral("p1") : QStringLiteral("p2"),
                 .quantity = k + 1,
                 .ms = ms,
                 .payment = byCard ? QStringLiteral("Kredi Kartı") : QStringLiteral("Nakit")});
    }
    shop.addLines(lines);
    shop.show();
    shop.press(Tab::Sales);
    if (page > 1)
        clickPageNumber(shop.history->pager(Tab::Sales), page);
    const QList<QWidget*> before = shownItems(shop.history, "saleCard");
    QCOMPARE(before.size(), page < 3 ? 20 : 5);
    before[card]->findChild<QPushButton*>("deleteSaleButton")->click();
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Satış kaydı silindi"));

    SalesPage freshPage(*shop.provider);
    freshPage.resize(shop.page->size());
    freshPage.show();
    SalesHistorySection* fresh = freshPage.history();
    fresh->pressTab(Tab::Sales);
    if (shop.history->currentPage(Tab::Sales) > 1)
        clickPageNumber(fresh->pager(Tab::Sales), shop.history->currentPage(Tab::Sales));
    QCOMPARE(fresh->currentPage(Tab::Sales), shop.history->currentPage(Tab::Sales));
    QCOMPARE(shop.history->pager(Tab::Sales)->pageCount(), fresh->pager(Tab::Sales)->pageCount());
    const QStringList shown = saleCards(shop.history);
    QCOMPARE(shown, saleCards(fresh));
    QCOMPARE(shown.size(), page == 1 && card % 18 == 1 ? 20 : before.size() - (page == 3));
    // Tab reaches the delete buttons in reading order (Tab passes over hidden ones).
    QList<QWidget*> buttons;
    for (QWidget* item : shownItems(shop.history, "saleCard"))
        buttons << item->findChild<QPushButton*>("deleteSaleButton");
    QList<QWidget*> stops = tabStopsIn(shop.history);
    stops.removeIf([&](QWidget* w) {
        return w->objectName() != "deleteSaleButton" || !w->isVisibleTo(shop.history);
    });
    QCOMPARE(stops, buttons);

    // A second delete takes the sale of the card pressed, wherever the first put it.
    const QStringList second = saleCards(shop.history);
    const int pressed = card == 0 ? 0 : int(second.size()) - 1;
    const qsizetype linesBefore = shop.provider->salesTransactions().size();
    shownItems(shop.history, "saleCard")[pressed]
        ->findChild<QPushButton*>("deleteSaleButton")
        ->click();
    QCOMPARE(shop.provider->salesTransactions().size(),
             linesBefore - second[pressed].count(QStringLiteral("Fiyat: ")));
    QCOMPARE(saleCards(shop.history), saleCards(fresh));
    QVERIFY(!saleCards(shop.history).contains(second[pressed]));

    // The product tabs, worked out after the delete, agree too.
    for (Tab tab : {Tab::Most, Tab::Least}) {
        shop.press(tab);
        fresh->pressTab(tab);
        const QString name = tab == Tab::Most ? "mostSoldRow" : "leastSoldRow";
        QCOMPARE(productRows(shop.history, name), productRows(fresh, name));
    }
}

// Thousands of sales: the open tab builds the twenty cards of its page, and so does a page turn.
void TestSalesHistorySection::manySalesBuildOnePage() {
    Shop shop;
    QList<Product> products;
    for (int i = 0; i < 300; ++i)
        products << shopProduct(QStringLiteral("p%1").arg(i, 3, 10, QChar('0')),
                                QStringLiteral("Ürün %1").arg(i, 3, 10, QChar('0')));
    shop.provider->runInTransaction("Error adding products: ", [&](AppProvider::Batch& batch) {
        for (const Product& p : products)
            batch.addProduct(p);
    });
    QList<SalesTransaction> lines;
    for (int i = 0; i < 6000; ++i) // 2,000 sales of three lines
        lines << saleLine({.id = QStringLiteral("l%1").arg(i, 5, 10, QChar('0')),
                           .productId = products[i % 300].id,
                           .ms = (i / 3) * 10000LL});
    shop.addLines(lines);
    shop.show();
    shop.press(Tab::Sales);
    QCOMPARE(shop.history->pager(Tab::Sales)->pageCount(), 100);
    QCOMPARE(shownItems(shop.history, "saleCard").size(), 20);
    QCOMPARE(shop.history->findChildren<QFrame*>("saleCard").size(), 20);
    clickPageNumber(shop.history->pager(Tab::Sales), 100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shop.history->findChildren<QFrame*>("saleCard").size(), 20);
    shop.press(Tab::Least);
    QCOMPARE(shownItems(shop.history, "leastSoldRow").size(), 20);
    QCOMPARE(shop.history->pager(Tab::Least)->pageCount(), 15);
}

// After a completed sale the overlay takes the page's place; "Kapat" brings the history back
// with its tabs closed and its pages at 1, the new sale at the top.
void TestSalesHistorySection::completedSaleClosesTheTabs() {
    Shop shop;
    Product ayran = shopProduct("p1", "Ayran");
    ayran.barcode = QStringLiteral("111");
    shop.addProducts({ayran});
    shop.addSales(25);
    shop.show();
    shop.press(Tab::Sales);
    clickPageNumber(shop.history->pager(Tab::Sales), 2);
    typeText(shop.page->scannerField(), "111");
    QTest::keyClick(shop.page->scannerField(), Qt::Key_Return);
    shop.page->completeButton()->click();
    QVERIFY(shop.page->saleCompleted());
    QCOMPARE(shop.history->selectedTab(), std::nullopt);
    shop.page->closeButton()->click();
    QTRY_VERIFY(shop.history->isVisible());
    QVERIFY(!shop.history->card()->isVisibleTo(shop.history));
    shop.press(Tab::Sales);
    QCOMPARE(shop.history->currentPage(Tab::Sales), 1);
    QCOMPARE(textOf(shownItems(shop.history, "saleCard").first(), "saleDate"),
             saleDateText(shop.platform.clock.fixed));
}

// Tab reaches the three tabs, then every card's "Satışı Sil" in reading order, then the pager
// under the cards; Space opens a tab and asks about a sale. A click on a tab leaves the focus in
// the scanner field, so the next scan still lands there.
void TestSalesHistorySection::keyboardRunsThroughTheCards() {
    Shop shop;
    shop.addProducts({shopProduct("p1", "Ayran")});
    shop.addSales(25);
    shop.show();
    QVERIFY(QTest::qWaitForWindowActive(shop.window.get()));
    QWidget* scanner = shop.page->scannerField();
    scanner->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), scanner);
    QTest::mouseClick(shop.history->tabButton(Tab::Sales), Qt::LeftButton);
    QCOMPARE(shop.history->selectedTab(), Tab::Sales);
    QCOMPARE(QApplication::focusWidget(), scanner);
    QTest::mouseClick(shop.history->tabButton(Tab::Sales), Qt::LeftButton);
    QCOMPARE(shop.history->selectedTab(), std::nullopt);

    shop.history->tabButton(Tab::Sales)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(shop.history->selectedTab(), Tab::Sales);
    QList<QWidget*> expected{shop.history->tabButton(Tab::Most),
                             shop.history->tabButton(Tab::Least)};
    for (QWidget* card : shownItems(shop.history, QStringLiteral("saleCard")))
        expected << card->findChild<QPushButton*>("deleteSaleButton");
    QCOMPARE(expected.size(), 22);
    for (QWidget* stop : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(shop.history->pager(Tab::Sales)->isAncestorOf(QApplication::focusWidget()));

    shop.platform.confirmer.answer = false;
    QTest::keyClick(expected.last(), Qt::Key_Space);
    QCOMPARE(shop.platform.confirmer.asked.size(), 1);
    QCOMPARE(storedIds("sales_transactions").size(), 25);
}

// A long product name wraps inside its card, and a word longer than the card is cut there
// (whole in the tooltip): no name widens the sales page at a window 1024 wide.
void TestSalesHistorySection::longNamesStayInsideThePage() {
    Shop shop;
    QStringList words;
    for (int i = 0; i < 16; ++i)
        words << QStringLiteral("Çok Uzun Adlı Şarj Ünitesi");
    const QString wrapping = words.join(QLatin1Char(' '));
    const QString unbroken(140, QChar(u'Ş'));
    shop.addProducts({shopProduct("p1", wrapping), shopProduct("p2", unbroken)});
    shop.addLines({saleLine({.id = "a", .productId = "p1", .ms = 0}),
                   saleLine({.id = "b", .productId = "p2", .ms = 0})});
    shop.show({1024, 768});
    auto* scroll = shop.page->findChild<QScrollArea*>("salesScroll");
    QVERIFY(scroll);
    const struct {
        Tab tab;
        const char* label;
    } tabs[] = {{Tab::Sales, "lineName"}, {Tab::Most, "soldName"}, {Tab::Least, "soldName"}};
    for (const auto& [tab, label] : tabs) {
        shop.press(tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(); // the scroll area takes the new size
        QVERIFY2(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width(),
                 qPrintable(QString::number(scroll->widget()->minimumSizeHint().width())));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QLabel* name = nullptr;
        for (QLabel* l : shop.history->card()->findChildren<QLabel*>(label))
            if (l->text() == wrapping)
                name = l;
        QVERIFY(name);
        QVERIFY2(name->height() > 2 * name->fontMetrics().height(),
                 qPrintable(QString::number(name->height())));
        QWidget* card = shop.history->card();
        QVERIFY(name->mapTo(card, QPoint(name->width(), 0)).x() <= card->width());
        int cut = 0;
        for (QLabel* l : card->findChildren<QLabel*>(label)) {
            if (l->text() != unbroken)
                continue;
            ++cut;
            QCOMPARE(l->toolTip(), unbroken);
            QVERIFY(l->mapTo(card, QPoint(l->width(), 0)).x() <= card->width());
        }
        QCOMPARE(cut, 1);
    }
}

QTEST_MAIN(TestSalesHistorySection)
#include "test_sales_history_section.moc"
