/*
 * Draws the sales history as three toggle buttons over one card: at most one tab is open, and the
 * card shows that tab's current page of items and a pager. Every change goes through redraw. It
 * restyles the buttons when the open tab changed and builds the open tab's list once per version
 * of the provider's lists into m_worked: a SaleIndex for sales, or one ProductTally for both
 * product tabs. It then fills kept card and row widgets for the page only, gives the page's badges
 * one width and chains the tab order. The provider's changed signal runs takeChange before redraw;
 * takeChange drops the cached lists, except a sale index carried over a deletion this section
 * made, which removeSale records through carryIndexOverDelete before the provider deletes. Item
 * widgets are made on demand, kept hidden between uses and styled only by the one sheet on
 * m_items.
 */
#include "screens/pages/sales/sales_history_section.h"

#include "providers/app_provider.h"
#include "services/sales_history.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/paged_record_table.h"
#include "widgets/pager.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace selvano {

namespace {

// The order of the buttons and pagers. index() is the enum's value, so places 0, 1 and 2 of
// m_tabs, m_pagers and m_pages are Sales, Most and Least, as redraw relies on when it lists
// m_tabs[0] to m_tabs[2].
constexpr std::array<SalesHistorySection::Tab, 3> kTabs{SalesHistorySection::Tab::Sales,
                                                        SalesHistorySection::Tab::Most,
                                                        SalesHistorySection::Tab::Least};

// In pillStyle this gives a radius of 44 / 2 = 22 px, which rounds the ends fully, and a fixed
// sheet height of 44 - 2 = 42 px.
constexpr int kTabHeight = 44;

// The text of both the tab's button and the card heading while the tab is open; the empty string
// after the switch is reached only by a value outside the three tabs.
QString tabTitle(SalesHistorySection::Tab tab) {
    switch (tab) {
    case SalesHistorySection::Tab::Sales:
        return QStringLiteral("Satışlar");
    case SalesHistorySection::Tab::Most:
        return QStringLiteral("Çok Satılan Ürünler");
    case SalesHistorySection::Tab::Least:
        return QStringLiteral("Az Satılan Ürünler");
    }
    return {};
}

// Icon names for setMaterialIcon, drawn white on the selected button and in the tab's colour
// otherwise.
QString tabIcon(SalesHistorySection::Tab tab) {
    switch (tab) {
    case SalesHistorySection::Tab::Sales:
        return QStringLiteral("receipt");
    case SalesHistorySection::Tab::Most:
        return QStringLiteral("trending_up");
    case SalesHistorySection::Tab::Least:
        return QStringLiteral("trending_down");
    }
    return {};
}

// The light ground of a tab's items.
QColor itemGround(SalesHistorySection::Tab tab) {
    switch (tab) {
    case SalesHistorySection::Tab::Sales:
        return QColor(0xFFFFF8E1);
    case SalesHistorySection::Tab::Most:
        return QColor(0xFFE8F5E9);
    case SalesHistorySection::Tab::Least:
        return QColor(0xFFFFEBEE);
    }
    // Reached only by a value outside the three tabs.
    return Qt::white;
}

// Names and texts from stored records are shown as they are, never as markup. Their colours
// come from the item list's one style sheet, by object name: a sheet of each widget's own
// costs a parse and a polish per widget, most of a page's drawing.
QLabel* plainLabel(QWidget* parent, const QString& text, const QString& objectName,
                   int pointSize = 0, bool bold = false) {
    QLabel* label = makeTextLabel(parent, text, objectName, pointSize, bold);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A product name takes the room its row leaves and wraps there: a long name would otherwise
// widen the whole sales page. A word longer than the row is cut; the tooltip holds it whole.
QLabel* nameLabel(QWidget* parent, const QString& name, const QString& objectName) {
    QLabel* label = plainLabel(parent, name, objectName);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setWordWrap(true); // after the policy: it marks the policy height-for-width
    label->setToolTip(name);
    return label;
}

// A round badge holding a number; a long number stretches it into a pill (its look is the
// item list's style sheet's).
QLabel* countCircle(QWidget* parent, qint64 count, const QString& objectName) {
    // The 28 px minimum and fixed 28 px height match badgeCss's 14 px radius, so a one-digit count
    // is a circle; longer text only widens it, and redraw later sets every badge of a page to the
    // widest one's width.
    QLabel* circle = plainLabel(parent, QString::number(count), objectName, 0, true);
    circle->setAlignment(Qt::AlignCenter);
    circle->setMinimumSize(28, 28);
    circle->setMaximumHeight(28);
    return circle;
}

// The rule is tied to one object name: QLabel derives from QFrame, so a plain QFrame selector
// would also put this ground and border on every label inside the item.
QString frameCss(const QString& objectName, const QColor& ground, const QColor& border) {
    return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                          "border-radius: 10px; }")
        .arg(objectName, cssColor(ground), cssColor(border));
}

// The 14 px radius is half the 28 px badge height set in countCircle; the 7 px side padding keeps
// the digits off the round ends.
QString badgeCss(const QString& selector, const QColor& color) {
    return QStringLiteral("%1 { background: %2; color: white; border-radius: 14px; "
                          "padding: 0 7px; }")
        .arg(selector, cssColor(color));
}

QString colorCss(const QString& selector, const QColor& color) {
    return QStringLiteral("%1 { color: %2; }").arg(selector, cssColor(color));
}

// Every item's look, set once on the list that holds them.
QString itemsCss() {
    using Tab = SalesHistorySection::Tab;
    // Taken from tabColor, so each tab's items share the colours of its pill.
    const QColor amber = SalesHistorySection::tabColor(Tab::Sales);
    const QColor green = SalesHistorySection::tabColor(Tab::Most);
    const QColor red = SalesHistorySection::tabColor(Tab::Least);
    const QColor danger(material::kRed);
    // Both product row kinds name their labels soldCount and soldTotal; the selectors that begin
    // with the frame's name decide which colour such a label takes, so one row builder serves both
    // tabs.
    QStringList css{
        frameCss(QStringLiteral("saleCard"), itemGround(Tab::Sales), withAlpha(amber, 0.35)),
        frameCss(QStringLiteral("mostSoldRow"), itemGround(Tab::Most), withAlpha(green, 0.3)),
        frameCss(QStringLiteral("leastSoldRow"), itemGround(Tab::Least), withAlpha(red, 0.3)),
        badgeCss(QStringLiteral("QLabel#lineQuantity"), amber.darker(115)),
        badgeCss(QStringLiteral("QFrame#mostSoldRow QLabel#soldCount"), green),
        badgeCss(QStringLiteral("QFrame#leastSoldRow QLabel#soldCount"), red),
        colorCss(QStringLiteral("QFrame#mostSoldRow QLabel#soldTotal"), green.darker(120)),
        colorCss(QStringLiteral("QFrame#leastSoldRow QLabel#soldTotal"), red.darker(120)),
        colorCss(QStringLiteral("QLabel#saleDateIcon"), amber.darker(140)),
        colorCss(QStringLiteral("QLabel#linePrice"), QColor(material::kGrey).darker(130)),
        colorCss(QStringLiteral("QLabel#saleTotal"), QColor(material::kGreen).darker(130)),
        QStringLiteral("QLabel#salePayment { background: %1; color: %2; border-radius: 11px; "
                       "padding: 2px 10px; }")
            .arg(cssColor(QColor(0xFFE3F2FD)), cssColor(QColor(0xFF1565C0))),
        QStringLiteral("QPushButton#deleteSaleButton { color: %1; background: transparent; "
                       "border: 1px solid transparent; border-radius: 6px; padding: 3px 7px; "
                       "font-weight: 600; outline: none; }"
                       "QPushButton#deleteSaleButton:hover { background: %2; }"
                       "QPushButton#deleteSaleButton:focus { border-color: %1; }")
            .arg(cssColor(danger), cssColor(withAlpha(danger, 0.1))),
    };
    // Set once on m_items in the constructor; every card and row made later under it matches these
    // rules by object name and has no sheet of its own.
    return css.join(QLatin1Char('\n'));
}

} // namespace

// The key also forms the object names historyTab_<key> and historyPager_<key>, by which the
// buttons and pagers can be found.
QString SalesHistorySection::tabKey(Tab tab) {
    switch (tab) {
    case Tab::Sales:
        return QStringLiteral("sales");
    case Tab::Most:
        return QStringLiteral("most");
    case Tab::Least:
        return QStringLiteral("least");
    }
    return {};
}

// Also the pager accent of the tab and the base of its item colours in itemsCss.
QColor SalesHistorySection::tabColor(Tab tab) {
    switch (tab) {
    case Tab::Sales:
        return QColor(material::kAmber);
    case Tab::Most:
        return QColor(material::kGreen);
    case Tab::Least:
        return QColor(material::kRed);
    }
    return {};
}

// Each .arg call fills the lowest-numbered markers still left, so the calls fill %1 to %3, then %4
// = 22, then %5 = 42 in both its places, then %6 and %7; putting them in another order would put
// values into the wrong rules.
QString SalesHistorySection::pillStyle(const QColor& color, bool selected) {
    const QColor ground = selected ? color : withAlpha(color, 0.15);
    const QColor text = selected ? QColor(Qt::white) : color;
    // The height is the style sheet's: the application's sheet sets a minimum of its own.
    return QStringLiteral("QPushButton { background: %1; color: %2; font-weight: 600; "
                          "border: 1px solid %3; border-radius: %4px; padding: 0 16px; "
                          "min-height: %5px; max-height: %5px; }"
                          "QPushButton:hover { background: %6; }"
                          // Keyboard focus: the outline in the full colour, two pixels.
                          "QPushButton:focus { border: 2px solid %7; }")
        .arg(cssColor(ground), cssColor(text), cssColor(withAlpha(color, 0.4)))
        .arg(kTabHeight / 2)
        .arg(kTabHeight - 2)
        .arg(cssColor(selected ? color.darker(108) : withAlpha(color, 0.25)),
             cssColor(selected ? color.darker(140) : color));
}

SalesHistorySection::SalesHistorySection(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("salesHistorySection"));
    // The tabs row first, then the card with its heading, empty note, item list and one pager per
    // tab; all three pagers live in the card and redraw shows at most the open tab's.
    auto* column = flushLayout<QVBoxLayout>(this, 16);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(12);
    for (Tab tab : kTabs) {
        auto* button = new QPushButton(tabTitle(tab), this);
        button->setObjectName(QStringLiteral("historyTab_") + tabKey(tab));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // Reached by Tab; a click leaves the focus where it was (the scanner field).
        button->setFocusPolicy(Qt::TabFocus);
        tabs->addWidget(button, 1);
        // The tab is captured by value, so each button toggles only its own tab.
        connect(button, &QPushButton::clicked, this, [this, tab] { pressTab(tab); });
        m_tabs[index(tab)] = button;
    }
    column->addLayout(tabs);

    m_card = makeCard(this, QStringLiteral("historyCard"));
    auto* body = new QVBoxLayout(m_card);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);
    m_heading = plainLabel(m_card, {}, QStringLiteral("historyHeading"), 15, true);
    body->addWidget(m_heading);
    m_empty = plainLabel(m_card, QStringLiteral("Henüz satış yapılmadı."),
                         QStringLiteral("historyEmpty"));
    m_empty->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kOnSurfaceVariant))));
    body->addWidget(m_empty);
    m_items = new QWidget(m_card);
    m_items->setObjectName(QStringLiteral("historyItems"));
    // One sheet for every item, parsed once here; the cards and rows made later match it by object
    // name.
    m_items->setStyleSheet(itemsCss());
    m_itemLayout = new QVBoxLayout(m_items);
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    m_itemLayout->setSpacing(8);
    body->addWidget(m_items);
    for (Tab tab : kTabs) {
        PagerStyle style;
        style.accent = tabColor(tab);
        auto* pager = new Pager(style, m_card);
        pager->setObjectName(QStringLiteral("historyPager_") + tabKey(tab));
        body->addWidget(pager);
        // A pager sets only its own tab's page.
        connect(pager, &Pager::pageRequested, this, [this, tab](int page) { setPage(tab, page); });
        m_pagers[index(tab)] = pager;
    }
    column->addWidget(m_card);

    // takeChange must come first: it empties m_worked on every change, because dropIfChanged in
    // redraw only compares data pointers and sizes and would miss lines edited in place.
    connect(&m_provider, &AppProvider::changed, this, [this] {
        takeChange();
        redraw();
    });
    // The first redraw always styles the buttons: m_styledTab starts empty, which differs from a
    // held "no tab", and with no tab open the card starts hidden.
    redraw();
}

void SalesHistorySection::pressTab(Tab tab) {
    // Pressing the open tab closes it; pressing another replaces the open one, since only one tab
    // is held. Only the pressed tab's page goes back to 1; the others keep theirs.
    m_selectedTab = m_selectedTab == tab ? std::nullopt : std::optional<Tab>(tab);
    m_pages[index(tab)] = 1;
    redraw();
}

void SalesHistorySection::reset() {
    m_selectedTab.reset();
    m_pages = {1, 1, 1};
    redraw();
}

// No range check here: redraw pulls a page past the last one back and stores the page it drew.
void SalesHistorySection::setPage(Tab tab, int page) {
    m_pages[index(tab)] = page;
    redraw();
}

void SalesHistorySection::redraw() {
    // The buttons are styled again only when the open tab changed (a sheet costs a polish).
    if (m_styledTab != m_selectedTab) {
        m_styledTab = m_selectedTab;
        for (Tab tab : kTabs) {
            QPushButton* button = m_tabs[index(tab)];
            const bool selected = m_selectedTab == tab;
            button->setChecked(selected);
            button->setStyleSheet(pillStyle(tabColor(tab), selected));
            setMaterialIcon(button, tabIcon(tab), selected ? QColor(Qt::white) : tabColor(tab), 20);
            if (selected) {
                // setGraphicsEffect takes the new shadow and deletes the effect the button had, so
                // restyling does not pile up shadows; passing nullptr below removes and deletes
                // it.
                auto* shadow = new QGraphicsDropShadowEffect(button);
                shadow->setBlurRadius(10);
                shadow->setOffset(0, 2);
                shadow->setColor(QColor(0, 0, 0, 70));
                button->setGraphicsEffect(shadow);
            } else {
                button->setGraphicsEffect(nullptr);
            }
        }
    }
    // fillSaleCard and fillProductRow add the badges they fill during this drawing, so the list
    // has to start empty.
    m_badges.clear();
    for (Pager* pager : m_pagers)
        pager->hide();
    m_empty->hide();
    m_card->setVisible(m_selectedTab.has_value());
    // With every tab closed, the items keep their contents, hidden with the card.
    if (!m_selectedTab)
        return;

    const Tab tab = *m_selectedTab;
    m_heading->setText(tabTitle(tab));
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    const QList<Product>& products = m_provider.products();
    // Must run before m_worked is read, so a list built from earlier data is not drawn.
    dropIfChanged();
    int count = 0;
    PageSlice slice;
    // Only the open tab's list is worked out, and only its current page is filled in.
    if (tab == Tab::Sales) {
        // Built only when missing, so a change of page reuses the index.
        if (!m_worked.sales)
            m_worked.sales.emplace(lines);
        const SaleIndex& sales = *m_worked.sales;
        count = int(sales.size());
        slice = pageSlice(count, m_pages[index(tab)], kItemsPerPage);
        // The empty note shows only on the sales tab, and only when there are no lines at all.
        m_empty->setVisible(lines.isEmpty());
        placeSales(sales, lines, slice.first, slice.end);
    } else {
        // The other product tab's rows go: their labels have the same names as these.
        QList<ProductRow>& other = m_productRows[tab == Tab::Most ? 1 : 0];
        // Deleting a frame also deletes its labels, which are its children; rows of that kind are
        // made again when their tab opens.
        for (const ProductRow& row : std::as_const(other))
            delete row.frame;
        other.clear();
        // One tally serves both product tabs, so switching between them does not count the lines
        // again.
        if (!m_worked.tally)
            m_worked.tally = tallyProducts(lines, products);
        const QList<ProductSales>* worked =
            tab == Tab::Most ? &m_worked.tally->mostSold : &m_worked.tally->leastSold;
        const QList<ProductSales>& sold = *worked;
        count = int(sold.size());
        slice = pageSlice(count, m_pages[index(tab)], kItemsPerPage);
        // i - slice.first is the row's place on the page: the page's first item always fills row
        // 0, whichever page it is.
        for (int i = slice.first; i < slice.end; ++i)
            fillProductRow(productRow(tab, i - slice.first), sold[i].count, sold[i].name);
        const int shown = slice.end - slice.first;
        // All sale cards and the other kind's rows are hidden; only the first `shown` rows of this
        // kind show.
        showItems(0, tab == Tab::Most ? shown : 0, tab == Tab::Least ? shown : 0);
    }
    // The numbers of a page share one width, so the names after them line up.
    int badgeWidth = 0;
    // Example: badges reading 7, 12 and 130 all take the width of the 130 badge.
    for (QLabel* badge : std::as_const(m_badges))
        badgeWidth = std::max(badgeWidth, badge->sizeHint().width());
    for (QLabel* badge : std::as_const(m_badges))
        badge->setFixedWidth(badgeWidth);
    // A page past the last one (after a deletion) is pulled back.
    m_pages[index(tab)] = slice.page;
    Pager* pager = m_pagers[index(tab)];
    pager->setPages(slice.pageCount, slice.page);
    // A single page needs no pager.
    pager->setVisible(slice.pageCount >= 2);
    // Tab runs from the tabs through the cards to the pager under them (the cards are made
    // after the pager, so by themselves they would come after it).
    QList<QWidget*> parts{m_tabs[0], m_tabs[1], m_tabs[2]};
    if (tab == Tab::Sales)
        for (const SaleCard& card : std::as_const(m_saleCards))
            parts << card.frame;
    else
        parts << m_items;
    parts << pager;
    chainTabOrder(parts);
}

void SalesHistorySection::placeSales(const SaleIndex& sales, const QList<SalesTransaction>& lines,
                                     int first, int end) {
    // Cards are made until there is one per sale on the page; none are ever deleted, so a shorter
    // page leaves some spare.
    const int shown = end - first;
    while (m_saleCards.size() < shown)
        saleCard(int(m_saleCards.size()));
    // A sale keeps the card that showed it (a delete or a new sale moves the page by a sale:
    // the others keep their texts and measured sizes); the rest take the cards left over.
    QHash<QString, int> byFirstLine;
    // Only cards still shown and holding a sale are keyed, by their first line's id; when two
    // cards share that id, the later card wins.
    for (int k = 0; k < m_saleCards.size(); ++k)
        if (m_saleCards[k].frame->isVisibleTo(m_items) && !m_saleCards[k].ids.isEmpty())
            byFirstLine.insert(m_saleCards[k].ids.first(), k);
    QList<QList<SalesTransaction>> page;
    page.reserve(shown);
    std::vector<int> cardOf(std::size_t(shown), -1);
    std::vector<bool> kept(std::size_t(m_saleCards.size()), false);
    for (int i = 0; i < shown; ++i) {
        page << sales.sale(lines, first + i);
        const int k = byFirstLine.value(page[i].first().id, -1);
        // A card is kept only if its ids equal the sale's line ids in the same order and no
        // earlier sale of the page took it.
        if (k < 0 || kept[std::size_t(k)] || m_saleCards[k].ids.size() != page[i].size())
            continue;
        bool same = true;
        for (qsizetype j = 0; same && j < page[i].size(); ++j)
            same = m_saleCards[k].ids[j] == page[i][j].id;
        if (same) {
            cardOf[std::size_t(i)] = k;
            kept[std::size_t(k)] = true;
        }
    }
    // The cards not kept leave the list and come back at their new places.
    QList<SaleCard> order;
    order.reserve(m_saleCards.size());
    QList<SaleCard> spare;
    for (int k = 0; k < m_saleCards.size(); ++k) {
        if (kept[std::size_t(k)])
            continue;
        m_itemLayout->removeWidget(m_saleCards[k].frame);
        spare << m_saleCards[k];
    }
    // Example: cards 0, 1 and 2 showed sales A, B and C; A is deleted and the page becomes B, C,
    // D. B keeps card 1, C keeps card 2 and D takes the spare card 0, so the order is 1, 2, 0;
    // spares that no sale needs go last, where showItems hides them.
    qsizetype nextSpare = 0;
    for (int i = 0; i < shown; ++i)
        order << (cardOf[std::size_t(i)] >= 0 ? m_saleCards[cardOf[std::size_t(i)]]
                                              : spare[nextSpare++]);
    while (nextSpare < spare.size())
        order << spare[nextSpare++];
    bool moved = false;
    // Sale cards fill the first places of the layout, so place k should hold order[k], and only
    // frames out of place are moved. In the example above, places 0 and 1 already hold cards 1 and
    // 2, and card 0 is inserted at 2.
    for (int k = 0; k < order.size(); ++k) {
        QLayoutItem* at = m_itemLayout->itemAt(k);
        if (at && at->widget() == order[k].frame)
            continue;
        m_itemLayout->removeWidget(order[k].frame);
        m_itemLayout->insertWidget(k, order[k].frame);
        moved = true;
    }
    // Children in reading order too (tests and tools list them so).
    if (moved)
        for (const SaleCard& card : std::as_const(order))
            card.frame->raise();
    // From here on, m_saleCards[i] is the card at the page's i-th place.
    m_saleCards = std::move(order);
    for (int i = 0; i < shown; ++i)
        fillSaleCard(m_saleCards[i], page[i], first + i);
    // Product rows of both kinds are hidden on the sales tab.
    showItems(shown, 0, 0);
}

void SalesHistorySection::showItems(int saleCards, int mostRows, int leastRows) {
    QList<QWidget*> show;
    QList<QWidget*> hide;
    // Only items whose own shown state differs from the wanted one are collected;
    // isVisibleTo(m_items) ignores whether the list or the card is itself shown.
    const auto sort = [&](QWidget* item, bool shown) {
        if (shown != item->isVisibleTo(m_items))
            (shown ? show : hide) << item;
    };
    for (int k = 0; k < m_saleCards.size(); ++k)
        sort(m_saleCards[k].frame, k < saleCards);
    for (int kind = 0; kind < 2; ++kind) {
        const int shown = kind == 0 ? mostRows : leastRows;
        const QList<ProductRow>& rows = m_productRows[std::size_t(kind)];
        for (int k = 0; k < rows.size(); ++k)
            sort(rows[k].frame, k < shown);
    }
    // Nothing to change, so the list is not hidden and shown again.
    if (show.isEmpty() && hide.isEmpty())
        return;
    // The list is hidden meanwhile: an item shown in a shown list lays out every item again.
    const bool listShown = !m_items->isHidden();
    m_items->hide();
    for (QWidget* item : std::as_const(hide))
        item->hide();
    for (QWidget* item : std::as_const(show))
        item->show();
    if (listShown)
        m_items->show();
}

// The lists count as the same when their data pointer and size both match; a reallocated or
// resized list counts as new, but an edit in place does not.
bool SalesHistorySection::workedForLists() const {
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    const QList<Product>& products = m_provider.products();
    return m_worked.lines == lines.constData() && m_worked.lineCount == lines.size() &&
           m_worked.products == products.constData() && m_worked.productCount == products.size();
}

void SalesHistorySection::dropIfChanged() {
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    const QList<Product>& products = m_provider.products();
    if (!workedForLists()) {
        // Clearing empties both cached lists; the stamp records the lists now current, so the next
        // build is tied to them.
        m_worked = {};
        m_worked.lines = lines.constData();
        m_worked.lineCount = lines.size();
        m_worked.products = products.constData();
        m_worked.productCount = products.size();
    }
}

void SalesHistorySection::takeChange() {
    // Taking the record also clears it, so it serves one change at most.
    const std::optional<Deleting> deleting = std::exchange(m_deleting, std::nullopt);
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    const QList<Product>& products = m_provider.products();
    std::optional<SaleIndex> carried;
    // The delete only takes the sale's lines out of the list (the others keep their order):
    // the list left is the one before less that run, with the same lines either side of it.
    if (deleting && m_worked.sales && m_worked.products == products.constData() &&
        m_worked.productCount == products.size() &&
        lines.size() == deleting->lineCount - (deleting->end - deleting->first) &&
        (deleting->first == 0 || lines[deleting->first - 1].id == deleting->before) &&
        (deleting->end == deleting->lineCount || lines[deleting->first].id == deleting->after))
        carried = m_worked.sales->withoutSale(lines, deleting->sale);
    // Everything else, the product tally included, is dropped on every change.
    m_worked = {};
    if (!carried)
        return;
    // The carried index is stamped with the new lists, so dropIfChanged in the next redraw keeps
    // it.
    m_worked.lines = lines.constData();
    m_worked.lineCount = lines.size();
    m_worked.products = products.constData();
    m_worked.productCount = products.size();
    m_worked.sales = std::move(carried);
}

SalesHistorySection::SaleCard& SalesHistorySection::saleCard(int k) {
    // An existing card is returned as it is; placeSales asks with k equal to the count of cards,
    // so a new card becomes the k-th.
    if (k < m_saleCards.size())
        return m_saleCards[k];
    SaleCard card;
    card.frame = new QFrame(m_items);
    card.frame->setObjectName(QStringLiteral("saleCard"));
    // Made hidden; showItems shows it when a page needs it.
    card.frame->hide();
    card.column = new QVBoxLayout(card.frame);
    card.column->setContentsMargins(12, 10, 12, 10);
    card.column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* icon = new QLabel(QStringLiteral("calendar_today"), card.frame);
    icon->setObjectName(QStringLiteral("saleDateIcon"));
    icon->setFont(materialIconFont(18));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(18, 18);
    top->addWidget(icon);
    card.date = plainLabel(card.frame, {}, QStringLiteral("saleDate"), 0, true);
    top->addWidget(card.date);
    top->addStretch(1);
    card.payment = plainLabel(card.frame, {}, QStringLiteral("salePayment"));
    top->addWidget(card.payment);
    card.column->addLayout(top);

    card.bottom = new QHBoxLayout;
    card.bottom->setSpacing(14);
    auto* remove = new QPushButton(QStringLiteral("Satışı Sil"), card.frame);
    remove->setObjectName(QStringLiteral("deleteSaleButton"));
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setAutoDefault(false);
    remove->setFocusPolicy(Qt::TabFocus);
    setMaterialIcon(remove, QStringLiteral("delete"), QColor(material::kRed), 18);
    // The sale the card shows when pressed, found by its frame (the cards change places) and
    // copied (the delete fills the card again).
    connect(remove, &QPushButton::clicked, this, [this, frame = card.frame] {
        for (const SaleCard& shown : std::as_const(m_saleCards)) {
            if (shown.frame != frame)
                continue;
            const QStringList ids = shown.ids;
            // The card's number lets carryIndexOverDelete check the lines against that sale of the
            // index.
            removeSale(ids, shown.number);
            return;
        }
    });
    card.bottom->addWidget(remove);
    card.bottom->addStretch(1);
    card.total = plainLabel(card.frame, {}, QStringLiteral("saleTotal"), 0, true);
    card.bottom->addWidget(card.total);
    card.column->addLayout(card.bottom);
    // The sale cards come first in the list, in the order of m_saleCards.
    m_itemLayout->insertWidget(int(m_saleCards.size()), card.frame);
    m_saleCards.append(card);
    return m_saleCards.last();
}

void SalesHistorySection::fillSaleCard(SaleCard& card, const QList<SalesTransaction>& sale,
                                       qsizetype number) {
    const SaleCardTexts texts = saleCardTexts(sale, m_provider.products());
    // The sale's place in the index (first + i in placeSales), kept for a later delete.
    card.number = number;
    card.ids.clear();
    for (const SalesTransaction& line : sale)
        card.ids << line.id;
    card.date->setText(texts.date);
    card.payment->setText(texts.payment);

    // Rows past the sale's lines go; missing ones are added after the others, so the labels
    // of a card stay in reading order.
    while (card.lines.size() > texts.lines.size()) {
        const SaleCard::Line row = card.lines.takeLast();
        delete row.quantity;
        delete row.name;
        delete row.price;
        card.column->removeItem(row.row);
        delete row.row;
    }
    while (card.lines.size() < texts.lines.size()) {
        SaleCard::Line row;
        row.row = new QHBoxLayout;
        row.row->setSpacing(10);
        row.quantity = countCircle(card.frame, 0, QStringLiteral("lineQuantity"));
        row.row->addWidget(row.quantity);
        row.name = nameLabel(card.frame, {}, QStringLiteral("lineName"));
        row.row->addWidget(row.name, 1);
        row.price = plainLabel(card.frame, {}, QStringLiteral("linePrice"), 9);
        row.row->addWidget(row.price);
        // Place 0 of the column is the top row and the bottom row follows the lines, so a new line
        // goes in at 1 plus the lines so far. With two lines the column is top, line, line,
        // bottom, and a third line goes in at 3, before the bottom row.
        card.column->insertLayout(1 + int(card.lines.size()), row.row);
        card.lines.append(row);
    }
    for (qsizetype k = 0; k < texts.lines.size(); ++k) {
        const SaleCardTexts::Line& line = texts.lines[k];
        const SaleCard::Line& row = card.lines[k];
        row.quantity->setText(QString::number(line.quantity));
        // Collected for redraw, which gives every badge of the page one width.
        m_badges << row.quantity;
        row.name->setText(line.name);
        row.name->setToolTip(line.name);
        row.price->setText(line.price);
    }

    // The amounts after the button's stretch: discount, KDV, total.
    const auto amount = [&card](QLabel*& label, const QString& text, const QString& objectName,
                                int at) {
        // An empty text removes the label; a label is made only when text arrives, at the place
        // given, and is kept while the sale has that amount.
        if (text.isEmpty()) {
            delete label;
            label = nullptr;
            return;
        }
        if (!label) {
            label = plainLabel(card.frame, {}, objectName);
            card.bottom->insertWidget(at, label);
        }
        label->setText(text);
    };
    // Place 2 is just after the delete button and the stretch, so the discount comes ahead of any
    // KDV label and the total.
    amount(card.discount, texts.discount, QStringLiteral("saleDiscount"), 2);
    // The KDV label goes just before the total, and so after any discount.
    amount(card.kdv, texts.kdv, QStringLiteral("saleKdv"), card.bottom->indexOf(card.total));
    card.total->setText(texts.total);
}

SalesHistorySection::ProductRow& SalesHistorySection::productRow(Tab tab, int k) {
    // Most-sold rows are kind 0 and least-sold rows kind 1, as in showItems; redraw's "other"
    // index picks the opposite kind.
    QList<ProductRow>& rows = m_productRows[tab == Tab::Most ? 0 : 1];
    if (k < rows.size())
        return rows[k];
    ProductRow row;
    row.frame = new QFrame(m_items);
    row.frame->setObjectName(tab == Tab::Most ? QStringLiteral("mostSoldRow")
                                              : QStringLiteral("leastSoldRow"));
    row.frame->hide();
    auto* layout = new QHBoxLayout(row.frame);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    row.count = countCircle(row.frame, 0, QStringLiteral("soldCount"));
    layout->addWidget(row.count);
    row.name = nameLabel(row.frame, {}, QStringLiteral("soldName"));
    layout->addWidget(row.name, 1);
    row.total = plainLabel(row.frame, {}, QStringLiteral("soldTotal"), 0, true);
    layout->addWidget(row.total);
    // Appended after every card, so sale cards stay first in the layout.
    m_itemLayout->addWidget(row.frame);
    rows.append(row);
    return rows.last();
}

void SalesHistorySection::fillProductRow(ProductRow& row, qint64 count, const QString& name) {
    row.count->setText(QString::number(count));
    m_badges << row.count;
    row.name->setText(name);
    row.name->setToolTip(name);
    // The total text repeats the count shown in the badge.
    row.total->setText(QStringLiteral("Toplam ") + QString::number(count));
}

void SalesHistorySection::deleteSale(const QStringList& lineIds) {
    // Without a sale number nothing is carried, and takeChange will build the index again.
    removeSale(lineIds, std::nullopt);
}

void SalesHistorySection::removeSale(const QStringList& lineIds, std::optional<qsizetype> sale) {
    Deletion deletion =
        Deletion::asking(QStringLiteral("Satışı sil"),
                         QStringLiteral("Bu satış kaydını silmek istediğinize emin misiniz?"),
                         QStringLiteral("Silinirken hata oluştu: "));
    deletion.remove = [&] {
        // Must run before the provider deletes, since takeChange, run on the provider's changed
        // signal, reads m_deleting.
        carryIndexOverDelete(lineIds, sale);
        // Every line of the sale in one transaction: a failure keeps the sale whole.
        m_provider.deleteSale(lineIds);
    };
    const bool deleted = confirmedRemoval(this, deletion);
    // Cleared afterwards, so a record left by a delete that did not change the lists cannot be
    // taken by a later, unrelated change.
    m_deleting.reset();
    if (deleted)
        showMessage(this, QStringLiteral("Satış kaydı silindi"));
}

void SalesHistorySection::carryIndexOverDelete(const QStringList& lineIds,
                                               std::optional<qsizetype> sale) {
    // The index is carried over the delete when the lines are the run of its sale.
    m_deleting.reset();
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    // Carried only when the index matches the current lists, its sales are runs of the list in
    // order, and the number lies within the index.
    if (sale && m_worked.sales && workedForLists() && m_worked.sales->inListOrder() &&
        *sale < m_worked.sales->size()) {
        // The run reaches from the sale's start to the next sale's start.
        Deleting d{*sale,
                   lines.size(),
                   m_worked.sales->saleStart(*sale),
                   m_worked.sales->saleStart(*sale + 1),
                   {},
                   {}};
        bool same = d.end - d.first == lineIds.size();
        for (qsizetype k = 0; same && k < lineIds.size(); ++k)
            same = lines[d.first + k].id == lineIds[k];
        if (same) {
            // Neighbours are noted only where they exist, and takeChange skips the check for a
            // missing one.
            if (d.first > 0)
                d.before = lines[d.first - 1].id;
            if (d.end < d.lineCount)
                d.after = lines[d.end].id;
            m_deleting = std::move(d);
        }
    }
}

} // namespace selvano
