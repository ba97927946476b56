#include "widgets/long_text_view.h"

#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/long_text.h"
#include "widgets/multi_line_input.h"
#include "widgets/pager.h"

#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

LongTextView::LongTextView(const QString& text, int lines, QWidget* parent)
    : QWidget(parent), m_text(text) {
    setObjectName(QStringLiteral("longTextView"));
    // A part never ends inside a surrogate pair.
    for (qsizetype start = 0; start < text.size() || m_starts.empty();) {
        m_starts.push_back(start);
        qsizetype end = std::min(text.size(), start + kInputTextLimit);
        if (end < text.size() && text[end - 1].isHighSurrogate())
            --end;
        start = end;
    }
    auto* column = flushLayout<QVBoxLayout>(this, 4);
    m_box = new MultiLineInput(this);
    m_box->setObjectName(QStringLiteral("longTextBox"));
    m_box->setReadOnly(true);
    setTextLines(m_box, lines);
    column->addWidget(m_box);
    if (m_starts.size() > 1) {
        PagerStyle style;
        style.countText = true;
        m_pager = new Pager(style, this);
        m_pager->setObjectName(QStringLiteral("longTextPager"));
        column->addWidget(m_pager);
        connect(m_pager, &Pager::pageRequested, this, [this](int part) { showPart(part); });
    }
    showPart(1);
}

void LongTextView::showPart(int part) {
    part = std::clamp(part, 1, partCount());
    if (part == m_current)
        return;
    m_current = part;
    const qsizetype start = m_starts[size_t(part - 1)];
    const qsizetype end = part < partCount() ? m_starts[size_t(part)] : m_text.size();
    m_box->setPlainText(m_text.mid(start, end - start));
    if (m_pager)
        m_pager->setPages(partCount(), part);
}

} // namespace selvano
