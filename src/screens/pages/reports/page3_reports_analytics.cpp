#include "screens/pages/reports/page3_reports_analytics.h"

#include "platform/clock.h"
#include "providers/app_provider.h"
#include "screens/pages/reports/report_bucket_panel.h"
#include "screens/pages/reports/report_category_panel.h"
#include "screens/pages/reports/report_chart.h"
#include "screens/pages/reports/report_entry_dialog.h"
#include "widgets/form_layout.h"
#include "widgets/page_action.h"
#include "widgets/summary_card_row.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace selvano {

namespace {

// The cards' keys, in the order of reportSummaryCards.
const QStringList kCardKeys = {QStringLiteral("ciro"), QStringLiteral("gider"),
                               QStringLiteral("kar")};

SummaryCardRow* makeCards(QWidget* parent) {
    const auto cards = reportSummaryCards(ReportCategory::All, {});
    QList<SummaryCardDef> defs;
    for (qsizetype i = 0; i < cards.size(); ++i)
        defs.append({kCardKeys[i], cards[i].label, cards[i].colour, {}, false});
    SummaryCardStyle style;
    style.captionPt = 14;
    style.captionWeight = QFont::Medium;
    style.amountPt = 24;
    auto* row = new SummaryCardRow(defs, style, parent);
    row->setObjectName(QStringLiteral("reportCards"));
    return row;
}

} // namespace

ReportsAnalytics::ReportsAnalytics(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("ReportsAnalytics"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("reportsScroll"), QStringLiteral("reportsContent"),
                       QMargins(16, 16, 16, 16), 0);
    // The bucket panel opens and closes under the chart as the pointer moves over it: a
    // scroll bar that came and went with it would shift the chart's points under the pointer.
    body.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* frame = new QHBoxLayout;
    frame->setSpacing(16);
    body.column->addLayout(frame);
    body.column->addStretch(1);

    m_categories = new ReportCategoryPanel(body.content);
    frame->addWidget(m_categories, 0, Qt::AlignTop);

    auto* report = new QVBoxLayout;
    report->setSpacing(0);
    frame->addLayout(report, 1);

    auto* periodRow = new QHBoxLayout;
    periodRow->setSpacing(12);
    periodRow->addWidget(makeTextLabel(body.content, QStringLiteral("Zaman Dilimi:"),
                                       QStringLiteral("periodCaption"), 12, true));
    m_periodBox = new QComboBox(body.content);
    m_periodBox->setObjectName(QStringLiteral("periodBox"));
    for (ReportPeriod p : kReportPeriods)
        m_periodBox->addItem(reportPeriodLabel(p));
    m_periodBox->setMinimumWidth(160);
    periodRow->addWidget(m_periodBox);
    periodRow->addStretch(1);
    report->addLayout(periodRow);
    report->addSpacing(16);

    m_title = makeTextLabel(body.content, QString(), QStringLiteral("reportTitle"), 20, true);
    report->addWidget(m_title);
    report->addSpacing(16);

    m_cards = makeCards(body.content);
    report->addWidget(m_cards);
    report->addSpacing(24);

    m_chart = new ReportChart(body.content);
    report->addWidget(m_chart);

    m_bucketPanel = new ReportBucketPanel(body.content);
    report->addSpacing(24);
    report->addWidget(m_bucketPanel);
    m_bucketPanel->hide();

    connect(m_categories, &ReportCategoryPanel::categoryChosen, this,
            [this](ReportCategory c) { guardedSilent([this, c] { chooseCategory(c); }); });
    connect(m_periodBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        guardedSilent([this, index] {
            if (index >= 0 && index < int(kReportPeriods.size()))
                choosePeriod(kReportPeriods[index]);
        });
    });
    connect(m_chart, &ReportChart::bucketTouched, this,
            [this](int index) { guardedSilent([this, index] { chooseBucket(index); }); });
    connect(m_bucketPanel, &ReportBucketPanel::clearRequested, this,
            [this] { guardedSilent([this] { clearBucket(); }); });
    connect(m_bucketPanel, &ReportBucketPanel::pageRequested, this,
            [this](int page) { guardedSilent([this, page] { showEntryPage(page); }); });
    connect(m_bucketPanel, &ReportBucketPanel::entryOpened, this,
            [this](qsizetype index) { guardedSilent([this, index] { openEntry(index); }); });
    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    redraw();
}

void ReportsAnalytics::chooseCategory(ReportCategory category) {
    m_category = category;
    m_chosenBucket.reset();
    m_entryPage = 1;
    redraw();
}

void ReportsAnalytics::choosePeriod(ReportPeriod period) {
    m_period = period;
    m_chosenBucket.reset();
    m_entryPage = 1;
    redraw();
}

void ReportsAnalytics::chooseBucket(int index) {
    const std::optional<QDate> bucket = m_report.bucketAt(index);
    // The pointer moving over the point already chosen changes nothing shown.
    if (!bucket || (bucket == m_chosenBucket && m_entryPage == 1))
        return;
    m_chosenBucket = bucket;
    m_entryPage = 1;
    redrawBucket();
}

void ReportsAnalytics::clearBucket() {
    m_chosenBucket.reset();
    redrawBucket();
}

void ReportsAnalytics::showEntryPage(int page) {
    m_entryPage = page;
    redrawBucket();
}

RecordDetailDialog* ReportsAnalytics::openEntry(qsizetype index) {
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return showReportEntryDialog(this, reportEntryDetail(m_lists, m_entries[index]));
}

void ReportsAnalytics::redraw() {
    m_lists = ReportLists{
        m_provider.devices(), m_provider.salesTransactions(),  m_provider.appointments(),
        m_provider.quotes(),  m_provider.deviceTransactions(), m_provider.expenses()};
    m_report = calculateReport(m_lists, m_period, appClock().now());

    const ReportCategoryStyle& style = reportCategoryStyle(m_category);
    m_categories->setChosen(m_category);
    {
        const QSignalBlocker blocker(m_periodBox);
        m_periodBox->setCurrentIndex(int(m_period));
    }
    m_title->setText(style.title);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(style.colour)));
    const QList<ReportCard> cards = reportSummaryCards(m_category, m_report.total(m_category));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        m_cards->setCaption(kCardKeys[i], cards[i].label);
        m_cards->setAmount(kCardKeys[i], cards[i].amountText, cards[i].colour);
    }
    m_chart->setReport(m_report, m_category);
    redrawBucket();
}

void ReportsAnalytics::redrawBucket() {
    if (!m_chosenBucket) {
        m_entries.clear();
        m_bucketPanel->hide();
        m_chart->setChosenBucket(std::nullopt);
        return;
    }
    m_entries = reportEntries(m_lists, m_period, *m_chosenBucket, m_category);
    // A page past the last (records were deleted) shows the last one.
    const ReportEntryPage page = reportEntryPage(m_entries.size(), m_entryPage);
    m_entryPage = page.page;
    m_bucketPanel->setEntries(*m_chosenBucket, m_entries, page);
    m_bucketPanel->show();
    const qsizetype index = m_report.buckets().indexOf(*m_chosenBucket);
    m_chart->setChosenBucket(index >= 0 ? std::optional<int>(int(index)) : std::nullopt);
}

} // namespace selvano
