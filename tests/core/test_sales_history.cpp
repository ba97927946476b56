/*
 * Tests the sales-history helpers: grouping stored sale lines into checkouts, carrying a SaleIndex
 * over when one sale is removed, formatting sale dates and sale cards, and ranking products by
 * units sold. Table cases build SalesTransaction lists from short "id@ms/payment" codes with
 * line(). Randomized cases check groupSales against a rule worked out in the test, and check a
 * carried SaleIndex against one built afresh. salesOf and without read an index only through
 * size() and sale(lines, i), so each index is passed together with the list it describes.
 */
#include "builders.h"
#include "services/sales_history.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <ctime>

using namespace selvano;
using namespace selvano::test;

namespace {

// Every time made by line() and sold() is a millisecond offset from this instant, so a case's
// codes read directly as gaps between lines.
const QDateTime kNoon(QDate(2025, 3, 9), QTime(12, 0));

// "id@ms" or "id@ms/payment"; a payment of "-" means none stored; "Nakit" when left out.
SalesTransaction line(const QString& code) {
    SalesTransaction t;
    t.id = code.section(QLatin1Char('@'), 0, 0);
    const QString rest = code.section(QLatin1Char('@'), 1);
    t.date = kNoon.addMSecs(rest.section(QLatin1Char('/'), 0, 0).toLongLong());
    // section(1, -1) keeps everything after the first '/', so "b@0/Havale/EFT" gets the payment
    // "Havale/EFT" with its own slash intact.
    const QString payment = rest.section(QLatin1Char('/'), 1, -1);
    // "-" leaves paymentType unset, which is how the grouping cases model a line stored without
    // any payment.
    if (payment != QLatin1String("-"))
        t.paymentType = payment.isEmpty() ? QStringLiteral("Nakit") : payment;
    // Each line names its own product, so no two lines of a case share one.
    t.productId = t.id;
    t.quantity = 1;
    return t;
}

SalesTransaction sold(const QString& productId, int quantity, qint64 ms, double price = 10) {
    SalesTransaction t;
    // Joining time and product keeps ids distinct when one product is sold at several times, as in
    // the soldLists cases.
    t.id = QString::number(ms) + QLatin1Char('_') + productId;
    t.productId = productId;
    // This stored name differs from every product's name, so the card and list tests show that
    // names are taken from the product list.
    t.productName = QStringLiteral("eski ad");
    t.quantity = quantity;
    t.sellPrice = price;
    t.date = kNoon.addMSecs(ms);
    t.paymentType = QStringLiteral("Nakit");
    // The total starts as price times quantity: sold("kalem", 2, 0, 12.5) gives 25 until a test
    // overrides it.
    t.totalWithKdv = price * quantity;
    return t;
}

// The index's sales as ids joined by "+", sales by " | ".
QString salesOf(const SaleIndex& index, const QList<SalesTransaction>& lines) {
    QStringList shown;
    for (qsizetype i = 0; i < index.size(); ++i) {
        QStringList ids;
        // sale(lines, i) yields the lines of sale i out of the list passed in; the outer loop
        // visits the sales in index order.
        for (const SalesTransaction& t : index.sale(lines, i))
            ids << t.id;
        shown << ids.join(QLatin1Char('+'));
    }
    return shown.join(QStringLiteral(" | "));
}

// The lines less those of sale i of the index, the others in their order.
QList<SalesTransaction> without(const QList<SalesTransaction>& lines, const SaleIndex& index,
                                qsizetype i) {
    // The ids are gathered first because removeIf checks each line against the whole sale. Ids are
    // unique in every case here, so matching by id drops exactly that sale's lines.
    QSet<QString> gone;
    for (const SalesTransaction& t : index.sale(lines, i))
        gone.insert(t.id);
    QList<SalesTransaction> after = lines;
    after.removeIf([&](const SalesTransaction& t) { return gone.contains(t.id); });
    return after;
}

// Gives "name=count" pairs in list order, for example "Kalem=5, Defter=1", so one string
// comparison checks names, counts and order together.
QString countsOf(const QList<ProductSales>& list) {
    QStringList out;
    for (const ProductSales& s : list)
        out << s.name + QLatin1Char('=') + QString::number(s.count);
    return out.join(QStringLiteral(", "));
}

} // namespace

// Each private slot is one test; a slot with a _data partner runs once for each row added there.
class TestSalesHistory : public QObject {
    Q_OBJECT

private slots:
    void grouping_data();
    void grouping();
    void groupingOfManyLines();
    void saleTakenOut_data();
    void saleTakenOut();
    void salesTakenOutOneByOne();
    void dateText_data();
    void dateText();
    void saleCard();
    void saleCardWithoutExtras();
    void soldLists_data();
    void soldLists();
};

// In these rows neighbours join when their gap in whole seconds is at most 2 and their payment
// types match. 2,999 ms truncates to 2 s and joins; 3,000 ms is 3 s and splits. Two lines with no
// payment type count as matching.
void TestSalesHistory::grouping_data() {
    QTest::addColumn<QStringList>("lines"); // in the order the state holds them
    QTest::addColumn<QString>("sales");     // newest first: ids joined by "+", sales by " | "
    QTest::newRow("no lines") << QStringList{} << "";
    QTest::newRow("one checkout") << QStringList{"a@0", "b@0", "c@0"} << "a+b+c";
    QTest::newRow("2,000 ms apart") << QStringList{"b@2000", "a@0"} << "b+a";
    QTest::newRow("2,900 ms apart") << QStringList{"b@2900", "a@0"} << "b+a";
    QTest::newRow("2,999 ms apart") << QStringList{"b@2999", "a@0"} << "b+a";
    QTest::newRow("3,000 ms apart") << QStringList{"b@3000", "a@0"} << "b | a";
    QTest::newRow("different payment types 1 s apart")
        << QStringList{"b@1000/Kredi Kartı", "a@0/Nakit"} << "b | a";
    QTest::newRow("same time, different payment types")
        << QStringList{"b@0/Havale/EFT", "a@0/Nakit"} << "b | a";
    QTest::newRow("a chain of lines under 3 s apart")
        << QStringList{"d@6000", "c@4000", "b@2000", "a@0"} << "d+c+b+a";
    QTest::newRow("a chain compares neighbours, not the first line")
        << QStringList{"c@5800", "b@2900", "a@0"} << "c+b+a";
    QTest::newRow("a gap ends the chain") << QStringList{"c@5000", "b@2000", "a@0"} << "c | b+a";
    QTest::newRow("a payment type ends the chain")
        << QStringList{"c@2000", "b@1000/Kredi Kartı", "a@0"} << "c | b | a";
    // Sorted, this is c@10000, b@1000, a@0. The c to b gap is 9 s, which splits; the b to a gap is
    // 1 s, which joins, giving "c | b+a".
    QTest::newRow("sorted newest first") << QStringList{"a@0", "c@10000", "b@1000"} << "c | b+a";
    QTest::newRow("equal dates keep their order") << QStringList{"y@0", "x@0", "z@0"} << "y+x+z";
    QTest::newRow("stored without a payment type")
        << QStringList{"c@2000/-", "b@1000/-", "a@0"} << "c+b | a";
}

void TestSalesHistory::grouping() {
    QFETCH(QStringList, lines);
    QFETCH(QString, sales);
    QList<SalesTransaction> stored;
    for (const QString& code : lines)
        stored.append(line(code));
    QStringList shown;
    // groupSales returns its sales newest first, each as a list of lines in the order checked by
    // the table.
    for (const auto& sale : groupSales(stored)) {
        QStringList ids;
        for (const SalesTransaction& t : sale)
            ids << t.id;
        shown << ids.join(QLatin1Char('+'));
    }
    QCOMPARE(shown.join(QStringLiteral(" | ")), sales);
}

// Many lines as the state holds them and shuffled, over days, hours and the nights the clocks
// go back and forward, against the rule worked out line by line from their times.
void TestSalesHistory::groupingOfManyLines() {
    // The old TZ is kept so it can be put back at the end; tzset makes the C library read the
    // changed variable.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The fixed seed makes every run build the same lines.
    QRandomGenerator random(38);
    QList<SalesTransaction> lines;
    // From the night of 30 March 2025 (02:00 -> 03:00) to that of 26 October (03:00 -> 02:00).
    const qint64 spring = QDateTime(QDate(2025, 3, 30), QTime(0, 30)).toMSecsSinceEpoch();
    const qint64 autumn = QDateTime(QDate(2025, 10, 26), QTime(0, 30)).toMSecsSinceEpoch();
    for (qint64 base : {spring, autumn}) {
        qint64 ms = base;
        for (int i = 0; i < 1500; ++i) {
            // Most lines of a sale share its time; the gaps run from none to hours.
            const int kind = random.bounded(10);
            // Half the steps add nothing. Three in ten add under 4 s, which falls on both sides of
            // the 3 s split. The rest add up to an hour, which crosses the clock changes.
            ms += kind < 5 ? 0 : kind < 8 ? random.bounded(4000) : random.bounded(3'600'000);
            SalesTransaction t;
            t.id = QString::number(lines.size());
            t.productId = QStringLiteral("p");
            t.quantity = 1;
            // Dates are local times in the zone set above, while both sides compare epoch
            // milliseconds, so a repeated autumn hour still orders by real instant.
            t.date = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            // One line in twenty has no payment type, so the case where neither side has one also
            // comes up.
            if (random.bounded(20) != 0)
                t.paymentType = QStringLiteral("Nakit");
            lines.append(t);
        }
    }
    // Works out the expected result independently. It stable-sorts newest first, then marks each
    // line "+" if it joins the line before and "|" if it starts a sale. A line joins when the
    // whole-second gap to its neighbour is at most 2 and the payment types are equal.
    const auto rule = [](QList<SalesTransaction> list) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.date.toMSecsSinceEpoch() > b.date.toMSecsSinceEpoch();
        });
        QStringList out;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const bool joins =
                i > 0 &&
                (list[i - 1].date.toMSecsSinceEpoch() - list[i].date.toMSecsSinceEpoch()) / 1000 <=
                    2 &&
                list[i - 1].paymentType == list[i].paymentType;
            out << (joins ? QStringLiteral("+") : QStringLiteral("|")) + list[i].id;
        }
        return out.join(QString());
    };
    // Encodes groupSales output the same way: the first line of each sale gets "|" and the others
    // "+".
    const auto grouped = [](const QList<SalesTransaction>& list) {
        QStringList out;
        for (const auto& sale : groupSales(list))
            for (qsizetype i = 0; i < sale.size(); ++i)
                out << (i > 0 ? QStringLiteral("+") : QStringLiteral("|")) + sale[i].id;
        return out.join(QString());
    };
    QList<SalesTransaction> newestFirst = lines;
    std::reverse(newestFirst.begin(), newestFirst.end());
    QList<SalesTransaction> shuffled = lines;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Input order newest first, shuffled and oldest first must all give the rule's result, so
    // groupSales has to sort and cannot rely on the order it is given.
    for (const QList<SalesTransaction>& list : {newestFirst, shuffled, lines})
        QCOMPARE(grouped(list), rule(list));
    // A null value means TZ was not set before, so it is removed rather than set empty.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

// Removing a sale can join the sales on either side of it. In "not newest first as listed" the
// sorted sales are x | c | b | a. Taking out sale 2 (b) leaves c and a 2 s apart, both paid
// "Nakit", so they join.
void TestSalesHistory::saleTakenOut_data() {
    QTest::addColumn<QStringList>("lines"); // in the order the state holds them
    QTest::addColumn<int>("sale");          // newest first
    QTest::addColumn<QString>("sales");     // after it was taken out
    QTest::newRow("the newest") << QStringList{"c@9000", "b@5000", "a@0"} << 0 << "b | a";
    QTest::newRow("the oldest") << QStringList{"c@9000", "b@5000", "a@0"} << 2 << "c | b";
    QTest::newRow("the only one") << QStringList{"b@0", "a@0"} << 0 << "";
    QTest::newRow("neighbours 2,999 ms apart join")
        << QStringList{"c@2999", "b@1000/Kredi Kartı", "a@0"} << 1 << "c+a";
    QTest::newRow("neighbours 3,000 ms apart stay apart")
        << QStringList{"c@3000", "b@1000/Kredi Kartı", "a@0"} << 1 << "c | a";
    QTest::newRow("neighbours of other payment types stay apart")
        << QStringList{"c@2000/Havale/EFT", "b@1000/Kredi Kartı", "a@0"} << 1 << "c | a";
    // Sorted, this is e+d | c | b+a, because c has no payment. Removing sale 1 (c) leaves d and b
    // 2 s apart, so all four lines form one sale.
    QTest::newRow("joined neighbours chain on")
        << QStringList{"e@8000", "d@6000", "c@5000/-", "b@4000", "a@2000"} << 1 << "e+d+b+a";
    QTest::newRow("not newest first as listed")
        << QStringList{"a@0", "c@2000", "x@9000", "b@1000/Kredi Kartı"} << 2 << "x | c+a";
}

void TestSalesHistory::saleTakenOut() {
    QFETCH(QStringList, lines);
    QFETCH(int, sale);
    QFETCH(QString, sales);
    QList<SalesTransaction> stored;
    for (const QString& code : lines)
        stored.append(line(code));
    // The order matters: the lines are removed through the original index, and only then is the
    // index carried over to the shortened list using the removed sale's position.
    const SaleIndex index(stored);
    const QList<SalesTransaction> after = without(stored, index, sale);
    const SaleIndex carried = index.withoutSale(after, sale);
    QCOMPARE(salesOf(carried, after), sales);
    // A carried index must group exactly as an index built from scratch on the same list.
    QCOMPARE(salesOf(carried, after), salesOf(SaleIndex(after), after));
}

// Sales taken out one after another, anywhere in a list newest first and in a shuffled one:
// the index carried over each is the one made afresh.
void TestSalesHistory::salesTakenOutOneByOne() {
    // The fixed seed keeps the run repeatable; gaps here reach a minute, and one line in four has
    // no payment type.
    QRandomGenerator random(83);
    QList<SalesTransaction> lines;
    qint64 ms = 0;
    for (int i = 0; i < 600; ++i) {
        const int kind = random.bounded(10);
        ms += kind < 5 ? 0 : kind < 8 ? random.bounded(4000) : random.bounded(60'000);
        SalesTransaction t;
        t.id = QString::number(i);
        t.productId = QStringLiteral("p");
        t.quantity = 1;
        t.date = kNoon.addMSecs(ms);
        if (random.bounded(4) != 0)
            t.paymentType = QStringLiteral("Nakit");
        lines.append(t);
    }
    QList<SalesTransaction> newestFirst = lines;
    std::reverse(newestFirst.begin(), newestFirst.end());
    QList<SalesTransaction> shuffled = lines;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (QList<SalesTransaction> list : {newestFirst, shuffled}) {
        SaleIndex index(list);
        // The list must form over 100 sales, so the loop below carries the index through many
        // removals.
        QVERIFY(index.size() > 100);
        while (index.size() > 0) {
            const qsizetype sale = random.bounded(int(index.size()));
            // without must run before index is replaced, because it reads the sale's lines through
            // the index that still includes them.
            list = without(list, index, sale);
            index = index.withoutSale(list, sale);
            QCOMPARE(salesOf(index, list), salesOf(SaleIndex(list), list));
        }
        // The list emptying as the last sale goes shows that every line belonged to some sale.
        QVERIFY(list.isEmpty());
    }
}

// The expected texts have no leading zeros on day, month or hour, always two-digit minutes, and
// drop the seconds: 17:45:59 shows as 17:45.
void TestSalesHistory::dateText_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("no leading zeros, two-digit minutes")
        << QDateTime(QDate(2025, 3, 9), QTime(7, 5)) << "9.3.2025 - 7:05";
    QTest::newRow("two digits everywhere")
        << QDateTime(QDate(2025, 12, 19), QTime(17, 45, 59)) << "19.12.2025 - 17:45";
    QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << "1.1.2026 - 0:00";
}

void TestSalesHistory::dateText() {
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    QCOMPARE(saleDateText(date), text);
}

// The expected sums come from the two lines: discount 2.5 + 7.5 = 10, KDV 4.5 + 13.5 = 18, total
// 27 + 81 = 108. Prices show the unit price with a decimal comma.
void TestSalesHistory::saleCard() {
    // Two lines of one checkout with a discount and KDV; one product has been deleted since,
    // the other renamed.
    SalesTransaction a = sold("kalem", 2, 0, 12.5);
    a.discountAmount = 2.5;
    a.kdvAmount = 4.5;
    a.totalWithKdv = 27;
    SalesTransaction b = sold("silinmis", 1, 0, 75);
    b.discountAmount = 7.5;
    b.kdvAmount = 13.5;
    b.totalWithKdv = 81;
    b.paymentType = QStringLiteral("Kredi Kartı");
    // Only "kalem" is listed, so the other line's product shows as unknown and the renamed one
    // takes the listed name.
    const QList<Product> products{product("kalem", "Tükenmez Kalem")};

    const SaleCardTexts card = saleCardTexts({a, b}, products);
    QCOMPARE(card.date, QStringLiteral("9.3.2025 - 12:00"));
    QCOMPARE(card.payment, QStringLiteral("Ödeme: Nakit")); // of the first line
    QCOMPARE(card.lines.size(), 2);
    QCOMPARE(card.lines[0].quantity, 2);
    QCOMPARE(card.lines[0].name, QStringLiteral("Tükenmez Kalem"));
    QCOMPARE(card.lines[0].price, QStringLiteral("Fiyat: TL12,50"));
    QCOMPARE(card.lines[1].name, QStringLiteral("Bilinmeyen Ürün"));
    QCOMPARE(card.lines[1].price, QStringLiteral("Fiyat: TL75,00"));
    QCOMPARE(card.discount, QStringLiteral("İskonto: TL10,00"));
    QCOMPARE(card.kdv, QStringLiteral("KDV: TL18,00"));
    QCOMPARE(card.total, QStringLiteral("Toplam Tutar: TL108,00"));
}

// A price of 0.125 shows as TL0,13, and the total 3 × 0.125 = 0.375 shows as TL0,38. No payment
// type shows "-", and zero discount and KDV give empty texts.
void TestSalesHistory::saleCardWithoutExtras() {
    SalesTransaction a = sold("kalem", 3, 0, 0.125);
    a.paymentType.reset();
    const SaleCardTexts card = saleCardTexts({a}, {});
    QCOMPARE(card.payment, QStringLiteral("Ödeme: -"));
    QCOMPARE(card.discount, QString());
    QCOMPARE(card.kdv, QString());
    QCOMPARE(card.lines[0].price, QStringLiteral("Fiyat: TL0,13"));
    QCOMPARE(card.total, QStringLiteral("Toplam Tutar: TL0,38"));
}

// Counts are summed per product: kalem 2 + 3 = 5. Most-sold leaves out unsold products and counts
// deleted ones under the unknown name. Least-sold lists every known product, including those with
// zero sales, but not deleted ones.
void TestSalesHistory::soldLists_data() {
    QTest::addColumn<QList<SalesTransaction>>("lines");
    QTest::addColumn<QString>("most");
    QTest::addColumn<QString>("least");

    const QList<SalesTransaction> some{sold("kalem", 2, 5000), sold("defter", 1, 4000),
                                       sold("silinmis", 4, 3000), sold("kalem", 3, 0)};
    QTest::newRow("deleted products count, unsold ones lead")
        << some << "Kalem=5, Bilinmeyen Ürün=4, Defter=1"
        << "Cetvel=0, Defter=1, Kalem=5";
    QTest::newRow("no lines") << QList<SalesTransaction>{} << ""
                              << "Cetvel=0, Defter=0, Kalem=0";
    // Equal counts: the latest sale first among the most sold, name order among the least.
    const QList<SalesTransaction> ties{sold("defter", 1, 0), sold("cetvel", 1, 1000),
                                       sold("kalem", 1, 9000)};
    // Kalem's sale is the newest (9000 ms), then cetvel (1000), then defter (0).
    QTest::newRow("ties") << ties << "Kalem=1, Cetvel=1, Defter=1"
                          << "Cetvel=1, Defter=1, Kalem=1";
}

void TestSalesHistory::soldLists() {
    QFETCH(QList<SalesTransaction>, lines);
    QFETCH(QString, most);
    QFETCH(QString, least);
    // Cetvel is in the product list but sold by no case, so it shows how unsold products are
    // handled.
    const QList<Product> products{product("cetvel", "Cetvel"), product("defter", "Defter"),
                                  product("kalem", "Kalem")};
    QCOMPARE(countsOf(mostSoldProducts(lines, products)), most);
    QCOMPARE(countsOf(leastSoldProducts(lines, products)), least);
}

QTEST_GUILESS_MAIN(TestSalesHistory)
#include "test_sales_history.moc"
