#pragma once

#include "services/report_calculations.h"
#include "widgets/elided_label.h"
#include "widgets/layout_button.h"

#include <QDate>
#include <QFrame>
#include <QList>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace selvano {

class Pager;

// One line of a bucket's list: the kind's dot, the title, the kind and subtitle under it and
// the amount at the right (green, red for a cost), as tall as its texts. A press, Enter or
// Space opens the entry.
class ReportEntryLine : public LayoutButton {
    Q_OBJECT

public:
    // divided: a divider above it (every line of a page but the first).
    ReportEntryLine(const ReportEntry& entry, bool divided, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return m_title; }
    ElidedLabel* secondLineLabel() const { return m_secondLine; }
    QLabel* amountLabel() const { return m_amount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kDotSize = 10;
    QColor m_dotColour;
    bool m_divided;
    QSpacerItem* m_dot; // the dot's place in the row
    ElidedLabel* m_title;
    ElidedLabel* m_secondLine;
    QLabel* m_amount;
};

// The records behind the chosen bucket: "Seçilen Gün: 01.03.2026" with "Temizle", one page of
// entries (thirty a page) with dividers, or "Bu tarih için kayıt bulunamadı.", and the
// "2 / 3" pager when there is more than one page.
class ReportBucketPanel : public QFrame {
    Q_OBJECT

public:
    explicit ReportBucketPanel(QWidget* parent = nullptr);

    // Shows entries [page.first, page.end) of the bucket's list.
    void setEntries(const QDate& bucket, const QList<ReportEntry>& entries,
                    const ReportEntryPage& page);

    QLabel* heading() const { return m_heading; }
    QLabel* emptyText() const { return m_empty; }
    Pager* pager() const { return m_pager; }
    // The lines shown, in order ("reportEntry_" + position on the page).
    QList<ReportEntryLine*> lines() const { return m_lines; }

signals:
    void clearRequested();
    void pageRequested(int page);
    // A line was opened: its position in the whole list.
    void entryOpened(qsizetype index);

private:
    QLabel* m_heading;
    QLabel* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
    Pager* m_pager;
    QList<ReportEntryLine*> m_lines;
};

} // namespace selvano
