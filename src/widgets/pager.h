#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;

namespace selvano {

// The look of a pager.
struct PagerStyle {
    QColor accent = QColor(0xFF9C27B0); // outline, fill tint and number of the current page
    int tintPercent = 12;
    bool currentBold = true;
    int spacing = 4;
    // Beyond this many pages only the first, the last and the pages around the current one
    // are numbered, with "…" for the pages left out; 0 numbers every page.
    int allPagesUpTo = 10;
    int aroundCurrent = 2;
    // "2 / 3" between the arrows in place of the numbered buttons (a short list's pager).
    bool countText = false;
};

// The numbered buttons of a pager, spacing apart and wrapping onto further lines: 1 to count,
// or, past PagerStyle::allPagesUpTo, the first, the last and those around the current page
// with a "…" for each run left out (a list of 50,000 jobs has 2,500 pages).
// They are painted by one widget rather than made one widget each: a large shop's list has
// thousands of pages, and thousands of buttons take longer to build than the whole page.
class PageNumbers : public QWidget {
    Q_OBJECT

public:
    explicit PageNumbers(PagerStyle style = {}, QWidget* parent = nullptr);
    void setPages(int count, int current);
    int count() const { return m_count; }
    int current() const { return m_current; }
    // The entries in reading order: page numbers, 0 for a "…".
    const std::vector<int>& entries() const { return m_entries; }
    // Where the button of a page (1 to count) sits at the widget's present width; an empty
    // rectangle for a page that is not numbered.
    QRect buttonRect(int page) const;
    // The page whose button is under a point, or 0.
    int pageAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void pageClicked(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();
    void chooseEntries();
    QSize entrySize(std::size_t index) const;
    // Places the buttons in lines of at most width; returns the height they take.
    int arrange(int width, std::vector<QRect>* rects) const;
    void relayout();

    PagerStyle m_style;
    int m_count = 0;
    int m_current = 1;
    int m_pressed = 0;
    std::vector<int> m_entries; // page numbers, 0 for a "…"
    std::vector<QSize> m_sizes; // per entry
    std::vector<QRect> m_rects; // per entry
};

// Previous arrow, one numbered button per page (wrapping onto further lines) or the text
// "page / count", and next arrow.
class Pager : public QWidget {
    Q_OBJECT

public:
    explicit Pager(PagerStyle style = {}, QWidget* parent = nullptr);
    void setPages(int pageCount, int currentPage);
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_current; }
    const PagerStyle& style() const { return m_style; }
    PageNumbers* numbers() const { return m_numbers; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    // The "page / count" text (countText only, else null).
    QLabel* countLabel() const { return m_countText; }

signals:
    void pageRequested(int page);

private:
    PagerStyle m_style;
    QToolButton* m_previous;
    QToolButton* m_next;
    PageNumbers* m_numbers;
    QLabel* m_countText = nullptr;
    int m_pageCount = 0;
    int m_current = 1;
};

} // namespace selvano
