/*
 * Builds the application shell: a stacked layout that switches between a loading view and the
 * content, which holds the icon rail, a dismissible load notice and the page area. Every
 * AppProvider::changed signal runs rebuild(), which picks the view from isLoading(), refreshes the
 * company badge and builds a page only when none exists. Pages come fresh from each NavigationItem
 * factory and are removed with deleteLater. The search item has no rail button, so rail positions
 * and item positions differ after it, and markSelection() maps between them.
 */
#include "screens/main_screen.h"

#include "providers/app_provider.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "screens/pages/campaign/page4_campaign_messaging.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/reports/page3_reports_analytics.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/search/page_search.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/settings/page_settings.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "utils/log.h"
#include "utils/startup_timing.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace selvano {

namespace {

constexpr QRgb kUnselectedIcon = 0xFF6B7280;
constexpr QRgb kRailBackground = 0xFFF8F9FB;
constexpr QRgb kRailBorder = 0xFFE5E7EB;
constexpr QRgb kPaleIndigo = 0xFFE8EAF6; // indigo 50
// Three places find the search item by this label: the rail build, markSelection and
// openSearchPage. It must equal the label given to SearchPage in navigationItems(), or search gets
// a rail icon and the foot button does nothing.
const QString kSearchLabel = QStringLiteral("Arama");

// The factory captures nothing and builds a new Page on each call, so every Page type needs a
// constructor taking (AppProvider&, QWidget*); the page belongs to the given parent.
template <class Page> NavigationItem item(const char* label, const char* icon, QRgb color) {
    return {QString::fromUtf8(label), QString::fromLatin1(icon), QColor::fromRgba(color),
            [](AppProvider& provider, QWidget* parent) -> QWidget* {
                return new Page(provider, parent);
            }};
}

} // namespace

// This order is the index space of selectIndex and of the railItem object names, and
// m_selectedIndex starts at 0, so the first entry is the page shown after the first load.
QList<NavigationItem> navigationItems() {
    return {
        item<ServiceDeviceManagement>("Hizmet Kaydı", "assignment", material::kBlue),
        item<SalesPage>("Satış", "shopping_bag", material::kPurple),
        item<StokManagementPage>("Stok Yönetimi", "warehouse", 0xFF274CB0),
        item<ReportsAnalytics>("Raporlar", "bar_chart", material::kGreen),
        item<CampaignMessaging>("Kampanya Oluştur", "campaign", material::kPink),
        item<ExpenseManagement>("Gider Yönetimi", "money_off", material::kOrange),
        item<Appointments>("Randevu", "calendar_today", material::kAmber),
        item<QuotesPage>("Teklif", "request_quote", material::kDeepPurple),
        item<DeviceBuySell>("Alım Satım", "devices", material::kTeal),
        item<SearchPage>("Arama", "search", material::kIndigo),
        item<Settings>("Ayarlar", "settings", material::kCyan),
    };
}

// ---- CircularProgressIndicator ----

CircularProgressIndicator::CircularProgressIndicator(int strokeWidth, QWidget* parent)
    : QWidget(parent), m_strokeWidth(strokeWidth) {
    // The size is fixed at sizeHint's 40×40 whatever the stroke width, so a thicker stroke only
    // shrinks the arc.
    setFixedSize(sizeHint());
}

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(scheme::kPrimary), m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Half the stroke keeps the pen inside the widget, plus 2 px of air; with stroke 3 the inset
    // is 3.5 and the arc's box is 33×33 inside the 40×40 widget.
    const qreal inset = m_strokeWidth / 2.0 + 2;
    const QRectF arc = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt angles are in 1/16 degree, counter-clockwise; spin clockwise with a 270° arc.
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
}

void CircularProgressIndicator::showEvent(QShowEvent*) {
    // A timer id of 0 means no timer, so showing the widget again does not start a second one.
    if (!m_timerId)
        m_timerId = startTimer(16);
}

void CircularProgressIndicator::hideEvent(QHideEvent*) {
    // Stopping on hide means a hidden spinner costs no timer events; a later show starts a new
    // timer.
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = 0;
}

void CircularProgressIndicator::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId)
        return;
    // At 6° per tick a full turn takes 60 ticks, about 0.96 s at 16 ms.
    m_angle = (m_angle + 6) % 360;
    update();
}

// ---- RailButton ----

RailButton::RailButton(const QString& iconName, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), m_iconName(iconName), m_color(color) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Without WA_Hover, entering or leaving the button would cause no repaint, so the underMouse()
    // highlight would lag.
    setAttribute(Qt::WA_Hover);
}

void RailButton::setSelected(bool selected) {
    // An unchanged state returns early, so markSelection() can set every button on each call
    // without repainting them all.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize RailButton::sizeHint() const {
    // Icon 22 with 12 around it, inside margins of 8 left and right and 4 above and below.
    return {MainScreen::kRailWidth, 22 + 2 * 12 + 2 * 4};
}

void RailButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel insets put the 1 px outline on pixel centres, and the 8 and 4 margins match
    // those counted in sizeHint.
    const QRectF box = QRectF(rect()).adjusted(8.5, 4.5, -8.5, -4.5);
    if (m_selected) {
        painter.setPen(QPen(withAlpha(m_color, 0.25), 1));
        painter.setBrush(withAlpha(m_color, 0.12));
        painter.drawRoundedRect(box, 10, 10);
    } else if (underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(box, 10, 10);
    }
    const QColor iconColor = m_selected ? m_color : QColor::fromRgba(kUnselectedIcon);
    const QPixmap glyph = materialPixmap(m_iconName, iconColor, 22, devicePixelRatioF());
    // The pixmap is rendered at the screen's ratio, so its logical size is its pixel size divided
    // by its own ratio (44 px at ratio 2 gives 22) before it is centred in the box.
    const QSizeF glyphSize = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    const QPointF origin = box.center() - QPointF(glyphSize.width(), glyphSize.height()) / 2;
    painter.drawPixmap(origin, glyph);
}

// ---- CompanyBadge ----

CompanyBadge::CompanyBadge(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void CompanyBadge::setCompany(const QString& tooltip, const QString& logoPath) {
    setToolTip(tooltip);
    // Called at every change of the state: the shared cache decodes the logo again only when
    // its file changed (a new logo is stored under the same name).
    const qreal dpr = devicePixelRatioF();
    // The request is in device pixels, for example 40×40 at ratio 1.5 asks for 60×60. Setting the
    // ratio afterwards makes the image paint back into the 40×40 logical rect.
    m_logo = storedPictureFilling(logoPath, (QSizeF(size()) * dpr).toSize());
    m_logo.setDevicePixelRatio(dpr);
    update();
}

void CompanyBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The 1 px inset leaves room for the 2 px border drawn last, so its outer edge is not clipped.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (!m_logo.isNull()) {
        // Already cropped to the badge's square at the screen's pixels.
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect()), m_logo);
        painter.restore();
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kPaleIndigo));
        painter.drawEllipse(circle);
        const QPixmap glyph =
            materialPixmap(QStringLiteral("business"), QColor::fromRgba(material::kIndigo), 20,
                           devicePixelRatioF());
        const QSizeF glyphSize = QSizeF(glyph.size()) / glyph.devicePixelRatio();
        painter.drawPixmap(circle.center() - QPointF(glyphSize.width(), glyphSize.height()) / 2,
                           glyph);
    }
    // The border is drawn over both branches without a brush, so it rings the logo without
    // covering it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(material::kGrey), 2));
    painter.drawEllipse(circle);
}

// ---- MainScreen ----

MainScreen::MainScreen(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_items(navigationItems()) {
    setObjectName(QStringLiteral("mainScreen"));
    // Without auto-fill, the white Window colour set below would never be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The stack holds exactly two widgets, the loading view and the content; rebuild() switches
    // between them.
    m_stack = new QStackedLayout(this);
    m_loadingView = buildLoadingView();
    m_stack->addWidget(m_loadingView);

    m_content = new QWidget(this);
    auto* row = flushLayout<QHBoxLayout>(m_content, 0);
    row->addWidget(buildNavigationRail());
    // The load's notice over the page area, which holds the page alone.
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    pageColumn->addWidget(buildLoadNotice(m_content));
    auto* pageHost = new QWidget(m_content);
    pageHost->setObjectName(QStringLiteral("pageArea"));
    // showPage() parents each new page to this layout's widget, pageHost, which gets all the
    // height the notice leaves.
    m_pageArea = new QVBoxLayout(pageHost);
    m_pageArea->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(pageHost, 1);
    row->addLayout(pageColumn, 1);
    m_stack->addWidget(m_content);

    // The connection is made before the first rebuild, so any change after construction also
    // reaches rebuild(); the first call shows loading or content according to the provider's
    // current state.
    connect(&m_provider, &AppProvider::changed, this, &MainScreen::rebuild);
    rebuild();
}

QWidget* MainScreen::buildLoadingView() {
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("loadingView"));
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(new CircularProgressIndicator(3, view), 0, Qt::AlignHCenter);
    column->addSpacing(24);
    auto* text = new QLabel(QStringLiteral("Veriler yükleniyor..."), view);
    text->setObjectName(QStringLiteral("loadingText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(material::kGrey))));
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

QWidget* MainScreen::buildLoadNotice(QWidget* parent) {
    // Over the page until closed: a load that could not read everything says so once, and
    // the page below shows what was read.
    m_loadNotice = new QFrame(parent);
    m_loadNotice->setObjectName(QStringLiteral("loadNotice"));
    // The #loadNotice selector keeps the background and border off the child label and button.
    m_loadNotice->setStyleSheet(
        QStringLiteral("QFrame#loadNotice { background: %1; border: none; "
                       "border-bottom: 1px solid %2; }")
            .arg(cssColor(QColor(0xFFFFF3E0)), cssColor(QColor(material::kOrange))));
    auto* row = new QHBoxLayout(m_loadNotice);
    row->setContentsMargins(16, 8, 8, 8);
    auto* icon = new QLabel(m_loadNotice);
    icon->setPixmap(
        materialIcon(QStringLiteral("warning"), QColor(material::kOrange), 20).pixmap(20, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_loadNoticeText = new QLabel(m_loadNotice);
    m_loadNoticeText->setObjectName(QStringLiteral("loadNoticeText"));
    // Plain text keeps the provider's notice from being read as rich-text markup.
    m_loadNoticeText->setTextFormat(Qt::PlainText);
    m_loadNoticeText->setWordWrap(true);
    row->addWidget(m_loadNoticeText, 1);
    auto* close = new QToolButton(m_loadNotice);
    close->setObjectName(QStringLiteral("loadNoticeClose"));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Kapat"));
    setMaterialIcon(close, QStringLiteral("close"), QColor(material::kGrey), 18);
    row->addWidget(close, 0, Qt::AlignTop);
    // Closing only hides the notice; showLoadNotice brings it back only for a new load count.
    connect(close, &QToolButton::clicked, m_loadNotice, &QWidget::hide);
    m_loadNotice->hide();
    return m_loadNotice;
}

void MainScreen::showLoadNotice() {
    // Later rebuilds for the same load return here, so a notice the user closed stays closed.
    // Setting an empty notice hides the frame.
    if (m_provider.loadCount() == m_noticeShownForLoad)
        return;
    m_noticeShownForLoad = m_provider.loadCount();
    const QString& notice = m_provider.loadNotice();
    m_loadNoticeText->setText(notice);
    m_loadNotice->setVisible(!notice.isEmpty());
}

QWidget* MainScreen::buildNavigationRail() {
    auto* rail = new QFrame(m_content);
    rail->setObjectName(QStringLiteral("navigationRail"));
    // The same kRailWidth sets the width of each RailButton's sizeHint and, with the header
    // margins, fits the badge.
    rail->setFixedWidth(kRailWidth);
    rail->setStyleSheet(QStringLiteral("QFrame#navigationRail { background: %1; "
                                       "border: none; border-right: 1px solid %2; }")
                            .arg(cssColor(QColor::fromRgba(kRailBackground)),
                                 cssColor(QColor::fromRgba(kRailBorder))));
    auto* column = new QVBoxLayout(rail);
    // Keep the right border line free of children.
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);

    column->addWidget(buildCompanyHeader());

    auto* divider = new QFrame(rail);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1;").arg(cssColor(QColor::fromRgba(kRailBorder))));
    column->addWidget(divider);

    // The item list scrolls when the window is too short. Horizontal scrolling is off because the
    // rail's width is fixed.
    auto* scroll = new QScrollArea(rail);
    scroll->setObjectName(QStringLiteral("railScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("railList"));
    list->setStyleSheet(QStringLiteral("QWidget#railList { background: transparent; }"));
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 4, 0, 4);
    listColumn->setSpacing(0);
    // The search item is skipped, so m_railButtons holds one entry fewer than m_items: Settings at
    // item position 10 is rail button 9.
    for (int position = 0; position < m_items.size(); ++position) {
        if (m_items[position].label == kSearchLabel)
            continue;
        RailButton* button = buildRailButton(position);
        // buildRailButton creates the button without a parent; it is reparented here into the
        // scrolled list.
        button->setParent(list);
        listColumn->addWidget(button);
        m_railButtons << button;
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    // With the viewport's fill off and the transparent style sheets, the rail's own background
    // shows behind the list.
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* search = new QToolButton(rail);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setCursor(Qt::PointingHandCursor);
    search->setFixedHeight(40);
    search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaterialIcon(search, QStringLiteral("search"), QColor::fromRgba(kUnselectedIcon), 22);
    search->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                         "border-radius: 10px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(cssColor(QColor(0xFFEEF0F4)), cssColor(QColor(0xFFE3E6EC))));
    connect(search, &QToolButton::clicked, this, [this] { openSearchPage(); });
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(8, 8, 8, 12);
    foot->addWidget(search);
    column->addLayout(foot);
    return rail;
}

QWidget* MainScreen::buildCompanyHeader() {
    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("railHeader"));
    auto* layout = new QHBoxLayout(header);
    // 15 + 40 + 15 equals the 70 px rail width, so the badge sits centred with no slack.
    layout->setContentsMargins(15, 16, 15, 16);
    m_badge = new CompanyBadge(header);
    m_badge->setObjectName(QStringLiteral("companyBadge"));
    layout->addWidget(m_badge, 0, Qt::AlignCenter);
    return header;
}

RailButton* MainScreen::buildRailButton(int position) {
    const NavigationItem& entry = m_items[position];
    auto* button = new RailButton(entry.icon, entry.color);
    // The number is the item position, not the rail position, so railItem names skip the search
    // item's number.
    button->setObjectName(QStringLiteral("railItem%1").arg(position));
    button->setToolTip(entry.label);
    button->setAccessibleName(entry.label);
    // The lambda captures the item position, so selectIndex receives an index into m_items
    // directly.
    connect(button, &RailButton::clicked, this, [this, position] { selectIndex(position); });
    return button;
}

void MainScreen::openSearchPage() {
    // A linear scan by label; with no matching item, the click does nothing.
    for (int position = 0; position < m_items.size(); ++position) {
        if (m_items[position].label == kSearchLabel) {
            selectIndex(position);
            return;
        }
    }
}

void MainScreen::selectIndex(int index) {
    if (index < 0 || index >= m_items.size())
        return;
    // Choosing the current item again does nothing while its page exists or a load runs. With no
    // page and no load, it builds the page.
    if (index == m_selectedIndex && (m_page || m_provider.isLoading()))
        return;
    // During a load only the choice is recorded and marked; rebuild() builds that page once the
    // load ends, because m_page is null then.
    m_selectedIndex = index;
    markSelection();
    if (!m_provider.isLoading()) {
        dropPage();
        showPage();
    }
}

void MainScreen::rebuild() {
    const CompanyInfo& info = m_provider.companyInfo();
    // An empty name falls back to a default tooltip, and a missing logo passes an empty path.
    m_badge->setCompany(info.name.isEmpty() ? QStringLiteral("Şirket Adı") : info.name,
                        info.logo.value_or(QString()));
    if (m_provider.isLoading()) {
        // The loading view stands in for the whole screen; the page is built again after it.
        dropPage();
        m_stack->setCurrentWidget(m_loadingView);
        // The load runs synchronously right after this notification: paint now, or the
        // loading view would never be seen.
        if (m_loadingView->isVisible()) {
            m_loadingView->repaint();
            markStartup(StartupMark::LoadingViewPainted);
        }
        return;
    }
    m_stack->setCurrentWidget(m_content);
    showLoadNotice();
    // A page is built only when none exists, such as after a load dropped it, so later change
    // signals leave the current page in place.
    if (!m_page) {
        showPage();
        markStartup(StartupMark::ListsLoaded);
        // Once a run, whether marks are asked for or not: whoever watches the log sees the
        // start-up end, after any mark it wrote.
        static bool started = false;
        // The flag is static, shared by every MainScreen in the process; std::exchange returns the
        // old value, so only the first first page logs.
        if (!std::exchange(started, true))
            logLine(QStringLiteral("Start-up finished: first page shown"));
    }
}

void MainScreen::markSelection() {
    // position walks the items and rail walks the buttons, advancing only past non-search items.
    // When search is selected, no rail button is marked.
    for (int position = 0, rail = 0; position < m_items.size(); ++position) {
        if (m_items[position].label == kSearchLabel)
            continue;
        m_railButtons[rail++]->setSelected(position == m_selectedIndex);
    }
}

void MainScreen::showPage() {
    // Repeated because rebuild() reaches showPage without going through selectIndex.
    markSelection();
    QWidget* host = m_pageArea->parentWidget();
    // m_selectedIndex is always in range, because selectIndex rejects others and the default is 0.
    m_page = m_items[m_selectedIndex].page(m_provider, host);
    m_pageArea->addWidget(m_page);
    // A child added after its parent is visible stays hidden until shown explicitly.
    m_page->show();
}

void MainScreen::dropPage() {
    if (!m_page)
        return;
    QWidget* old = m_page;
    // Clearing m_page first makes currentPage() report no page even before the old widget is
    // deleted.
    m_page = nullptr;
    // The page may be the sender of what led here, so it goes once control is back in the loop;
    // until then it must neither show nor hear the state.
    disconnect(&m_provider, nullptr, old, nullptr);
    // Taking the page out of the layout and hiding it frees its space and stops it painting before
    // the deferred deletion.
    m_pageArea->removeWidget(old);
    old->hide();
    old->deleteLater();
}

} // namespace selvano
