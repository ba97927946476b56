/*
 * Drives the paged record table widget and its helpers through Qt Test. It covers page slicing,
 * the pager's numbered buttons, column width sharing, search over texts prepared at reload, the
 * empty-state text, custom field columns and the per-row detail buttons. Most slots build a
 * Fixture, which owns a vector of records and a table whose callbacks read that vector by record
 * index; a test changes the vector, then calls reload with the new count. Rows appear newest
 * first, 20 to a page as the slicing rows expect. The pageSlice and shareColumnWidths functions
 * and PageNumbers are also checked on their own, without a table.
 */
#include "widgets/paged_record_table.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <vector>

using namespace selvano;

namespace {

// One record of the plain list; extra holds the JSON fields that a custom column or the second
// search text reads.
struct Rec {
    QString name;
    QString phone;
    qint64 key = 0; // larger first
    JsonMap extra;
};

// A table over a plain list, configured the way a record page configures it.
struct Fixture {
    // Indexed by the record numbers the table passes to every callback, so it must hold at least
    // as many entries as the count last given to reload.
    std::vector<Rec> recs;
    // Owned: deleted in the destructor, and a test may swap it for a table it builds itself.
    PagedRecordTable* table = nullptr;

    // Every callback captures this, so a Fixture must stay where it was built; a copy would leave
    // the table reading the original's records.
    explicit Fixture(PagedTableConfig config = {}) {
        // Reports the two flags it receives as 0 or 1, so a test can read from the label which of
        // filter and search the table said were active.
        config.emptyText = [](bool f, bool s) -> std::optional<QString> {
            return QStringLiteral("empty f=%1 s=%2").arg(f).arg(s);
        };
        // A config that brings its own search texts keeps them; otherwise the name and the "not"
        // field of extra are searched, as two separate texts.
        if (!config.searchTexts)
            config.searchTexts = [this](int i) {
                return QStringList{recs[size_t(i)].name, recs[size_t(i)].extra.text("not")};
            };
        // The phone is handed over as a text searched as stored, without the lower-casing the
        // other texts get, as the search rows show.
        config.searchTextsAsStored = [this](int i) { return QStringList{recs[size_t(i)].phone}; };
        // Orders by key descending; fill gives record k the key k, so the highest index is shown
        // first.
        config.before = [this](int a, int b) { return recs[size_t(a)].key > recs[size_t(b)].key; };
        table = new PagedRecordTable(config);
        ColumnDef name;
        name.header = QStringLiteral("Ad");
        name.minWidth = 90;
        name.maxWidth = 180;
        name.text = [this](int i) { return recs[size_t(i)].name; };
        table->setColumns({name});
        // Resized and shown so that layout, header height and visibility checks see real geometry.
        table->resize(1000, 600);
        table->show();
    }
    ~Fixture() { delete table; }
    void fill(int n) {
        recs.clear();
        // Listed oldest first, so the order has work to do: record k is "R<k>", newest = n-1.
        for (int k = 0; k < n; ++k)
            recs.push_back({QStringLiteral("R%1").arg(k), QString(), k, {}});
        // Called only after the vector is filled, because the table reads the records through the
        // callbacks while reloading.
        table->reload(n);
    }
    // Maps the rows the table shows on the current page back to names, in the order shown.
    QStringList visibleNames() const {
        QStringList names;
        for (int r : table->visibleRecords())
            names << recs[size_t(r)].name;
        return names;
    }
    template <class T> T* child(const QString& name) const { return table->findChild<T*>(name); }
};

} // namespace

class TestPagedRecordTable : public QObject {
    Q_OBJECT

private slots:
    // The table is as high as its header and rows, a header of a set height too: nothing of
    // the header or the last row is cut, with or without a sideways scroll bar.
    void heightHoldsHeaderAndRows_data() {
        QTest::addColumn<int>("headerHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::newRow("style's header, three rows") << 0 << 3 << 1000;
        QTest::newRow("set header, no rows") << 56 << 0 << 1000;
        QTest::newRow("set header, three rows") << 56 << 3 << 1000;
        QTest::newRow("set header, narrow, no rows") << 56 << 0 << 60;
        QTest::newRow("set header, narrow, three rows") << 56 << 3 << 60;
    }
    void heightHoldsHeaderAndRows() {
        QFETCH(int, headerHeight);
        QFETCH(int, rows);
        QFETCH(int, width);
        PagedTableConfig config;
        config.headerHeight = headerHeight;
        config.rowHeight = 72;
        Fixture f(config);
        // The 60-wide rows leave less room than the 90-pixel minimum of the name column alone, the
        // case with a sideways scroll bar.
        f.table->resize(width, 600);
        f.fill(rows);
        // Lets queued layout and resize events run before any geometry is read.
        QCoreApplication::processEvents();
        auto* view = f.child<QTableView>("recordTableView");
        QVERIFY(view);
        auto* header = view->horizontalHeader();
        // With 0 the style chooses the header height, so only a set height is compared exactly.
        if (headerHeight > 0)
            QCOMPARE(header->height(), headerHeight);
        // Inside the frame, the header and every row fit above the sideways scroll bar.
        QScrollBar* sideways = view->horizontalScrollBar();
        // The frame counts on both sides, and a visible sideways bar takes its height from the
        // room inside; with a 56 header and three 72 rows the inside must reach 272.
        const int inside = view->height() - 2 * view->frameWidth() -
                           (sideways->isVisible() ? sideways->height() : 0);
        QVERIFY2(
            inside >= header->height() + rows * 72,
            qPrintable(QStringLiteral("%1 < %2").arg(inside).arg(header->height() + rows * 72)));
        // A vertical maximum of 0 means the rows never scroll: the view grew to hold them instead.
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    }

    void slicesPages_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QList<int>>("expected"); // pages, page, first, end
        QTest::newRow("none") << 0 << 1 << QList<int>{0, 1, 0, 0};
        // With no records there are zero pages, yet page 1 is reported and first equals end, an
        // empty range.
        QTest::newRow("none, page 3 requested") << 0 << 3 << QList<int>{0, 1, 0, 0};
        QTest::newRow("exactly one page") << 20 << 1 << QList<int>{1, 1, 0, 20};
        // 21 records: page 2 starts at index 20 and ends, exclusive, at 21.
        QTest::newRow("21: second page holds one") << 21 << 2 << QList<int>{2, 2, 20, 21};
        QTest::newRow("41: third page holds one") << 41 << 3 << QList<int>{3, 3, 40, 41};
        // A request for page 7 of three pages clamps to page 3 rather than giving an empty slice.
        QTest::newRow("past the end clamps to last") << 41 << 7 << QList<int>{3, 3, 40, 41};
        QTest::newRow("below 1 clamps to 1") << 21 << 0 << QList<int>{2, 1, 0, 20};
    }
    void slicesPages() {
        QFETCH(int, count);
        QFETCH(int, requested);
        QFETCH(QList<int>, expected);
        // pageSlice works on numbers alone, so no widget is built here.
        const PageSlice s = pageSlice(count, requested);
        QCOMPARE((QList<int>{s.pageCount, s.page, s.first, s.end}), expected);
    }

    // Newest first, 20 a page, pager from two pages on with arrows enabled by position.
    void pagesThroughTheRecords_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("firstAndLast");
        QTest::addColumn<bool>("pagerShown");
        QTest::addColumn<int>("numberButtons");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<bool>("nextEnabled");
        // All 20 fit one page: the pager stays hidden, yet it still holds one number and both
        // arrows are disabled.
        QTest::newRow("20 records")
            << 20 << 1 << QStringList{"R19", "R0"} << false << 1 << false << false;
        QTest::newRow("21, page 1")
            << 21 << 1 << QStringList{"R20", "R1"} << true << 2 << false << true;
        // Page 2 of 21 shows R0, the oldest record, alone.
        QTest::newRow("21, page 2")
            << 21 << 2 << QStringList{"R0", "R0"} << true << 2 << true << false;
        QTest::newRow("41, page 2")
            << 41 << 2 << QStringList{"R20", "R1"} << true << 3 << true << true;
        QTest::newRow("41, page 3")
            << 41 << 3 << QStringList{"R0", "R0"} << true << 3 << true << false;
    }
    void pagesThroughTheRecords() {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(QStringList, firstAndLast);
        QFETCH(bool, pagerShown);
        QFETCH(int, numberButtons);
        QFETCH(bool, previousEnabled);
        QFETCH(bool, nextEnabled);
        Fixture f;
        f.fill(count);
        // Reach the page the way the user does: numbered button.
        PageNumbers* numbers = f.table->pager()->numbers();
        // A hidden number strip means a single page, which is already current, so no click is
        // made.
        if (numbers->isVisible())
            QTest::mouseClick(numbers, Qt::LeftButton, {}, numbers->buttonRect(page).center());
        QCOMPARE(f.table->currentPage(), page);
        const QStringList names = f.visibleNames();
        QCOMPARE((QStringList{names.first(), names.last()}), firstAndLast);
        QCOMPARE(f.table->pager()->isVisible(), pagerShown);
        QCOMPARE(numbers->count(), numberButtons);
        QCOMPARE(f.child<QToolButton>("pagerPrevious")->isEnabled(), previousEnabled);
        QCOMPARE(f.child<QToolButton>("pagerNext")->isEnabled(), nextEnabled);
        // The model holds only the current page's rows, so its row count equals the names shown,
        // e.g. 1 on the last page of 21.
        QCOMPARE(f.table->model()->rowCount(), int(names.size()));
    }

    // Up to ten pages every page is numbered; beyond, the first, the last and the pages around
    // the current one, with "…" for the runs left out.
    void numbersBeyondTenPages_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2 pages") << 2 << 1 << "1 2";
        QTest::newRow("10 pages") << 10 << 5 << "1 2 3 4 5 6 7 8 9 10";
        // The rows imply two pages either side of the current one, with page 1 and the last always
        // present; at page 1 that gives 1 2 3 and a gap before 11.
        QTest::newRow("11 pages, first") << 11 << 1 << "1 2 3 … 11";
        QTest::newRow("11 pages, middle") << 11 << 6 << "1 … 4 5 6 7 8 … 11";
        QTest::newRow("11 pages, one page left out shows its number")
            << 11 << 4 << "1 2 3 4 5 6 … 11";
        QTest::newRow("11 pages, last") << 11 << 11 << "1 … 9 10 11";
        // At page 1250 of 2500 the window is 1248 to 1252, with an ellipsis on each side.
        QTest::newRow("2,500 pages, middle")
            << 2500 << 1250 << "1 … 1248 1249 1250 1251 1252 … 2500";
        // At 2499 the window would run to 2501 but stops at the last page, so no closing ellipsis
        // is shown.
        QTest::newRow("2,500 pages, last but one") << 2500 << 2499 << "1 … 2497 2498 2499 2500";
    }
    void numbersBeyondTenPages() {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, shown);
        // Built alone, without a table, to check its entries and geometry.
        PageNumbers numbers;
        numbers.setPages(count, current);
        // Sized by its own heightForWidth before showing, so the laid-out buttons match what
        // heightForWidth reports.
        numbers.resize(1000, numbers.heightForWidth(1000));
        numbers.show();
        QStringList texts;
        // Entries above 0 are page numbers; any other entry stands for an ellipsis.
        for (int page : numbers.entries())
            texts << (page > 0 ? QString::number(page) : QStringLiteral("…"));
        QCOMPARE(texts.join(' '), shown);
        // One line at a laptop's width, and every numbered page is a working button.
        QCOMPARE(numbers.heightForWidth(1000), numbers.minimumSizeHint().height());
        QSignalSpy clicked(&numbers, &PageNumbers::pageClicked);
        // Clicking the last page's rectangle must emit pageClicked once, carrying that page
        // number.
        QTest::mouseClick(&numbers, Qt::LeftButton, {}, numbers.buttonRect(count).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), count);
    }

    // Thousands of pages (numbering all of them) wrap onto lines within the width, in reading
    // order, and a click is a press and a release on the same number.
    void numbersWrapAndClick() {
        // The loop below expects a button for each of the 300 pages under this style.
        PageNumbers numbers(PagerStyle{.allPagesUpTo = 0});
        numbers.setPages(300, 7);
        numbers.resize(400, numbers.heightForWidth(400));
        numbers.show();
        // A height of more than ten lines shows the buttons wrapped.
        QVERIFY(numbers.heightForWidth(400) > numbers.minimumSizeHint().height() * 10);
        // The last page's button sits on the bottom line, so the reported height ends exactly at
        // its bottom edge.
        QCOMPARE(numbers.heightForWidth(400), numbers.buttonRect(300).bottom() + 1);
        for (int page = 1; page <= 300; ++page) {
            const QRect r = numbers.buttonRect(page);
            QVERIFY2(r.left() >= 0 && r.right() < 400, qPrintable(QString::number(page)));
            if (page > 1) {
                const QRect before = numbers.buttonRect(page - 1);
                // Reading order: each button lies on a lower line than the one before, or further
                // right on the same line.
                QVERIFY(r.top() > before.top() ||
                        (r.top() == before.top() && r.left() > before.right()));
            }
            // pageAt must invert buttonRect at each button's centre.
            QCOMPARE(numbers.pageAt(r.center()), page);
        }

        QSignalSpy clicked(&numbers, &PageNumbers::pageClicked);
        QTest::mouseClick(&numbers, Qt::LeftButton, {}, numbers.buttonRect(150).center());
        // A press on 3 released over 4 is not a click, so only the click on 150 is counted.
        QTest::mousePress(&numbers, Qt::LeftButton, {}, numbers.buttonRect(3).center());
        QTest::mouseRelease(&numbers, Qt::LeftButton, {}, numbers.buttonRect(4).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), 150);
    }

    void arrowsAndClampAfterShrinking() {
        Fixture f;
        // 41 records make three pages, the third holding one record.
        f.fill(41);
        f.child<QToolButton>("pagerNext")->click();
        f.child<QToolButton>("pagerNext")->click();
        QCOMPARE(f.table->currentPage(), 3);
        f.child<QToolButton>("pagerPrevious")->click();
        QCOMPARE(f.table->currentPage(), 2);
        // Brings back page 3 after the arrows moved off it.
        f.table->setCurrentPage(3);
        // The last record of page 3 goes: page 2 is shown, and stays the current page.
        f.recs.erase(f.recs.begin());
        f.table->reload(40);
        QCOMPARE(f.table->currentPage(), 2);
        // After the erase, index 0 holds R1, whose key 1 is now the smallest, so it ends page 2.
        QCOMPARE(f.visibleNames().last(), QStringLiteral("R1"));
        f.recs.clear();
        // With no records pageSlice reports page 1, and the table follows it.
        f.table->reload(0);
        QCOMPARE(f.table->currentPage(), 1);
    }

    // Any change of search or filter returns to page 1 unless the page asks to keep it.
    void changesReturnToFirstPage_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("keepPage");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("search") << "search" << false << 1;
        QTest::newRow("filter") << "filter" << false << 1;
        QTest::newRow("cleared filter") << "clear" << false << 1;
        QTest::newRow("filter keeping the page") << "filter" << true << 3;
    }
    void changesReturnToFirstPage() {
        QFETCH(QString, change);
        QFETCH(bool, keepPage);
        QFETCH(int, pageAfter);
        Fixture f;
        // 60 records are exactly three pages, so page 3 is valid before the change.
        f.fill(60);
        f.table->setCurrentPage(3);
        // The last argument is passed as !keepPage; the test expects page 1 whenever it is true.
        if (change == "search")
            f.table->setSearchQuery(QStringLiteral("r"), !keepPage);
        else if (change == "filter")
            f.table->setFilter([](int) { return true; }, true, !keepPage);
        else
            f.table->setFilter({}, false, !keepPage);
        QCOMPARE(f.table->currentPage(), pageAfter);
    }

    void searchesPreparedTexts_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // The query is lower-case while the stored name is in capitals, Ş included.
        QTest::newRow("lower-cased name") << "ayşe" << QStringList{"AYŞE Kaya"};
        QTest::newRow("part of a name in any case") << "kay" << QStringList{"AYŞE Kaya"};
        // Found through the extra "not" field, the record's second search text.
        QTest::newRow("second text of a record") << "ön cam" << QStringList{"AYŞE Kaya"};
        // The name and the second text are matched one at a time, so a query spanning both finds
        // nothing.
        QTest::newRow("never across two texts") << "kayaön" << QStringList{};
        // "+X9" is searched as stored, so lower-case x9 misses it.
        QTest::newRow("as-stored text keeps its capitals") << "x9" << QStringList{};
        QTest::newRow("as-stored text as it is") << "X9" << QStringList{"Ali"};
        QTest::newRow("empty finds all") << "" << QStringList{"AYŞE Kaya", "Ali"};
    }
    void searchesPreparedTexts() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Fixture f;
        f.recs = {{"AYŞE Kaya", "0555", 1, *JsonMap::fromJsonText(R"({"not":"Ön cam"})")},
                  {"Ali", "+X9", 2, {}}};
        // reload prepares each record's texts before the query is set.
        f.table->reload(2);
        f.table->setSearchQuery(query);
        QStringList names;
        // matches covers every matching record, not just one page; the names are sorted so the
        // check does not depend on key order.
        for (int r : f.table->matches())
            names << f.recs[size_t(r)].name;
        names.sort();
        QCOMPARE(names, found);
    }

    void equalKeysKeepListOrder() {
        Fixture f;
        // b and d, with key 2, come first, then a and c with key 1, each pair keeping its list
        // order.
        f.recs = {{"a", {}, 1, {}}, {"b", {}, 2, {}}, {"c", {}, 1, {}}, {"d", {}, 2, {}}};
        f.table->reload(4);
        QCOMPARE(f.visibleNames(), (QStringList{"b", "d", "a", "c"}));
    }

    void showsEmptyTextOrHeaderOnly_data() {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("shown"); // "" = header row only
        // f and s in the label are the flags the table passed to emptyText.
        QTest::newRow("nothing set") << true << false << ""
                                     << "empty f=0 s=0";
        QTest::newRow("filter") << true << true << ""
                                << "empty f=1 s=0";
        QTest::newRow("search") << true << false << "zz"
                                << "empty f=0 s=1";
        QTest::newRow("both") << true << true << "zz"
                              << "empty f=1 s=1";
        // An emptyText that returns no value leaves the view with its header row and no label.
        QTest::newRow("page without empty text") << false << true << "zz"
                                                 << "";
    }
    void showsEmptyTextOrHeaderOnly() {
        QFETCH(bool, withText);
        QFETCH(bool, filter);
        QFETCH(QString, query);
        QFETCH(QString, shown);
        Fixture f;
        // The replacement gets only the empty-text callback and no columns; the Fixture's
        // destructor deletes it in place of the first table.
        if (!withText) {
            PagedTableConfig c;
            c.emptyText = [](bool, bool) { return std::optional<QString>(); };
            delete f.table;
            f.table = new PagedRecordTable(c);
            f.table->show();
        }
        f.fill(3);
        f.table->setSearchQuery(query);
        // The filter rejects every record, so no record remains in any row; its second argument is
        // what reaches emptyText as f.
        f.table->setFilter([](int) { return false; }, filter);
        // value_or with an empty string lets the row without text compare against "".
        QCOMPARE(f.table->emptyTextShown().value_or(QString()), shown);
        QCOMPARE(f.table->emptyLabel()->isVisible(), !shown.isEmpty());
        QCOMPARE(f.table->view()->isVisible(), shown.isEmpty());
        QVERIFY(!f.table->pager()->isVisible());
        QCOMPARE(f.table->model()->rowCount(), 0);
    }

    // The columns share W − allowance − gap·(n − 1): each at least its minimum, the rest
    // shared out equally up to each column's maximum; the allowance goes before the table
    // would scroll sideways, and the "Detay" column is never narrower than its button.
    void sharesWidthOverColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("customColumns");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<int>>("widths"); // 0: as wide as the "Detay" button needs
        // Detay 40–80, then Tarih 70–120, name 90–180, phone 110–180, issue 110–400, custom;
        // the view's frame takes 2 of W.
        QTest::newRow("wide, one custom: every column at its maximum")
            << 1300 << 1 << 48 << 0 << QList<int>{80, 120, 180, 180, 400, 200};
        // 950 shared: 150 each where the bounds allow.
        QTest::newRow("medium, two custom")
            << 1000 << 2 << 48 << 0 << QList<int>{80, 120, 150, 150, 150, 150, 150};
        // Too narrow for the minimums: each column takes its minimum and the total passes the
        // width, so the sideways scroll bar appears.
        QTest::newRow("narrow: minimums hold")
            << 600 << 2 << 48 << 0 << QList<int>{0, 70, 90, 110, 110, 100, 100};
        // 998 − 5·32 − 64 = 774 shared (143 each, the odd pixels to the first that can
        // grow), the gap added to each column but the last.
        QTest::newRow("with column gaps")
            << 1000 << 1 << 64 << 32 << QList<int>{112, 152, 176, 176, 175, 143};
        // The minimums need 656 + 64 of the allowance's 64: the allowance is given up.
        QTest::newRow("allowance given up before scrolling")
            << 700 << 2 << 64 << 0 << QList<int>{0, 70, 90, 110, 110, 100, 100};
    }
    void sharesWidthOverColumns() {
        QFETCH(int, width);
        QFETCH(int, customColumns);
        QFETCH(int, allowance);
        QFETCH(int, gap);
        QFETCH(QList<int>, widths);
        PagedTableConfig c;
        c.fixedAllowance = allowance;
        c.columnGap = gap;
        c.detail->textPointSize = 9; // a button narrower than 80 in any font
        // The config's detail column puts the Detay column ahead of the columns set below.
        PagedRecordTable table(c);
        auto col = [](int lo, int hi) {
            ColumnDef s;
            s.minWidth = lo;
            s.maxWidth = hi;
            s.text = [](int) { return QString(); };
            return s;
        };
        // The bounds listed in the row comments: date, name, phone, issue, then custom columns of
        // 100 to 200.
        std::vector<ColumnDef> columns{col(70, 120), col(90, 180), col(110, 180), col(110, 400)};
        for (int i = 0; i < customColumns; ++i)
            columns.push_back(col(100, 200));
        table.setColumns(columns);
        // One record, so a detail button exists to measure.
        table.reload(1);
        table.resize(width, 400);
        table.show();
        QList<int> shown = table.columnWidths();
        // A 0 in the expected list stands for the button's own width, which depends on the font,
        // so it is compared separately and then zeroed.
        if (widths.first() == 0) {
            // At its least: the button whole.
            auto* button = table.findChild<QToolButton*>(QStringLiteral("detailButton_0"));
            QVERIFY(button);
            QCOMPARE(shown.first(), std::max(40, button->sizeHint().width()));
            shown.first() = 0;
        }
        QCOMPARE(shown, widths);
        // Nothing scrolls sideways while the minimums fit.
        const int frame = 2 * table.view()->frameWidth();
        int total = 0;
        for (int w : table.columnWidths())
            total += w;
        // The bar may scroll only when the columns together pass the width left inside the frame.
        QCOMPARE(table.view()->horizontalScrollBar()->maximum() > 0, total > width - frame);
    }

    void shareColumnWidths_data() {
        QTest::addColumn<QList<int>>("bounds"); // min, max, min, max, …
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("equal shares")
            << QList<int>{50, 200, 50, 200} << 300 << QList<int>{150, 150};
        // 460 over three gives 153 each, but the first is capped at 60, and its leftover goes to
        // the other two, 200 each.
        QTest::newRow("a capped column leaves its share")
            << QList<int>{50, 60, 50, 400, 50, 400} << 460 << QList<int>{60, 200, 200};
        // The 250 minimum holds, and the remaining 150 goes to the second column.
        QTest::newRow("a large minimum keeps it")
            << QList<int>{250, 300, 50, 400} << 400 << QList<int>{250, 150};
        QTest::newRow("too narrow: every minimum")
            << QList<int>{100, 200, 120, 200} << 150 << QList<int>{100, 120};
        QTest::newRow("room left over at every maximum")
            << QList<int>{50, 80, 50, 90} << 500 << QList<int>{80, 90};
        QTest::newRow("the odd pixels to the first")
            << QList<int>{10, 100, 10, 100, 10, 100} << 98 << QList<int>{33, 33, 32};
        // When the maximum is below the minimum, the minimum wins.
        QTest::newRow("a maximum below its minimum") << QList<int>{90, 40} << 300 << QList<int>{90};
    }
    void shareColumnWidths() {
        QFETCH(QList<int>, bounds);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        std::vector<std::pair<int, int>> pairs;
        // Reads the bounds pairwise; an odd trailing value would be dropped.
        for (qsizetype i = 0; i + 1 < bounds.size(); i += 2)
            pairs.emplace_back(bounds[i], bounds[i + 1]);
        const std::vector<int> shared = selvano::shareColumnWidths(pairs, available);
        QCOMPARE(QList<int>(shared.begin(), shared.end()), widths);
    }

    // A header too long for its column wraps at its blanks onto a second line (the header
    // grows to hold it) and is cut nowhere: its longest word sets the column's least width.
    void headerWrapsAndHoldsItsLongestWord() {
        PagedTableConfig c;
        // With no detail column, the date column is the first and only one.
        c.detail.reset();
        c.headerBold = true;
        c.headerPointSize = 14;
        PagedRecordTable table(c);
        ColumnDef date;
        date.header = QStringLiteral("Randevu Tarihi");
        date.minWidth = 40;
        date.maxWidth = 60;
        date.text = [](int) { return QStringLiteral("x"); };
        table.setColumns({date});
        table.resize(400, 300);
        table.show();
        QHeaderView* header = table.view()->horizontalHeader();
        // Rebuilds the header font the config asks for, to measure the words as drawn.
        QFont font = header->font();
        font.setPointSize(14);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int width = table.columnWidths().first();
        // Wider than the longest word but narrower than the whole header, so the header has to
        // wrap onto two lines.
        QVERIFY2(width > metrics.horizontalAdvance(QStringLiteral("Randevu")),
                 qPrintable(QString::number(width)));
        QVERIFY(width < metrics.horizontalAdvance(QStringLiteral("Randevu Tarihi")));
        // Two lines of text need at least twice the line height.
        QVERIFY2(header->height() >= 2 * metrics.height(),
                 qPrintable(QString::number(header->height())));
        // The table is as high as its header and rows.
        QVERIFY(table.view()->height() >= header->height());
    }

    void customFieldColumnShowsStoredText_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("cell");
        QTest::newRow("stored text") << R"({"renk":"Siyah"})"
                                     << "Siyah";
        QTest::newRow("stored empty text shows empty") << R"({"renk":""})"
                                                       << "";
        QTest::newRow("missing shows the page's text") << R"({"other":"x"})"
                                                       << "-";
        // A JSON number is shown as its text.
        QTest::newRow("number as text") << R"({"renk":12})"
                                        << "12";
        // null reads as missing, so the page's "-" appears.
        QTest::newRow("stored null reads as missing") << R"({"renk":null})"
                                                      << "-";
    }
    void customFieldColumnShowsStoredText() {
        QFETCH(QString, json);
        QFETCH(QString, cell);
        FormFieldDefinition field;
        field.id = QStringLiteral("renk");
        field.fieldName = QStringLiteral("Cihaz Rengi ve Uzun Bir Ad");
        Fixture f;
        f.recs = {{"a", {}, 1, *JsonMap::fromJsonText(json)}};
        // Takes the field list, a default FieldSelect, the text for missing values, a flag left
        // false, and an accessor returning each record's extra map.
        auto columns = CustomFieldColumn::columnsFor(
            {field}, FieldSelect{}, QStringLiteral("-"), false,
            [&f](int i) -> const JsonMap& { return f.recs[size_t(i)].extra; });
        QCOMPARE(int(columns.size()), 1);
        // Replaces the Fixture's name column; the field's column is then read at index 1, after
        // the detail column.
        f.table->setColumns(columns);
        f.table->reload(1);
        auto* model = f.table->model();
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), field.fieldName);
        QCOMPARE(model->index(0, 1).data().toString(), cell);
        // The tooltip repeats the cell text.
        QCOMPARE(model->index(0, 1).data(Qt::ToolTipRole).toString(), cell);
        // Despite its long name, the field's column is expected to get at least 100 pixels.
        QCOMPARE(f.table->columnWidths().at(1) >= 100, true);
    }

    void detailButtonNamesItsRecord() {
        Fixture f;
        f.fill(3);
        QSignalSpy spy(f.table, &PagedRecordTable::detailRequested);
        // Buttons are named by row; newest first, fill(3) shows R2, R1, R0, so row 1 holds R1.
        auto* button = f.child<QToolButton>("detailButton_1");
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Detay"));
        button->click();
        QCOMPARE(spy.size(), 1);
        // detailRequested carries the record index, which is looked up in recs here.
        QCOMPARE(f.recs[size_t(spy.at(0).at(0).toInt())].name, QStringLiteral("R1"));
    }

    // A search keeps the detail buttons of the rows that stay; each opens the record its row
    // shows now.
    void detailButtonFollowsTheSearch() {
        Fixture f;
        f.fill(25); // newest first: row 0 is R24
        // A QPointer goes null if its button is deleted, so the later comparison also proves the
        // button was kept.
        QPointer<QToolButton> first = f.child<QToolButton>("detailButton_0");
        QSignalSpy spy(f.table, &PagedRecordTable::detailRequested);
        // Lower-case "r1" matches R1 and R10 to R19 among the 25 records.
        f.table->setSearchQuery(QStringLiteral("r1"));
        QCOMPARE(f.table->findChildren<QToolButton*>(QRegularExpression("^detailButton_")).size(),
                 11); // R19 … R10, R1
        // Row 0 keeps the same button object, which now stands for R19.
        QCOMPARE(f.child<QToolButton>("detailButton_0"), first.data());
        first->click();
        // Button 10 is on the last row, R1.
        f.child<QToolButton>("detailButton_10")->click();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(f.recs[size_t(spy.at(0).at(0).toInt())].name, QStringLiteral("R19"));
        QCOMPARE(f.recs[size_t(spy.at(1).at(0).toInt())].name, QStringLiteral("R1"));
    }

    void modelPassesTester() {
        Fixture f;
        // Parented to the table, the tester is deleted with it and checks every model change made
        // below.
        new QAbstractItemModelTester(
            f.table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, f.table);
        f.fill(45);
        f.table->setCurrentPage(3);
        f.table->setSearchQuery(QStringLiteral("r1"));
        f.table->setFilter([](int i) { return i % 2 == 0; }, true);
        // An empty column list and a refill to zero exercise removing all columns and then all
        // rows.
        f.table->setColumns({});
        f.fill(0);
        QCOMPARE(f.table->model()->rowCount(), 0);
    }

    // A keystroke over 50,000 records compares the texts prepared at the last reload: it
    // neither asks the page for them again nor makes a row or widget beyond the page.
    void searchUsesTextsPreparedAtReload() {
        int asked = 0;
        std::vector<Rec> recs;
        PagedTableConfig config;
        // Counts every request for search texts.
        config.searchTexts = [&](int i) {
            ++asked;
            return QStringList{recs[size_t(i)].name};
        };
        PagedRecordTable table(config);
        ColumnDef name;
        name.text = [&](int i) { return recs[size_t(i)].name; };
        table.setColumns({name});
        table.show();
        const int n = 50000;
        recs.reserve(n);
        for (int k = 0; k < n; ++k)
            recs.push_back({QStringLiteral("Müşteri %1 Yılmaz").arg(k), "0532", k, {}});
        table.reload(n);
        // reload asks for the texts once per record.
        QCOMPARE(asked, n);
        // Each query narrows as typing would; the last, "49999", matches only the final record's
        // name.
        for (const QString q : {"m", "mü", "müş", "yılmaz", "49999"})
            table.setSearchQuery(q);
        // No keystroke asked for texts again.
        QCOMPARE(asked, n);
        QCOMPARE(int(table.matches().size()), 1);
        QCOMPARE(table.model()->rowCount(), 1);
        table.setSearchQuery(QString());
        QCOMPARE(int(table.matches().size()), n);
        // All 50,000 match, yet the model holds one page of rowsPerPage rows, with as many detail
        // buttons.
        QCOMPARE(table.model()->rowCount(), rowsPerPage);
        QCOMPARE(table.findChildren<QToolButton*>(QRegularExpression("^detailButton_")).size(),
                 rowsPerPage);
    }
};

// Builds the application object the widgets need and runs each private slot, pairing data slots
// with their tests.
QTEST_MAIN(TestPagedRecordTable)
#include "test_paged_record_table.moc"
