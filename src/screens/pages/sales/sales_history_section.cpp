#include "screens/pages/sales/sales_history_section.h"

#include "providers/app_provider.h"
#include "services/sales_history.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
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
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

constexpr std::array<SalesHistorySection::Tab, 3> kTabs{SalesHistorySection::Tab::Sales,
                                                        SalesHistorySection::Tab::Most,
                                                        SalesHistorySection::Tab::Least};

constexpr int kTabHeight = 44;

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
    QLabel* circle = plainLabel(parent, QString::number(count), objectName, 0, true);
    circle->setAlignment(Qt::AlignCenter);
    circle->setMinimumSize(28, 28);
    circle->setMaximumHeight(28);
    return circle;
}

QString frameCss(const QString& objectName, const QColor& ground, const QColor& border) {
    return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                          "border-radius: 10px; }")
        .arg(objectName, cssColor(ground), cssColor(border));
}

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
    const QColor amber = SalesHistorySection::tabColor(Tab::Sales);
    const QColor green = SalesHistorySection::tabColor(Tab::Most);
    const QColor red = SalesHistorySection::tabColor(Tab::Least);
    const QColor danger(material::kRed);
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
    return css.join(QLatin1Char('\n'));
}

} // namespace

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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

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
        connect(pager, &Pager::pageRequested, this, [this, tab](int page) { setPage(tab, page); });
        m_pagers[index(tab)] = pager;
    }
    column->addWidget(m_card);

    connect(&m_provider, &AppProvider::changed, this, [this] {
        m_worked = {};
        redraw();
    });
    redraw();
}

void SalesHistorySection::pressTab(Tab tab) {
    m_selectedTab = m_selectedTab == tab ? std::nullopt : std::optional<Tab>(tab);
    m_pages[index(tab)] = 1;
    redraw();
}

void SalesHistorySection::reset() {
    m_selectedTab.reset();
    m_pages = {1, 1, 1};
    redraw();
}

void SalesHistorySection::setPage(Tab tab, int page) {
    m_pages[index(tab)] = page;
    redraw();
}

void SalesHistorySection::clearItems() {
    m_badges.clear();
    // A sale card's delete button may be running the slot that brought us here: the cards go
    // from the event loop, not at once.
    while (QLayoutItem* item = m_itemLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void SalesHistorySection::addItem(QWidget* item) {
    m_itemLayout->addWidget(item);
    // Shown now rather than from the event loop, so the page measures it at once (the list
    // itself is hidden meanwhile: a child shown in a shown widget lays out every item again).
    item->show();
}

void SalesHistorySection::redraw() {
    for (Tab tab : kTabs) {
        QPushButton* button = m_tabs[index(tab)];
        const bool selected = m_selectedTab == tab;
        button->setChecked(selected);
        button->setStyleSheet(pillStyle(tabColor(tab), selected));
        setMaterialIcon(button, tabIcon(tab), selected ? QColor(Qt::white) : tabColor(tab), 20);
        if (selected) {
            auto* shadow = new QGraphicsDropShadowEffect(button);
            shadow->setBlurRadius(10);
            shadow->setOffset(0, 2);
            shadow->setColor(QColor(0, 0, 0, 70));
            button->setGraphicsEffect(shadow);
        } else {
            button->setGraphicsEffect(nullptr);
        }
    }
    clearItems();
    for (Pager* pager : m_pagers)
        pager->hide();
    m_empty->hide();
    m_card->setVisible(m_selectedTab.has_value());
    if (!m_selectedTab)
        return;

    const Tab tab = *m_selectedTab;
    m_heading->setText(tabTitle(tab));
    m_items->hide();
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    const QList<Product>& products = m_provider.products();
    dropIfChanged();
    int count = 0;
    PageSlice slice;
    // Only the open tab's list is worked out, and only its current page becomes widgets.
    if (tab == Tab::Sales) {
        if (!m_worked.sales)
            m_worked.sales.emplace(lines);
        const SaleIndex& sales = *m_worked.sales;
        count = int(sales.size());
        slice = pageSlice(count, m_pages[index(tab)], kItemsPerPage);
        m_empty->setVisible(lines.isEmpty());
        for (int i = slice.first; i < slice.end; ++i)
            addItem(buildSaleCard(sales.sale(lines, i)));
    } else {
        if (!m_worked.tally)
            m_worked.tally = tallyProducts(lines, products);
        const QList<ProductSales>* worked =
            tab == Tab::Most ? &m_worked.tally->mostSold : &m_worked.tally->leastSold;
        const QList<ProductSales>& sold = *worked;
        count = int(sold.size());
        slice = pageSlice(count, m_pages[index(tab)], kItemsPerPage);
        for (int i = slice.first; i < slice.end; ++i)
            addItem(buildProductRow(tab, sold[i].count, sold[i].name));
    }
    m_items->show();
    // The numbers of a page share one width, so the names after them line up.
    int badgeWidth = 0;
    for (QLabel* badge : std::as_const(m_badges))
        badgeWidth = std::max(badgeWidth, badge->sizeHint().width());
    for (QLabel* badge : std::as_const(m_badges))
        badge->setFixedWidth(badgeWidth);
    // A page past the last one (after a deletion) is pulled back.
    m_pages[index(tab)] = slice.page;
    Pager* pager = m_pagers[index(tab)];
    pager->setPages(slice.pageCount, slice.page);
    pager->setVisible(slice.pageCount >= 2);
    // Tab runs from the tabs through the cards to the pager under them (the cards are made
    // after the pager, so by themselves they would come after it).
    chainTabOrder({m_tabs[0], m_tabs[1], m_tabs[2], m_items, pager});
}

void SalesHistorySection::dropIfChanged() {
    const QList<SalesTransaction>& lines = m_provider.salesTransactions();
    const QList<Product>& products = m_provider.products();
    if (m_worked.lines != lines.constData() || m_worked.lineCount != lines.size() ||
        m_worked.products != products.constData() || m_worked.productCount != products.size()) {
        m_worked = {};
        m_worked.lines = lines.constData();
        m_worked.lineCount = lines.size();
        m_worked.products = products.constData();
        m_worked.productCount = products.size();
    }
}

QWidget* SalesHistorySection::buildSaleCard(const QList<SalesTransaction>& sale) {
    const SaleCardTexts texts = saleCardTexts(sale, m_provider.products());
    auto* card = new QFrame(m_items);
    card->setObjectName(QStringLiteral("saleCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* icon = new QLabel(QStringLiteral("calendar_today"), card);
    icon->setObjectName(QStringLiteral("saleDateIcon"));
    icon->setFont(materialIconFont(18));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(18, 18);
    top->addWidget(icon);
    top->addWidget(plainLabel(card, texts.date, QStringLiteral("saleDate"), 0, true));
    top->addStretch(1);
    top->addWidget(plainLabel(card, texts.payment, QStringLiteral("salePayment")));
    column->addLayout(top);

    for (const SaleCardTexts::Line& line : texts.lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel* quantity = countCircle(card, line.quantity, QStringLiteral("lineQuantity"));
        m_badges << quantity;
        row->addWidget(quantity);
        row->addWidget(nameLabel(card, line.name, QStringLiteral("lineName")), 1);
        row->addWidget(plainLabel(card, line.price, QStringLiteral("linePrice"), 9));
        column->addLayout(row);
    }

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(14);
    auto* remove = new QPushButton(QStringLiteral("Satışı Sil"), card);
    remove->setObjectName(QStringLiteral("deleteSaleButton"));
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setAutoDefault(false);
    remove->setFocusPolicy(Qt::TabFocus);
    setMaterialIcon(remove, QStringLiteral("delete"), QColor(material::kRed), 18);
    QStringList ids;
    for (const SalesTransaction& line : sale)
        ids << line.id;
    connect(remove, &QPushButton::clicked, this, [this, ids] { deleteSale(ids); });
    bottom->addWidget(remove);
    bottom->addStretch(1);
    if (!texts.discount.isEmpty())
        bottom->addWidget(plainLabel(card, texts.discount, QStringLiteral("saleDiscount")));
    if (!texts.kdv.isEmpty())
        bottom->addWidget(plainLabel(card, texts.kdv, QStringLiteral("saleKdv")));
    bottom->addWidget(plainLabel(card, texts.total, QStringLiteral("saleTotal"), 0, true));
    column->addLayout(bottom);
    return card;
}

QWidget* SalesHistorySection::buildProductRow(Tab tab, qint64 count, const QString& name) {
    auto* row = new QFrame(m_items);
    row->setObjectName(tab == Tab::Most ? QStringLiteral("mostSoldRow")
                                        : QStringLiteral("leastSoldRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    QLabel* badge = countCircle(row, count, QStringLiteral("soldCount"));
    m_badges << badge;
    layout->addWidget(badge);
    layout->addWidget(nameLabel(row, name, QStringLiteral("soldName")), 1);
    layout->addWidget(plainLabel(row, QStringLiteral("Toplam ") + QString::number(count),
                                 QStringLiteral("soldTotal"), 0, true));
    return row;
}

void SalesHistorySection::deleteSale(const QStringList& lineIds) {
    ConfirmOptions question;
    question.title = QStringLiteral("Satışı sil");
    question.message = QStringLiteral("Bu satış kaydını silmek istediğinize emin misiniz?");
    question.confirmColor = QColor(material::kRed);
    bool yes = false;
    guardedSilent([&] { yes = confirm(this, question); });
    if (!yes)
        return;
    // Every line of the sale in one transaction: a failure keeps the sale whole.
    if (guardedOk(this, QStringLiteral("Silinirken hata oluştu: "),
                  [&] { m_provider.deleteSale(lineIds); }))
        showMessage(this, QStringLiteral("Satış kaydı silindi"));
}

} // namespace selvano
