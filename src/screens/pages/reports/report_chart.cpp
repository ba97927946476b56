#include "screens/pages/reports/report_chart.h"

#include "widgets/card.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSplineSeries>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace selvano {

namespace {

const QColor kGrey(0xE0, 0xE0, 0xE0);
const QColor kGridColour(0xEE, 0xEE, 0xEE);
const QColor kBorderColour(0xBD, 0xBD, 0xBD);
const QColor kAxisTextColour(0x61, 0x61, 0x61);

struct LineDef {
    QString key;
    QString label;
    QColor colour;
};

const std::array<LineDef, ReportChart::kLineCount>& lineDefs() {
    static const std::array<LineDef, ReportChart::kLineCount> defs = {{
        {QStringLiteral("ciro"), QStringLiteral("Ciro"), report_colours::green},
        {QStringLiteral("gider"), QStringLiteral("Gider"), report_colours::red},
        {QStringLiteral("kar"), QStringLiteral("Kâr"), report_colours::blue},
    }};
    return defs;
}

double figureOf(const ReportFigures& f, int line) {
    switch (line) {
    case ReportChart::Revenue:
        return f.ciro;
    case ReportChart::Cost:
        return f.gider;
    default:
        return f.kar();
    }
}

bool sameFigures(const QList<ReportFigures>& a, const QList<ReportFigures>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ReportFigures& x, const ReportFigures& y) {
                          return x.ciro == y.ciro && x.gider == y.gider;
                      });
}

QWidget* legendItem(const LineDef& line, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* row = flushLayout<QHBoxLayout>(item, 8);
    auto* dot = new QLabel(item);
    dot->setObjectName(QStringLiteral("legendDot_") + line.key);
    dot->setFixedSize(16, 16);
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;").arg(cssColor(line.colour)));
    row->addWidget(dot);
    QLabel* text = makeTextLabel(item, line.label, QStringLiteral("legendText_") + line.key, 12);
    QFont f = text->font();
    f.setWeight(QFont::Medium);
    text->setFont(f);
    row->addWidget(text);
    return item;
}

void styleAxis(QCategoryAxis* axis) {
    QFont f = axis->labelsFont();
    f.setPointSize(10);
    axis->setLabelsFont(f);
    axis->setLabelsColor(kAxisTextColour);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setGridLinePen(QPen(kGridColour, 1));
    axis->setLineVisible(false);
}

void removeAllCategories(QCategoryAxis* axis) {
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
}

} // namespace

// --- View --------------------------------------------------------------------------------------

ReportChartView::ReportChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setObjectName(QStringLiteral("reportChartView"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
}

void ReportChartView::mouseMoveEvent(QMouseEvent* event) {
    emit pointerAt(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
}

void ReportChartView::mousePressEvent(QMouseEvent* event) {
    emit pointerAt(event->position().toPoint());
    QChartView::mousePressEvent(event);
}

void ReportChartView::mouseReleaseEvent(QMouseEvent* event) {
    emit pointerAt(event->position().toPoint());
    QChartView::mouseReleaseEvent(event);
}

void ReportChartView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        emit stepRequested(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    QChartView::keyPressEvent(event);
}

// --- Chart -------------------------------------------------------------------------------------

ReportChart::ReportChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportChart"));
    auto* outer = flushLayout<QVBoxLayout>(this, 0);

    m_card = makeCard(this, QStringLiteral("reportChartCard"),
                      colouredCardStyle(reportCategoryStyle(ReportCategory::All).colour));
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addStretch(1);
    for (const LineDef& line : lineDefs())
        legend->addWidget(legendItem(line, m_card));
    legend->addStretch(1);
    column->addLayout(legend);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setMargins(QMargins(4, 4, 12, 4));
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundPen(QPen(kBorderColour, 1));
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(150);
    m_chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    m_xAxis = new QCategoryAxis(m_chart);
    m_xAxis->setObjectName(QStringLiteral("reportAxisX"));
    m_yAxis = new QCategoryAxis(m_chart);
    m_yAxis->setObjectName(QStringLiteral("reportAxisY"));
    styleAxis(m_xAxis);
    styleAxis(m_yAxis);
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    for (int i = 0; i < kLineCount; ++i) {
        const LineDef& line = lineDefs()[i];
        auto* series = new QSplineSeries(m_chart);
        series->setObjectName(QStringLiteral("reportLine_") + line.key);
        series->setName(line.label);
        series->setPen(QPen(line.colour, 3));
        series->setColor(line.colour);
        series->setPointsVisible(true);
        series->setMarkerSize(8);
        series->setSelectedColor(line.colour.darker(160));
        m_chart->addSeries(series);
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
        m_series[i] = series;
    }
    m_view = new ReportChartView(m_chart, m_card);
    m_view->setBackgroundBrush(Qt::white);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_view->setFixedHeight(350);
    m_view->setMinimumWidth(300);
    column->addWidget(m_view);
    outer->addWidget(m_card);

    m_empty = new QFrame(this);
    m_empty->setObjectName(QStringLiteral("reportChartEmpty"));
    m_empty->setFixedHeight(300);
    m_empty->setStyleSheet(QStringLiteral("QFrame#reportChartEmpty { background: white; border: "
                                          "1px solid %1; border-radius: 12px; }")
                               .arg(cssColor(kGrey)));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    QLabel* emptyText =
        makeTextLabel(m_empty, QStringLiteral("Veri yok"), QStringLiteral("reportChartNoData"), 0);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setStyleSheet(QStringLiteral("color: #9E9E9E; border: none;"));
    emptyColumn->addWidget(emptyText);
    outer->addWidget(m_empty);
    m_empty->hide();

    connect(m_view, &ReportChartView::pointerAt, this, &ReportChart::touch);
    connect(m_view, &ReportChartView::stepRequested, this, &ReportChart::step);
}

void ReportChart::setReport(const PeriodReport& report, ReportCategory category) {
    const bool empty = report.buckets().isEmpty();
    m_card->setVisible(!empty);
    m_empty->setVisible(empty);
    setCardStyle(m_card, colouredCardStyle(reportCategoryStyle(category).colour));

    QStringList labels;
    labels.reserve(report.buckets().size());
    for (qsizetype i = 0; i < report.buckets().size(); ++i)
        labels << report.axisLabelAt(double(i));
    const QList<ReportFigures> figures = report.figures(category);
    if (labels == m_labels && sameFigures(figures, m_figures))
        return;
    if (labels != m_labels)
        setHorizontalLabels(labels);
    m_figures = figures;
    setVerticalRange(reportChartRange(figures));
    for (int line = 0; line < kLineCount; ++line) {
        QList<QPointF> points;
        points.reserve(figures.size());
        for (qsizetype i = 0; i < figures.size(); ++i)
            points.append(QPointF(double(i), figureOf(figures[i], line)));
        m_series[line]->replace(points);
    }
    setChosenBucket(m_chosen);
}

void ReportChart::setHorizontalLabels(const QStringList& labels) {
    m_labels = labels;
    removeAllCategories(m_xAxis);
    // Each label sits on its bucket's value; half a bucket on either side keeps the first
    // and last dots whole inside the border.
    m_xAxis->setStartValue(-1);
    for (qsizetype i = 0; i < labels.size(); ++i)
        m_xAxis->append(labels[i], double(i));
    m_xAxis->setRange(-0.5, std::max(0.5, double(labels.size()) - 0.5));
}

void ReportChart::setVerticalRange(const ReportChartRange& range) {
    m_range = range;
    removeAllCategories(m_yAxis);
    // The start lies below the range, so a value on the lower bound gets its label too.
    m_yAxis->setStartValue(range.min - (range.max - range.min));
    for (double value : reportAxisTicks(range))
        m_yAxis->append(reportAxisValueText(value), value);
    m_yAxis->setRange(range.min, range.max);
}

void ReportChart::setChosenBucket(std::optional<int> index) {
    m_chosen = index;
    for (QSplineSeries* series : m_series) {
        series->deselectAllPoints();
        if (index && *index >= 0 && *index < series->count())
            series->selectPoint(*index);
    }
}

std::optional<int> ReportChart::bucketNear(const QPoint& position) const {
    std::optional<int> nearest;
    double nearestDistance = kTouchDistance + 0.5;
    for (int i = 0; i < m_labels.size(); ++i) {
        const double distance = std::abs(pointPosition(Revenue, i).x() - position.x());
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QPoint ReportChart::pointPosition(Line line, int bucket) const {
    const double value =
        bucket >= 0 && bucket < m_figures.size() ? figureOf(m_figures[bucket], line) : 0.0;
    const QPointF inChart = m_chart->mapToPosition(QPointF(bucket, value), m_series[line]);
    return m_view->mapFromScene(m_chart->mapToScene(inChart));
}

QRect ReportChart::plotArea() const {
    return m_view->mapFromScene(m_chart->mapToScene(m_chart->plotArea())).boundingRect();
}

void ReportChart::touch(const QPoint& position) {
    const std::optional<int> index = bucketNear(position);
    if (!index) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(m_view->mapToGlobal(position), toolTipText(*index), m_view);
    emit bucketTouched(*index);
}

void ReportChart::step(int by) {
    if (m_labels.isEmpty())
        return;
    const int last = int(m_labels.size()) - 1;
    const int index = m_chosen ? std::clamp(*m_chosen + by, 0, last) : (by > 0 ? 0 : last);
    emit bucketTouched(index);
}

QString ReportChart::toolTipText(int index) const {
    QStringList lines{m_labels.value(index)};
    for (int line = 0; line < kLineCount; ++line)
        lines << lineDefs()[line].label + QStringLiteral(": ") +
                     reportMoneyText(figureOf(m_figures.value(index), line));
    return lines.join(QLatin1Char('\n'));
}

} // namespace selvano
