#pragma once

#include "services/report_calculations.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

namespace selvano {

class AppProvider;
class RecordDetailDialog;
class ReportBucketPanel;
class ReportCategoryPanel;
class ReportChart;
class SummaryCardRow;

// The reports page: revenue, cost and profit of a category over a period, as three cards
// and a three-line chart over the period's buckets; a bucket touched on the chart lists its
// records (any status), thirty a page, each opening a read-only dialog. It changes no data.
// Every redraw (a provider change, a category or period choice) makes one calculation from
// the provider's lists and the clock; choosing a bucket or a list page only lists records.
// The main screen builds a new instance each time its rail item is chosen.
class ReportsAnalytics : public QWidget {
    Q_OBJECT

public:
    ReportsAnalytics(AppProvider& provider, QWidget* parent = nullptr);

    ReportCategory category() const { return m_category; }
    ReportPeriod period() const { return m_period; }
    std::optional<QDate> chosenBucket() const { return m_chosenBucket; }
    int entryPage() const { return m_entryPage; }
    // The report drawn last.
    const PeriodReport& report() const { return m_report; }
    // The chosen bucket's records as listed last (empty while none is chosen).
    const QList<ReportEntry>& entries() const { return m_entries; }

    ReportChart* chart() const { return m_chart; }
    ReportBucketPanel* bucketPanel() const { return m_bucketPanel; }

    // What the category buttons, the period dropdown, the chart and the list do.
    void chooseCategory(ReportCategory category);
    void choosePeriod(ReportPeriod period);
    void chooseBucket(int index);
    void clearBucket();
    void showEntryPage(int page);
    RecordDetailDialog* openEntry(qsizetype index);

private:
    void redraw();
    void redrawBucket();

    AppProvider& m_provider;

    // View state; a new page starts from "Tümü", "Haftalık", no bucket, page 1.
    ReportCategory m_category = ReportCategory::All;
    ReportPeriod m_period = ReportPeriod::Weekly;
    std::optional<QDate> m_chosenBucket;
    int m_entryPage = 1;

    // The provider's lists as of the last redraw (shared copies) and what was drawn from them.
    ReportLists m_lists;
    PeriodReport m_report;
    QList<ReportEntry> m_entries;

    ReportCategoryPanel* m_categories = nullptr;
    QComboBox* m_periodBox = nullptr;
    QLabel* m_title = nullptr;
    SummaryCardRow* m_cards = nullptr;
    ReportChart* m_chart = nullptr;
    ReportBucketPanel* m_bucketPanel = nullptr;
};

} // namespace selvano
