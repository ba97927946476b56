/*
 * Draws a pager's page buttons in one widget and sets them in a row between previous and next
 * arrows. PageNumbers::setPages drives a fixed pipeline: chooseEntries picks which numbers and
 * gaps appear, measure sizes each entry from the font, and arrange places them in wrapping lines.
 * m_entries, m_sizes and m_rects are kept index for index. Painting and hit testing read only the
 * stored rectangles, so these are rebuilt whenever the pages, width or font change. Pager turns
 * arrow clicks and number clicks into pageRequested and leaves the page change itself to whoever
 * calls setPages.
 */
#include "widgets/pager.h"

#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace selvano {

// Height-for-width is switched on so a parent layout asks heightForWidth for the wrapped height
// instead of trusting sizeHint's single line.
PageNumbers::PageNumbers(PagerStyle style, QWidget* parent) : QWidget(parent), m_style(style) {
    setObjectName(QStringLiteral("pagerNumbers"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PageNumbers::setPages(int count, int current) {
    // A negative count is treated as no pages; current is stored as given and is not clamped.
    count = std::max(0, count);
    if (count == m_count && current == m_current)
        return;
    m_count = count;
    m_current = current;
    // A press begun on the old buttons must not become a click on whatever now sits under the
    // pointer.
    m_pressed = 0;
    // The order matters: sizes are per entry and rectangles are per size, so each step needs the
    // one before it.
    chooseEntries();
    measure();
    relayout();
    updateGeometry();
    update();
}

void PageNumbers::chooseEntries() {
    m_entries.clear();
    // A limit of 0 or less, or a short enough list, numbers every page; with no pages the list
    // stays empty.
    if (m_style.allPagesUpTo <= 0 || m_count <= m_style.allPagesUpTo) {
        for (int page = 1; page <= m_count; ++page)
            m_entries.push_back(page);
        return;
    }
    // The window spans aroundCurrent pages on each side of the current page, kept within 2 to
    // count - 1 because the first and last pages are added separately. Example: count 50, current
    // 25 and aroundCurrent 2 give from 23 and to 27, so the entries are 1, 0, 23 to 27, 0, 50.
    const int from = std::max(2, std::min(m_current, m_count) - m_style.aroundCurrent);
    const int to = std::min(m_count - 1, std::max(m_current, 1) + m_style.aroundCurrent);
    m_entries.push_back(1);
    // A "…" standing for one page only would be as wide as its number: show the number.
    if (from == 3)
        m_entries.push_back(2);
    else if (from > 3)
        m_entries.push_back(0);
    for (int page = from; page <= to; ++page)
        m_entries.push_back(page);
    // This mirrors the leading gap: with count 50 and to 48, page 49 is shown instead of a "…".
    if (to == m_count - 2)
        m_entries.push_back(m_count - 1);
    else if (to < m_count - 2)
        m_entries.push_back(0);
    m_entries.push_back(m_count);
}

void PageNumbers::measure() {
    // As an outlined button: 1-pixel border, 4 pixels above and below the number, 10 beside.
    QFont boldFont = font();
    boldFont.setBold(m_style.currentBold);
    const QFontMetrics normal(font());
    const QFontMetrics bold(boldFont);
    m_sizes.resize(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const int page = m_entries[i];
        // The current page is measured in the font it is painted in, so its bold number fits
        // inside its outline.
        const QFontMetrics& metrics = page == m_current ? bold : normal;
        const QString text = page > 0 ? QString::number(page) : QStringLiteral("…");
        // The "…" has no outline, so it gets only 8 extra pixels of width against a number's 22.
        m_sizes[i] =
            QSize(metrics.horizontalAdvance(text) + (page > 0 ? 22 : 8), metrics.height() + 10);
    }
}

QSize PageNumbers::entrySize(std::size_t index) const {
    return m_sizes[index];
}

// This is shared by relayout, which keeps the rectangles, and by heightForWidth, which passes null
// and wants only the height. With no entries it returns 0.
int PageNumbers::arrange(int width, std::vector<QRect>* rects) const {
    if (rects)
        rects->clear();
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const QSize size = entrySize(i);
        // A new line only when something is on this one already.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            // Lines are stacked by the tallest entry of the line just finished plus spacing.
            y += lineHeight + m_style.spacing;
            lineHeight = 0;
        }
        if (rects)
            rects->push_back(QRect(QPoint(x, y), size));
        // Spacing follows every entry, so it counts when the next entry is tested against width.
        x += size.width() + m_style.spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

void PageNumbers::relayout() {
    arrange(width(), &m_rects);
}

QRect PageNumbers::buttonRect(int page) const {
    // 0 marks a "…", so a gap is never looked up as a button.
    if (page < 1)
        return {};
    for (std::size_t i = 0; i < m_entries.size() && i < m_rects.size(); ++i)
        if (m_entries[i] == page)
            return m_rects[i];
    return {};
}

int PageNumbers::pageAt(const QPoint& point) const {
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(point))
            return m_entries[i];
    return 0;
}

QSize PageNumbers::sizeHint() const {
    // One line of everything: the width a parent should offer to avoid wrapping.
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const QSize size = entrySize(i);
        width += (i > 0 ? m_style.spacing : 0) + size.width();
        height = std::max(height, size.height());
    }
    // expandedTo keeps the hint at least as large as the largest entry; with no entries both sizes
    // are 0 by 0.
    return QSize(width, height).expandedTo(minimumSizeHint());
}

QSize PageNumbers::minimumSizeHint() const {
    QSize size;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        size = size.expandedTo(entrySize(i));
    // A default QSize is invalid (-1 by -1), which is what remains when there are no entries.
    return size.isValid() ? size : QSize(0, 0);
}

int PageNumbers::heightForWidth(int width) const {
    return arrange(width, nullptr);
}

void PageNumbers::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_style.accent;
    // A tintPercent of 12 gives a fill of the accent colour at 12% opacity.
    tint.setAlphaF(m_style.tintPercent / 100.0);
    QFont normal = font();
    normal.setBold(false);
    QFont bold = font();
    bold.setBold(m_style.currentBold);
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        const QRect& r = m_rects[i];
        // Only rectangles in the exposed area are painted, which matters when there are many
        // entries.
        if (!r.intersects(event->rect()))
            continue;
        const int page = m_entries[i];
        if (page == 0) {
            painter.setPen(QColor(material::kGrey600));
            painter.setFont(normal);
            painter.drawText(r, Qt::AlignCenter, QStringLiteral("…"));
            continue;
        }
        const bool current = page == m_current;
        painter.setPen(QPen(current ? m_style.accent : QColor(0xFFD0D0D0), 1));
        painter.setBrush(current ? QBrush(tint) : QBrush(Qt::NoBrush));
        // The half-pixel inset puts the 1-pixel outline on whole pixels inside the rectangle
        // instead of straddling its edge.
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(current ? m_style.accent : QColor(material::kGrey800));
        painter.setFont(current ? bold : normal);
        painter.drawText(r, Qt::AlignCenter, QString::number(page));
    }
}

void PageNumbers::mousePressEvent(QMouseEvent* event) {
    // Only a left press on a numbered button is remembered; any other press clears it.
    m_pressed = event->button() == Qt::LeftButton ? pageAt(event->position().toPoint()) : 0;
    event->accept();
}

void PageNumbers::mouseReleaseEvent(QMouseEvent* event) {
    // The press is read and cleared first, so one press can produce at most one click.
    const int pressed = m_pressed;
    m_pressed = 0;
    // A click is a press and a release on the same button.
    if (event->button() == Qt::LeftButton && pressed > 0 &&
        pageAt(event->position().toPoint()) == pressed)
        emit pageClicked(pressed);
    event->accept();
}

void PageNumbers::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rectangles depend on the width, so they are rebuilt here; heightForWidth computes its
    // own layout each time.
    relayout();
}

void PageNumbers::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Entry sizes come from the font, so a new font needs new sizes, new rectangles and fresh size
    // hints for the parent layout.
    if (event->type() == QEvent::FontChange) {
        measure();
        relayout();
        updateGeometry();
    }
}

Pager::Pager(PagerStyle style, QWidget* parent) : QWidget(parent), m_style(style) {
    setObjectName(QStringLiteral("pager"));
    auto* row = flushLayout<QHBoxLayout>(this, m_style.spacing);
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("pagerPrevious"));
    setMaterialIcon(m_previous, QStringLiteral("chevron_left"), QColor(scheme::kOnSurface), 24);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("pagerNext"));
    setMaterialIcon(m_next, QStringLiteral("chevron_right"), QColor(scheme::kOnSurface), 24);
    m_previous->setAutoRaise(true);
    m_next->setAutoRaise(true);
    m_numbers = new PageNumbers(m_style, this);
    // Equal stretches on both ends keep the arrows and numbers centred.
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_numbers, 0);
    // In count-text mode the numbers widget is still built and updated by setPages, only hidden.
    if (m_style.countText) {
        m_numbers->hide();
        m_countText = new QLabel(this);
        m_countText->setObjectName(QStringLiteral("pagerText"));
        row->addWidget(m_countText, 0);
    }
    row->addWidget(m_next);
    row->addStretch(1);
    // The bounds are checked here as well as through setEnabled, so an arrow never requests page 0
    // or count + 1.
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_current > 1)
            emit pageRequested(m_current - 1);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_current < m_pageCount)
            emit pageRequested(m_current + 1);
    });
    // A number click is forwarded unchanged, including a click on the current page.
    connect(m_numbers, &PageNumbers::pageClicked, this, &Pager::pageRequested);
}

void Pager::setPages(int pageCount, int currentPage) {
    // With no pages (count 0, current 1), both arrows are disabled.
    m_previous->setEnabled(currentPage > 1);
    m_next->setEnabled(currentPage < pageCount);
    m_pageCount = pageCount;
    m_current = currentPage;
    m_numbers->setPages(pageCount, currentPage);
    if (m_countText)
        m_countText->setText(QStringLiteral("%1 / %2").arg(currentPage).arg(pageCount));
}

} // namespace selvano
