/*
 * Builds the common frame of a record page: a scrolling column with optional count cards, the
 * page's own parts, a list with a filter bar and a paged table, and the wiring to the provider.
 * The constructor makes the column and the cards; the page adds its parts with addPart, may call
 * addList to place the list early, and must end with finish(), which adds the list if it is still
 * missing, then the table, the template map, the signal connections and the first redraw. The
 * recordChanged and changed handlers share m_changeShown, so a change that followChange has
 * already shown is not drawn again in full. Small helpers build the office table look, the status
 * filter and the status count cards.
 */
#include "widgets/record_page.h"

#include "providers/app_provider.h"
#include "widgets/card.h"
#include "widgets/form_layout.h"
#include "widgets/list_header.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace selvano {

RecordPageConfig RecordPageConfig::named(const QString& objectName, const QString& stem) {
    // Example: the stem "quote" gives "quoteScroll", "quoteContent", "quoteSummary",
    // "quoteListCard" and "quoteTable"; the page's own object name is given separately.
    RecordPageConfig c;
    c.objectName = objectName;
    c.scrollName = stem + QStringLiteral("Scroll");
    c.contentName = stem + QStringLiteral("Content");
    c.cardsName = stem + QStringLiteral("Summary");
    c.listCardName = stem + QStringLiteral("ListCard");
    c.table.objectName = stem + QStringLiteral("Table");
    return c;
}

void setOfficeListLook(PagedTableConfig& table) {
    table.headerBold = true;
    table.cellPointSize = 13;
    table.headerHeight = 56;
    table.rowHeight = 64;
    table.fixedAllowance = 64;
    // Both flags are ignored, so the same text shows whatever the reason the table is empty.
    table.emptyText = [](bool, bool) -> std::optional<QString> {
        return QStringLiteral("Henüz kayıt yok.");
    };
}

FilterChoiceDef statusChoiceFilter(const QList<RecordStatus>& statuses, int width) {
    FilterChoiceDef choice;
    choice.name = QStringLiteral("status");
    choice.iconName = QStringLiteral("flag");
    choice.width = width;
    choice.allText = QStringLiteral("Tüm Durumlar");
    // One choice per status, in the list's order, shown by its label and carrying its key.
    for (const RecordStatus& s : statuses)
        choice.choices.append({s.label, s.key});
    return choice;
}

QList<CountCardDef> statusCountCards(const QList<RecordStatus>& statuses) {
    QList<CountCardDef> cards;
    for (const RecordStatus& s : statuses)
        cards.append({s.key, s.caption, QColor(s.color), s.iconName});
    return cards;
}

RecordPage::RecordPage(AppProvider& provider, RecordPageConfig config, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    const ScrollColumn body = makePageColumn(this, m_config.scrollName, m_config.contentName,
                                             m_config.margins, m_config.spacing);
    m_content = body.content;
    m_column = body.column;
    // The card row exists only when cards are configured; an empty cardsName leaves its object
    // name unchanged.
    if (!m_config.cards.isEmpty()) {
        m_cards = new CountCardRow(m_config.cards, m_config.cardSpacing, m_content);
        if (!m_config.cardsName.isEmpty())
            m_cards->setObjectName(m_config.cardsName);
        m_column->addWidget(m_cards);
    }
}

void RecordPage::addPart(QWidget* part) {
    m_column->addWidget(part);
}

QFrame* RecordPage::addList() {
    QWidget* holder = m_content;
    // In a card, the list's parts go into the card, which finish() adds to the page column after
    // the table; otherwise they go straight into the page column. The return value is null in that
    // case.
    if (m_config.listInCard) {
        m_listCard = makeCard(this, m_config.listCardName);
        m_listColumn = new QVBoxLayout(m_listCard);
        m_listColumn->setContentsMargins(m_config.listMargins);
        m_listColumn->setSpacing(m_config.listSpacing);
        holder = m_listCard;
    } else {
        m_listColumn = m_column;
    }
    m_filters = new FilterBar(m_config.filters, holder);
    // The title and the filters share one row and the method returns early, so this layout has no
    // count label and listTitleColor is not applied. A listHeaderName wraps the row in a named
    // widget; otherwise it is a bare layout.
    if (m_config.filtersBesideTitle) {
        QWidget* rowHolder = holder;
        QHBoxLayout* header = nullptr;
        if (!m_config.listHeaderName.isEmpty()) {
            rowHolder = new QWidget(holder);
            rowHolder->setObjectName(m_config.listHeaderName);
            header = new QHBoxLayout(rowHolder);
            header->setContentsMargins(0, 0, 0, 0);
            m_listColumn->addWidget(rowHolder);
        } else {
            header = new QHBoxLayout;
            m_listColumn->addLayout(header);
        }
        header->setSpacing(m_config.listTitleSpacing);
        header->addWidget(makeTextLabel(rowHolder, m_config.listTitle, m_config.listTitleName,
                                        m_config.listTitlePointSize, m_config.listTitleBold));
        // filtersAtEnd pushes the bar to the right; otherwise the bar takes all the width left
        // after the title.
        if (m_config.filtersAtEnd) {
            header->addStretch(1);
            header->addWidget(m_filters);
        } else {
            header->addWidget(m_filters, 1);
        }
        return m_listCard;
    }
    if (!m_config.listTitle.isEmpty()) {
        m_listColumn->addLayout(makeListHeader(holder, m_config.listTitle, &m_count));
        // The colour goes to the label named "listTitle" found under holder; if there is none,
        // nothing changes.
        if (m_config.listTitleColor.isValid())
            if (auto* title = holder->findChild<QLabel*>(QStringLiteral("listTitle")))
                title->setStyleSheet(
                    QStringLiteral("color: %1;").arg(cssColor(m_config.listTitleColor)));
    }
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

bool RecordPage::deleteAfterConfirm(const Deletion& deletion) {
    // Returns false without any message when confirmedRemoval reports no removal.
    if (!confirmedRemoval(this, deletion))
        return false;
    if (!deletion.deletedMessage.isEmpty())
        showMessage(this, deletion.deletedMessage, deletion.deletedColor);
    return true;
}

void RecordPage::finish() {
    // A page that never called addList gets the default list here, so the table always has a
    // column to go into.
    if (!m_listColumn)
        addList();
    m_table = new PagedRecordTable(m_config.table, m_listCard ? m_listCard : m_content);
    m_listColumn->addWidget(m_table);
    connect(m_table, &PagedRecordTable::detailRequested, this,
            [this](int record) { requestDetail(record); });
    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(); }); });
    // The list card joins the page only now, after the table has been put in it; the stretch after
    // it keeps the content at the top.
    if (m_listCard)
        m_column->addWidget(m_listCard);
    m_column->addStretch(1);

    // Read after the first frame; until then (or after a failed read) messages and documents
    // use empty texts and the editor cannot save.
    if (!m_config.templateTexts.isEmpty()) {
        m_templates = new PageTemplateMap(m_provider, m_config.templateTexts,
                                          m_config.templateStatuses, this);
        if (!m_config.templateLoadLog.isEmpty())
            m_templates->setLoadFailureLog(m_config.templateLoadLog);
    }

    connect(&m_provider, &AppProvider::recordChanged, this, [this](const RecordChange& change) {
        // The flag is cleared before followChange runs, so a thrown error leaves it false. When
        // followChange reports that it showed the change, the next changed signal is swallowed
        // once, with std::exchange resetting the flag; otherwise changed redraws the page.
        m_changeShown = false;
        guardedSilent([this, &change] { m_changeShown = followChange(change); });
    });
    connect(&m_provider, &AppProvider::changed, this, [this] {
        if (std::exchange(m_changeShown, false))
            return;
        guardedSilent([this] { redraw(); });
    });
    connect(this, &RecordPage::detailRequested, this,
            [this](const QString& id) { guardedSilent([this, &id] { showDetail(id); }); });
    // The first draw runs once everything above is in place.
    redraw();
}

} // namespace selvano
