/*
 * Qt Test suite for the report calculations. They turn ReportLists of service jobs, sales lines,
 * appointments, quotes, device trades and expenses into per-bucket ciro/gider/kâr figures for a
 * period, and build the money texts, chart range, bucket entry lists, detail dialogs and entry
 * pages from them. The helpers in the anonymous namespace build one record of each kind with fixed
 * names and phones, so every expected figure can be worked out by hand. Each data-driven slot
 * pairs a _data function that adds rows with a body that fetches them. The bodies pass kNow or a
 * row's own day as the clock, never the real time.
 */
#include "services/report_calculations.h"

#include <QtTest>

using namespace selvano;

// These declarations let QTest::addColumn and QFETCH hold the report types as row values; without
// them the data-driven slots do not compile.
Q_DECLARE_METATYPE(selvano::ReportLists)
Q_DECLARE_METATYPE(selvano::ReportCategory)
Q_DECLARE_METATYPE(selvano::ReportPeriod)

namespace {

// Wednesday 18 March 2026, afternoon, local time.
const QDate kToday(2026, 3, 18);
// Fixed clock for the reports. In "Haftalık" it gives seven day buckets from 12/3 to 18/3, with
// today last.
const QDateTime kNow(kToday, QTime(14, 0));

// Records default to 10:00 local time, well away from midnight, so the day they fall in is never
// in doubt.
QDateTime at(const QDate& day, const QTime& time = QTime(10, 0)) {
    return QDateTime(day, time);
}

// What service jobs, appointments and quotes share: a customer, a status, a fee under
// incomeKey and a cost under "partPrice".
template <class Record>
Record earning(const QString& name, const QString& phone, const QString& status,
               const QString& incomeKey, const QString& income, const QString& cost) {
    // Every record built through one helper gets the same id (the name's first letter), so tests
    // that must tell two records apart check sourceIndex instead.
    Record r;
    r.id = name.left(1);
    r.customerName = name;
    r.phone = phone;
    r.status = status;
    // Fee and cost are stored as text in extraFields, so the report has to parse them; amountTexts
    // covers that parsing.
    r.extraFields.setText(incomeKey, income);
    r.extraFields.setText(QStringLiteral("partPrice"), cost);
    return r;
}

// Service job whose fee sits under "repairPrice"; the customer and issue text appear in the
// expected entry lines and dialog rows.
Device job(const QString& status, const QString& repair, const QString& part,
           const QDateTime& date = at(kToday)) {
    auto d = earning<Device>(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("+905321112233"), status,
                             QStringLiteral("repairPrice"), repair, part);
    d.issue = QStringLiteral("Ekran kırık");
    d.date = date;
    return d;
}

// Appointment whose fee sits under "fee", with a fixed 10:30 time that the detail dialog shows as
// "Saat".
Appointment appointment(const QString& status, const QString& fee, const QString& part,
                        const QDateTime& date = at(kToday)) {
    auto a = earning<Appointment>(QStringLiteral("Mehmet Öz"), QStringLiteral("05551112233"),
                                  status, QStringLiteral("fee"), fee, part);
    a.issueDescription = QStringLiteral("Bakım");
    a.appointmentDate = date;
    a.appointmentTime = QStringLiteral("10:30");
    return a;
}

// Quote whose fee also sits under "fee"; its service text becomes the second part of its entry
// line.
Quote quote(const QString& status, const QString& fee, const QString& part,
            const QDateTime& date = at(kToday)) {
    auto q = earning<Quote>(QStringLiteral("Çağrı Işık"), QStringLiteral("0212 444 55 66"), status,
                            QStringLiteral("fee"), fee, part);
    q.service = QStringLiteral("Kamera kurulumu");
    q.quoteDate = date;
    return q;
}

// A total of 0 stands for "no stored total". The rows in figuresOfEachSource_data show the report
// then computing the KDV itself.
SalesTransaction saleLine(int quantity, double sell, double discount, double buy, bool kdv,
                          double rate, double total, const QDateTime& date = at(kToday)) {
    SalesTransaction s;
    s.id = QStringLiteral("s1");
    s.productName = QStringLiteral("Şarj Kablosu");
    s.quantity = quantity;
    s.sellPrice = sell;
    s.discountAmount = discount;
    s.buyPrice = buy;
    s.kdvApplied = kdv;
    s.kdvRate = rate;
    s.totalWithKdv = total;
    s.date = date;
    return s;
}

// buyPrice is set only when given, so a purchase built without it carries no such field at all.
DeviceTransaction trade(const QString& type, double price, const QDateTime& date = at(kToday),
                        const QString& buyPrice = {}) {
    DeviceTransaction t;
    t.id = QStringLiteral("t1");
    t.type = type;
    t.brand = QStringLiteral("Orvana");
    t.model = QStringLiteral("M42");
    t.price = price;
    t.customerName = QStringLiteral("Deniz Kaya");
    t.customerPhone = QStringLiteral("05443332211");
    t.date = date;
    if (!buyPrice.isEmpty())
        t.extraFields.setText(QStringLiteral("buyPrice"), buyPrice);
    return t;
}

// note is optional and description may be empty; the entry line and dialog rows in later tests
// show which of them the page uses.
Expense expense(double amount, const QString& description, const std::optional<QString>& note,
                const QDateTime& date = at(kToday)) {
    Expense e;
    e.id = QStringLiteral("e1");
    e.category = QStringLiteral("Kira");
    e.amount = amount;
    e.date = date;
    e.description = description;
    e.note = note;
    return e;
}

// One line of a bucket's list as the page shows it.
QString shown(const ReportEntry& e) {
    // Only two colours are told apart: anything that is not report_colours::red is written as
    // green.
    const QString colour =
        e.amountColour() == report_colours::red ? QStringLiteral("red") : QStringLiteral("green");
    // Matches the three parts of a listed line: title, second line and signed amount, plus the
    // colour word.
    return e.title + QStringLiteral(" | ") + e.secondLine() + QStringLiteral(" | ") +
           e.amountText() + QLatin1Char(' ') + colour;
}

// Written as ciro/gider/kâr; QString::arg prints a zero double as "0", so an empty bucket reads
// "0/0/0".
QString figuresText(const ReportFigures& f) {
    return QStringLiteral("%1/%2/%3").arg(f.ciro).arg(f.gider).arg(f.kar());
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestReportCalculations : public QObject {
    Q_OBJECT

private slots:
    void figuresOfEachSource_data();
    void figuresOfEachSource();
    void amountTexts_data();
    void amountTexts();
    void boughtThenSoldDeviceIsACostOnce();
    void bucketsOfEachPeriod_data();
    void bucketsOfEachPeriod();
    void chartPoints();
    void moneyTexts_data();
    void moneyTexts();
    void summaryCards();
    void chartRange_data();
    void chartRange();
    void bucketEntries_data();
    void bucketEntries();
    void monthBucketEntries();
    void entryDialogs_data();
    void entryDialogs();
    void entryPages_data();
    void entryPages();
};

// One record dated today, in "Haftalık": its category and "Tümü" carry its figures in today's
// bucket, every other category nothing.
void TestReportCalculations::figuresOfEachSource_data() {
    QTest::addColumn<ReportLists>("lists");
    QTest::addColumn<ReportCategory>("category");
    QTest::addColumn<double>("ciro");
    QTest::addColumn<double>("gider");

    // Each row holds one record built for today, with the category it should count in and the ciro
    // and gider it should add.
    const auto row = [](const char* name, ReportLists lists, ReportCategory category, double ciro,
                        double gider) {
        QTest::newRow(name) << lists << category << ciro << gider;
    };
    using C = ReportCategory;
    // Among jobs only status "tamamlandi" counts; jobs in service or cancelled add nothing to any
    // figure.
    row("completed job", {.devices = {job("tamamlandi", "1500", "400")}}, C::Service, 1500, 400);
    row("job in service", {.devices = {job("servise-alindi", "1500", "400")}}, C::Service, 0, 0);
    row("cancelled job", {.devices = {job("iptal-edildi", "1500", "400")}}, C::Service, 0, 0);
    // Sale line: ciro = 2 × 50 − 10 discount = 90, gider = 2 × 30 buy price = 60.
    row("sale line", {.salesTransactions = {saleLine(2, 50, 10, 30, false, 0, 0)}}, C::Sales, 90,
        60);
    // With KDV and no stored total, the KDV is added: 100 × 1.20 = 120.
    row("sale line with KDV, no stored total",
        {.salesTransactions = {saleLine(1, 100, 0, 0, true, 20, 0)}}, C::Sales, 120, 0);
    // When a stored total exists, it wins over the computed 120: ciro is 118.
    row("sale line with KDV and a stored total",
        {.salesTransactions = {saleLine(1, 100, 0, 40, true, 20, 118)}}, C::Sales, 118, 40);
    // Without KDV the stored 500 is ignored and ciro is the plain 100.
    row("sale line without KDV ignores the stored total",
        {.salesTransactions = {saleLine(1, 100, 0, 0, false, 20, 500)}}, C::Sales, 100, 0);
    row("completed appointment", {.appointments = {appointment("tamamlandi", "250", "50")}},
        C::Appointment, 250, 50);
    row("booked appointment", {.appointments = {appointment("kayit-alindi", "250", "50")}},
        C::Appointment, 0, 0);
    row("completed quote", {.quotes = {quote("tamamlandi", "700", "100")}}, C::Quote, 700, 100);
    row("approved quote", {.quotes = {quote("onaylandi", "700", "100")}}, C::Quote, 0, 0);
    // A sale counts only its price as ciro; the buyPrice kept on it is not counted again as gider.
    row("device sale", {.deviceTransactions = {trade("satış", 1500, at(kToday), "1000")}},
        C::DeviceTrade, 1500, 0);
    // A purchase counts its price as gider, and any other trade type counts nothing.
    row("device purchase", {.deviceTransactions = {trade("alış", 1000)}}, C::DeviceTrade, 0, 1000);
    row("other trade type", {.deviceTransactions = {trade("takas", 900)}}, C::DeviceTrade, 0, 0);
    // Expenses have no category of their own, so they appear only under "Tümü" (All).
    row("expense", {.expenses = {expense(300, QStringLiteral("Mart kirası"), std::nullopt)}},
        C::All, 0, 300);
}

void TestReportCalculations::figuresOfEachSource() {
    QFETCH(ReportLists, lists);
    QFETCH(ReportCategory, category);
    QFETCH(double, ciro);
    QFETCH(double, gider);

    // Haftalık always yields seven buckets here, and today's record lands in the last one.
    const PeriodReport report = calculateReport(lists, ReportPeriod::Weekly, kNow);
    QCOMPARE(report.buckets().size(), 7);
    for (const auto& style : reportCategories()) {
        // The record's own category and All must both carry its figures; every other category must
        // stay at zero.
        const bool carries = style.category == category || style.category == ReportCategory::All;
        const auto& figures = report.figures(style.category);
        QCOMPARE(figures.size(), 7);
        QCOMPARE(figures.last().ciro, carries ? ciro : 0.0);
        QCOMPARE(figures.last().gider, carries ? gider : 0.0);
        // The six earlier days get nothing from a record dated today.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(figuresText(figures[i]), QStringLiteral("0/0/0"));
        // The period total's kâr is ciro minus gider, e.g. 1500 − 400 = 1100 for the completed
        // job.
        QCOMPARE(report.total(style.category).kar(), carries ? ciro - gider : 0.0);
    }
}

void TestReportCalculations::amountTexts_data() {
    // Texts that parse give their value; unreadable text, a currency suffix, dot grouping with a
    // comma decimal, overflow, NaN and infinities all give 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1500" << 1500.0;
    QTest::newRow("blanks around") << " 250 " << 250.0;
    QTest::newRow("decimal point") << "99.5" << 99.5;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("sign") << "-50" << -50.0;
    // Grouping is not understood: "1.500,50" gives 0, not 1500.5, while a lone decimal comma is
    // accepted.
    QTest::newRow("Turkish grouping and comma") << "1.500,50" << 0.0;
    QTest::newRow("decimal comma") << "99,5" << 99.5;
    QTest::newRow("two commas") << "1,500,50" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("number and currency") << "100 TL" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // 1e400 overflows a double; it must give 0 rather than infinity.
    QTest::newRow("overflow") << "1e400" << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0;
    QTest::newRow("infinity") << "inf" << 0.0;
    QTest::newRow("negative infinity") << "-inf" << 0.0;
}

// The rule, and the same text as a completed job's fee and cost.
void TestReportCalculations::amountTexts() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // The same text is also used as a completed job's fee and cost, so the parsed value must reach
    // both ciro and gider unchanged.
    QCOMPARE(reportAmount(text), value);
    const ReportLists lists{.devices = {job("tamamlandi", text, text)}};
    const ReportFigures total =
        calculateReport(lists, ReportPeriod::Weekly, kNow).total(ReportCategory::Service);
    QCOMPARE(total.ciro, value);
    QCOMPARE(total.gider, value);
    // Because rejected texts become 0, no NaN or infinity may reach the figures, so kâr stays
    // finite.
    QVERIFY(std::isfinite(total.kar()));
}

void TestReportCalculations::boughtThenSoldDeviceIsACostOnce() {
    // Bought on Sunday for 1000, sold on Tuesday for 1500 with the purchase price kept on it.
    const QDate bought(2026, 3, 15);
    const QDate sold(2026, 3, 17);
    // Listed sale first and purchase second, dated three days apart, so each lands in its own
    // bucket.
    const ReportLists lists{.deviceTransactions = {trade("satış", 1500, at(sold), "1000"),
                                                   trade("alış", 1000, at(bought))}};
    const PeriodReport report = calculateReport(lists, ReportPeriod::Weekly, kNow);
    // The buckets start at 12/3, so index 3 is 15/3 and index 5 is 17/3.
    QCOMPARE(report.buckets()[3], bought);
    QCOMPARE(report.buckets()[5], sold);
    for (ReportCategory c : {ReportCategory::DeviceTrade, ReportCategory::All}) {
        const auto& f = report.figures(c);
        // The purchase day alone carries the 1000 cost, and the sale day only the 1500 revenue:
        // 1500 − 1000 = 500 in total, not 1500 − 2000.
        QCOMPARE(figuresText(f[3]), QStringLiteral("0/1000/-1000"));
        QCOMPARE(figuresText(f[5]), QStringLiteral("1500/0/1500"));
        QCOMPARE(figuresText(report.total(c)), QStringLiteral("1500/1000/500"));
    }
    // Data also reaches the trade list the same way: the sale +1500, the purchase -1000.
    QCOMPARE(reportEntries(lists, ReportPeriod::Weekly, sold, ReportCategory::All).first().amount,
             1500.0);
}

// A record at each time given is placed by its local calendar date: the bucket it lands in
// (by the figures and by the bucket's list), or none.
void TestReportCalculations::bucketsOfEachPeriod_data() {
    QTest::addColumn<ReportPeriod>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QList<QDateTime>>("times");
    // Each time in "times" pairs with one bucket index here, or −1 when it should count in no
    // bucket.
    QTest::addColumn<QList<int>>("buckets"); // -1: counts nowhere

    using P = ReportPeriod;
    // Week: 23:59:59 today is still bucket 6, while midnight tomorrow and 23:59 on 11/3 fall
    // outside. 22:30 UTC on 17/3 is expected in 18/3, so it is converted to local time first
    // (01:30 on 18/3 at UTC+3). An invalid QDateTime counts nowhere.
    QTest::newRow("week") << P::Weekly << kToday
                          << QStringList{"12/3", "13/3", "14/3", "15/3", "16/3", "17/3", "18/3"}
                          << QDate(2026, 3, 12)
                          << QList<QDateTime>{at(kToday, QTime(23, 59, 59)),
                                              at(kToday.addDays(1), QTime(0, 0)),
                                              at(QDate(2026, 3, 12), QTime(0, 0)),
                                              at(QDate(2026, 3, 11), QTime(23, 59)),
                                              QDateTime(QDate(2026, 3, 17), QTime(22, 30), Qt::UTC),
                                              QDateTime()}
                          << QList<int>{6, -1, 0, -1, 6, -1};
    // Labels are day/month with no year, so the week can cross the new year; 31/12 is bucket 4.
    QTest::newRow("week across the year")
        << P::Weekly << QDate(2026, 1, 2)
        << QStringList{"27/12", "28/12", "29/12", "30/12", "31/12", "1/1", "2/1"}
        << QDate(2025, 12, 27) << QList<QDateTime>{at(QDate(2025, 12, 31))} << QList<int>{4};

    // Monthly labels are bare day numbers, one per day of today's month, so April has 30 buckets.
    QStringList april;
    for (int d = 1; d <= 30; ++d)
        april << QString::number(d);
    // Only days of this April count: 1/4 00:00 is bucket 0 and 30/4 is bucket 29. 31/3 23:59, 1/5
    // 00:00 and 15/4 of the year before all fall outside.
    QTest::newRow("30-day month") << P::Monthly << QDate(2026, 4, 15) << april << QDate(2026, 4, 1)
                                  << QList<QDateTime>{at(QDate(2026, 4, 1), QTime(0, 0)),
                                                      at(QDate(2026, 4, 30)),
                                                      at(QDate(2026, 3, 31), QTime(23, 59)),
                                                      at(QDate(2026, 5, 1), QTime(0, 0)),
                                                      at(QDate(2025, 4, 15))}
                                  << QList<int>{0, 29, -1, -1, -1};
    QStringList leapFebruary;
    for (int d = 1; d <= 29; ++d)
        leapFebruary << QString::number(d);
    // In a leap year February has 29 buckets, and 29/2 is bucket 28.
    QTest::newRow("leap February")
        << P::Monthly << QDate(2028, 2, 29) << leapFebruary << QDate(2028, 2, 1)
        << QList<QDateTime>{at(QDate(2028, 2, 29))} << QList<int>{28};

    // Three months are the two months before today's month plus the month itself, each labelled by
    // a short Turkish month name. 31/1 counts even though today is 10/1, because a month bucket
    // covers the whole month.
    QTest::newRow("three months in January")
        << P::ThreeMonths << QDate(2026, 1, 10) << QStringList{"Kas", "Ara", "Oca"}
        << QDate(2025, 11, 1)
        << QList<QDateTime>{at(QDate(2025, 12, 15)), at(QDate(2025, 11, 1), QTime(0, 0)),
                            at(QDate(2025, 10, 31), QTime(23, 59)), at(QDate(2026, 1, 31)),
                            at(QDate(2026, 2, 1), QTime(0, 0))}
        << QList<int>{1, 0, -1, 2, -1};
    // Six months in February run from September to February; 31/8 falls just outside.
    QTest::newRow("six months in February")
        << P::SixMonths << QDate(2026, 2, 20)
        << QStringList{"Eyl", "Eki", "Kas", "Ara", "Oca", "Şub"} << QDate(2025, 9, 1)
        << QList<QDateTime>{at(QDate(2025, 9, 30)), at(QDate(2025, 8, 31))} << QList<int>{0, -1};
    // Yearly covers January to December of today's year, including months after today, so
    // 31/12/2026 is bucket 11 and 31/12/2025 counts nowhere.
    QTest::newRow("year") << P::Yearly << kToday
                          << QStringList{"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                         "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"}
                          << QDate(2026, 1, 1)
                          << QList<QDateTime>{at(QDate(2025, 12, 31), QTime(23, 59)),
                                              at(QDate(2026, 1, 1), QTime(0, 0)),
                                              at(QDate(2026, 3, 31)), at(QDate(2026, 12, 31))}
                          << QList<int>{-1, 0, 2, 11};
}

void TestReportCalculations::bucketsOfEachPeriod() {
    QFETCH(ReportPeriod, period);
    QFETCH(QDate, today);
    QFETCH(QStringList, labels);
    QFETCH(QDate, first);
    QFETCH(QList<QDateTime>, times);
    QFETCH(QList<int>, buckets);

    // The row's own day at 09:00 serves as the clock, so each row sets where the period ends.
    const QDateTime now(today, QTime(9, 0));
    // An empty report still has its full set of buckets, labels and zero figures.
    const PeriodReport empty = calculateReport({}, period, now);
    QCOMPARE(empty.buckets().size(), labels.size());
    QCOMPARE(empty.buckets().first(), first);
    QStringList shownLabels;
    for (const QDate& b : empty.buckets())
        shownLabels << reportBucketLabel(period, b);
    QCOMPARE(shownLabels, labels);
    for (const auto& f : empty.figures(ReportCategory::All))
        QCOMPARE(figuresText(f), QStringLiteral("0/0/0"));

    for (qsizetype i = 0; i < times.size(); ++i) {
        // For each time, a one-lira expense dated then is placed twice: once through the figures
        // and once through each bucket's entry list.
        const ReportLists lists{.expenses = {expense(1, QStringLiteral("x"), {}, times[i])}};
        const auto figures = calculateReport(lists, period, now).figures(ReportCategory::All);
        QList<int> placed;
        QList<int> listed;
        for (int b = 0; b < figures.size(); ++b) {
            if (figures[b].gider != 0)
                placed << b;
            if (!reportEntries(lists, period, empty.buckets()[b], ReportCategory::All).isEmpty())
                listed << b;
        }
        // Both placements must agree: exactly the expected bucket, or none at all.
        const QList<int> expected = buckets[i] < 0 ? QList<int>() : QList<int>{buckets[i]};
        QCOMPARE(placed, expected);
        QCOMPARE(listed, expected);
    }
}

void TestReportCalculations::chartPoints() {
    const PeriodReport week = calculateReport({}, ReportPeriod::Weekly, kNow);
    // The third point is the day four days before today.
    QCOMPARE(week.bucketAt(2.0).value_or(QDate()), kToday.addDays(-4));
    QCOMPARE(week.bucketAt(2.4).value_or(QDate()), kToday.addDays(-4));
    QCOMPARE(week.bucketAt(6.4).value_or(QDate()), kToday);
    // 6.6 rounds to 7 and −0.6 to −1, both outside the seven buckets, so there is no date.
    QVERIFY(!week.bucketAt(6.6));
    QVERIFY(!week.bucketAt(-0.6));
    // Axis labels take the whole part of x rather than rounding: 0.9 names bucket 0 and 6.99
    // bucket 6, while 7.0 and −1.0 give an empty label.
    QCOMPARE(week.axisLabelAt(0.9), QStringLiteral("12/3"));
    QCOMPARE(week.axisLabelAt(6.99), QStringLiteral("18/3"));
    QCOMPARE(week.axisLabelAt(7.0), QString());
    QCOMPARE(week.axisLabelAt(-1.0), QString());
}

void TestReportCalculations::moneyTexts_data() {
    // Three formats are compared. total puts the sign after ₺, entry puts it before ₺, and axis
    // cuts toward zero instead of rounding.
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("axis");
    QTest::newRow("whole") << 1500.0 << "₺1500"
                           << "₺1500"
                           << "₺1500";
    QTest::newRow("loss") << -350.0 << "₺-350"
                          << "-₺350"
                          << "₺-350";
    // 2.5 rounds up to ₺3 in the total and entry texts, but the axis cuts it to ₺2.
    QTest::newRow("half up") << 2.5 << "₺3"
                             << "₺3"
                             << "₺2";
    // Halves round away from zero: −0.5 becomes ₺-1 in the totals, while the axis shows ₺0 with no
    // sign.
    QTest::newRow("half away from zero") << -0.5 << "₺-1"
                                         << "-₺1"
                                         << "₺0";
    // The entry text keeps the minus of the unrounded amount, so −0.4 reads "-₺0" while the total
    // reads "₺0".
    QTest::newRow("small loss rounds to zero") << -0.4 << "₺0"
                                               << "-₺0"
                                               << "₺0";
    QTest::newRow("axis cuts toward zero") << 1234.9 << "₺1235"
                                           << "₺1235"
                                           << "₺1234";
    // Large values are written in full, with no grouping and no exponent.
    QTest::newRow("large") << 1e15 << "₺1000000000000000"
                           << "₺1000000000000000"
                           << "₺1000000000000000";
    // NaN is written as ₺0 in every format.
    QTest::newRow("not a number") << std::nan("") << "₺0"
                                  << "₺0"
                                  << "₺0";
}

void TestReportCalculations::moneyTexts() {
    QFETCH(double, amount);
    QFETCH(QString, total);
    QFETCH(QString, entry);
    QFETCH(QString, axis);
    QCOMPARE(reportMoneyText(amount), total);
    QCOMPARE(reportEntryAmountText(amount), entry);
    QCOMPARE(reportAxisValueText(amount), axis);
}

void TestReportCalculations::summaryCards() {
    const ReportLists lists{
        .devices = {job("tamamlandi", "1500", "400")},
        .expenses = {expense(1450, QStringLiteral("Kira"), std::nullopt)},
    };
    // The expected cards are worked out from these two records. Service: ciro 1500, gider 400, kâr
    // 1100. All: gider 400 + 1450 = 1850, kâr 1500 − 1850 = −350.
    const PeriodReport report = calculateReport(lists, ReportPeriod::Weekly, kNow);
    const auto text = [](const QList<ReportCard>& cards) {
        QStringList out;
        for (const auto& c : cards)
            out << c.label + QLatin1Char('=') + c.amountText + QLatin1Char(' ') + c.colour.name();
        return out;
    };
    QCOMPARE(
        text(reportSummaryCards(ReportCategory::Service, report.total(ReportCategory::Service))),
        (QStringList{"Ciro=₺1500 #4caf50", "Gider=₺400 #f44336", "Kâr=₺1100 #2196f3"}));
    // The All cards add "Toplam" to each label; a loss still uses the blue kâr colour.
    QCOMPARE(text(reportSummaryCards(ReportCategory::All, report.total(ReportCategory::All))),
             (QStringList{"Toplam Ciro=₺1500 #4caf50", "Toplam Gider=₺1850 #f44336",
                          "Toplam Kâr=₺-350 #2196f3"}));
    // Every label leads back to its category, in button order.
    QStringList labels;
    for (const auto& style : reportCategories()) {
        // −1 stands in when no category matches, so an unknown label makes the comparison fail
        // instead of throwing.
        QCOMPARE(int(reportCategoryFromLabel(style.label).value_or(ReportCategory(-1))),
                 int(style.category));
        labels << style.label;
    }
    QCOMPARE(labels, (QStringList{"Tümü", "Hizmet", "Satış", "Randevu", "Alım Satım", "Teklif"}));
    // Every period label must lead back to its period; a label such as "Günlük" is not one of
    // them.
    for (ReportPeriod p : kReportPeriods)
        QCOMPARE(int(reportPeriodFromLabel(reportPeriodLabel(p)).value_or(ReportPeriod(-1))),
                 int(p));
    QVERIFY(!reportPeriodFromLabel(QStringLiteral("Günlük")));
}

void TestReportCalculations::chartRange_data() {
    // Values come in pairs (ciro, gider) per bucket.
    QTest::addColumn<QList<double>>("figures"); // ciro, gider pairs
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // With no buckets, or all zero, the range falls back to 0 to 1, so the chart never has an
    // empty span.
    QTest::newRow("no buckets") << QList<double>{} << 0.0 << 1.0;
    QTest::newRow("all zero") << QList<double>{0, 0, 0, 0} << 0.0 << 1.0;
    // The expected limits are 1.2 times the extremes. For the profit row the largest value is
    // 1500, so max is 1800 and min stays 0.
    QTest::newRow("profit") << QList<double>{1500, 400, 200, 0} << 0.0 << 1800.0;
    // A bucket with only a 350 cost: its kâr is −350, so min is −420, and the 350 gider gives max
    // 420.
    QTest::newRow("loss") << QList<double>{0, 350} << -420.0 << 420.0;
    // Revenue 1000 gives max 1200, and kâr −500 in the other bucket gives min −600.
    QTest::newRow("loss beside a larger revenue")
        << QList<double>{1000, 0, 0, 500} << -600.0 << 1200.0;
}

void TestReportCalculations::chartRange() {
    QFETCH(QList<double>, figures);
    QFETCH(double, min);
    QFETCH(double, max);
    QList<ReportFigures> buckets;
    // A trailing unpaired value is dropped, because only full pairs become buckets.
    for (qsizetype i = 0; i + 1 < figures.size(); i += 2)
        buckets.append({figures[i], figures[i + 1]});
    const ReportChartRange range = reportChartRange(buckets);
    QCOMPARE(range.min, min);
    QCOMPARE(range.max, max);
}

// The records of 17 March in "Haftalık", of every status, newest first.
void TestReportCalculations::bucketEntries_data() {
    QTest::addColumn<ReportCategory>("category");
    QTest::addColumn<QStringList>("lines");

    // Lists show fees whatever the status: the job still in service shows ₺500. The booked
    // appointment shows ₺0 while the completed one shows ₺250. Costs such as the purchase and the
    // expense are shown as red negatives.
    const QString job = "Ayşe Yılmaz | Hizmet • Ekran kırık | ₺500 green";
    const QString booked = "Mehmet Öz | Randevu • Bakım | ₺0 green";
    const QString done = "Mehmet Öz | Randevu • Bakım | ₺250 green";
    const QString sale = "Şarj Kablosu | Satış • 2 adet | ₺90 green";
    const QString purchase = "Deniz Kaya | Alım Satım • Alış • Orvana M42 | -₺800 red";
    const QString offer = "Çağrı Işık | Teklif • Kamera kurulumu | ₺700 green";
    // An expense with an empty description shows its category as the title and its note after
    // "Gider".
    const QString office = "Kira | Gider • ofis | -₺300 red";
    using C = ReportCategory;
    // Newest first by time: 17:00, 16:00, 15:00, then both 12:00 records (the job before the
    // booked appointment), then 09:00 and 08:00. Records on 16/3 and 18/3 are left out.
    QTest::newRow("all") << C::All << QStringList{office, purchase, done, job, booked, sale, offer};
    QTest::newRow("service") << C::Service << QStringList{job};
    QTest::newRow("appointments") << C::Appointment << QStringList{done, booked};
    QTest::newRow("sales") << C::Sales << QStringList{sale};
    QTest::newRow("trades") << C::DeviceTrade << QStringList{purchase};
    QTest::newRow("quotes") << C::Quote << QStringList{offer};
}

void TestReportCalculations::bucketEntries() {
    QFETCH(ReportCategory, category);
    QFETCH(QStringList, lines);
    const QDate day(2026, 3, 17);
    const ReportLists lists{
        .devices = {job("servise-alindi", "500", "100", at(day, QTime(12, 0))),
                    job("tamamlandi", "900", "0", at(day.addDays(1)))},
        .salesTransactions = {saleLine(2, 50, 10, 30, false, 0, 0, at(day, QTime(9, 0)))},
        .appointments = {appointment("tamamlandi", "250", "0", at(day, QTime(15, 0))),
                         appointment("kayit-alindi", "250", "0", at(day, QTime(12, 0)))},
        .quotes = {quote("teklif-verildi", "700", "0", at(day, QTime(8, 0)))},
        .deviceTransactions = {trade("alış", 800, at(day, QTime(16, 0)))},
        .expenses = {expense(300, QString(), QStringLiteral("ofis"), at(day, QTime(17, 0))),
                     expense(50, QStringLiteral("dün"), std::nullopt, at(day.addDays(-1)))},
    };
    QStringList shownLines;
    // Only the records dated on that day, filtered by category, make up the list.
    for (const auto& e : reportEntries(lists, ReportPeriod::Weekly, day, category))
        shownLines << shown(e);
    QCOMPARE(shownLines, lines);
    // The figures of that day count the completed appointment only, the trade and the sale.
    if (category == ReportCategory::All) {
        const auto report = calculateReport(lists, ReportPeriod::Weekly, kNow);
        // Bucket 5 is 17/3. Ciro = 90 sale + 250 completed appointment = 340; gider = 60 sale cost
        // + 800 purchase + 300 expense = 1160; kâr = −820. The job in service adds nothing.
        QCOMPARE(figuresText(report.figures(ReportCategory::All)[5]),
                 QStringLiteral("340/1160/-820"));
    }
}

void TestReportCalculations::monthBucketEntries() {
    const ReportLists lists{
        .devices = {job("tamamlandi", "100", "0", at(QDate(2026, 3, 31), QTime(23, 59))),
                    job("tamamlandi", "200", "0", at(QDate(2026, 3, 1), QTime(0, 0))),
                    job("tamamlandi", "400", "0", at(QDate(2026, 4, 1), QTime(0, 0))),
                    job("tamamlandi", "800", "0", at(QDate(2025, 3, 10)))},
    };
    // Yearly report built at kNow, so its buckets are January to December 2026.
    const PeriodReport year = calculateReport(lists, ReportPeriod::Yearly, kNow);
    // A month bucket is dated on the first of its month, so the heading names 01.03.2026.
    const QDate march = *year.bucketAt(2);
    QCOMPARE(selectedBucketHeading(march), QStringLiteral("Seçilen Gün: 01.03.2026"));
    // March's list holds 31/3 23:59 and 1/3 00:00, newest first; 1/4 belongs to April and March
    // 2025 to no bucket.
    const auto entries = reportEntries(lists, ReportPeriod::Yearly, march, ReportCategory::Service);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].amount, 100.0);
    QCOMPARE(entries[1].amount, 200.0);
    // sourceIndex is the record's position in its source list: the 200 job is second among the
    // devices.
    QCOMPARE(entries[1].sourceIndex, 1);
    QCOMPARE(year.figures(ReportCategory::Service)[2].ciro, 300.0);
    QCOMPARE(year.figures(ReportCategory::Service)[3].ciro, 400.0);
    // The year's total is 300 + 400 = 700, without the 800 from 2025.
    QCOMPARE(year.total(ReportCategory::Service).ciro, 700.0);
}

void TestReportCalculations::entryDialogs_data() {
    QTest::addColumn<ReportLists>("lists");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");

    const QDateTime day = at(kToday);
    // A fee that cannot be read is shown as "-" rather than ₺0.
    QTest::newRow("service job, unreadable fee")
        << ReportLists{.devices = {job("servise-alindi", "abc", "0")}} << "Hizmet Detayı"
        << QStringList{"Müşteri=Ayşe Yılmaz",
                       "Telefon=+905321112233",
                       "Arıza=Ekran kırık",
                       "Durum=servise-alindi",
                       "Ücret=-",
                       "Tarih=18.03.2026"};
    // An appointment that is not completed shows "-" for its fee even though 250 can be read; its
    // status row comes last.
    QTest::newRow("appointment not completed")
        << ReportLists{.appointments = {appointment("ertelendi", "250", "0")}} << "Randevu Detayı"
        << QStringList{"Müşteri=Mehmet Öz", "Telefon=05551112233", "Arıza=Bakım",    "Saat=10:30",
                       "Ücret=-",           "Tarih=18.03.2026",    "Durum=ertelendi"};
    // Once completed, its fee 249.5 is rounded to ₺250.
    QTest::newRow("completed appointment")
        << ReportLists{.appointments = {appointment("tamamlandi", "249.5", "0")}}
        << "Randevu Detayı"
        << QStringList{"Müşteri=Mehmet Öz", "Telefon=05551112233", "Arıza=Bakım",     "Saat=10:30",
                       "Ücret=₺250",        "Tarih=18.03.2026",    "Durum=tamamlandi"};
    // The sale amount includes KDV: 3 × 40 = 120, × 1.20 = 144; the buy price is not shown.
    QTest::newRow("sale line")
        << ReportLists{.salesTransactions = {saleLine(3, 40, 0, 10, true, 20, 0)}} << "Satış Detayı"
        << QStringList{"Ürün=Şarj Kablosu", "Adet=3", "Tutar=₺144", "Tarih=18.03.2026"};
    // The trade type appears capitalised as "Alış", and the purchase amount is shown without a
    // minus.
    QTest::newRow("device purchase")
        << ReportLists{.deviceTransactions = {trade("alış", 800, day)}} << "Cihaz İşlem Detayı"
        << QStringList{"Müşteri=Deniz Kaya", "Telefon=05443332211", "İşlem=Alış", "Tutar=₺800",
                       "Tarih=18.03.2026"};
    // An empty phone drops the Telefon row instead of showing it blank.
    QTest::newRow("quote without phone")
        <<
        [] {
            Quote q = quote("reddedildi", "700", "0");
            q.phone.clear();
            return ReportLists{.quotes = {q}};
        }()
        << "Teklif Detayı"
        << QStringList{"Müşteri=Çağrı Işık", "Durum=reddedildi", "Ücret=₺700", "Tarih=18.03.2026"};
    // With no description, only category, amount and date are listed; the note does not appear
    // among the rows.
    QTest::newRow("expense without description")
        << ReportLists{.expenses = {expense(300, QString(), QStringLiteral("ofis"))}}
        << "Gider Detayı" << QStringList{"Kategori=Kira", "Tutar=₺300", "Tarih=18.03.2026"};
}

void TestReportCalculations::entryDialogs() {
    QFETCH(ReportLists, lists);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    // Each row holds one record dated today, so the All list for today has exactly one entry.
    const auto entries = reportEntries(lists, ReportPeriod::Weekly, kToday, ReportCategory::All);
    QCOMPARE(entries.size(), 1);
    // The detail is built from the entry together with the same lists, which hold the record the
    // entry came from.
    const ReportEntryDetail detail = reportEntryDetail(lists, entries.first());
    QCOMPARE(detail.title, title);
    QStringList shownRows;
    for (const auto& [label, value] : detail.rows)
        shownRows << label + QLatin1Char('=') + value;
    QCOMPARE(shownRows, rows);
}

void TestReportCalculations::entryPages_data() {
    // Pages hold 30 entries; first and end bound the entries shown, with end excluded.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("pager");
    // 31 entries make two pages: entries 0 to 29 on page 1, and the 31st alone on page 2.
    QTest::newRow("31 entries, page 1") << 31 << 1 << 1 << 0 << 30 << "1 / 2";
    QTest::newRow("31 entries, page 2") << 31 << 2 << 2 << 30 << 31 << "2 / 2";
    QTest::newRow("exactly 30") << 30 << 1 << 1 << 0 << 30 << "1 / 1";
    // With no entries there is still page 1 of 1, with an empty range.
    QTest::newRow("none") << 0 << 1 << 1 << 0 << 0 << "1 / 1";
    // A requested page past the last one is brought back to the last: 45 entries give two pages,
    // so page 3 becomes page 2 showing 30 to 45.
    QTest::newRow("page 3 after deletions") << 45 << 3 << 2 << 30 << 45 << "2 / 2";
    // Page 0 is raised to page 1.
    QTest::newRow("page 0") << 31 << 0 << 1 << 0 << 30 << "1 / 2";
}

void TestReportCalculations::entryPages() {
    QFETCH(int, entries);
    QFETCH(int, requested);
    QFETCH(int, page);
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(QString, pager);
    const ReportEntryPage p = reportEntryPage(entries, requested);
    QCOMPARE(p.page, page);
    QCOMPARE(p.first, qsizetype(first));
    QCOMPARE(p.end, qsizetype(end));
    QCOMPARE(p.pagerText(), pager);
}

// QTEST_MAIN supplies main() for this test class. The .moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestReportCalculations)
#include "test_report_calculations.moc"
