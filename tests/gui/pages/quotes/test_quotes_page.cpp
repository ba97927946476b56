/*
 * Drives the quotes page through its fixture and fakes. Each test seeds quotes and custom form
 * fields into the provider, opens the page, and then acts on child widgets found by object name.
 * It checks the table model, the count cards, the filter state, the date requests recorded by the
 * fake platform, and the rows read directly from the database. Date pickers are scripted by
 * setting answers on platform.dates before a click. Saves reach the real database, so a failed
 * save can be forced with an SQLite trigger and then undone.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/quotes/quote_form.h"
#include "test_support.h"
#include "widgets/count_card_row.h"
#include "widgets/filter_bar.h"
#include "widgets/message_bar.h"
#include "widgets/paged_record_table.h"
#include "widgets/pager.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

// Registers the optional date with Qt's meta-type system so it can serve as a QTest data column
// and be read back with QFETCH in the range tests.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

// One row of the quotes table as stored: text columns as QString, the timestamps as milliseconds
// since the epoch, and validUntil left empty when the column is NULL.
struct StoredQuote {
    QString id, name, phone, service, notes, status, extra;
    qint64 quoteDate = 0, created = 0;
    std::optional<qint64> validUntil;
};

// Reads every stored quote, ordered by id, directly from the shared database. Tests therefore
// check what the save wrote rather than what the page shows. An empty table gives an empty list.
QList<StoredQuote> storedQuotes() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT id, customer_name, phone, service, notes, status, extra_fields, "
                        "quote_date, created_date, valid_until FROM quotes ORDER BY id");
    QList<StoredQuote> out;
    while (q.executeStep()) {
        // The lambda is bound to the current step and indexes by the SELECT order above, so
        // positions 0 to 6 must stay in line with the columns listed there.
        auto text = [&](int i) { return QString::fromStdString(q.getColumn(i).getString()); };
        StoredQuote s{text(0),
                      text(1),
                      text(2),
                      text(3),
                      text(4),
                      text(5),
                      text(6),
                      q.getColumn(7).getInt64(),
                      q.getColumn(8).getInt64(),
                      std::nullopt};
        // A NULL valid_until stays nullopt, because reading it as an integer would not tell NULL
        // apart from a stored value.
        if (!q.getColumn(9).isNull())
            s.validUntil = q.getColumn(9).getInt64();
        out << s;
    }
    return out;
}

// Adds helpers to the quotes page fixture. It uses the fixture's provider, platform, page, open()
// and child<T>() lookup by object name.
struct Page : test::PageFixture<QuotesPage> {
    void add(const QList<Quote>& list) {
        for (const Quote& q : list)
            provider->addQuote(q);
    }
    // Ids of the records on the table's current page, in display order, each mapped through
    // quoteAt.
    QStringList listedIds() const {
        QStringList ids;
        for (int r : page->table()->visibleRecords())
            ids << page->quoteAt(r).id;
        return ids;
    }
    // The texts of a column on the page shown.
    QStringList column(const QString& header) const {
        // Reads the proxy model of the page currently shown and matches the header text exactly.
        // An unknown header logs a warning and returns an empty list, so the comparison that
        // follows fails visibly.
        const auto* model = page->table()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == header) {
                QStringList texts;
                for (int r = 0; r < model->rowCount(); ++r)
                    texts << model->index(r, c).data().toString();
                return texts;
            }
        qWarning("no column %s", qPrintable(header));
        return {};
    }
    QStringList headers() const {
        QStringList out;
        const auto* model = page->table()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    QPushButton* rangeButton() const { return child<QPushButton>("dateRangeButton"); }
    QToolButton* rangeClear() const { return child<QToolButton>("dateRangeClear"); }
    QComboBox* statusFilter() const { return child<QComboBox>("statusFilter"); }
    QLineEdit* search() const { return child<QLineEdit>("searchField"); }
    // Picks a range with "Tarih": the start, then the end (none: the end picker cancelled).
    void pickRange(const QDate& start, const std::optional<QDate>& end) {
        // The fake picker hands out queued answers in order: first the start, then the end. An
        // empty end acts as a cancelled second picker.
        platform.dates.queuedDates = {start, end};
        rangeButton()->click();
    }
    QPushButton* saveButton() const { return child<QPushButton>("quoteSaveButton"); }
    // Fills every base input with valid values. The comma fee is stored as "1250.50" and the part
    // price as "300.00". The phone digits become "+905321234567" under the phone rule, as
    // fullQuoteLandsInOrder checks.
    void fillForm() {
        typeText(child<QLineEdit>("customerNameInput"), QStringLiteral("Ayşe Kaya"));
        typeText(child<QLineEdit>("phoneInput"), QStringLiteral("5321234567"));
        typeText(child<QLineEdit>("serviceInput"), QStringLiteral("Ekran değişimi"));
        typeText(child<QLineEdit>("feeInput"), QStringLiteral("1250,50"));
        typeText(child<QLineEdit>("partPriceInput"), QStringLiteral("300"));
        typeText(child<QPlainTextEdit>("notesInput"), QStringLiteral("Orijinal parça"));
    }
    // Uses isVisibleTo the page rather than isVisible, so the answer depends only on the label's
    // own state inside the page.
    bool errorShown(const char* name) const { return child<QLabel>(name)->isVisibleTo(page.get()); }
};

} // namespace

// Each slot builds its own Page, so widgets, provider and fakes start anew in every test.
class TestQuotesPage : public QObject {
    Q_OBJECT

private slots:
    void emptyPage();
    void statusLabels_data();
    void statusLabels();
    void statusFilterAndCards();
    void rangeFilterByCalendarDay_data();
    void rangeFilterByCalendarDay();
    void rangeClearKeepsSearchAndStatus();
    void search_data();
    void search();
    void pagingFollowsTheList();
    void columnsAndCells();
    void detailSignalsTheQuote();
    void fullQuoteLandsInOrder();
    void pickedDatesAndPickerBounds();
    void requiredFields();
    void failedSaveKeepsTheForm();
    void amountFilter_data();
    void amountFilter();
    void phoneRuleOnChange_data();
    void phoneRuleOnChange();
    void tabOrderFollowsTheCard();
};

// Checks the defaults with nothing stored. The four counts are zero, in the order of the status
// keys. The empty text is shown and the pager and the range clear button are hidden. The quote
// date button shows the fixed clock's day, 16.12.2026.
void TestQuotesPage::emptyPage() {
    Page p;
    p.open();
    QCOMPARE(p.page->cards()->counts(), QList<int>({0, 0, 0, 0}));
    QStringList captions;
    // The caption object names end in the status keys, looked up in the same order as the counts
    // list.
    for (const char* key : {"teklif-verildi", "onaylandi", "tamamlandi", "reddedildi"})
        captions << p.child<QLabel>(QStringLiteral("countCardCaption_") + key)->text();
    QCOMPARE(captions, QStringList({"Teklif Verildi", "Onaylandı", "Tamamlandı", "Reddedildi"}));
    QCOMPARE(p.page->table()->emptyTextShown(), std::optional<QString>("Henüz kayıt yok."));
    QCOMPARE(p.page->table()->emptyLabel()->font().pointSize(), 16);
    QVERIFY(!p.page->table()->pager()->isVisible());
    QCOMPARE(p.search()->placeholderText(), QStringLiteral("Ara (Müşteri, Telefon, Hizmet)"));
    QCOMPARE(p.child<QLabel>("statusCaption")->text(), QStringLiteral("Durum"));
    QStringList items;
    for (int i = 0; i < p.statusFilter()->count(); ++i)
        items << p.statusFilter()->itemText(i);
    QCOMPARE(items, QStringList({"Tüm Durumlar", "Teklif Verildi", "Onaylandı", "Tamamlandı",
                                 "Reddedildi"}));
    QCOMPARE(p.statusFilter()->currentText(), QStringLiteral("Tüm Durumlar"));
    QCOMPARE(p.rangeButton()->text(), QStringLiteral("Tarih"));
    QVERIFY(!p.rangeClear()->isVisible());
    QCOMPARE(p.child<QLabel>("quoteFormTitle")->text(), QStringLiteral("Teklif Oluştur"));
    QCOMPARE(p.child<QPushButton>("validUntilButton")->text(), QStringLiteral("Seçiniz"));
    QCOMPARE(p.child<QPushButton>("quoteDateButton")->text(), QStringLiteral("16.12.2026"));
}

// The first four rows map the known keys to their labels. "taslak" and "gonderildi" show as the
// offered label, and any other key is shown as stored.
void TestQuotesPage::statusLabels_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::newRow("offered") << "teklif-verildi"
                             << "Teklif Verildi";
    QTest::newRow("approved") << "onaylandi"
                              << "Onaylandı";
    QTest::newRow("done") << "tamamlandi"
                          << "Tamamlandı";
    QTest::newRow("refused") << "reddedildi"
                             << "Reddedildi";
    QTest::newRow("stored without a status") << "taslak"
                                             << "Teklif Verildi";
    QTest::newRow("sent") << "gonderildi"
                          << "Teklif Verildi";
    QTest::newRow("any other key as stored") << "bekliyor"
                                             << "bekliyor";
}

void TestQuotesPage::statusLabels() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    Page p;
    // A single quote on 10.03.2025 with only its status set, so the "Durum" column has exactly one
    // cell.
    p.add({quote("1", "Ali", march2025(10), {.status = status})});
    p.open();
    QCOMPARE(p.column("Durum"), QStringList({label}));
}

void TestQuotesPage::statusFilterAndCards() {
    Page p;
    p.add({quote("1", "A", march2025(1), {.status = "teklif-verildi"}),
           quote("2", "B", march2025(2), {.status = "taslak"}),
           quote("3", "C", march2025(3), {.status = "gonderildi"}),
           quote("4", "D", march2025(4), {.status = "onaylandi"}),
           quote("5", "E", march2025(5), {.status = "onaylandi"}),
           quote("6", "F", march2025(6), {.status = "tamamlandi"}),
           quote("7", "G", march2025(7), {.status = "reddedildi"}),
           quote("8", "H", march2025(8), {.status = "bekliyor"})});
    p.open();
    // Only the four keys count, each exactly: neither "taslak" nor "gonderildi" is offered.
    QCOMPARE(p.page->cards()->counts(), QList<int>({1, 2, 1, 1}));
    choose(p.statusFilter(), QStringLiteral("Teklif Verildi"));
    // The filter matches the stored key, so the quotes only labelled "Teklif Verildi" ("taslak",
    // "gonderildi") are left out.
    QCOMPARE(p.listedIds(), QStringList({"1"}));
    choose(p.statusFilter(), QStringLiteral("Onaylandı"));
    // Newest quote date first: 5 (05.03) before 4 (04.03).
    QCOMPARE(p.listedIds(), QStringList({"5", "4"}));
    // The cards count the whole list, not the filtered rows, so they are unchanged by the status
    // choice.
    QCOMPARE(p.page->cards()->counts(), QList<int>({1, 2, 1, 1}));
    choose(p.statusFilter(), QStringLiteral("Tüm Durumlar"));
    QCOMPARE(p.listedIds(), QStringList({"8", "7", "6", "5", "4", "3", "2", "1"}));
    // "Tüm Durumlar" clears the choice to nullopt rather than storing a key for it.
    QVERIFY(!p.page->filters()->choiceKey());
    // A new quote counts at once.
    p.provider->addQuote(quote("9", "I", march2025(9), {.status = "reddedildi"}));
    // Added through the provider while the page is open, the refused count rises from 1 to 2
    // without reopening.
    QCOMPARE(p.page->cards()->counts(), QList<int>({1, 2, 1, 2}));
}

void TestQuotesPage::rangeFilterByCalendarDay_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<std::optional<QDate>>("end");
    QTest::addColumn<QStringList>("listed");
    // Quotes 1 to 5: 09.03 23:59, 10.03 08:15, 12.03 00:00, 12.03 17:40, 13.03 00:00.
    QTest::newRow("the end day is whole, the day after is out")
        << QDate(2025, 3, 10) << std::optional<QDate>(QDate(2025, 3, 12))
        << QStringList{"4", "3", "2"};
    QTest::newRow("one day") << QDate(2025, 3, 12) << std::optional<QDate>(QDate(2025, 3, 12))
                             << QStringList{"4", "3"};
    // With no end the range is open, so quote 5 on 13.03 is also listed.
    QTest::newRow("end picker cancelled: a start and no end")
        << QDate(2025, 3, 10) << std::optional<QDate>() << QStringList{"5", "4", "3", "2"};
    // A start of 13.03 includes the quote at exactly 00:00, so the start bound is inclusive from
    // midnight.
    QTest::newRow("start at midnight of its day")
        << QDate(2025, 3, 13) << std::optional<QDate>() << QStringList{"5"};
}

void TestQuotesPage::rangeFilterByCalendarDay() {
    QFETCH(QDate, start);
    QFETCH(std::optional<QDate>, end);
    QFETCH(QStringList, listed);
    Page p;
    p.add({quote("1", "A", march2025(9, 23, 59)), quote("2", "B", march2025(10, 8, 15)),
           quote("3", "C", march2025(12)), quote("4", "D", march2025(12, 17, 40)),
           quote("5", "E", march2025(13))});
    QList<Quote> more;
    // 45 quotes at 20 per page give three pages, so page 2 exists before the range is picked.
    for (int i = 0; i < 40; ++i) // earlier ones, so the list has a second page
        more << quote(QString::number(100 + i), "F", march2025(1).addSecs(60 * i));
    p.add(more);
    p.open();
    // Leaving page 1 first shows that a new range sends the list back to page 1.
    p.page->table()->setCurrentPage(2);
    p.pickRange(start, end);
    QCOMPARE(p.listedIds(), listed);
    QCOMPARE(p.page->table()->currentPage(), 1);
    QVERIFY(p.rangeClear()->isVisible());
    // The first picker offers 2020 to 2100 and opens at today; the second starts at the day
    // just picked and opens there.
    const auto& asked = p.platform.dates.dateRequests;
    // Exactly two requests: the start picker and then the end picker, in that order.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].initial, QDate(2026, 12, 16));
    QCOMPARE(asked[0].first, QDate(2020, 1, 1));
    QCOMPARE(asked[0].last, QDate(2100, 1, 1));
    QCOMPARE(asked[1].initial, start);
    QCOMPARE(asked[1].first, start);
    QCOMPARE(asked[1].last, QDate(2100, 1, 1));
}

void TestQuotesPage::rangeClearKeepsSearchAndStatus() {
    Page p;
    // Only quote 2 passes all three filters. Quote 1 falls before the range, quote 3 is refused,
    // and quote 4 has another name.
    p.add({quote("1", "Ali", march2025(5), {.status = "onaylandi"}),
           quote("2", "Ali", march2025(20), {.status = "onaylandi"}),
           quote("3", "Ali", march2025(20), {.status = "reddedildi"}),
           quote("4", "Veli", march2025(20), {.status = "onaylandi"})});
    p.open();
    // The lowercase query matches "Ali", so the search ignores case.
    typeText(p.search(), QStringLiteral("ali"));
    choose(p.statusFilter(), QStringLiteral("Onaylandı"));
    p.pickRange(QDate(2025, 3, 10), QDate(2025, 3, 25));
    QCOMPARE(p.listedIds(), QStringList({"2"}));
    // A cancelled start keeps the range as it was and asks for no end.
    p.platform.dates.dateRequests.clear();
    p.platform.dates.queuedDates = {std::nullopt};
    p.rangeButton()->click();
    QCOMPARE(p.platform.dates.dateRequests.size(), 1);
    // The reopened start picker opens at the current start, 10.03, rather than at today.
    QCOMPARE(p.platform.dates.dateRequests[0].initial, QDate(2025, 3, 10));
    QCOMPARE(p.page->filters()->rangeEnd(), std::optional<QDate>(QDate(2025, 3, 25)));
    QCOMPARE(p.listedIds(), QStringList({"2"}));

    // With the range cleared, quotes 1 and 2 both match the search and the status. Quote 2 is
    // listed first as the newer one.
    p.rangeClear()->click();
    QVERIFY(!p.page->filters()->rangeStart());
    QVERIFY(!p.page->filters()->rangeEnd());
    QVERIFY(!p.rangeClear()->isVisible());
    QCOMPARE(p.search()->text(), QStringLiteral("ali"));
    QCOMPARE(p.page->filters()->choiceKey(), std::optional<QString>("onaylandi"));
    QCOMPARE(p.listedIds(), QStringList({"2", "1"}));
}

void TestQuotesPage::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("listed");
    // Rows show that the search folds Turkish case (ı with I, ş with Ş), covers service and notes,
    // and compares the phone as stored text. It skips custom field values and does not trim the
    // query.
    QTest::newRow("name in capitals, Turkish letters folded") << "ışık" << QStringList{"1"};
    QTest::newRow("capital query") << "IŞIK ÇAĞ" << QStringList{"1"};
    QTest::newRow("service") << "değişim" << QStringList{"1"};
    QTest::newRow("description") << "garanti" << QStringList{"2"};
    QTest::newRow("digits of the phone as stored") << "532 111" << QStringList{"1"};
    QTest::newRow("phone without its blanks is not the stored text") << "532111" << QStringList{};
    QTest::newRow("a custom value finds nothing") << "gizli" << QStringList{};
    QTest::newRow("blanks around count") << " ışık" << QStringList{};
}

void TestQuotesPage::search() {
    QFETCH(QString, query);
    QFETCH(QStringList, listed);
    Page p;
    // The custom "model" field makes "gizli" a real column value, so the "gizli" row shows that
    // custom values are not searched.
    p.provider->addQuoteFormField(field(QStringLiteral("model"), QStringLiteral("Model")));
    p.add({quote("1", "IŞIK ÇAĞLAR", march2025(10),
                 {.phone = "+90 532 111 22 33",
                  .service = "EKRAN DEĞİŞİMİ",
                  .extra = extras("model=gizli")}),
           quote("2", "Veli", march2025(9), {.phone = "05329998877", .notes = "Garanti dışı"})});
    QList<Quote> more;
    // 25 fillers make 27 quotes and two pages, so page 2 can be shown before typing.
    for (int i = 0; i < 25; ++i)
        more << quote(QString::number(100 + i), "Zeki", march2025(1));
    p.add(more);
    p.open();
    p.page->table()->setCurrentPage(2);
    typeText(p.search(), query);
    QCOMPARE(p.listedIds(), listed);
    QCOMPARE(p.page->table()->currentPage(), 1);
    // A search with no match shows the same empty text as an empty store.
    if (listed.isEmpty())
        QCOMPARE(p.page->table()->emptyTextShown(), std::optional<QString>("Henüz kayıt yok."));
}

void TestQuotesPage::pagingFollowsTheList() {
    Page p;
    QList<Quote> list;
    // 45 approved quotes, one hour apart, with ids 100 to 144; the newest is 144.
    for (int i = 0; i < 45; ++i)
        list << quote(QString::number(100 + i), "Ali", march2025(1).addSecs(3600 * i),
                      {.status = "onaylandi"});
    p.add(list);
    p.open();
    choose(p.statusFilter(), QStringLiteral("Onaylandı"));
    PagedRecordTable* table = p.page->table();
    // A full page shows all its rows: the table is as high as its 56-pixel header and 20 rows
    // of 64, and the page scrolls, not the table.
    QTRY_COMPARE(table->view()->verticalScrollBar()->maximum(), 0);
    // 45 rows at 20 per page give pages of 20, 20 and 5.
    QCOMPARE(table->pageCount(), 3);
    QVERIFY(table->pager()->isVisible());
    QList<int> rows;
    for (int page = 1; page <= 3; ++page) {
        table->setCurrentPage(page);
        rows << int(table->visibleRecords().size());
    }
    QCOMPARE(rows, QList<int>({20, 20, 5}));
    // Page 3 is current after the loop and holds the five oldest quotes, newest first: 104 down to
    // 100.
    QCOMPARE(p.listedIds().first(), QStringLiteral("104")); // newest first
    // Twenty quotes leave the filter while page 3 shows: the list falls back to page 2.
    for (int i = 0; i < 20; ++i) {
        Quote q = list[i];
        q.status = QStringLiteral("reddedildi");
        p.provider->updateQuote(q);
    }
    QCOMPARE(table->pageCount(), 2);
    QCOMPARE(table->currentPage(), 2);
    QCOMPARE(int(table->visibleRecords().size()), 5);
    QCOMPARE(p.page->cards()->counts(), QList<int>({0, 25, 0, 20}));
}

void TestQuotesPage::columnsAndCells() {
    Page p;
    // The inactive "Renk" field still gets a column, placed after "Marka" by its order, with an
    // empty cell.
    p.provider->addQuoteFormField(field(QStringLiteral("brand"), {.name = "Marka", .order = 1}));
    p.provider->addQuoteFormField(
        field(QStringLiteral("color"), {.name = "Renk", .active = false, .order = 2}));
    p.add({quote("1", "Ali", march2025(10, 14, 5),
                 {.phone = "+905321112233",
                  .status = "onaylandi",
                  .extra = extras("brand=Apple"),
                  .validUntil = march2025(31, 9)})});
    p.open();
    // The first header is empty. After it come the fixed columns, then the custom fields in their
    // order.
    QCOMPARE(p.headers(), QStringList({"", "Müşteri Adı", "Telefon", "Teklif Tarihi", "Geçerlilik",
                                       "Durum", "Marka", "Renk"}));
    QCOMPARE(p.column("Müşteri Adı"), QStringList({"Ali"}));
    QCOMPARE(p.column("Telefon"), QStringList({"+905321112233"}));
    // Dates show as dd.MM.yyyy without the time: 10.03.2025 14:05 becomes "10.03.2025".
    QCOMPARE(p.column("Teklif Tarihi"), QStringList({"10.03.2025"}));
    QCOMPARE(p.column("Geçerlilik"), QStringList({"31.03.2025"}));
    QCOMPARE(p.column("Marka"), QStringList({"Apple"}));
    QCOMPARE(p.column("Renk"), QStringList({""})); // an inactive field, no value
    // The header of column 7, the last custom column, uses a bold font.
    QCOMPARE(
        p.page->table()->model()->headerData(7, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(),
        true);
    // Without a validity date the cell is empty.
    p.add({quote("2", "Veli", march2025(11))});
    // Quote 2 (11.03) is newer, so it lists first, with an empty validity cell.
    QCOMPARE(p.column("Geçerlilik"), QStringList({"", "31.03.2025"}));

    // Two custom fields: the columns share the table's width less the view's frame, the 64
    // kept free and the 32 that follows every column but the last, equally where their
    // bounds allow; none is below its minimum.
    const int width = p.page->table()->width();
    // Each width except the last includes the 32-pixel gap after it. For a table 1200 pixels wide,
    // the shared sum must be 1200 − 2 − 224 − 64 = 910.
    const QList<int> widths = p.page->table()->columnWidths();
    QCOMPARE(widths.size(), 8);
    int shared = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        shared += widths[i] - (i + 1 < widths.size() ? 32 : 0);
    QCOMPARE(shared, width - 2 - 7 * 32 - 64);
    QVERIFY(widths[1] - 32 >= 120);                 // the name
    // widths[6] carries the trailing gap and widths[7] does not, so 32 is taken off before
    // comparing. The tolerance of 1 allows for rounding in the split.
    QVERIFY(qAbs(widths[6] - 32 - widths[7]) <= 1); // the two custom columns alike
    // Both widths here include a gap, so they compare directly.
    QVERIFY(qAbs(widths[3] - widths[6]) <= 1);      // the quote date as they
}

void TestQuotesPage::detailSignalsTheQuote() {
    Page p;
    p.add({quote("old", "Ali", march2025(1)), quote("new", "Veli", march2025(2))});
    p.open();
    QSignalSpy detail(p.page.get(), &QuotesPage::detailRequested);
    // Rows list newest first, so row 0 holds "new" and detailButton_1 holds "old". The signal
    // carries that quote's id.
    auto* button = p.page->table()->view()->findChild<QToolButton*>("detailButton_1");
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Detay"));
    button->click();
    QCOMPARE(detail.size(), 1);
    QCOMPARE(detail[0][0].toString(), QStringLiteral("old"));
}

void TestQuotesPage::fullQuoteLandsInOrder() {
    Page p;
    // A dropdown, a custom "fee" key that clashes with the base fee, a date field, a text area, a
    // number and a required text field, ordered 1 to 6.
    FieldParts brand{.name = "Marka", .type = "dropdown", .order = 1};
    brand.options = QStringList{"Apple", "Samsung"};
    p.provider->addQuoteFormField(field(QStringLiteral("brand"), brand));
    p.provider->addQuoteFormField(
        field(QStringLiteral("fee"), {.name = "Ücret (özel)", .order = 2}));
    p.provider->addQuoteFormField(
        field(QStringLiteral("delivery"), {.name = "Teslim", .type = "date", .order = 3}));
    p.provider->addQuoteFormField(
        field(QStringLiteral("note2"), {.name = "Ek Not", .type = "textarea", .order = 4}));
    p.provider->addQuoteFormField(
        field(QStringLiteral("count"), {.name = "Adet", .type = "number", .order = 5}));
    p.provider->addQuoteFormField(
        field(QStringLiteral("serial"), {.name = "Seri No", .required = true, .order = 6}));
    p.open();
    // The date field takes no slot; the others show, the required one marked.
    QVERIFY(!p.page->findChild<QWidget*>("customFieldSlot_delivery"));
    QCOMPARE(p.child<QLabel>("customFieldLabel_serial")->text(), QStringLiteral("Seri No *"));
    p.fillForm();
    choose(p.child<QComboBox>("customField_brand"), QStringLiteral("Samsung"));
    typeText(p.child<QLineEdit>("customField_fee"), QStringLiteral("lost"));
    typeText(p.child<QPlainTextEdit>("customField_note2"), QStringLiteral("Kutulu"));
    typeText(p.child<QLineEdit>("customField_count"), QStringLiteral("2"));
    typeText(p.child<QLineEdit>("customField_serial"), QStringLiteral("SN-1"));
    p.platform.dates.dateAnswer = QDate(2025, 4, 30);
    p.child<QPushButton>("validUntilButton")->click();
    // "Kaydet" takes no press while the store runs (the provider tells of the new list then).
    QList<bool> enabledWhileStoring;
    // Records the button state on each provider change during the save. One change is expected,
    // with the button disabled.
    QObject::connect(p.provider.get(), &AppProvider::changed, p.page.get(),
                     [&] { enabledWhileStoring << p.saveButton()->isEnabled(); });
    p.saveButton()->click();
    QCOMPARE(enabledWhileStoring, QList<bool>({false}));

    const QList<StoredQuote> rows = storedQuotes();
    QCOMPARE(rows.size(), 1);
    const StoredQuote& q = rows[0];
    // A new quote's id is the fixed clock moment in milliseconds, the same value as the quote and
    // created dates.
    QCOMPARE(q.id, QString::number(p.platform.clock.fixed.toMSecsSinceEpoch()));
    QCOMPARE(q.name, QStringLiteral("Ayşe Kaya"));
    // The typed "5321234567" is stored with the +90 prefix added by the phone rule.
    QCOMPARE(q.phone, QStringLiteral("+905321234567"));
    QCOMPARE(q.service, QStringLiteral("Ekran değişimi"));
    QCOMPARE(q.notes, QStringLiteral("Orijinal parça"));
    QCOMPARE(q.status, QStringLiteral("teklif-verildi"));
    // Never picked: the moment the page was made.
    QCOMPARE(q.quoteDate, p.platform.clock.fixed.toMSecsSinceEpoch());
    // The picked validity day is stored as local midnight of that day.
    QCOMPARE(q.validUntil,
             std::optional<qint64>(QDateTime(QDate(2025, 4, 30), QTime(0, 0)).toMSecsSinceEpoch()));
    QCOMPARE(q.created, p.platform.clock.fixed.toMSecsSinceEpoch());
    // Every custom field in stored order (the date field empty), then fee and cost; the
    // custom "fee" keeps its place and takes the typed fee.
    QCOMPARE(q.extra, QStringLiteral(R"({"brand":"Samsung","fee":"1250.50","delivery":"",)"
                                     R"("note2":"Kutulu","count":"2","serial":"SN-1",)"
                                     R"("partPrice":"300.00"})"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Teklif kaydedildi"));

    // The form starts again.
    for (const char* name : {"customerNameInput", "phoneInput", "serviceInput", "feeInput",
                             "partPriceInput", "customField_serial", "customField_count"})
        QVERIFY2(p.child<QLineEdit>(name)->text().isEmpty(), name);
    QVERIFY(p.child<QPlainTextEdit>("notesInput")->toPlainText().isEmpty());
    QVERIFY(p.child<QPlainTextEdit>("customField_note2")->toPlainText().isEmpty());
    QCOMPARE(p.child<QComboBox>("customField_brand")->currentIndex(), -1);
    QCOMPARE(p.child<QPushButton>("validUntilButton")->text(), QStringLiteral("Seçiniz"));
    QVERIFY(!p.page->form()->validUntil());
    QVERIFY(p.saveButton()->isEnabled());
    // The saved quote is the only row shown and counts as offered.
    QCOMPARE(p.page->table()->visibleRecords().size(), size_t(1));
    QCOMPARE(p.page->cards()->counts(), QList<int>({1, 0, 0, 0}));
}

void TestQuotesPage::pickedDatesAndPickerBounds() {
    Page p;
    p.open();
    auto* quoteDate = p.child<QPushButton>("quoteDateButton");
    auto* validUntil = p.child<QPushButton>("validUntilButton");
    // The validity picker opens at the quote date while there is no validity date.
    p.platform.dates.dateAnswer = QDate(2025, 3, 5);
    quoteDate->click();
    QCOMPARE(p.platform.dates.dateRequests.last().initial, QDate(2026, 12, 16));
    // With no answer the picker counts as cancelled. The validity picker opens at the new quote
    // date, and its button keeps "Seçiniz".
    p.platform.dates.dateAnswer.reset();
    validUntil->click();
    QCOMPARE(p.platform.dates.dateRequests.last().initial, QDate(2025, 3, 5));
    QCOMPARE(validUntil->text(), QStringLiteral("Seçiniz"));
    // A validity date before the quote date is taken.
    p.platform.dates.dateAnswer = QDate(2025, 3, 1);
    validUntil->click();
    for (const auto& r : p.platform.dates.dateRequests) {
        QCOMPARE(r.first, QDate(2020, 1, 1));
        QCOMPARE(r.last, QDate(2100, 1, 1));
    }
    p.fillForm();
    p.saveButton()->click();
    const QList<StoredQuote> rows = storedQuotes();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].quoteDate, march2025(5).toMSecsSinceEpoch());
    QCOMPARE(rows[0].validUntil, std::optional<qint64>(march2025(1).toMSecsSinceEpoch()));
    // After the save the quote date is the moment of saving again.
    QCOMPARE(p.page->form()->quoteDate(), p.platform.clock.fixed);
    QCOMPARE(quoteDate->text(), QStringLiteral("16.12.2026"));

    // A clock before the first pickable day: every picker opens at the nearest allowed day.
    p.platform.clock.fixed = QDateTime(QDate(2019, 6, 1), QTime(9, 0));
    p.page.reset();
    p.open();
    p.platform.dates.dateRequests.clear();
    p.platform.dates.dateAnswer.reset();
    p.child<QPushButton>("quoteDateButton")->click();
    p.child<QPushButton>("validUntilButton")->click();
    p.rangeButton()->click();
    QCOMPARE(p.platform.dates.dateRequests.size(), 3);
    for (const auto& r : p.platform.dates.dateRequests)
        QCOMPARE(r.initial, QDate(2020, 1, 1));
}

void TestQuotesPage::requiredFields() {
    Page p;
    p.provider->addQuoteFormField(field(QStringLiteral("model"), {.name = "Model", .order = 1}));
    FieldParts serial{.name = "Seri No", .required = true, .order = 2};
    p.provider->addQuoteFormField(field(QStringLiteral("serial"), serial));
    p.open();
    // Waits for the window to be active, since focus checks fail on an inactive window.
    QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
    p.saveButton()->click();
    // Nothing is stored while required inputs are empty. The optional "model" field has no error
    // label at all, and its caption carries no " *".
    QCOMPARE(storedQuotes().size(), 0);
    for (const char* name : {"customerNameError", "phoneError", "feeError", "partPriceError",
                             "customFieldError_serial"})
        QVERIFY2(p.errorShown(name), name);
    QVERIFY(!p.page->findChild<QLabel*>("customFieldError_model"));
    // Focus moves to the first failing input, the customer name.
    QTRY_VERIFY(p.child<QWidget>("customerNameInput")->hasFocus());
    QCOMPARE(p.child<QLabel>("customFieldLabel_model")->text(), QStringLiteral("Model"));

    // Only the required custom field left: the focus goes to it. Blanks pass.
    p.fillForm();
    p.saveButton()->click();
    QCOMPARE(storedQuotes().size(), 0);
    QVERIFY(!p.errorShown("customerNameError"));
    QVERIFY(p.errorShown("customFieldError_serial"));
    QTRY_VERIFY(p.child<QWidget>("customField_serial")->hasFocus());
    // A single blank fills the required field, so its check does not trim the text. The error
    // hides on typing, before any save.
    typeText(p.child<QLineEdit>("customField_serial"), QStringLiteral(" "));
    QVERIFY(!p.errorShown("customFieldError_serial"));
    p.saveButton()->click();
    QCOMPARE(storedQuotes().size(), 1);
    // The blank is stored exactly as typed.
    QVERIFY(storedQuotes()[0].extra.contains(QStringLiteral(R"("serial":" ")")));
}

void TestQuotesPage::failedSaveKeepsTheForm() {
    Page p;
    p.provider->addQuoteFormField(field(QStringLiteral("model"), QStringLiteral("Model")));
    p.open();
    p.fillForm();
    typeText(p.child<QLineEdit>("customField_model"), QStringLiteral("A55"));
    p.platform.dates.dateAnswer = QDate(2025, 4, 1);
    p.child<QPushButton>("validUntilButton")->click();
    // The trigger aborts every insert into quotes with "disk full", so the save fails inside
    // SQLite.
    AppDatabase::instance().database().exec("CREATE TRIGGER refused BEFORE INSERT ON quotes "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // From the keyboard: the focus stays on "Kaydet" for another try, not on the list's search
    // that the disabled button handed it to.
    QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
    p.saveButton()->setFocus();
    QTRY_VERIFY(p.saveButton()->hasFocus());
    // Space on the focused button presses it, as a user would from the keyboard.
    QTest::keyClick(p.saveButton(), Qt::Key_Space);
    QCOMPARE(storedQuotes().size(), 0);
    QCOMPARE(QApplication::focusWidget(), p.saveButton());
    // The provider's list stays empty after the failed insert, and so does the table.
    QCOMPARE(p.provider->quotes().size(), 0);
    QVERIFY(MessageBar::lastMessage().text.startsWith(QStringLiteral("Teklif kaydedilemedi: ")));
    QVERIFY(MessageBar::lastMessage().text.contains(QStringLiteral("disk full")));
    // Everything stays as typed, so the user can try again.
    QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QStringLiteral("Ayşe Kaya"));
    QCOMPARE(p.child<QLineEdit>("feeInput")->text(), QStringLiteral("1250,50"));
    QCOMPARE(p.child<QLineEdit>("customField_model")->text(), QStringLiteral("A55"));
    QCOMPARE(p.child<QPushButton>("validUntilButton")->text(), QStringLiteral("01.04.2025"));
    QVERIFY(p.saveButton()->isEnabled());
    QCOMPARE(p.page->table()->emptyTextShown(), std::optional<QString>("Henüz kayıt yok."));

    // With the trigger dropped, pressing save again stores the kept form. Here there is no custom
    // fee, so the base fee follows "model" in the extra fields.
    AppDatabase::instance().database().exec("DROP TRIGGER refused");
    p.saveButton()->click();
    const QList<StoredQuote> rows = storedQuotes();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].extra,
             QStringLiteral(R"({"model":"A55","fee":"1250.50","partPrice":"300.00"})"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Teklif kaydedildi"));
}

// The amount inputs keep every character typed: the save reads the text as meant or refuses
// it, so no filter turns "1.250,75" into 1.25 on the way.
void TestQuotesPage::amountFilter_data() {
    // In every row the text shown equals the text typed.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal comma") << "1250,50"
                                   << "1250,50";
    QTest::newRow("decimal point") << "1250.50"
                                   << "1250.50";
    QTest::newRow("a third decimal stays") << "12,345"
                                           << "12,345";
    QTest::newRow("letters stay") << "abc"
                                  << "abc";
    QTest::newRow("thousands stay") << "1.250,75"
                                    << "1.250,75";
}

void TestQuotesPage::amountFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Page p;
    p.open();
    // Both amount inputs follow the same rule, so each is checked with the same text.
    for (const char* name : {"feeInput", "partPriceInput"}) {
        auto* input = p.child<QLineEdit>(name);
        typeText(input, typed);
        QCOMPARE(input->text(), shown);
    }
}

void TestQuotesPage::phoneRuleOnChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A leading 5 gets +90. A leading + or 0 stays, and blanks and dashes are dropped.
    QTest::newRow("a mobile number gets +90") << "5"
                                              << "+905";
    QTest::newRow("a typed plus stays") << "+"
                                        << "+";
    QTest::newRow("a leading zero stays") << "05321234567"
                                          << "05321234567";
    QTest::newRow("blanks and dashes are dropped") << "0532 123-45"
                                                   << "053212345";
    QTest::newRow("+90 already") << "+905321234567"
                                 << "+905321234567";
}

void TestQuotesPage::phoneRuleOnChange() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Page p;
    p.open();
    auto* phone = p.child<QLineEdit>("phoneInput");
    typeText(phone, typed);
    QCOMPARE(phone->text(), shown);
    // The cursor ends after the rewritten text, so further typing goes on at the end.
    QCOMPARE(phone->cursorPosition(), int(shown.size()));
}

void TestQuotesPage::tabOrderFollowsTheCard() {
    Page p;
    p.provider->addQuoteFormField(field(QStringLiteral("model"), {.name = "Model", .order = 1}));
    FieldParts brand{.name = "Marka", .type = "dropdown", .order = 2};
    brand.options = QStringList{"Apple"};
    p.provider->addQuoteFormField(field(QStringLiteral("brand"), brand));
    // 21 quotes give a second page, so the pager's next button can take focus. Page 1 holds detail
    // buttons 0 to 19.
    QList<Quote> list;
    for (int i = 0; i < 21; ++i)
        list << quote(QString::number(100 + i), "Ali", march2025(1).addSecs(60 * i));
    p.add(list);
    p.open();
    QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
    p.child<QWidget>("customerNameInput")->setFocus();
    QTRY_VERIFY(p.child<QWidget>("customerNameInput")->hasFocus());
    // Form inputs in card order, with the date buttons after the phone and the custom fields by
    // their order. Then save, and then the list's filters.
    QStringList expected{"phoneInput",      "quoteDateButton",   "validUntilButton",
                         "serviceInput",    "feeInput",          "partPriceInput",
                         "notesInput",      "customField_model", "customField_brand",
                         "quoteSaveButton", "searchField",       "statusFilter",
                         "dateRangeButton"};
    // Then the rows' "Detay" buttons from the top, then the pager, not cell after cell.
    for (int row = 0; row < 20; ++row)
        expected << QStringLiteral("detailButton_%1").arg(row);
    expected << "pagerNext";
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // Each Tab is sent to whichever widget has focus now, and the widget it moves to is
        // recorded.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    // A press of Space on a focused "Detay" asks for that quote.
    QSignalSpy detail(p.page.get(), &QuotesPage::detailRequested);
    auto* first = p.page->table()->view()->findChild<QWidget*>("detailButton_0");
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    QCOMPARE(detail.size(), 1);
    // Row 0 shows the newest quote, index 20, whose id is "120".
    QCOMPARE(detail[0][0].toString(), QStringLiteral("120"));
}

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestQuotesPage)
#include "test_quotes_page.moc"
