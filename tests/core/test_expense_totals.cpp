#include "services/expense_totals.h"

#include <QtTest>

using namespace selvano;

namespace {

// "category|amount|yyyy-MM-dd hh:mm:ss.zzz", newest first as the provider lists them.
QList<Expense> expensesOf(const QStringList& entries) {
    QList<Expense> list;
    int id = 0;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(u'|');
        Expense e;
        e.id = QString::number(++id);
        e.category = parts[0];
        e.amount = parts[1].toDouble();
        e.date = QDateTime::fromString(parts[2], QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        list << e;
    }
    return list;
}

const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 30));

} // namespace

class TestExpenseTotals : public QObject {
    Q_OBJECT

private slots:
    void totals_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("thisMonth");
        QTest::addColumn<QString>("top"); // empty: none
        QTest::addColumn<int>("count");
        QTest::newRow("no expenses") << QStringList() << 0.0 << 0.0 << QString() << 0;
        QTest::newRow("month bounds in local time")
            << QStringList{"Su|1|2026-12-31 23:59:59.999", "Su|10|2026-12-01 00:00:00.000",
                           "Su|100|2026-11-30 23:59:59.999", "Su|1000|2025-12-16 10:00:00.000",
                           "Su|10000|2027-01-01 00:00:00.000"}
            << 11111.0 << 11.0 << "Su" << 5;
        QTest::newRow("largest sum")
            << QStringList{"Kira|100|2026-12-10 09:00:00.000", "Su|110|2026-12-09 09:00:00.000",
                           "Kira|20|2026-11-01 09:00:00.000"}
            << 230.0 << 210.0 << "Kira" << 3;
        QTest::newRow("a tie goes to the category met later")
            << QStringList{"Su|100|2026-12-10 09:00:00.000", "Kira|100|2026-12-09 09:00:00.000"}
            << 200.0 << 200.0 << "Kira" << 2;
        QTest::newRow("only a strictly greater sum keeps the lead")
            << QStringList{"Araç|60|2026-12-10 09:00:00.000", "Su|50|2026-12-09 09:00:00.000",
                           "Maaş|60|2026-12-08 09:00:00.000"}
            << 170.0 << 170.0 << "Maaş" << 3;
        QTest::newRow("letter case makes a category of its own")
            << QStringList{"kira|30|2026-12-10 09:00:00.000", "Kira|20|2026-12-09 09:00:00.000",
                           "Kira|5|2026-12-08 09:00:00.000"}
            << 55.0 << 55.0 << "kira" << 3;
        QTest::newRow("a negative amount lowers its sums")
            << QStringList{"Kira|-50|2026-12-10 09:00:00.000", "Kira|70|2026-12-09 09:00:00.000",
                           "Su|30|2026-10-09 09:00:00.000"}
            << 50.0 << 20.0 << "Su" << 3;
    }
    void totals() {
        QFETCH(QStringList, entries);
        QFETCH(double, total);
        QFETCH(double, thisMonth);
        QFETCH(QString, top);
        QFETCH(int, count);
        const ExpenseTotals totals = expenseTotalsOf(expensesOf(entries), kNow);
        QCOMPARE(totals.total, total);
        QCOMPARE(totals.thisMonth, thisMonth);
        QCOMPARE(totals.topCategory.value_or(QString()), top);
        QCOMPARE(totals.count, count);
    }
};

QTEST_GUILESS_MAIN(TestExpenseTotals)
#include "test_expense_totals.moc"
