#pragma once

#include "models/appointment.h"
#include "models/device.h"
#include "models/device_transaction.h"
#include "models/expense.h"
#include "models/quote.h"
#include "models/sales_transaction.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace selvano {

// The reports page's figures: periods and their buckets, revenue ("ciro"), cost ("gider") and
// profit ("kar") per bucket and category, the records behind a bucket, and the texts, colours
// and chart bounds the page draws them with. Everything here is a pure function of the record
// lists and the given time, so the page recomputes it on every redraw.

// Colours of the page (Material palette).
namespace report_colours {
inline const QColor green{0x4C, 0xAF, 0x50};
inline const QColor blue{0x21, 0x96, 0xF3};
inline const QColor orange{0xFF, 0x98, 0x00};
inline const QColor purple{0x9C, 0x27, 0xB0};
inline const QColor teal{0x00, 0x96, 0x88};
inline const QColor deepPurple{0x67, 0x3A, 0xB7};
inline const QColor red{0xF4, 0x43, 0x36};
} // namespace report_colours

// Periods --------------------------------------------------------------------------------

// In the order of the period dropdown.
enum class ReportPeriod { Weekly, Monthly, ThreeMonths, SixMonths, Yearly };
inline constexpr std::array<ReportPeriod, 5> kReportPeriods = {
    ReportPeriod::Weekly, ReportPeriod::Monthly, ReportPeriod::ThreeMonths, ReportPeriod::SixMonths,
    ReportPeriod::Yearly};

// "Haftalık", "Aylık", "3 Aylık", "6 Aylık", "Yıllık".
QString reportPeriodLabel(ReportPeriod period);
std::optional<ReportPeriod> reportPeriodFromLabel(const QString& label);
// Day buckets ("Haftalık", "Aylık"); the others have month buckets.
bool hasDayBuckets(ReportPeriod period);

// The bucket dates of a period, oldest first: days (the last seven up to today; every day of
// today's month) or first days of months (the last three or six up to today's month; January
// to December of today's year).
QList<QDate> reportBuckets(ReportPeriod period, const QDate& today);

// The local calendar date of a record's time (a time in another zone is moved to local time).
QDate localDate(const QDateTime& time);

// Whether a record's time falls into a bucket: the same local day for day buckets, the same
// month and year for month buckets. An invalid time falls nowhere.
bool isDateInBucket(const QDateTime& time, const QDate& bucket, ReportPeriod period);

// The bottom-axis label of a bucket: "5/3" (day/month) for "Haftalık", the day number for
// "Aylık", the short month name ("Mar") for the month periods.
QString reportBucketLabel(ReportPeriod period, const QDate& bucket);

// Categories -----------------------------------------------------------------------------

// In the order of the category buttons.
enum class ReportCategory { All, Service, Sales, Appointment, DeviceTrade, Quote };
inline constexpr int kReportCategoryCount = 6;

struct ReportCategoryStyle {
    ReportCategory category = ReportCategory::All;
    QString label;      // the button: "Tümü", "Hizmet", …
    QString title;      // above the report: "Tüm Kategoriler Raporu", …
    QColor colour;      // button, title and chart frame
    QColor lightColour; // an unselected button's fill (shade 100)
    // The three summary cards: "Ciro", "Gider", "Kâr" ("Toplam …" for "Tümü").
    QString revenueLabel;
    QString costLabel;
    QString profitLabel;
};

// Every category, in button order.
const QList<ReportCategoryStyle>& reportCategories();
const ReportCategoryStyle& reportCategoryStyle(ReportCategory category);
std::optional<ReportCategory> reportCategoryFromLabel(const QString& label);

// Figures --------------------------------------------------------------------------------

struct ReportFigures {
    double ciro = 0;
    double gider = 0;
    double kar() const { return ciro - gider; }

    ReportFigures& operator+=(const ReportFigures& other) {
        ciro += other.ciro;
        gider += other.gider;
        return *this;
    }
};

// The lists the reports read, as AppProvider holds them (copies share the data). Each
// member has an initializer, so a designated initializer may name only some.
struct ReportLists {
    QList<Device> devices{};
    QList<SalesTransaction> salesTransactions{};
    QList<Appointment> appointments{};
    QList<Quote> quotes{};
    QList<DeviceTransaction> deviceTransactions{};
    QList<Expense> expenses{};
};

// A typed amount as the reports read it: a decimal number with a point or a comma as the
// decimal mark (parseFiniteDecimal: sign, digits, exponent, blanks around it allowed);
// anything else, grouped digits included, any non-finite result ("nan", "inf", "1e400") and
// an amount beyond kMaxAmount count as 0.
double reportAmount(const QString& text);
// The value under key of a record's extra fields, read as above (missing: 0).
double reportAmount(const JsonMap& extraFields, const QString& key);

// A sale line's revenue: price × quantity less the discount; with KDV the line's stored total
// when it is above 0, else that base plus the rate on it. Its cost is buyPrice × quantity.
double saleLineRevenue(const SalesTransaction& line);
double saleLineCost(const SalesTransaction& line);

// The figures of one period for every category, from one pass over each list.
//   service jobs   "tamamlandi" only, by date: ciro "repairPrice", gider "partPrice"
//   sale lines     all, by date: ciro the line's revenue, gider its cost
//   appointments   "tamamlandi" only, by appointmentDate: ciro "fee", gider "partPrice"
//   quotes         "tamamlandi" only, by quoteDate: ciro "fee", gider "partPrice"
//   device trades  by date: a sale ("satış") adds its price to ciro, a purchase ("alış") its
//                  price to gider; any other type counts nowhere
//   expenses       all, by date, gider: their amount ("Tümü" only)
// A sale's stored purchase price ("buyPrice") is not a cost of the sale: the purchase that
// brought the device in is already one, so a device bought and sold is a cost once.
class PeriodReport {
public:
    ReportPeriod period() const { return m_period; }
    const QList<QDate>& buckets() const { return m_buckets; }
    // One entry per bucket, in bucket order (a shared copy, safe on a temporary report).
    QList<ReportFigures> figures(ReportCategory category) const;
    // The sums over all buckets.
    ReportFigures total(ReportCategory category) const;

    // The bucket whose point is nearest to x on the chart (round(x)), if there is one.
    std::optional<QDate> bucketAt(double x) const;
    // The label of the bottom axis at value v: the bucket trunc(v), empty past the last one.
    QString axisLabelAt(double v) const;

private:
    friend PeriodReport calculateReport(const ReportLists&, ReportPeriod, const QDateTime&);
    ReportPeriod m_period = ReportPeriod::Weekly;
    QList<QDate> m_buckets;
    std::array<QList<ReportFigures>, kReportCategoryCount> m_figures;
};

// now: the current local time; today is its calendar date.
PeriodReport calculateReport(const ReportLists& lists, ReportPeriod period, const QDateTime& now);

// Money and cards ------------------------------------------------------------------------

// "₺" + the amount rounded to a whole number, halves away from zero, a minus sign after the
// symbol ("₺-350"): summary cards and the figures of the entry dialog.
QString reportMoneyText(double amount);
// The same with the minus sign before the symbol ("-₺350"): amounts in a bucket's list.
QString reportEntryAmountText(double amount);
// "₺" + the axis value cut to an integer toward zero (the left axis).
QString reportAxisValueText(double value);

struct ReportCard {
    QString label;
    QColor colour;
    double amount = 0;
    QString amountText;
};

// The three summary cards of a category: revenue (green), cost (red), profit (blue).
QList<ReportCard> reportSummaryCards(ReportCategory category, const ReportFigures& total);

// The chart's vertical bounds: 0 up to 1.2 × the largest figure, down to 1.2 × the smallest
// when a figure is negative (a loss stays in view); 0 to 1 when every figure is 0.
struct ReportChartRange {
    double min = 0;
    double max = 1;
};
ReportChartRange reportChartRange(const QList<ReportFigures>& figures);

// The labelled values of the left axis: the multiples inside the range of a step of 1, 2 or
// 5 × a power of ten (at least 1, so no two labels read alike), about five steps to the range.
QList<double> reportAxisTicks(const ReportChartRange& range);

// The records behind a bucket ------------------------------------------------------------

enum class ReportEntryKind { Service, Appointment, Sale, DeviceTrade, Quote, Expense };

// One line of a bucket's list.
struct ReportEntry {
    ReportEntryKind kind = ReportEntryKind::Service;
    QString kindLabel; // "Hizmet", "Randevu", "Satış", "Alım Satım", "Teklif", "Gider"
    QString title;
    QString subtitle;
    double amount = 0; // costs are negative
    QDateTime date;
    QColor colour;        // the dot
    int sourceIndex = -1; // the record's position in its list of ReportLists

    // kindLabel + " • " + subtitle.
    QString secondLine() const;
    QString amountText() const { return reportEntryAmountText(amount); }
    // Green for 0 or more, red below 0.
    QColor amountColour() const;
};

// Every record of the bucket (any status) of the category's kinds (expenses only under
// "Tümü"), newest first; records of the same time keep the order service jobs, appointments,
// sale lines, device trades, quotes, expenses, each in list order. Amounts: a service job's
// and a quote's fee at any status, an appointment's fee only when completed (else 0), a sale
// line's revenue, a device sale's price, a purchase's price and an expense's amount as costs.
QList<ReportEntry> reportEntries(const ReportLists& lists, ReportPeriod period, const QDate& bucket,
                                 ReportCategory category);

// The read-only dialog of an entry: its title and label/value rows in order, rows with an
// empty value left out. Money as reportMoneyText; "Ücret" is "-" for an amount of 0 or less;
// dates "dd.MM.yyyy"; status keys as stored.
struct ReportEntryDetail {
    QString title;
    QList<std::pair<QString, QString>> rows;
};
ReportEntryDetail reportEntryDetail(const ReportLists& lists, const ReportEntry& entry);

// One page of a bucket's list: thirty entries a page, at least one page and at most a
// million; a page past the last shows the last.
inline constexpr int kReportEntriesPerPage = 30;
struct ReportEntryPage {
    int page = 1;
    int pageCount = 1;
    qsizetype first = 0; // entries [first, end) are shown
    qsizetype end = 0;
    // "2 / 3".
    QString pagerText() const;
};
ReportEntryPage reportEntryPage(qsizetype entryCount, int requestedPage);

// "Seçilen Gün: 01.03.2026" (a month bucket shows its first day).
QString selectedBucketHeading(const QDate& bucket);

} // namespace selvano
