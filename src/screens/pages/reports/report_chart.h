#pragma once

#include "services/report_calculations.h"

#include <QChartView>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QCategoryAxis;
class QFrame;
class QSplineSeries;

namespace selvano {

// The chart's view: tells every pointer move over it (hovering included), press and release,
// and the Left and Right keys while it has focus.
class ReportChartView : public QChartView {
    Q_OBJECT

public:
    explicit ReportChartView(QChart* chart, QWidget* parent = nullptr);

signals:
    void pointerAt(const QPoint& position);
    void stepRequested(int step); // -1 Left, +1 Right

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The chart of one category of a report: a centred legend, then ciro (green), gider (red)
// and kâr (blue) as three curved lines with a dot on every bucket, over the bucket labels and
// the whole-lira values of the calculation, between fixed vertical bounds (a loss stays in
// view), in a white card framed in the category's colour. A report without buckets shows
// "Veri yok" in place of all of it.
class ReportChart : public QWidget {
    Q_OBJECT

public:
    // The lines, in drawing order.
    enum Line { Revenue, Cost, Profit };
    static constexpr int kLineCount = 3;
    // How far from a point, along the x axis, the pointer still touches it (pixels).
    static constexpr int kTouchDistance = 10;

    explicit ReportChart(QWidget* parent = nullptr);

    // Draws the category's figures; a report equal to the one shown changes nothing.
    void setReport(const PeriodReport& report, ReportCategory category);
    // Marks the points of the chosen bucket (none: no mark).
    void setChosenBucket(std::optional<int> index);

    // The bucket whose point lies within kTouchDistance of the position along the x axis
    // (view coordinates), the nearest one when two do.
    std::optional<int> bucketNear(const QPoint& position) const;
    // Where a line's point of a bucket is drawn (view coordinates).
    QPoint pointPosition(Line line, int bucket) const;
    // The plot area (view coordinates).
    QRect plotArea() const;

    ReportChartView* view() const { return m_view; }
    QCategoryAxis* verticalAxis() const { return m_yAxis; }
    QCategoryAxis* horizontalAxis() const { return m_xAxis; }
    QSplineSeries* series(Line line) const { return m_series[line]; }

signals:
    // The pointer touched a bucket's point (or the keys moved to one).
    void bucketTouched(int index);

private:
    void touch(const QPoint& position);
    void step(int by);
    void setHorizontalLabels(const QStringList& labels);
    void setVerticalRange(const ReportChartRange& range);
    QString toolTipText(int index) const;

    QFrame* m_card;
    QFrame* m_empty;
    QChart* m_chart;
    ReportChartView* m_view;
    QCategoryAxis* m_xAxis;
    QCategoryAxis* m_yAxis;
    std::array<QSplineSeries*, kLineCount> m_series{};
    QStringList m_labels;
    QList<ReportFigures> m_figures;
    ReportChartRange m_range;
    std::optional<int> m_chosen;
};

} // namespace selvano
