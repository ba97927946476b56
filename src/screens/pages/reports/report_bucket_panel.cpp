#include "screens/pages/reports/report_bucket_panel.h"

#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/pager.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

const QColor kPanelBorder(material::kGrey300);
const QColor kDivider(material::kGrey200);

// A line's ground: clear, grey under the pointer, darker grey with the focus.
LayoutButtonStyle entryLineStyle() {
    LayoutButtonStyle style;
    style.hover = QColor(material::kGrey100);
    style.focusBackground = QColor(material::kGrey200);
    style.radius = 4;
    return style;
}

// The colours of every line's texts, set once on the list: a style sheet of each widget's own
// costs a parse and a polish per widget, most of the time a page of thirty lines took to draw.
QString entryListCss() {
    QString css = QStringLiteral(
        "QLabel#entryTitle { color: #212121; } QLabel#entrySecondLine { color: #757575; } ");
    // The amount green, red for a cost; the dot in its kind's colour.
    for (bool cost : {false, true}) {
        ReportEntry sample;
        sample.amount = cost ? -1 : 0;
        css += QStringLiteral("QLabel#entryAmount[cost=\"%1\"] { color: %2; } ")
                   .arg(cost ? QStringLiteral("true") : QStringLiteral("false"),
                        cssColor(sample.amountColour()));
    }
    return css;
}

} // namespace

// --- One line ----------------------------------------------------------------------------------

ReportEntryLine::ReportEntryLine(const ReportEntry& entry, bool divided, QWidget* parent)
    : LayoutButton(entryLineStyle(), parent), m_dotColour(entry.colour), m_divided(divided) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    // The dot and the divider above the line are painted (paintEvent): a widget each would
    // be a third of a page's widgets, and every widget costs its polish.
    setProperty("dotColor", entry.colour);
    // A layout puts no spacing after a spacer: the gap to the texts is the slot's own.
    m_dot = new QSpacerItem(kDotSize + row->spacing(), kDotSize, QSizePolicy::Fixed,
                            QSizePolicy::Fixed);
    row->addItem(m_dot);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(entry.title, QStringLiteral("entryTitle"), this);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    texts->addWidget(m_title);
    m_secondLine = new ElidedLabel(entry.secondLine(), QStringLiteral("entrySecondLine"), this);
    texts->addWidget(m_secondLine);
    row->addLayout(texts, 1);

    m_amount = new QLabel(entry.amountText(), this);
    m_amount->setObjectName(QStringLiteral("entryAmount"));
    m_amount->setTextFormat(Qt::PlainText);
    QFont amountFont = m_amount->font();
    amountFont.setWeight(QFont::DemiBold);
    m_amount->setFont(amountFont);
    m_amount->setProperty("cost", entry.amount < 0);
    m_amount->setProperty("amountColor", entry.amountColour());
    row->addWidget(m_amount, 0, Qt::AlignVCenter);
}

void ReportEntryLine::paintEvent(QPaintEvent* event) {
    LayoutButton::paintEvent(event);
    QPainter painter(this);
    if (m_divided)
        painter.fillRect(QRect(0, 0, width(), 1), kDivider);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dotColour);
    const QRect slot = m_dot->geometry();
    painter.drawEllipse(
        QRect(slot.left(), slot.center().y() - kDotSize / 2 + 1, kDotSize, kDotSize));
}

// --- Panel -------------------------------------------------------------------------------------

ReportBucketPanel::ReportBucketPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("reportBucketPanel"));
    setStyleSheet(QStringLiteral("QFrame#reportBucketPanel { background: white; border: 1px solid "
                                 "%1; border-radius: 12px; }")
                      .arg(cssColor(kPanelBorder)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_heading = makeTextLabel(this, QString(), QStringLiteral("selectedBucketHeading"), 14, true);
    m_heading->setTextFormat(Qt::PlainText);
    header->addWidget(m_heading, 1);
    auto* clear = new QPushButton(QStringLiteral("Temizle"), this);
    clear->setObjectName(QStringLiteral("clearBucketButton"));
    clear->setAutoDefault(false);
    setMaterialIcon(clear, QStringLiteral("clear"), QColor(scheme::kPrimary), 18);
    clear->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; }")
                             .arg(cssColor(QColor(scheme::kPrimary))));
    connect(clear, &QPushButton::clicked, this, &ReportBucketPanel::clearRequested);
    header->addWidget(clear);
    column->addLayout(header);

    m_empty = makeTextLabel(this, QStringLiteral("Bu tarih için kayıt bulunamadı."),
                            QStringLiteral("bucketEmptyText"), 0);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(material::kGrey))));
    column->addWidget(m_empty);

    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("bucketEntries"));
    m_list->setStyleSheet(entryListCss());
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    column->addWidget(m_list);

    PagerStyle pagerStyle;
    pagerStyle.countText = true;
    m_pager = new Pager(pagerStyle, this);
    m_pager->setObjectName(QStringLiteral("bucketPager"));
    connect(m_pager, &Pager::pageRequested, this, &ReportBucketPanel::pageRequested);
    column->addWidget(m_pager);
}

void ReportBucketPanel::setEntries(const QDate& bucket, const QList<ReportEntry>& entries,
                                   const ReportEntryPage& page) {
    m_heading->setText(selectedBucketHeading(bucket));
    // The old lines go at once: the page rebuilds the panel only from its own slots, never
    // from a line's.
    qDeleteAll(m_list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_lines.clear();
    const bool none = entries.isEmpty();
    m_empty->setVisible(none);
    // Filled while hidden: a line shown in a shown list lays out every line before it again.
    m_list->hide();
    for (qsizetype i = page.first; i < page.end; ++i) {
        auto* line = new ReportEntryLine(entries[i], i > page.first, m_list);
        line->setObjectName(QStringLiteral("reportEntry_%1").arg(i - page.first));
        connect(line, &QAbstractButton::clicked, this, [this, i] { emit entryOpened(i); });
        m_listColumn->addWidget(line);
        m_lines.append(line);
    }
    m_list->setVisible(!none);
    m_pager->setVisible(!none && page.pageCount > 1);
    m_pager->setPages(page.pageCount, page.page);
}

} // namespace selvano
