#include "services/report_calculations.h"

#include "services/message_templates.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/turkish_months.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvano {

namespace {

const QString kCompleted = QStringLiteral("tamamlandi");
const QString kDeviceSale = QStringLiteral("satış");
const QString kDevicePurchase = QStringLiteral("alış");

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

int monthNumber(const QDate& date) {
    return date.year() * 12 + date.month() - 1;
}

// Finds a record's bucket by arithmetic on the first bucket, so a list is walked once.
class BucketIndex {
public:
    BucketIndex(ReportPeriod period, const QList<QDate>& buckets)
        : m_days(hasDayBuckets(period)), m_count(int(buckets.size())) {
        if (!buckets.isEmpty())
            m_first = m_days ? buckets.first().toJulianDay() : monthNumber(buckets.first());
    }

    // -1 when the time falls into no bucket.
    int of(const QDateTime& time) const {
        const QDate date = localDate(time);
        if (!date.isValid() || m_count == 0)
            return -1;
        const qint64 i = (m_days ? date.toJulianDay() : monthNumber(date)) - m_first;
        return i >= 0 && i < m_count ? int(i) : -1;
    }

private:
    bool m_days;
    int m_count;
    qint64 m_first = 0;
};

// Whole lira, halves away from zero; never "-0".
QString wholeNumberText(double amount) {
    const double rounded = std::round(finiteOrZero(amount));
    return rounded == 0 ? QStringLiteral("0") : QString::number(rounded, 'f', 0);
}

} // namespace

// Periods --------------------------------------------------------------------------------

QString reportPeriodLabel(ReportPeriod period) {
    switch (period) {
    case ReportPeriod::Weekly:
        return QStringLiteral("Haftalık");
    case ReportPeriod::Monthly:
        return QStringLiteral("Aylık");
    case ReportPeriod::ThreeMonths:
        return QStringLiteral("3 Aylık");
    case ReportPeriod::SixMonths:
        return QStringLiteral("6 Aylık");
    case ReportPeriod::Yearly:
        break;
    }
    return QStringLiteral("Yıllık");
}

std::optional<ReportPeriod> reportPeriodFromLabel(const QString& label) {
    for (ReportPeriod p : kReportPeriods)
        if (reportPeriodLabel(p) == label)
            return p;
    return std::nullopt;
}

bool hasDayBuckets(ReportPeriod period) {
    return period == ReportPeriod::Weekly || period == ReportPeriod::Monthly;
}

QList<QDate> reportBuckets(ReportPeriod period, const QDate& today) {
    QList<QDate> out;
    if (!today.isValid())
        return out;
    const QDate monthStart(today.year(), today.month(), 1);
    const auto lastMonths = [&](int n) {
        for (int back = n - 1; back >= 0; --back)
            out.append(monthStart.addMonths(-back));
    };
    switch (period) {
    case ReportPeriod::Weekly:
        for (int back = 6; back >= 0; --back)
            out.append(today.addDays(-back));
        break;
    case ReportPeriod::Monthly:
        for (int day = 1; day <= today.daysInMonth(); ++day)
            out.append(QDate(today.year(), today.month(), day));
        break;
    case ReportPeriod::ThreeMonths:
        lastMonths(3);
        break;
    case ReportPeriod::SixMonths:
        lastMonths(6);
        break;
    case ReportPeriod::Yearly:
        for (int month = 1; month <= 12; ++month)
            out.append(QDate(today.year(), month, 1));
        break;
    }
    return out;
}

QDate localDate(const QDateTime& time) {
    return time.timeSpec() == Qt::LocalTime ? time.date() : time.toLocalTime().date();
}

bool isDateInBucket(const QDateTime& time, const QDate& bucket, ReportPeriod period) {
    const QDate date = localDate(time);
    if (!date.isValid() || !bucket.isValid())
        return false;
    if (hasDayBuckets(period))
        return date == bucket;
    return date.year() == bucket.year() && date.month() == bucket.month();
}

QString reportBucketLabel(ReportPeriod period, const QDate& bucket) {
    switch (period) {
    case ReportPeriod::Weekly:
        return QStringLiteral("%1/%2").arg(bucket.day()).arg(bucket.month());
    case ReportPeriod::Monthly:
        return QString::number(bucket.day());
    case ReportPeriod::ThreeMonths:
    case ReportPeriod::SixMonths:
    case ReportPeriod::Yearly:
        break;
    }
    return shortMonthName(bucket.month());
}

// Categories -----------------------------------------------------------------------------

const QList<ReportCategoryStyle>& reportCategories() {
    using namespace report_colours;
    static const QList<ReportCategoryStyle> categories = [] {
        const QString ciro = QStringLiteral("Ciro");
        const QString gider = QStringLiteral("Gider");
        const QString kar = QStringLiteral("Kâr");
        return QList<ReportCategoryStyle>{
            {ReportCategory::All, QStringLiteral("Tümü"), QStringLiteral("Tüm Kategoriler Raporu"),
             green, QColor(0xC8, 0xE6, 0xC9), QStringLiteral("Toplam Ciro"),
             QStringLiteral("Toplam Gider"), QStringLiteral("Toplam Kâr")},
            {ReportCategory::Service, QStringLiteral("Hizmet"), QStringLiteral("Hizmet Raporları"),
             blue, QColor(0xBB, 0xDE, 0xFB), ciro, gider, kar},
            {ReportCategory::Sales, QStringLiteral("Satış"), QStringLiteral("Satış Raporları"),
             orange, QColor(0xFF, 0xE0, 0xB2), ciro, gider, kar},
            {ReportCategory::Appointment, QStringLiteral("Randevu"),
             QStringLiteral("Randevu Raporları"), purple, QColor(0xE1, 0xBE, 0xE7), ciro, gider,
             kar},
            {ReportCategory::DeviceTrade, QStringLiteral("Alım Satım"),
             QStringLiteral("Alım Satım Raporları"), teal, QColor(0xB2, 0xDF, 0xDB), ciro, gider,
             kar},
            {ReportCategory::Quote, QStringLiteral("Teklif"), QStringLiteral("Teklif Raporları"),
             deepPurple, QColor(0xD1, 0xC4, 0xE9), ciro, gider, kar},
        };
    }();
    return categories;
}

const ReportCategoryStyle& reportCategoryStyle(ReportCategory category) {
    return reportCategories()[int(category)];
}

std::optional<ReportCategory> reportCategoryFromLabel(const QString& label) {
    for (const auto& style : reportCategories())
        if (style.label == label)
            return style.category;
    return std::nullopt;
}

// Figures --------------------------------------------------------------------------------

double reportAmount(const QString& text) {
    // Stored as "1250.50"; older data kept a typed decimal comma, so both marks read. 1e308
    // is no amount of one record: it would swamp every sum.
    const std::optional<double> value = parseFiniteDecimal(text);
    return value && isReadableAmount(*value) ? *value : 0.0;
}

double reportAmount(const JsonMap& extraFields, const QString& key) {
    // A missing key gives the empty text, a null "null": both count 0.
    return reportAmount(extraFields.text(key));
}

double saleLineRevenue(const SalesTransaction& line) {
    const double base = finiteOrZero(line.sellPrice * line.quantity - line.discountAmount);
    if (!line.kdvApplied)
        return base;
    const double total = finiteOrZero(line.totalWithKdv);
    return total > 0 ? total : finiteOrZero(base + base * line.kdvRate / 100);
}

double saleLineCost(const SalesTransaction& line) {
    return finiteOrZero(line.buyPrice * line.quantity);
}

QList<ReportFigures> PeriodReport::figures(ReportCategory category) const {
    return m_figures[std::size_t(category)];
}

ReportFigures PeriodReport::total(ReportCategory category) const {
    ReportFigures sum;
    for (const auto& f : m_figures[std::size_t(category)])
        sum += f;
    return sum;
}

std::optional<QDate> PeriodReport::bucketAt(double x) const {
    if (!std::isfinite(x))
        return std::nullopt;
    const double index = std::round(x);
    if (index < 0 || index >= double(m_buckets.size()))
        return std::nullopt;
    return m_buckets[qsizetype(index)];
}

QString PeriodReport::axisLabelAt(double v) const {
    if (!std::isfinite(v))
        return {};
    const double index = std::trunc(v);
    if (index < 0 || index >= double(m_buckets.size()))
        return {};
    return reportBucketLabel(m_period, m_buckets[qsizetype(index)]);
}

PeriodReport calculateReport(const ReportLists& lists, ReportPeriod period, const QDateTime& now) {
    PeriodReport report;
    report.m_period = period;
    report.m_buckets = reportBuckets(period, localDate(now));
    const qsizetype n = report.m_buckets.size();
    for (auto& list : report.m_figures)
        list.resize(n);
    const BucketIndex bucketOf(period, report.m_buckets);
    auto& all = report.m_figures[std::size_t(ReportCategory::All)];
    // Each source adds to its own category and, in the same step, to "Tümü", so a bucket of
    // "Tümü" adds its records in source order.
    const auto add = [&](ReportCategory category, int bucket, double ciro, double gider) {
        auto& own = report.m_figures[std::size_t(category)][bucket];
        own.ciro += ciro;
        own.gider += gider;
        all[bucket].ciro += ciro;
        all[bucket].gider += gider;
    };
    const QString repairPrice = QStringLiteral("repairPrice");
    const QString partPrice = QStringLiteral("partPrice");
    const QString fee = QStringLiteral("fee");

    for (const auto& job : lists.devices) {
        const int b = bucketOf.of(job.date);
        if (b >= 0 && job.status == kCompleted)
            add(ReportCategory::Service, b, reportAmount(job.extraFields, repairPrice),
                reportAmount(job.extraFields, partPrice));
    }
    for (const auto& line : lists.salesTransactions) {
        const int b = bucketOf.of(line.date);
        if (b >= 0)
            add(ReportCategory::Sales, b, saleLineRevenue(line), saleLineCost(line));
    }
    for (const auto& a : lists.appointments) {
        const int b = bucketOf.of(a.appointmentDate);
        if (b >= 0 && a.status == kCompleted)
            add(ReportCategory::Appointment, b, reportAmount(a.extraFields, fee),
                reportAmount(a.extraFields, partPrice));
    }
    for (const auto& q : lists.quotes) {
        const int b = bucketOf.of(q.quoteDate);
        if (b >= 0 && q.status == kCompleted)
            add(ReportCategory::Quote, b, reportAmount(q.extraFields, fee),
                reportAmount(q.extraFields, partPrice));
    }
    for (const auto& t : lists.deviceTransactions) {
        const int b = bucketOf.of(t.date);
        if (b < 0)
            continue;
        if (t.type == kDeviceSale)
            add(ReportCategory::DeviceTrade, b, finiteOrZero(t.price), 0);
        else if (t.type == kDevicePurchase)
            add(ReportCategory::DeviceTrade, b, 0, finiteOrZero(t.price));
    }
    for (const auto& e : lists.expenses) {
        const int b = bucketOf.of(e.date);
        if (b >= 0)
            all[b].gider += finiteOrZero(e.amount);
    }
    return report;
}

// Money and cards ------------------------------------------------------------------------

QString reportMoneyText(double amount) {
    return QStringLiteral("₺") + wholeNumberText(amount);
}

QString reportEntryAmountText(double amount) {
    const double value = finiteOrZero(amount);
    return (value < 0 ? QStringLiteral("-₺") : QStringLiteral("₺")) +
           wholeNumberText(std::fabs(value));
}

QString reportAxisValueText(double value) {
    const double cut = std::trunc(finiteOrZero(value));
    return QStringLiteral("₺") + (cut == 0 ? QStringLiteral("0") : QString::number(cut, 'f', 0));
}

QList<ReportCard> reportSummaryCards(ReportCategory category, const ReportFigures& total) {
    using namespace report_colours;
    const auto& style = reportCategoryStyle(category);
    const auto card = [](const QString& label, const QColor& colour, double amount) {
        return ReportCard{label, colour, amount, reportMoneyText(amount)};
    };
    return {card(style.revenueLabel, green, total.ciro), card(style.costLabel, red, total.gider),
            card(style.profitLabel, blue, total.kar())};
}

ReportChartRange reportChartRange(const QList<ReportFigures>& figures) {
    double largest = 0;
    double smallest = 0;
    for (const auto& f : figures)
        for (double v : {f.ciro, f.gider, f.kar()}) {
            if (!std::isfinite(v))
                continue;
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
    if (largest == 0 && smallest == 0)
        return {0, 1};
    return {1.2 * smallest, 1.2 * largest};
}

QList<double> reportAxisTicks(const ReportChartRange& range) {
    QList<double> ticks;
    const double span = range.max - range.min;
    if (!std::isfinite(span) || span <= 0)
        return ticks;
    const double rough = span / 5;
    double step = 1;
    if (rough > 1) {
        const double power = std::pow(10.0, std::floor(std::log10(rough)));
        const double leading = rough / power;
        step = (leading <= 1 ? 1 : leading <= 2 ? 2 : leading <= 5 ? 5 : 10) * power;
    }
    // Whole multiples, so a long range adds up no drift.
    const double first = std::ceil(range.min / step);
    const double last = std::floor(range.max / step);
    for (double k = first; k <= last; ++k)
        ticks.append(k * step);
    return ticks;
}

// The records behind a bucket ------------------------------------------------------------

QString ReportEntry::secondLine() const {
    return kindLabel + QStringLiteral(" • ") + subtitle;
}

QColor ReportEntry::amountColour() const {
    return amount < 0 ? report_colours::red : report_colours::green;
}

namespace {

QString tradeKindText(const DeviceTransaction& t) {
    return t.type == kDeviceSale ? QStringLiteral("Satış") : QStringLiteral("Alış");
}

double entryAmountOf(const Appointment& a) {
    return a.status == kCompleted ? reportAmount(a.extraFields, QStringLiteral("fee")) : 0.0;
}

} // namespace

QList<ReportEntry> reportEntries(const ReportLists& lists, ReportPeriod period, const QDate& bucket,
                                 ReportCategory category) {
    using namespace report_colours;
    using K = ReportEntryKind;
    QList<ReportEntry> out;
    const auto wanted = [category](ReportCategory own) {
        return category == ReportCategory::All || category == own;
    };
    // The bucket as a range of days (isDateInBucket's rule): a month's year and month of every
    // record would take the calendar's arithmetic twice per record over every list.
    if (!bucket.isValid())
        return out;
    const qint64 firstDay = hasDayBuckets(period)
                                ? bucket.toJulianDay()
                                : QDate(bucket.year(), bucket.month(), 1).toJulianDay();
    const qint64 endDay = hasDayBuckets(period)
                              ? firstDay + 1
                              : QDate(bucket.year(), bucket.month(), 1).addMonths(1).toJulianDay();
    const auto inBucket = [&](const QDateTime& time) {
        const QDate date = localDate(time);
        return date.isValid() && date.toJulianDay() >= firstDay && date.toJulianDay() < endDay;
    };
    // Walks one list, keeping the records of the bucket.
    const auto collect = [&](const auto& list, const auto& timeOf, const auto& entryOf) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (inBucket(timeOf(list[i]))) {
                ReportEntry entry = entryOf(list[i]);
                entry.date = timeOf(list[i]);
                entry.sourceIndex = int(i);
                out.append(std::move(entry));
            }
    };
    if (wanted(ReportCategory::Service))
        collect(
            lists.devices, [](const Device& d) -> const QDateTime& { return d.date; },
            [](const Device& d) {
                return ReportEntry{K::Service,
                                   QStringLiteral("Hizmet"),
                                   d.customerName,
                                   d.issue,
                                   reportAmount(d.extraFields, QStringLiteral("repairPrice")),
                                   {},
                                   blue};
            });
    if (wanted(ReportCategory::Appointment))
        collect(
            lists.appointments,
            [](const Appointment& a) -> const QDateTime& { return a.appointmentDate; },
            [](const Appointment& a) {
                return ReportEntry{K::Appointment,
                                   QStringLiteral("Randevu"),
                                   a.customerName,
                                   a.issueDescription,
                                   entryAmountOf(a),
                                   {},
                                   purple};
            });
    if (wanted(ReportCategory::Sales))
        collect(
            lists.salesTransactions,
            [](const SalesTransaction& s) -> const QDateTime& { return s.date; },
            [](const SalesTransaction& s) {
                return ReportEntry{K::Sale,
                                   QStringLiteral("Satış"),
                                   s.productName,
                                   QString::number(s.quantity) + QStringLiteral(" adet"),
                                   saleLineRevenue(s),
                                   {},
                                   orange};
            });
    if (wanted(ReportCategory::DeviceTrade))
        collect(
            lists.deviceTransactions,
            [](const DeviceTransaction& t) -> const QDateTime& { return t.date; },
            [](const DeviceTransaction& t) {
                const double price = finiteOrZero(t.price);
                return ReportEntry{K::DeviceTrade,
                                   QStringLiteral("Alım Satım"),
                                   t.customerName,
                                   tradeKindText(t) + QStringLiteral(" • ") + t.brand +
                                       QStringLiteral(" ") + t.model,
                                   t.type == kDeviceSale ? price : -price,
                                   {},
                                   teal};
            });
    if (wanted(ReportCategory::Quote))
        collect(
            lists.quotes, [](const Quote& q) -> const QDateTime& { return q.quoteDate; },
            [](const Quote& q) {
                return ReportEntry{K::Quote,
                                   QStringLiteral("Teklif"),
                                   q.customerName,
                                   q.service,
                                   reportAmount(q.extraFields, QStringLiteral("fee")),
                                   {},
                                   deepPurple};
            });
    if (category == ReportCategory::All)
        collect(
            lists.expenses, [](const Expense& e) -> const QDateTime& { return e.date; },
            [](const Expense& e) {
                const QString subtitle =
                    e.description.isEmpty() ? e.note.value_or(QString()) : e.description;
                return ReportEntry{K::Expense, QStringLiteral("Gider"), e.category,
                                   subtitle,   -finiteOrZero(e.amount), {},
                                   red};
            });
    std::stable_sort(out.begin(), out.end(),
                     [](const ReportEntry& a, const ReportEntry& b) { return a.date > b.date; });
    return out;
}

ReportEntryDetail reportEntryDetail(const ReportLists& lists, const ReportEntry& entry) {
    ReportEntryDetail detail;
    const auto fee = [&] {
        return entry.amount <= 0 ? QStringLiteral("-") : reportMoneyText(entry.amount);
    };
    auto& rows = detail.rows;
    const qsizetype i = entry.sourceIndex;
    const auto valid = [i](const auto& list) { return i >= 0 && i < list.size(); };
    switch (entry.kind) {
    case ReportEntryKind::Service:
        if (!valid(lists.devices))
            break;
        detail.title = QStringLiteral("Hizmet Detayı");
        rows = {{QStringLiteral("Müşteri"), lists.devices[i].customerName},
                {QStringLiteral("Telefon"), lists.devices[i].phone},
                {QStringLiteral("Arıza"), lists.devices[i].issue},
                {QStringLiteral("Durum"), lists.devices[i].status},
                {QStringLiteral("Ücret"), fee()},
                {QStringLiteral("Tarih"), formatRecordDate(lists.devices[i].date)}};
        break;
    case ReportEntryKind::Appointment: {
        if (!valid(lists.appointments))
            break;
        const Appointment& a = lists.appointments[i];
        detail.title = QStringLiteral("Randevu Detayı");
        rows = {{QStringLiteral("Müşteri"), a.customerName},
                {QStringLiteral("Telefon"), a.phone},
                {QStringLiteral("Arıza"), a.issueDescription},
                {QStringLiteral("Saat"), a.appointmentTime},
                {QStringLiteral("Ücret"), fee()},
                {QStringLiteral("Tarih"), formatRecordDate(a.appointmentDate)},
                {QStringLiteral("Durum"), a.status}};
        break;
    }
    case ReportEntryKind::Sale: {
        if (!valid(lists.salesTransactions))
            break;
        const SalesTransaction& s = lists.salesTransactions[i];
        detail.title = QStringLiteral("Satış Detayı");
        rows = {{QStringLiteral("Ürün"), s.productName},
                {QStringLiteral("Adet"), QString::number(s.quantity)},
                {QStringLiteral("Tutar"), reportMoneyText(entry.amount)},
                {QStringLiteral("Tarih"), formatRecordDate(s.date)}};
        break;
    }
    case ReportEntryKind::DeviceTrade: {
        if (!valid(lists.deviceTransactions))
            break;
        const DeviceTransaction& t = lists.deviceTransactions[i];
        detail.title = QStringLiteral("Cihaz İşlem Detayı");
        rows = {{QStringLiteral("Müşteri"), t.customerName},
                {QStringLiteral("Telefon"), t.customerPhone},
                {QStringLiteral("İşlem"), tradeKindText(t)},
                {QStringLiteral("Tutar"), reportMoneyText(t.price)},
                {QStringLiteral("Tarih"), formatRecordDate(t.date)}};
        break;
    }
    case ReportEntryKind::Quote: {
        if (!valid(lists.quotes))
            break;
        const Quote& q = lists.quotes[i];
        detail.title = QStringLiteral("Teklif Detayı");
        rows = {{QStringLiteral("Müşteri"), q.customerName},
                {QStringLiteral("Telefon"), q.phone},
                {QStringLiteral("Durum"), q.status},
                {QStringLiteral("Ücret"), fee()},
                {QStringLiteral("Tarih"), formatRecordDate(q.quoteDate)}};
        break;
    }
    case ReportEntryKind::Expense: {
        if (!valid(lists.expenses))
            break;
        const Expense& e = lists.expenses[i];
        detail.title = QStringLiteral("Gider Detayı");
        rows = {{QStringLiteral("Kategori"), e.category},
                {QStringLiteral("Açıklama"), e.description},
                {QStringLiteral("Tutar"), reportMoneyText(e.amount)},
                {QStringLiteral("Tarih"), formatRecordDate(e.date)}};
        break;
    }
    }
    rows.removeIf([](const std::pair<QString, QString>& row) { return row.second.isEmpty(); });
    return detail;
}

QString ReportEntryPage::pagerText() const {
    return QStringLiteral("%1 / %2").arg(page).arg(pageCount);
}

ReportEntryPage reportEntryPage(qsizetype entryCount, int requestedPage) {
    constexpr qsizetype kMaxPages = 1'000'000;
    ReportEntryPage p;
    const qsizetype count = std::max<qsizetype>(0, entryCount);
    p.pageCount = int(std::clamp<qsizetype>(
        (count + kReportEntriesPerPage - 1) / kReportEntriesPerPage, 1, kMaxPages));
    p.page = std::clamp(requestedPage, 1, p.pageCount);
    p.first = std::min(count, qsizetype(p.page - 1) * kReportEntriesPerPage);
    p.end = std::min(count, qsizetype(p.page) * kReportEntriesPerPage);
    return p;
}

QString selectedBucketHeading(const QDate& bucket) {
    return QStringLiteral("Seçilen Gün: ") + formatDay(bucket);
}

} // namespace selvano
