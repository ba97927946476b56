#include "widgets/record_page.h"

#include "providers/app_provider.h"
#include "widgets/card.h"
#include "widgets/form_layout.h"
#include "widgets/list_header.h"
#include "widgets/page_action.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

RecordPageConfig RecordPageConfig::named(const QString& objectName, const QString& stem) {
    RecordPageConfig c;
    c.objectName = objectName;
    c.scrollName = stem + QStringLiteral("Scroll");
    c.contentName = stem + QStringLiteral("Content");
    c.cardsName = stem + QStringLiteral("Summary");
    c.listCardName = stem + QStringLiteral("ListCard");
    c.table.objectName = stem + QStringLiteral("Table");
    return c;
}

QList<CountCardDef> statusCountCards(const QList<RecordStatus>& statuses) {
    QList<CountCardDef> cards;
    for (const RecordStatus& s : statuses)
        cards.append({s.key, s.caption, QColor(s.color), s.iconName});
    return cards;
}

QStringList statusKeys(const QList<RecordStatus>& statuses) {
    QStringList keys;
    for (const RecordStatus& s : statuses)
        keys << s.key;
    return keys;
}

RecordPage::RecordPage(AppProvider& provider, RecordPageConfig config, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    const ScrollColumn body = makePageColumn(this, m_config.scrollName, m_config.contentName,
                                             m_config.margins, m_config.spacing);
    m_content = body.content;
    m_column = body.column;
    if (!m_config.cards.isEmpty()) {
        m_cards = new CountCardRow(m_config.cards, m_config.cardSpacing, m_content);
        m_cards->setObjectName(m_config.cardsName);
        m_column->addWidget(m_cards);
    }
}

void RecordPage::addPart(QWidget* part) {
    m_column->addWidget(part);
}

QFrame* RecordPage::addList() {
    m_listCard = makeCard(this, m_config.listCardName);
    m_listColumn = new QVBoxLayout(m_listCard);
    m_listColumn->setContentsMargins(m_config.listMargins);
    m_listColumn->setSpacing(m_config.listSpacing);
    m_filters = new FilterBar(m_config.filters, m_listCard);
    if (m_config.filtersBesideTitle) {
        auto* header = new QHBoxLayout;
        header->setSpacing(m_config.listTitleSpacing);
        header->addWidget(
            makeTextLabel(m_listCard, m_config.listTitle, m_config.listTitleName, 18, true));
        header->addWidget(m_filters, 1);
        m_listColumn->addLayout(header);
        return m_listCard;
    }
    if (!m_config.listTitle.isEmpty())
        m_listColumn->addLayout(makeListHeader(m_listCard, m_config.listTitle, &m_count));
    if (m_config.filtersInRow) {
        m_filterRow = new QHBoxLayout;
        m_filterRow->setSpacing(m_config.filterRowSpacing);
        m_filterRow->addWidget(m_filters, 1);
        m_listColumn->addLayout(m_filterRow);
        return m_listCard;
    }
    m_listColumn->addWidget(m_filters);
    return m_listCard;
}

void RecordPage::finish() {
    if (!m_listCard)
        addList();
    m_table = new PagedRecordTable(m_config.table, m_listCard);
    m_listColumn->addWidget(m_table);
    connect(m_table, &PagedRecordTable::detailRequested, this,
            [this](int record) { requestDetail(record); });
    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(); }); });
    m_column->addWidget(m_listCard);
    m_column->addStretch(1);

    // Read after the first frame; until then (or after a failed read) messages and documents
    // use empty texts and the editor cannot save.
    if (!m_config.templateTexts.isEmpty())
        m_templates = new PageTemplateMap(m_provider, m_config.templateTexts,
                                          m_config.templateStatuses, this);

    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    connect(this, &RecordPage::detailRequested, this,
            [this](const QString& id) { guardedSilent([this, &id] { showDetail(id); }); });
    redraw();
}

} // namespace selvano
