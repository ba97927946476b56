#include "database/app_database.h"
#include "database/parallel_reads.h"
#include "database/transaction_scope.h"
#include "repositories/record_table.h"
#include "services/sales_transaction_service.h"
#include "stored_rows.h"
#include "test_support.h"
#include "utils/log.h"

#include <QtTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <array>
#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>

using namespace selvano;
using namespace selvano::test;

namespace {

constexpr qint64 kBase = 1'700'000'000'000;

// Stores one sale line per date, in this order (so rowid follows it).
void storeLines(const QList<qint64>& dates) {
    SQLite::Database& db = AppDatabase::instance().database();
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO sales_transactions (id, product_id, product_name, "
                                 "quantity, buy_price, sell_price, date) "
                                 "VALUES (?, 'p', 'Kılıf', 1, 10, 15, ?)");
    for (int i = 0; i < dates.size(); ++i) {
        // Ids run against the insertion order, so an order by id would show.
        insert.bind(1,
                    QStringLiteral("line-%1").arg(999 - i, 3, 10, QLatin1Char('0')).toStdString());
        insert.bind(2, static_cast<int64_t>(dates[i]));
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

QStringList loadedIds() {
    QStringList ids;
    for (const SalesTransaction& line :
         SalesTransactionService(AppDatabase::instance()).getAllTransactions())
        ids << line.id;
    return ids;
}

// The list order: newest first, rows of one date in the order they were stored.
QStringList expectedIds(const QList<qint64>& dates) {
    QList<int> order;
    for (int i = 0; i < dates.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return dates[a] > dates[b]; });
    QStringList ids;
    for (int i : order)
        ids << QStringLiteral("line-%1").arg(999 - i, 3, 10, QLatin1Char('0'));
    return ids;
}

} // namespace

class TestParallelReads : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setLoadPartsForTesting(50'000, 0); }

    void partedLoadKeepsTheListOrder_data();
    void partedLoadKeepsTheListOrder();
    void partedLoadLeavesOutOnlyTheBadRow_data();
    void partedLoadLeavesOutOnlyTheBadRow();
    void partedLoadCountsBadRowsOfEveryPart();
    void loadInsideATransactionSeesItsWrites();
    void readsLogInOrderAndPassTheFirstFailure();
};

void TestParallelReads::partedLoadKeepsTheListOrder_data() {
    QTest::addColumn<QList<qint64>>("dates");
    QList<qint64> distinct, ties, one, shuffled;
    for (int i = 0; i < 60; ++i) {
        distinct << kBase + i * 1000;
        ties << kBase + (i / 7) * 1000; // groups of seven across every cut
        one << kBase;
        shuffled << kBase + ((i * 37) % 60) / 3 * 1000;
    }
    QTest::newRow("distinct dates") << distinct;
    QTest::newRow("one date shared across the cuts") << ties;
    QTest::newRow("every row on one date") << one;
    QTest::newRow("stored out of date order") << shuffled;
    QTest::newRow("exactly two parts") << distinct.mid(0, 20);
}

void TestParallelReads::partedLoadKeepsTheListOrder() {
    QFETCH(QList<qint64>, dates);
    TempDataFolder tmp;
    storeLines(dates);
    const QStringList whole = loadedIds();
    QCOMPARE(whole, expectedIds(dates));

    setLoadPartsForTesting(10, 4);
    LogCapture log;
    QCOMPARE(loadedIds(), whole);
    QCOMPARE(log.lines(),
             QStringList{
                 QStringLiteral("Loaded %1 sales transactions from database").arg(dates.size())});
}

void TestParallelReads::partedLoadLeavesOutOnlyTheBadRow_data() {
    QTest::addColumn<std::string>("sql");
    QTest::addColumn<QString>("badId");
    QTest::addColumn<QString>("reason");
    // Text sorts above every number (the newest part), a fraction in the middle, a wrong kind
    // in another column in the oldest part.
    QTest::newRow("text date")
        << std::string("UPDATE sales_transactions SET date = 'dün' WHERE id = 'line-970'")
        << "line-970"
        << "column 'date' does not hold an integer";
    QTest::newRow("fractional date")
        << std::string("UPDATE sales_transactions SET date = date + 0.5 WHERE id = 'line-970'")
        << "line-970"
        << "column 'date' does not hold an integer";
    QTest::newRow("text as a quantity")
        << std::string("UPDATE sales_transactions SET quantity = 'çok' WHERE id = 'line-995'")
        << "line-995"
        << "column 'quantity' does not hold an integer";
    QTest::newRow("newest line's price text")
        << std::string("UPDATE sales_transactions SET sell_price = 'x' WHERE id = 'line-940'")
        << "line-940"
        << "column 'sell_price' does not hold a number";
}

void TestParallelReads::partedLoadLeavesOutOnlyTheBadRow() {
    QFETCH(std::string, sql);
    QFETCH(QString, badId);
    QFETCH(QString, reason);
    TempDataFolder tmp;
    QList<qint64> dates;
    for (int i = 0; i < 60; ++i)
        dates << kBase + i * 1000;
    storeLines(dates);
    execSql(sql);
    setLoadPartsForTesting(10, 4);
    LogCapture log;
    const UnreadRowsReport report;
    QStringList expected = expectedIds(dates);
    expected.removeOne(badId);
    QCOMPARE(loadedIds(), expected);
    QCOMPARE(log.lines(),
             (QStringList{"Row of sales_transactions left out (id " + badId + "): " + reason,
                          "Loaded 59 sales transactions from database"}));
    QCOMPARE(report.rows().leftOut, 1);
    QCOMPARE(report.rows().defaulted, 0);
    QVERIFY(!report.rows().failed);
}

// Rows left out in several parts at once are counted together, and the log names only the
// first of them: a table of bad rows does not flood it.
void TestParallelReads::partedLoadCountsBadRowsOfEveryPart() {
    TempDataFolder tmp;
    QList<qint64> dates;
    for (int i = 0; i < 60; ++i)
        dates << kBase + i * 1000;
    storeLines(dates);
    execSql("UPDATE sales_transactions SET quantity = 'x' WHERE id > 'line-944'"); // 55 of them
    execSql("UPDATE sales_transactions SET product_name = X'00' WHERE id = 'line-940'");
    setLoadPartsForTesting(10, 4);
    LogCapture log;
    const UnreadRowsReport report;
    QCOMPARE(loadedIds(),
             (QStringList{"line-940", "line-941", "line-942", "line-943", "line-944"}));
    QCOMPARE(report.rows().leftOut, 55);
    QCOMPARE(report.rows().defaulted, 1);
    QCOMPARE(log.startingWith("Row of sales_transactions left out (id ").size(), 20);
    QCOMPARE(log.startingWith("Row of sales_transactions read with defaults (id line-940): "
                              "product_name")
                 .size(),
             1);
    QVERIFY(log.contains("35 more rows of sales_transactions left out"));
    QCOMPARE(log.lines().last(), QStringLiteral("Loaded 5 sales transactions from database"));
}

void TestParallelReads::loadInsideATransactionSeesItsWrites() {
    TempDataFolder tmp;
    QList<qint64> dates;
    for (int i = 0; i < 40; ++i)
        dates << kBase + i * 1000;
    storeLines(dates);
    setLoadPartsForTesting(10, 4);
    SQLite::Database& db = AppDatabase::instance().database();
    db.exec("BEGIN");
    execSql("DELETE FROM sales_transactions WHERE id = 'line-999'");
    // Another connection would still see the deleted row.
    QCOMPARE(AppDatabase::instance().openReader(), nullptr);
    const QStringList ids = loadedIds();
    db.exec("ROLLBACK");
    QCOMPARE(ids.size(), 39);
    QVERIFY(!ids.contains(QStringLiteral("line-999")));
    QCOMPARE(loadedIds().size(), 40);
}

void TestParallelReads::readsLogInOrderAndPassTheFirstFailure() {
    TempDataFolder tmp;
    sqlite3* main = AppDatabase::instance().database().getHandle();
    std::atomic<int> ran{0};
    std::atomic<int> onOtherConnections{0};
    std::vector<std::function<void()>> reads;
    // Side by side, each read ends only after the one behind it: the later reads end first.
    std::array<std::latch, 6> ended{std::latch(1), std::latch(1), std::latch(1),
                                    std::latch(1), std::latch(1), std::latch(1)};
    for (int i = 0; i < 6; ++i) {
        reads.emplace_back([&, i] {
            // Counted down on the way out, also when a check fails early.
            const std::unique_ptr<std::latch, void (*)(std::latch*)> end(
                &ended[std::size_t(i)], [](std::latch* l) { l->count_down(); });
            logLine(QStringLiteral("read %1 begins").arg(i));
            SQLite::Database& db = AppDatabase::instance().database();
            if (db.getHandle() != main) {
                ++onOtherConnections;
                // A reader reads and never writes.
                QVERIFY_THROWS_EXCEPTION(SQLite::Exception,
                                         db.exec("DELETE FROM sales_transactions"));
                if (i + 1 < 6)
                    ended[std::size_t(i + 1)].wait();
            }
            ++ran;
            logLine(QStringLiteral("read %1 ends").arg(i));
            if (i == 2 || i == 4)
                throw std::runtime_error(i == 2 ? "two" : "four");
        });
    }
    LogCapture log;
    try {
        runReadsInParallel(AppDatabase::instance(), reads);
        QFAIL("no failure passed on");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("two"));
    }
    QCOMPARE(ran.load(), 6);
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << QStringLiteral("read %1 begins").arg(i)
                 << QStringLiteral("read %1 ends").arg(i);
    QCOMPARE(log.lines(), expected);
    if (std::thread::hardware_concurrency() > 1)
        QCOMPARE(onOtherConnections.load(), 6);
    // The program's connection is this thread's again.
    QCOMPARE(AppDatabase::instance().database().getHandle(), main);
}

QTEST_GUILESS_MAIN(TestParallelReads)
#include "test_parallel_reads.moc"
