#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "test_support.h"

#include "models/quote_status.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "services/roll_receipt.h"
#include "utils/app_error.h"
#include "widgets/message_bar.h"
#include "widgets/print_then_share.h"
#include "widgets/record_page.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace selvano;
using namespace selvano::test;

namespace {

// A record page of the kit alone: one column, no parts of its own; it records the records its
// detail was asked for and hands out its guarded actions.
class BarePage : public RecordPageOf<Quote> {
public:
    explicit BarePage(AppProvider& provider)
        : RecordPageOf(provider, &AppProvider::quotes, settings(), nullptr) {
        finish();
    }

    QStringList opened;
    DetailActions<Quote> guardedActions(DetailActions<Quote> actions) {
        return whilePageLives(std::move(actions));
    }

protected:
    void openDetail(const Quote& quote) override { opened << quote.customerName; }
    QList<FormFieldDefinition> columnFields() const override { return {}; }
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>&) override {
        return {fixedColumn(QStringLiteral("Ad"), 80, 200,
                            [this](int r) { return m_records[r].customerName; })};
    }

private:
    static RecordPageConfig settings() {
        RecordPageConfig c =
            RecordPageConfig::named(QStringLiteral("BarePage"), QStringLiteral("bare"));
        c.cards = statusCountCards(quoteStatuses());
        return c;
    }
};

// A kit page whose order is not the list's (by name), two records a page, with a count of
// the records whose search texts were prepared.
class SortedPage : public RecordPageOf<Quote> {
public:
    explicit SortedPage(AppProvider& provider)
        : RecordPageOf(provider, &AppProvider::quotes, settings(this), nullptr) {
        finish();
    }

    int textsPrepared = 0;

    // Only the records not "reddedildi" and, with a query, those it finds.
    void filterTo(const QString& query) {
        table()->setSearchAndFilter(
            query, [this](int r) { return m_records[r].status != QStringLiteral("reddedildi"); },
            true);
    }

protected:
    void openDetail(const Quote&) override {}
    QList<FormFieldDefinition> columnFields() const override { return {}; }
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>&) override {
        return {fixedColumn(QStringLiteral("Ad"), 80, 200,
                            [this](int r) { return m_records[r].customerName; }),
                fixedColumn(QStringLiteral("Tarih"), 80, 200,
                            [this](int r) { return m_records[r].quoteDate.toString(); })};
    }

private:
    static RecordPageConfig settings(SortedPage* page) {
        RecordPageConfig c =
            RecordPageConfig::named(QStringLiteral("SortedPage"), QStringLiteral("sorted"));
        c.cards = statusCountCards(quoteStatuses());
        c.table.rowsPerPage = 2;
        c.table.searchTexts = [page](int r) {
            ++page->textsPrepared;
            return QStringList{page->m_records[r].customerName};
        };
        c.table.before = [page](int a, int b) {
            return page->m_records[a].customerName < page->m_records[b].customerName;
        };
        return c;
    }
};

// What a page's table shows: per row the record's id and every column's text, then the
// pager's place.
template <class PageT> QStringList shownRows(const PageT& page) {
    QStringList shown;
    const PagedRecordModel* model = page.table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells{page.records()[model->rows()[size_t(row)]].id};
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(row, c).data(Qt::DisplayRole).toString();
        shown << cells.join(QLatin1Char('|'));
    }
    shown << QStringLiteral("page %1 of %2, %3 matches")
                 .arg(page.table()->currentPage())
                 .arg(page.table()->pageCount())
                 .arg(page.table()->matches().size());
    if (page.cards())
        for (int n : page.cards()->counts())
            shown << QString::number(n);
    return shown;
}

// A detail frame of a quote with one action that counts its presses.
DetailFrameConfig<Quote> frameConfig(AppProvider& provider, std::function<void(const Quote&)> run) {
    DetailFrameConfig<Quote> f;
    f.objectName = QStringLiteral("bareDetail");
    f.dialog.title = QStringLiteral("Detay");
    f.list = &AppProvider::quotes;
    f.rows = [](const Quote& q) {
        DetailRows rows;
        rows.set(QStringLiteral("Ad"), q.customerName);
        return rows;
    };
    f.actions = {{{QStringLiteral("Gönder"), {}, {}, QStringLiteral("sendButton"), {}}, run}};
    // What opens over the dialog is given the dialog.
    DetailFrameAction<Quote> over{{QStringLiteral("Aç"), {}, {}, QStringLiteral("overButton"), {}},
                                  {}};
    over.runOver = [run](QWidget* dialog, const Quote& q) {
        if (run && dialog && dialog->objectName() == QStringLiteral("bareDetail"))
            run(q);
    };
    f.actions.append(over);
    DetailFrameDeletion deletion;
    deletion.message = QStringLiteral("Silinsin mi?");
    deletion.failurePrefix = QStringLiteral("Silinemedi: ");
    deletion.deletedMessage = QStringLiteral("Silindi");
    deletion.remove = [&provider](const QString& id) { provider.deleteQuote(id); };
    f.deletion = deletion;
    return f;
}

// Builds the page over two records, adds a third (a redraw), types a search where the page
// has one, and tells whether the page still reads the provider's list itself.
template <class PageT, class Record>
bool listStaysShared(const QList<Record>& (AppProvider::*list)() const,
                     const std::function<void(AppProvider&, int)>& add) {
    PageFixture<PageT> p;
    add(*p.provider, 1);
    add(*p.provider, 2);
    p.open();
    add(*p.provider, 3);
    if (auto* search = p.page->template findChild<QLineEdit*>(QStringLiteral("searchField")))
        QTest::keyClicks(search, QStringLiteral("a"));
    QCoreApplication::processEvents();
    return p.page->records().size() == 3 && &p.page->records() == &((*p.provider).*list)();
}

// Opens the page over three records, then adds a fourth, edits the second and deletes the
// third: after each the page's table was not reset and shows what a page built afresh shows.
template <class PageT, class Record>
void followsOneRecord(const QList<Record>& (AppProvider::*list)() const,
                      const std::function<void(AppProvider&, int)>& add,
                      const std::function<void(AppProvider&, Record)>& edit,
                      const std::function<void(AppProvider&, const QString&)>& remove) {
    PageFixture<PageT> p;
    for (int n = 1; n <= 3; ++n)
        add(*p.provider, n);
    p.open();
    QSignalSpy resets(p.page->table()->model(), &QAbstractItemModel::modelReset);
    const auto record = [&](const QString& id) {
        for (const Record& r : ((*p.provider).*list)())
            if (r.id == id)
                return r;
        return Record();
    };
    const QList<std::function<void()>> changes{
        [&] { add(*p.provider, 4); }, [&] { edit(*p.provider, record(QStringLiteral("2"))); },
        [&] { remove(*p.provider, QStringLiteral("3")); }};
    for (const auto& change : changes) {
        change();
        QCOMPARE(resets.size(), 0);
        PageT fresh(*p.provider);
        QCOMPARE(shownRows(*p.page), shownRows(fresh));
    }
    QCOMPARE(p.page->records().size(), 3);
}

// The rows of a table as the window shows them now (its picture as last painted) against the
// same rows painted anew from what the model holds: the rows whose pictures differ, each with
// the texts it should show. A row the view was not told of keeps the picture of the record
// that stood there before.
QStringList rowsDrawnStale(const PagedRecordTable& table) {
    QWidget* viewport = table.view()->viewport();
    QWidget* window = viewport->window();
    const QPoint at = viewport->mapTo(window, QPoint(0, 0));
    const QImage shown =
        window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage anew = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.isNull() || shown.size() != anew.size())
        return {QStringLiteral("the window shows no picture of the table")};
    QStringList stale;
    const PagedRecordModel* model = table.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const int top = table.view()->rowViewportPosition(row);
        bool same = true;
        for (int y = std::max(0, top);
             same && y < std::min(shown.height(), top + table.view()->rowHeight(row)); ++y)
            same = std::equal(shown.constScanLine(y), shown.constScanLine(y) + shown.bytesPerLine(),
                              anew.constScanLine(y));
        if (same)
            continue;
        QStringList texts;
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->index(row, c).data().toString();
        stale << QStringLiteral("row %1 (%2)").arg(row).arg(texts.join(QLatin1Char('|')));
    }
    return stale;
}

// The texts of a model's rows, cell by cell, as a view reads them to draw.
QList<QStringList> modelTexts(const QAbstractItemModel& model) {
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(row, c).data().toString();
        rows << cells;
    }
    return rows;
}

// What a view over a model was told: each cell's text as the model gave it when its row came
// or when the model last said the cell changed. A row the model changed without a word keeps
// the text of the record that stood there before, as a view keeps its picture.
class ToldRows : public QObject {
public:
    explicit ToldRows(const QAbstractItemModel& model) : m_model(model), m_rows(modelTexts(model)) {
        const auto readAll = [this] { m_rows = modelTexts(m_model); };
        connect(&model, &QAbstractItemModel::modelReset, this, readAll);
        connect(&model, &QAbstractItemModel::layoutChanged, this, readAll);
        connect(&model, &QAbstractItemModel::rowsMoved, this, readAll);
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    for (int row = from.row(); row <= to.row(); ++row)
                        for (int c = from.column(); c <= to.column(); ++c)
                            m_rows[row][c] = m_model.index(row, c).data().toString();
                });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    const QList<QStringList> now = modelTexts(m_model);
                    for (int row = first; row <= last; ++row)
                        m_rows.insert(row, now[row]);
                });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    m_rows.remove(first, last - first + 1);
                });
    }
    const QList<QStringList>& rows() const { return m_rows; }

private:
    const QAbstractItemModel& m_model;
    QList<QStringList> m_rows;
};

// The texts of a table's widget cells, row by row: the labels and buttons they show, and the
// record a row's "Detay" opens, by its id.
template <class PageT> QStringList widgetCellTexts(const PageT& page) {
    QStringList rows;
    const PagedRecordModel* model = page.table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int c = 0; c < model->columnCount(); ++c) {
            QWidget* cell = page.table()->view()->indexWidget(model->index(row, c));
            if (!cell)
                continue;
            if (const QVariant record = cell->property("record"); record.isValid())
                texts << page.records().value(record.toInt()).id;
            QList<QWidget*> parts = cell->findChildren<QWidget*>();
            parts.prepend(cell);
            for (QWidget* part : parts) {
                if (auto* label = qobject_cast<QLabel*>(part))
                    texts << label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(part))
                    texts << button->text();
            }
        }
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

// A record page's list for the drawing checks: 25 records, newest first, with custom columns,
// so the first page holds twenty rows before and after a change.
template <class Record> struct DrawnList {
    const QList<Record>& (AppProvider::*list)() const;
    std::function<void(AppProvider&)> addFields;
    // Stores the record n (its id the number) dated `date`.
    std::function<void(AppProvider&, int n, const QDateTime& date)> add;
    std::function<void(AppProvider&, Record, const QDateTime& date)> redate;
    std::function<void(AppProvider&, Record)> rename;
};

// The page over the list on screen, whole; one change of one record (made the way `change`
// says); then every row the window shows is drawn from what is stored, and the rows hold what
// a page built afresh over the same list holds.
template <class PageT, class Record>
void drawsEveryRowAfter(const DrawnList<Record>& kind, const QString& change) {
    PageFixture<PageT> p;
    kind.addFields(*p.provider);
    for (int n = 1; n <= 25; ++n)
        kind.add(*p.provider, n, march(n));
    p.open(QSize(1600, 2700));
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    QWidget* viewport = p.page->table()->view()->viewport();
    QCOMPARE(viewport->visibleRegion().boundingRect(), viewport->rect());
    QCOMPARE(p.page->table()->model()->rowCount(), 20);
    QTRY_COMPARE(rowsDrawnStale(*p.page->table()), QStringList());

    const QList<Record>& records = ((*p.provider).*kind.list)();
    const auto shownAt = [&](int row) {
        return records[p.page->table()->visibleRecords()[size_t(row)]];
    };
    QSignalSpy resets(p.page->table()->model(), &QAbstractItemModel::modelReset);
    const ToldRows told(*p.page->table()->model());
    if (change == QStringLiteral("delete from the detail")) {
        const QString id = shownAt(1).id;
        p.template child<QToolButton>(QStringLiteral("detailButton_1"))->click();
        QPushButton* remove = nullptr;
        // The dialog opens over the page, its child.
        QTRY_VERIFY((remove = p.page->template findChild<QPushButton*>(
                         QStringLiteral("deleteRecordButton"))));
        p.platform.confirmer.answer = true;
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(
            !p.page->template findChild<QPushButton*>(QStringLiteral("deleteRecordButton")));
        QVERIFY(std::none_of(records.begin(), records.end(),
                             [&](const Record& r) { return r.id == id; }));
    } else if (change == QStringLiteral("moved off the page")) {
        kind.redate(*p.provider, shownAt(2), march(1).addDays(-20));
    } else if (change == QStringLiteral("moved to the top")) {
        kind.redate(*p.provider, shownAt(15), march(28));
    } else if (change == QStringLiteral("added")) {
        kind.add(*p.provider, 26, march(27));
    } else if (change == QStringLiteral("added on the next page")) {
        kind.add(*p.provider, 26, march(1).addDays(-30));
    } else {
        kind.rename(*p.provider, shownAt(3));
    }
    QCOMPARE(resets.size(), 0);
    QCOMPARE(p.page->table()->model()->rowCount(), 20);
    // The view was told of every row whose record changed, and the window shows them so.
    QCOMPARE(told.rows(), modelTexts(*p.page->table()->model()));
    QTRY_COMPARE(rowsDrawnStale(*p.page->table()), QStringList());
    PageT fresh(*p.provider);
    QCOMPARE(shownRows(*p.page), shownRows(fresh));
    QCOMPARE(widgetCellTexts(*p.page), widgetCellTexts(fresh));
}

using Page = PageFixture<BarePage>;

} // namespace

class TestRecordPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        applyTheme(*qApp);
    }
    void cleanup() { AppDatabase::instance().closeDatabase(); }

    // "Detay" asks for the record the provider holds now, by the row's id; the cards count
    // over every record.
    void detailOfTheRowShown() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10),
                                   {.status = QStringLiteral("teklif-verildi")}));
        p.provider->addQuote(quote(QStringLiteral("2"), QStringLiteral("Işık"), march(2, 10),
                                   {.status = QStringLiteral("onaylandi")}));
        p.open();
        QSignalSpy asked(p.page.get(), &RecordPage::detailRequested);
        const std::vector<int> rows = p.page->table()->visibleRecords();
        QCOMPARE(rows.size(), size_t(2));
        const Quote& second = p.page->recordAt(rows[1]);
        p.child<QToolButton>(QStringLiteral("detailButton_1"))->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), second.id);
        QCOMPARE(p.page->opened, QStringList{second.customerName});
        QCOMPARE(p.page->cards()->counts(), (QList<int>{1, 1, 0, 0}));
        // An id the provider no longer holds opens nothing.
        const QString gone = second.id;
        p.provider->deleteQuote(gone);
        p.page->showDetail(gone);
        QCOMPARE(p.page->opened.size(), 1);
    }

    // A record page reads the provider's list where it lies: drawing, sorting and searching
    // it copy no record (a copy of a large shop's 50,000 jobs took longer than the page's frame).
    void pagesReadTheProvidersList() {
        const auto id = [](int n) { return QString::number(n); };
        const auto name = [](int n) { return QStringLiteral("Ayşe %1").arg(n); };
        QVERIFY((listStaysShared<ServiceDeviceManagement>(
            &AppProvider::devices,
            [&](AppProvider& a, int n) { a.addDevice(job(id(n), name(n), march(n, 10))); })));
        QVERIFY((listStaysShared<DeviceBuySell>(
            &AppProvider::deviceTransactions, [&](AppProvider& a, int n) {
                a.addDeviceTransaction(trade(id(n), name(n), march(n, 10),
                                             {.type = QStringLiteral("alış"), .price = 100}));
            })));
        QVERIFY(
            (listStaysShared<Appointments>(&AppProvider::appointments, [&](AppProvider& a, int n) {
                a.addAppointment(
                    appointment(id(n), name(n), march(n, 10), {.time = QStringLiteral("10:00")}));
            })));
        QVERIFY((listStaysShared<QuotesPage>(&AppProvider::quotes, [&](AppProvider& a, int n) {
            a.addQuote(quote(id(n), name(n), march(n, 10)));
        })));
        QVERIFY(
            (listStaysShared<ExpenseManagement>(&AppProvider::expenses, [&](AppProvider& a, int n) {
                a.addExpense(expense(id(n), QStringLiteral("Kira"), march(n, 10), {.amount = 10}));
            })));
        QVERIFY((
            listStaysShared<StokManagementPage>(&AppProvider::products, [&](AppProvider& a, int n) {
                Product product;
                product.id = id(n);
                product.name = name(n);
                product.barcode = QStringLiteral("86900000000%1").arg(n);
                product.stock = 5;
                a.addProduct(product);
            })));
    }

    // A save, an edit or a delete with the page open changes the one record: the table
    // takes it in or out (no model reset, no other record's texts prepared again) and shows
    // what a page built afresh over the same list shows, on the page it was on, filtered and
    // in its order.
    void oneRecordChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("page");
        QTest::newRow("added") << "add Can"
                               << "" << 1;
        QTest::newRow("added on the page shown") << "add Can"
                                                 << "" << 2;
        QTest::newRow("added, filtered out") << "add Can reddedildi"
                                             << "" << 1;
        QTest::newRow("added, not found") << "add Can"
                                          << "e" << 1;
        QTest::newRow("renamed, moves in the order") << "rename 2 Zeynep"
                                                     << "" << 2;
        QTest::newRow("renamed, still found") << "rename 4 Beren"
                                              << "e" << 1;
        QTest::newRow("dated anew, moves in the list") << "date 1"
                                                       << "" << 1;
        QTest::newRow("now filtered out") << "reject 4"
                                          << "" << 2;
        QTest::newRow("deleted") << "delete 5"
                                 << "" << 2;
        QTest::newRow("deleted from the page shown") << "delete 1"
                                                     << "" << 2;
        QTest::newRow("deleted, filtered out") << "delete 3"
                                               << "" << 1;
    }
    void oneRecordChanged() {
        QFETCH(QString, change);
        QFETCH(QString, query);
        QFETCH(int, page);
        PageFixture<SortedPage> p;
        const QStringList names{"Cem", "Ali", "Ece", "Banu", "Deniz"};
        for (int i = 0; i < names.size(); ++i)
            p.provider->addQuote(
                quote(QString::number(i + 1), names[i], march(i + 1),
                      {.status = i == 2 ? QStringLiteral("reddedildi") : kQuoteStatusOffered}));
        p.open();
        p.page->filterTo(query);
        p.page->table()->setCurrentPage(page);
        QCOMPARE(p.page->table()->currentPage(), page);

        QSignalSpy resets(p.page->table()->model(), &QAbstractItemModel::modelReset);
        QList<RecordChange> told;
        connect(p.provider.get(), &AppProvider::recordChanged, this,
                [&told](const RecordChange& c) { told << c; });
        p.page->textsPrepared = 0;
        const QStringList words = change.split(QLatin1Char(' '));
        const auto stored = [&](const QString& id) {
            for (const Quote& q : p.provider->quotes())
                if (q.id == id)
                    return q;
            return Quote();
        };
        if (words[0] == QStringLiteral("add")) {
            p.provider->addQuote(
                quote(QStringLiteral("6"), words[1], march(20),
                      {.status = words.size() > 2 ? words[2] : kQuoteStatusOffered}));
        } else if (words[0] == QStringLiteral("rename")) {
            Quote q = stored(words[1]);
            q.customerName = words[2];
            p.provider->updateQuote(q);
        } else if (words[0] == QStringLiteral("date")) {
            Quote q = stored(words[1]);
            q.quoteDate = march(25);
            p.provider->updateQuote(q);
        } else if (words[0] == QStringLiteral("reject")) {
            Quote q = stored(words[1]);
            q.status = QStringLiteral("reddedildi");
            p.provider->updateQuote(q);
        } else {
            p.provider->deleteQuote(words[1]);
        }
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].kind != RecordChange::Kind::Reloaded);
        QVERIFY(told[0].concerns(p.provider->quotes()));
        QCOMPARE(resets.size(), 0);
        QVERIFY(p.page->textsPrepared <= 1);
        QCOMPARE(&p.page->records(), &p.provider->quotes());

        SortedPage fresh(*p.provider);
        fresh.filterTo(query);
        fresh.table()->setCurrentPage(page);
        QCOMPARE(shownRows(*p.page), shownRows(fresh));
    }

    // Every record page over a dated list follows a save, an edit and a delete row by row.
    void everyPageFollowsOneRecord() {
        const auto id = [](int n) { return QString::number(n); };
        const auto name = [](int n) { return QStringLiteral("Ayşe %1").arg(n); };
        const QString later = QStringLiteral("Zeki");
        followsOneRecord<ServiceDeviceManagement, Device>(
            &AppProvider::devices,
            [&](AppProvider& a, int n) { a.addDevice(job(id(n), name(n), march(n))); },
            [&](AppProvider& a, Device d) {
                d.customerName = later;
                d.date = march(9);
                a.updateDevice(d);
            },
            [](AppProvider& a, const QString& i) { a.deleteDevice(i); });
        QVERIFY(!QTest::currentTestFailed());
        followsOneRecord<DeviceBuySell, DeviceTransaction>(
            &AppProvider::deviceTransactions,
            [&](AppProvider& a, int n) {
                a.addDeviceTransaction(trade(id(n), name(n), march(n),
                                             {.type = QStringLiteral("alış"), .price = 100.0 * n}));
            },
            [&](AppProvider& a, DeviceTransaction t) {
                t.customerName = later;
                t.type = QStringLiteral("satış");
                a.updateDeviceTransaction(t);
            },
            [](AppProvider& a, const QString& i) { a.deleteDeviceTransaction(i); });
        QVERIFY(!QTest::currentTestFailed());
        // Coming appointments: the page lists only those after the clock's moment.
        const QDateTime now = appClock().now();
        followsOneRecord<Appointments, Appointment>(
            &AppProvider::appointments,
            [&](AppProvider& a, int n) {
                a.addAppointment(appointment(id(n), name(n), now.addDays(n),
                                             {.time = QStringLiteral("1%1:00").arg(n)}));
            },
            [&](AppProvider& a, Appointment ap) {
                ap.customerName = later;
                ap.appointmentDate = now.addDays(7);
                a.updateAppointment(ap);
            },
            [](AppProvider& a, const QString& i) { a.deleteAppointment(i); });
        QVERIFY(!QTest::currentTestFailed());
        followsOneRecord<QuotesPage, Quote>(
            &AppProvider::quotes,
            [&](AppProvider& a, int n) { a.addQuote(quote(id(n), name(n), march(n))); },
            [&](AppProvider& a, Quote q) {
                q.customerName = later;
                q.status = QStringLiteral("onaylandi");
                a.updateQuote(q);
            },
            [](AppProvider& a, const QString& i) { a.deleteQuote(i); });
        QVERIFY(!QTest::currentTestFailed());
        followsOneRecord<ExpenseManagement, Expense>(
            &AppProvider::expenses,
            [&](AppProvider& a, int n) {
                a.addExpense(
                    expense(id(n), QStringLiteral("Kira"), march(n), {.amount = 10.0 * n}));
            },
            [&](AppProvider& a, Expense e) {
                e.amount = 99;
                e.date = march(12);
                a.updateExpense(e);
            },
            [](AppProvider& a, const QString& i) { a.deleteExpense(i); });
    }

    // After a delete, a move, an add or an edit of one record with the page in view, every row
    // the window shows is drawn from what is stored: no row keeps the picture of the record
    // that stood there (the service page with its custom columns, buy-and-sell, quotes).
    void everyRowDrawnAfterOneChange_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("change");
        for (const char* page : {"service", "trade", "quotes"})
            for (const char* change :
                 {"delete from the detail", "moved off the page", "moved to the top", "added",
                  "added on the next page", "edited in place"})
                QTest::addRow("%s, %s", page, change) << page << change;
    }
    void everyRowDrawnAfterOneChange() {
        QFETCH(QString, page);
        QFETCH(QString, change);
        const auto name = [](int n) { return QStringLiteral("Müşteri %1").arg(n); };
        if (page == QStringLiteral("service")) {
            drawsEveryRowAfter<ServiceDeviceManagement, Device>(
                {&AppProvider::devices,
                 [](AppProvider& a) {
                     a.addServiceFormField(field(QStringLiteral("renk"), QStringLiteral("Renk")));
                     a.addServiceFormField(
                         field(QStringLiteral("garanti"), QStringLiteral("Garanti")));
                 },
                 [&](AppProvider& a, int n, const QDateTime& date) {
                     // Every third job has no warranty value: its cell shows "-".
                     a.addDevice(job(
                         QString::number(n), name(n), date,
                         {.phone = QStringLiteral("0532 000 %1").arg(n),
                          .issue = QStringLiteral("Arıza %1").arg(n),
                          .status = QStringLiteral("servise-alindi"),
                          .extra = extras(
                              n % 3
                                  ? QStringLiteral("renk=Renk %1;garanti=%2 ay").arg(n).arg(n * 11)
                                  : QStringLiteral("renk=Renk %1").arg(n))}));
                 },
                 [](AppProvider& a, Device d, const QDateTime& date) {
                     a.updateDevice(d.copyWith({.date = date}));
                 },
                 [](AppProvider& a, Device d) {
                     a.updateDevice(d.copyWith({.customerName = QStringLiteral("Işıl Öztürk")}));
                 }},
                change);
        } else if (page == QStringLiteral("trade")) {
            drawsEveryRowAfter<DeviceBuySell, DeviceTransaction>(
                {&AppProvider::deviceTransactions,
                 [](AppProvider& a) {
                     a.addDeviceTransactionFormField(
                         field(QStringLiteral("imei"), QStringLiteral("IMEI")));
                 },
                 [&](AppProvider& a, int n, const QDateTime& date) {
                     a.addDeviceTransaction(
                         trade(QString::number(n), name(n), date,
                               {.type = n % 2 ? QStringLiteral("alış") : QStringLiteral("satış"),
                                .condition = QStringLiteral("Durum %1").arg(n),
                                .price = 100.0 * n,
                                .notes = QStringLiteral("Not %1").arg(n),
                                .phone = QStringLiteral("0533 %1").arg(n),
                                .extra = extras(QStringLiteral("imei=35%1").arg(n * 7919))}));
                 },
                 [](AppProvider& a, DeviceTransaction t, const QDateTime& date) {
                     t.date = date;
                     a.updateDeviceTransaction(t);
                 },
                 [](AppProvider& a, DeviceTransaction t) {
                     t.customerName = QStringLiteral("Hüseyin Kara");
                     a.updateDeviceTransaction(t);
                 }},
                change);
        } else {
            drawsEveryRowAfter<QuotesPage, Quote>(
                {&AppProvider::quotes,
                 [](AppProvider& a) {
                     a.addQuoteFormField(field(QStringLiteral("cihaz"), QStringLiteral("Cihaz")));
                 },
                 [&](AppProvider& a, int n, const QDateTime& date) {
                     a.addQuote(quote(
                         QString::number(n), name(n), date,
                         {.phone = QStringLiteral("0534 %1").arg(n),
                          .status = n % 2 ? kQuoteStatusOffered : QStringLiteral("onaylandi"),
                          .extra = extras(QStringLiteral("cihaz=Cihaz %1").arg(n)),
                          .validUntil = n % 4 ? std::optional(date.addDays(n)) : std::nullopt}));
                 },
                 [](AppProvider& a, Quote q, const QDateTime& date) {
                     a.updateQuote(q.copyWith({.quoteDate = date}));
                 },
                 [](AppProvider& a, Quote q) {
                     a.updateQuote(q.copyWith({.customerName = QStringLiteral("Örsan Şahin")}));
                 }},
                change);
        }
    }

    // A dialog may outlive its page: its actions then do nothing.
    void actionsEndWithThePage() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10)));
        p.open();
        int sent = 0;
        DetailActions<Quote> actions;
        actions.message = [&sent](const Quote&) { ++sent; };
        actions.templateEditor = [](const Quote&) -> QWidget* { return new QLabel; };
        QList<QWidget*> editedOver;
        actions.editTemplates = [&editedOver](QWidget* over, const Quote&) { editedOver << over; };
        const DetailActions<Quote> guarded = p.page->guardedActions(actions);
        QVERIFY(!guarded.print); // an action left empty stays empty
        guarded.message(p.provider->quotes().first());
        QCOMPARE(sent, 1);
        QWidget* box = guarded.templateEditor(p.provider->quotes().first());
        QVERIFY(box);
        delete box;
        guarded.editTemplates(p.page.get(), p.provider->quotes().first());
        QCOMPARE(editedOver.size(), 1);
        p.page.reset();
        guarded.message(p.provider->quotes().first());
        guarded.editTemplates(nullptr, p.provider->quotes().first());
        QCOMPARE(sent, 1);
        QCOMPARE(editedOver.size(), 1);
        QCOMPARE(guarded.templateEditor(p.provider->quotes().first()), nullptr);
    }

    // The frame shows and acts on the record as the provider holds it, and on the one it was
    // opened with once it is gone.
    void frameRereadsByIdUntilGone() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10)));
        p.open();
        QStringList acted;
        QPointer<RecordDetailFrame<Quote>> dialog = showDetailWindow(new RecordDetailFrame<Quote>(
            *p.provider, p.provider->quotes().first(),
            frameConfig(*p.provider, [&acted](const Quote& q) { acted << q.customerName; }),
            p.page.get()));
        QCOMPARE(dialog->objectName(), QStringLiteral("bareDetail"));
        Quote renamed = p.provider->quotes().first();
        renamed.customerName = QStringLiteral("Ayşe Işık");
        p.provider->updateQuote(renamed);
        QTRY_COMPARE(dialog->findChild<QLabel*>(QStringLiteral("detailValue_0"))->text(),
                     QStringLiteral("Ayşe Işık"));
        dialog->findChild<QPushButton*>(QStringLiteral("sendButton"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("overButton"))->click();
        QCOMPARE(acted, (QStringList{QStringLiteral("Ayşe Işık"), QStringLiteral("Ayşe Işık")}));

        p.provider->deleteQuote(QStringLiteral("1"));
        QCOMPARE(dialog->current().customerName, QStringLiteral("Ayşe"));
        dialog->close();
    }

    // "Kaydı Sil": "İptal" keeps the record and the dialog; yes removes it, shows the message
    // below and closes.
    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("İptal") << false;
        QTest::newRow("Sil") << true;
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10)));
        p.open();
        p.platform.confirmer.answer = answer;
        QPointer<RecordDetailFrame<Quote>> dialog = showDetailWindow(new RecordDetailFrame<Quote>(
            *p.provider, p.provider->quotes().first(), frameConfig(*p.provider, {}), p.page.get()));
        dialog->findChild<QPushButton*>(QStringLiteral("deleteRecordButton"))->click();
        QCOMPARE(p.platform.confirmer.asked.size(), 1);
        QCOMPARE(p.platform.confirmer.asked[0].message, QStringLiteral("Silinsin mi?"));
        QCOMPARE(p.provider->quotes().size(), answer ? 0 : 1);
        if (answer) {
            QTRY_VERIFY(!dialog);
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Silindi"));
        } else {
            QVERIFY(dialog->isVisible());
            dialog->close();
        }
    }

    // A failed removal shows its failure and asks again, as if the question had stayed open:
    // nothing passes for removed while it fails, and the removal that then stands closes the
    // dialog with its message.
    void failedRemovalAsksAgain() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1)));
        p.open();
        QPointer<RecordDetailFrame<Quote>> dialog = showDetailWindow(new RecordDetailFrame<Quote>(
            *p.provider, p.provider->quotes().first(), frameConfig(*p.provider, {}), p.page.get()));
        AppDatabase::instance().database().exec("CREATE TRIGGER keep BEFORE DELETE ON quotes "
                                                "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
        QStringList shownWhileAsked;
        p.platform.confirmer.whileAsked = [&](const ConfirmOptions&) {
            shownWhileAsked << MessageBar::lastMessage().text;
            if (shownWhileAsked.size() == 2)
                AppDatabase::instance().database().exec("DROP TRIGGER keep");
        };
        p.platform.confirmer.answer = true;
        MessageBar::clearLastMessage();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("deleteRecordButton")),
                          Qt::LeftButton);
        QCOMPARE(shownWhileAsked.size(), 2);
        QCOMPARE(shownWhileAsked[0], QString());
        QVERIFY2(shownWhileAsked[1].startsWith(QStringLiteral("Silinemedi: ")),
                 qPrintable(shownWhileAsked[1]));
        QCOMPARE(p.provider->quotes().size(), 0);
        QTRY_VERIFY(!dialog);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Silindi"));
    }

    // A document that cannot be made is shown with the prefix and handed to no dialog.
    void documentThatCannotBeMade() {
        Page p;
        p.open();
        outputDocument(p.page.get(),
                       {QStringLiteral("PDF kaydedilemedi: "), QStringLiteral("Error: "),
                        DocumentOutput::ShareOnly},
                       QStringLiteral("a.pdf"),
                       []() -> ReceiptDocument { throw AppError(QStringLiteral("yazı yok")); });
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("PDF kaydedilemedi: yazı yok"));
        QVERIFY(p.platform.save.requests.isEmpty());
        QVERIFY(p.platform.print.jobs.isEmpty());
    }
};

QTEST_MAIN(TestRecordPage)
#include "test_record_page.moc"
