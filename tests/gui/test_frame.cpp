/*
 * Drives the whole window through a fake platform and a throwaway data folder: the startup stages
 * from the introduction to the main screen, the intro's video card, the navigation rail and its
 * pages, the company badge in the header, the load notice and how the window fits a small screen.
 * Tests that need a loaded window go through startLoaded, which shows the app, then waits first
 * for the main screen and then for the provider to finish loading. Setting the intro flag in the
 * fake preferences before MyApp starts skips the introduction. The fakes are declared before the
 * app they serve, so they outlive it.
 */
#include "builders.h"
#include "fakes.h"
#include "pictures.h"
#include "test_support.h"

#include "database/app_database.h"
#include "providers/app_provider.h"
#include "screens/intro_screen.h"
#include "screens/main_screen.h"
#include "screens/startup_screen.h"
#include "services/intro_service.h"
#include "widgets/message_bar.h"
#include "widgets/photo_thumbnail.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QtTest>

#include <SQLiteCpp/Database.h>

using namespace selvano;
using namespace selvano::test;

namespace {

// The preference key under which the introduction counts as seen; storing true under it before
// MyApp starts sends startup straight past the introduction.
const QString kFlag = QString::fromLatin1(IntroService::kKey);

// The page's class, which tells which rail item is shown whatever the page holds.
QString pageClass(const QWidget* page) {
    // A null page gives a readable marker, so a QCOMPARE shows it in its failure text instead of
    // crashing, and tests compare against it while no page is built.
    if (!page)
        return QStringLiteral("<no page>");
    // Dropping the namespace lets expected values be bare class names such as
    // ServiceDeviceManagement.
    return QString::fromLatin1(page->metaObject()->className()).remove(QStringLiteral("selvano::"));
}

// A rail icon counts as tinted when the inside of its box carries its item's colour. Drawn on
// a transparent ground, so the window's own colour cannot pass for a tint.
bool isTinted(RailButton* button) {
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // hslHue is -1 for any grey, white or black pixel, so an untinted icon checked against an item
    // colour of hue 230 differs by 231 and fails the 8-degree test; an alpha below 20 counts faint
    // edge pixels as untinted.
    const QColor inside = image.pixelColor(12, image.height() / 2);
    return inside.alpha() >= 20 && qAbs(inside.hslHue() - button->color().hslHue()) <= 8;
}

// Collects the tooltips in rail order, so one comparison checks both the labels and their order.
QStringList tooltips(const QList<RailButton*>& buttons) {
    QStringList result;
    for (RailButton* button : buttons)
        result << button->toolTip();
    return result;
}

// The colour just inside the header circle, clear of the border and the centred icon.
QColor badgeGround(MainScreen* screen) {
    auto* badge = screen->findChild<CompanyBadge*>(QStringLiteral("companyBadge"));
    // Reads pixel (7,20) of the badge as rendered; with no badge found it gives an invalid QColor,
    // which then matches no real colour.
    return badge ? badge->grab().toImage().pixelColor(7, 20) : QColor();
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void firstRunShowsIntroductionThenMainScreen();
    void atlaStaysWhenFlagCannotBeStored();
    void introVideoCard_data();
    void introVideoCard();
    void videoCardLayoutFollowsWidth_data();
    void videoCardLayoutFollowsWidth();

    void loadingViewUntilStateIsLoaded();
    void railShowsTenItemsInOrder();
    void searchButtonSelectsSearchWithoutTint();
    void switchingBuildsFreshPage_data();
    void switchingBuildsFreshPage();
    void searchPageTakesTheKeyboard_data();
    void searchPageTakesTheKeyboard();
    void headerFollowsCompany_data();
    void headerFollowsCompany();
    void logoDecodedOnlyWhenItsFileChanges();
    void turnedLogoIsUpright_data();
    void turnedLogoIsUpright();
    void unopenableDatabaseStillReachesMainScreen();
    void windowOpensInsideTheScreen();
    void loadNoticeShownOncePerLoad();

private:
    // Starts the window with the intro already seen and waits until the data has loaded.
    static MainScreen* startLoaded(MyApp& app);
    // The window started so over a fresh data folder.
    struct LoadedWindow {
        // Members are destroyed in reverse order, so app goes before the data folder and platform
        // it was started over.
        FakePlatform platform;
        TempDataFolder data;
        std::unique_ptr<MyApp> app;
        // Stays null when startLoaded timed out; callers QVERIFY it before use.
        MainScreen* screen = nullptr;
        LoadedWindow();
    };
};

TestFrame::LoadedWindow::LoadedWindow() {
    // The flag goes in before MyApp exists, so startup finds it on its first check and skips the
    // introduction.
    platform.preferences.values.insert(kFlag, true);
    app = std::make_unique<MyApp>();
    screen = startLoaded(*app);
}

void TestFrame::initTestCase() {
    // Points QStandardPaths at test locations, so no test reads or writes the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
}

MainScreen* TestFrame::startLoaded(MyApp& app) {
    app.show();
    // Each wait gives null on timeout instead of failing here, so the caller's QVERIFY reports it.
    if (!QTest::qWaitFor([&] { return app.startupScreen()->mainScreen() != nullptr; }))
        return nullptr;
    // The provider is asked for only once the main screen exists, since no provider is made while
    // the introduction is up.
    AppProvider& provider = app.appProvider();
    // Waits for both a ready database and a finished load, so the pages start over loaded lists.
    if (!QTest::qWaitFor([&] { return provider.isDatabaseReady() && !provider.isLoading(); }))
        return nullptr;
    return app.startupScreen()->mainScreen();
}

void TestFrame::firstRunShowsIntroductionThenMainScreen() {
    // Platform and data folder span both runs below, so the flag stored by the first run is what
    // the second run reads.
    FakePlatform platform;
    TempDataFolder data;
    {
        MyApp app;
        app.show();
        StartupScreen* startup = app.startupScreen();
        // Before the event loop has run, only the progress indicator is up.
        QCOMPARE(startup->stage(), StartupScreen::Stage::WaitingForFlag);
        auto* progress = startup->findChild<QWidget*>(QStringLiteral("startupProgress"));
        QVERIFY(progress);
        QVERIFY(progress->isVisible());

        // QTRY runs the event loop, which is what moves startup past WaitingForFlag.
        QTRY_COMPARE(startup->stage(), StartupScreen::Stage::Introduction);
        // A QPointer, so the intro screen's deletion after the skip can be seen without touching a
        // dangling pointer.
        QPointer<IntroScreen> intro = startup->introScreen();
        QVERIFY(intro && intro->isVisible());
        QVERIFY(!progress->isVisible());
        QVERIFY2(!app.hasAppProvider(), "nothing may load while the introduction is shown");

        auto* skip = intro->findChild<QPushButton*>(QStringLiteral("skipIntroButton"));
        QVERIFY(skip);
        QCOMPARE(skip->text(), QStringLiteral("Atla"));
        QTest::mouseClick(skip, Qt::LeftButton);

        // Checked right after the click with no event loop pass: storing the flag and switching to
        // Main both happen while the click is handled.
        QCOMPARE(platform.preferences.values.value(kFlag), true);
        QCOMPARE(startup->stage(), StartupScreen::Stage::Main);
        QVERIFY(app.hasAppProvider());
        QVERIFY(startup->mainScreen()->isVisible());
        QTRY_VERIFY(intro.isNull());
        QVERIFY(platform.links.opened.isEmpty()); // the video was never needed
    }
    {
        // A second app over the same fakes, as the next launch of the program.
        MyApp next;
        next.show();
        QCOMPARE(next.startupScreen()->stage(), StartupScreen::Stage::WaitingForFlag);
        // Nobody presses "Atla" here: reaching the main screen means the intro was skipped.
        QTRY_COMPARE(next.startupScreen()->stage(), StartupScreen::Stage::Main);
        QVERIFY(!next.findChild<IntroScreen*>());
    }
}

void TestFrame::atlaStaysWhenFlagCannotBeStored() {
    FakePlatform platform;
    TempDataFolder data;
    // Every preference write now fails, so pressing Atla cannot store the flag.
    platform.preferences.failWrites = true;
    MyApp app;
    app.show();
    StartupScreen* startup = app.startupScreen();
    QTRY_COMPARE(startup->stage(), StartupScreen::Stage::Introduction);
    auto* skip = startup->introScreen()->findChild<QPushButton*>(QStringLiteral("skipIntroButton"));
    QTest::mouseClick(skip, Qt::LeftButton);
    // With the flag unstored, startup stays on the introduction and makes no provider, so the next
    // launch would show the introduction again.
    QCOMPARE(startup->stage(), StartupScreen::Stage::Introduction);
    QVERIFY(startup->introScreen()->isVisible());
    QVERIFY(!app.hasAppProvider());

    // Writes work again; the same button, still on screen, now completes the step.
    platform.preferences.failWrites = false;
    QTest::mouseClick(skip, Qt::LeftButton);
    QCOMPARE(startup->stage(), StartupScreen::Stage::Main);
    QCOMPARE(platform.preferences.values.value(kFlag), true);
}

void TestFrame::introVideoCard_data() {
    QTest::addColumn<bool>("imageArrives");
    QTest::addColumn<bool>("linkOpens");
    QTest::addColumn<VideoThumbnail::State>("thumbnailState");
    QTest::addColumn<QString>("message");

    // Rows: whether the fake image service returns a still, whether the fake browser reports the
    // link opened, the thumbnail state that follows, and the message bar text after the click,
    // empty when nothing went wrong.
    QTest::newRow("online, browser opens") << true << true << VideoThumbnail::State::Loaded << "";
    QTest::newRow("offline, browser opens") << false << true << VideoThumbnail::State::Failed << "";
    QTest::newRow("no browser") << true << false << VideoThumbnail::State::Loaded
                                << "Video açılamadı";
}

void TestFrame::introVideoCard() {
    QFETCH(bool, imageArrives);
    QFETCH(bool, linkOpens);
    QFETCH(VideoThumbnail::State, thumbnailState);
    QFETCH(QString, message);

    FakePlatform platform;
    // With no reply set the still never arrives, which the offline row expects to end as Failed.
    if (imageArrives) {
        QImage still(480, 360, QImage::Format_RGB32);
        still.fill(Qt::darkCyan);
        platform.images.reply = still;
    }
    platform.links.openAnswer = linkOpens;
    IntroService service;
    int finished = 0;
    // The callback counts finishes; clicking the video must not finish the introduction.
    IntroScreen screen(service, [&] { ++finished; });
    screen.resize(1000, 700);
    screen.show();
    VideoThumbnail* thumbnail = screen.videoCard()->thumbnail();
    QCOMPARE(thumbnail->state(), VideoThumbnail::State::Loading);
    QTRY_COMPARE(thumbnail->state(), thumbnailState);
    // Exactly one request for the still, at the fixed thumbnail address.
    QCOMPARE(platform.images.requested, QList<QUrl>{QUrl(QString::fromLatin1(kIntroThumbnailUrl))});

    // The card stays clickable whether or not the still arrived.
    QTest::mouseClick(thumbnail, Qt::LeftButton);
    // The fake records the URL even when it answers that no browser opened, so every row expects
    // the same list.
    QCOMPARE(platform.links.opened, QList<QUrl>{QUrl(QString::fromLatin1(kIntroVideoUrl))});
    QCOMPARE(MessageBar::lastMessage().text, message);
    // No opening is left pending after the click, whether the link opened or not.
    QVERIFY(!screen.isOpeningVideo());
    QCOMPARE(finished, 0);
}

void TestFrame::videoCardLayoutFollowsWidth_data() {
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<bool>("sideBySide");
    // The card goes side by side only above 640 inner pixels: 640 stays stacked, 641 does not.
    QTest::newRow("narrow") << 400 << false;
    QTest::newRow("exactly 640") << 640 << false;
    QTest::newRow("641") << 641 << true;
    QTest::newRow("wide") << 868 << true;
}

void TestFrame::videoCardLayoutFollowsWidth() {
    QFETCH(int, innerWidth);
    QFETCH(bool, sideBySide);
    FakePlatform platform;
    VideoCard card;
    // The card's border (1) and padding (16) on both sides.
    card.resize(innerWidth + 2 * 17, 600);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Activating the layout applies the geometries now, so the reads below see the final
    // positions.
    card.layout()->activate();

    const QRect text = card.textColumn()->geometry();
    const QRect thumb = card.thumbnail()->geometry();
    QCOMPARE(card.isSideBySide(), sideBySide);
    // The still keeps 16:9 in both layouts; in the narrow row 400 wide gives 225 high.
    QCOMPARE(thumb.height(), thumb.width() * 9 / 16);
    if (sideBySide) {
        // QRect::right() is inclusive, hence the -1 to measure the gap; for the wide row the still
        // is (868 - 16) * 3 / 7 = 365 wide, within the 1-pixel allowance for rounding.
        QCOMPARE(thumb.left() - text.right() - 1, 16);
        // Four sevenths for the text, three for the still, of what is left beside the gap.
        QVERIFY2(qAbs(thumb.width() - (innerWidth - 16) * 3 / 7) <= 1,
                 qPrintable(QString::number(thumb.width())));
    } else {
        // Stacked, the still takes the full inner width and the text starts 16 pixels below it.
        QCOMPARE(thumb.width(), innerWidth);
        QCOMPARE(text.top() - thumb.bottom() - 1, 16);
    }
}

void TestFrame::loadingViewUntilStateIsLoaded() {
    FakePlatform platform;
    TempDataFolder data;
    std::unique_ptr<AppProvider> provider_; // outlives the window and the screen in it
    // The window is on screen before the load starts, as the program's is.
    QWidget window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    provider_ = std::make_unique<AppProvider>();
    AppProvider& provider = *provider_;
    // Parented to the window, yet deleted by hand at the end so the lambdas connected with the
    // screen as context go before the locals they capture.
    auto* screenPtr = new MainScreen(provider, &window);
    MainScreen& screen = *screenPtr;
    screen.resize(1000, 700);
    screen.show();
    // Built before the load: the loading view, and no page over empty lists.
    QCOMPARE(pageClass(screen.currentPage()), QStringLiteral("<no page>"));
    screen.selectIndex(4); // chosen before loading starts: the choice must survive it
    // Selecting before the load still builds no page.
    QCOMPARE(pageClass(screen.currentPage()), QStringLiteral("<no page>"));

    // The load runs right after the loading notification, in the same pass of the loop: the
    // loading text must have been painted by the time it ends.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    auto* loadingText = screen.findChild<QLabel*>(QStringLiteral("loadingText"));
    // The filter sits on the label itself, so only paints of the loading text are counted.
    loadingText->installEventFilter(&counter);
    int paintsWhenLoaded = -1;
    // Recorded at the first notification after loading ended; a count above zero means the text
    // was painted while the load ran in the same loop pass.
    connect(&provider, &AppProvider::changed, &screen, [&] {
        if (!provider.isLoading() && paintsWhenLoaded < 0)
            paintsWhenLoaded = counter.paints;
    });

    struct Seen {
        bool loading;
        bool loadingViewShown;
        QString page;
    };
    QList<Seen> seen;
    auto* loadingView = screen.findChild<QWidget*>(QStringLiteral("loadingView"));
    QVERIFY(loadingView);
    // One entry per change notification, holding what was on screen at that moment, so the first
    // and last states can be checked afterwards.
    connect(&provider, &AppProvider::changed, &screen, [&] {
        seen.append(
            {provider.isLoading(), loadingView->isVisible(), pageClass(screen.currentPage())});
    });
    // At least two entries: the loading notification and the one after loading ended.
    QTRY_VERIFY(seen.size() >= 2 && !seen.last().loading);

    QVERIFY(seen.first().loading);
    QVERIFY(seen.first().loadingViewShown);
    QCOMPARE(seen.first().page, QStringLiteral("<no page>"));
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("loadingText"))->text(),
             QStringLiteral("Veriler yükleniyor..."));
    QVERIFY(!seen.last().loadingViewShown);
    QCOMPARE(seen.last().page, QStringLiteral("CampaignMessaging"));
    // The index chosen before the load survives it, and the page built is the campaign page at
    // index 4.
    QCOMPARE(screen.selectedIndex(), 4);
    QVERIFY(paintsWhenLoaded > 0);
    // The filter is removed while counter still exists.
    loadingText->removeEventFilter(&counter);
    delete screenPtr;
}

// What a load could not read is said over the page until closed, once per load.
void TestFrame::loadNoticeShownOncePerLoad() {
    FakePlatform platform;
    TempDataFolder data;
    {
        // Its own scope, so this provider is gone before the rows are edited by hand and a second
        // provider loads them.
        auto provider = loadedProvider();
        for (const char* id : {"a", "b", "c"}) {
            Product p;
            p.id = id;
            p.name = id;
            p.category = "Kablo";
            // Each product's barcode is made distinct by appending its id.
            p.barcode = QStringLiteral("869000000000") + id;
            provider->addProduct(p);
        }
    }
    const auto exec = [](const char* sql) { AppDatabase::instance().database().exec(sql); };
    // A word where b's price should be makes b a record the next load cannot read.
    exec("UPDATE products SET sell_price = 'bedava' WHERE id = 'b'");
    auto provider = loadedProvider();
    QWidget window;
    window.resize(1000, 700);
    auto* screen = new MainScreen(*provider, &window);
    screen->resize(1000, 700);
    window.show();
    auto* notice = screen->findChild<QWidget*>(QStringLiteral("loadNotice"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("loadNoticeText"))->text(),
             QStringLiteral("Okunamayan kayıtlar listelere alınmadı: 1 ürün."));
    // The two readable products are kept; only b is left out, the one product the notice counts.
    QCOMPARE(provider->products().size(), 2);

    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("loadNoticeClose")),
                      Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    Device d;
    d.id = "j1";
    d.status = "servise-alindi";
    d.date = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    provider->addDevice(d); // a change is no new load
    QVERIFY(!notice->isVisible());
    // A fresh load finds b unreadable again and shows the notice again, though it was closed.
    provider->loadAllData();
    QVERIFY(notice->isVisible());

    exec("DELETE FROM products WHERE id = 'b'");
    provider->loadAllData();
    // With b deleted the load reads everything, so the notice stays hidden.
    QVERIFY(!notice->isVisible());
    delete screen;
}

void TestFrame::railShowsTenItemsInOrder() {
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);
    MyApp app;
    MainScreen* screen = startLoaded(app);
    QVERIFY(screen);

    const QList<RailButton*>& rail = screen->railButtons();
    QCOMPARE(tooltips(rail),
             QStringList({"Hizmet Kaydı", "Satış", "Stok Yönetimi", "Raporlar", "Kampanya Oluştur",
                          "Gider Yönetimi", "Randevu", "Teklif", "Alım Satım", "Ayarlar"}));
    QStringList icons;
    for (RailButton* button : rail)
        icons << button->iconName();
    QCOMPARE(icons,
             QStringList({"assignment", "shopping_bag", "warehouse", "bar_chart", "campaign",
                          "money_off", "calendar_today", "request_quote", "devices", "settings"}));
    // Laid out top to bottom in that order.
    for (int i = 1; i < rail.size(); ++i)
        QVERIFY(rail[i]->mapTo(screen, QPoint()).y() > rail[i - 1]->mapTo(screen, QPoint()).y());
    // The rail is exactly 70 pixels wide.
    QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("navigationRail"))->width(), 70);

    // The service page is chosen at start, and only its icon is tinted.
    QCOMPARE(screen->selectedIndex(), 0);
    QCOMPARE(pageClass(screen->currentPage()), QStringLiteral("ServiceDeviceManagement"));
    // The first rail item is tinted; the loop below names any other item that is.
    QVERIFY(isTinted(rail[0]));
    for (int i = 1; i < rail.size(); ++i)
        QVERIFY2(!isTinted(rail[i]), qPrintable(rail[i]->toolTip()));
}

void TestFrame::searchButtonSelectsSearchWithoutTint() {
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);
    MyApp app;
    MainScreen* screen = startLoaded(app);
    QVERIFY(screen);
    const QList<RailButton*>& rail = screen->railButtons();
    // Choosing reports first gives a tinted icon, so the check below shows search clears the tint
    // rather than there never being one.
    QTest::mouseClick(rail[3], Qt::LeftButton);
    QCOMPARE(pageClass(screen->currentPage()), QStringLiteral("ReportsAnalytics"));
    QVERIFY(isTinted(rail[3]));

    auto* search = screen->findChild<QToolButton*>(QStringLiteral("searchButton"));
    QVERIFY(search);
    // Unlike the rail items, the search button carries no tooltip.
    QVERIFY(search->toolTip().isEmpty());
    QTest::mouseClick(search, Qt::LeftButton);
    // Search is page index 9, which no rail button stands for, so all ten rail icons end untinted.
    QCOMPARE(screen->selectedIndex(), 9);
    QCOMPARE(pageClass(screen->currentPage()), QStringLiteral("SearchPage"));
    for (RailButton* button : rail)
        QVERIFY2(!isTinted(button), qPrintable(button->toolTip()));
}

void TestFrame::switchingBuildsFreshPage_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("other");
    QTest::addColumn<QString>("firstPage");
    // Page indices differ from rail positions: 9 is the search page and 10 the settings page,
    // whose button is the tenth in the rail.
    QTest::newRow("service and expenses") << 0 << 5 << "ServiceDeviceManagement";
    QTest::newRow("trade and settings") << 8 << 10 << "DeviceBuySell";
    QTest::newRow("search and stock") << 9 << 2 << "SearchPage";
}

void TestFrame::switchingBuildsFreshPage() {
    QFETCH(int, first);
    QFETCH(int, other);
    QFETCH(QString, firstPage);
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);
    MyApp app;
    MainScreen* screen = startLoaded(app);
    QVERIFY(screen);

    screen->selectIndex(first);
    // A QPointer turns null once the page is deleted, which the later QTRY waits for.
    QPointer<QWidget> before = screen->currentPage();
    QVERIFY(before);
    QCOMPARE(pageClass(before), firstPage);
    screen->selectIndex(first); // choosing the shown item again keeps its page
    QCOMPARE(screen->currentPage(), before.data());

    screen->selectIndex(other);
    // The old page is hidden at once but deleted on a later pass, hence the QTRY below.
    QVERIFY(before->isHidden());
    QTRY_VERIFY(before.isNull()); // the page left behind is gone, and all it held
    // Returning to the first item builds a new page of the same class.
    screen->selectIndex(first);
    QVERIFY(screen->currentPage());
    QCOMPARE(pageClass(screen->currentPage()), firstPage);
    // Only the page on show is left in the content area.
    auto* area = screen->findChild<QWidget*>(QStringLiteral("pageArea"));
    // QTRY, since the page left behind stays a child until its deletion runs.
    QTRY_COMPARE(area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// Opened from any page, the search page has the cursor in its field: the user types at once.
void TestFrame::searchPageTakesTheKeyboard_data() {
    QTest::addColumn<int>("from");
    QTest::newRow("from the service page's form") << 0;
    QTest::newRow("from the settings page") << 10;
}

void TestFrame::searchPageTakesTheKeyboard() {
    QFETCH(int, from);
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);
    MyApp app;
    MainScreen* screen = startLoaded(app);
    QVERIFY(screen);
    // Focus reaches widgets of the active window only, so the window is made active before focus
    // is checked.
    app.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app));
    screen->selectIndex(from);
    // A page with no line edit keeps whatever focus it set itself.
    if (auto* input = screen->currentPage()->findChild<QLineEdit*>())
        input->setFocus();
    screen->selectIndex(9);
    QCOMPARE(pageClass(screen->currentPage()), QStringLiteral("SearchPage"));
    // QTRY, as the search field may take focus on a later pass of the event loop.
    QTRY_COMPARE(QApplication::focusWidget(),
                 screen->currentPage()->findChild<QWidget*>(QStringLiteral("searchField")));
}

void TestFrame::headerFollowsCompany_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logo"); // "red": a readable picture
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("showsLogo");
    QTest::newRow("name and logo") << "Usta Servis"
                                   << "red"
                                   << "Usta Servis" << true;
    // An empty name falls back to the placeholder Şirket Adı in the tooltip.
    QTest::newRow("empty name") << ""
                                << "red"
                                << "Şirket Adı" << true;
    QTest::newRow("logo removed") << "Usta Servis"
                                  << ""
                                  << "Usta Servis" << false;
    QTest::newRow("logo file missing") << "Usta Servis"
                                       << "/nonexistent/logo.jpg"
                                       << "Usta Servis" << false;
    QTest::newRow("logo not a picture") << "Usta Servis"
                                        << "garbage"
                                        << "Usta Servis" << false;
}

void TestFrame::headerFollowsCompany() {
    QFETCH(QString, name);
    QFETCH(QString, logo);
    QFETCH(QString, tooltip);
    QFETCH(bool, showsLogo);
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);

    // Both logos are written to the data folder's images folder before the app starts: a real PNG,
    // and a .jpg holding plain text.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(data.imagesFolder());
    const QString redPath = data.imagesFolder() + "/logo.png";
    QVERIFY(red.save(redPath));
    const QString garbagePath = data.imagesFolder() + "/logo.jpg";
    QFile garbage(garbagePath);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();
    // The placeholders red and garbage become real paths; the empty logo and the missing path pass
    // through as they are.
    if (logo == "red")
        logo = redPath;
    else if (logo == "garbage")
        logo = garbagePath;

    MyApp app;
    MainScreen* screen = startLoaded(app);
    QVERIFY(screen);
    auto* badge = screen->findChild<CompanyBadge*>(QStringLiteral("companyBadge"));
    // The badge's ground when no logo is shown.
    const QColor paleIndigo(0xE8, 0xEA, 0xF6);
    // A fresh database has no name and no logo.
    QCOMPARE(badge->toolTip(), QStringLiteral("Şirket Adı"));
    QCOMPARE(badgeGround(screen), paleIndigo);

    // Start from another company, so the header has something to follow from.
    AppProvider& provider = app.appProvider();
    // Starting from a red logo under another name makes each row's change visible: a row that
    // shows no logo must turn the ground back to pale indigo.
    provider.updateCompanyInfo(
        provider.companyInfo().copyWith({.name = "Eski Ad", .logo = redPath}));
    QCOMPARE(badge->toolTip(), QStringLiteral("Eski Ad"));
    QCOMPARE(badgeGround(screen), QColor(Qt::red));

    provider.updateCompanyInfo(provider.companyInfo().copyWith({.name = name, .logo = logo}));
    QCOMPARE(badge->toolTip(), tooltip);
    QCOMPARE(badge->showsLogo(), showsLogo);
    QCOMPARE(badgeGround(screen), showsLogo ? QColor(Qt::red) : paleIndigo);
}

// Every change of the state sets the badge again; a phone photo as the logo took half a
// second to decode each time. It is decoded once, and again only when stored anew.
void TestFrame::logoDecodedOnlyWhenItsFileChanges() {
    LoadedWindow window;
    MainScreen* screen = window.screen;
    QVERIFY(screen);
    AppProvider& provider = window.app->appProvider();
    const QString logo = window.data.imagesFolder() + "/company_logo.jpg";
    writeFile(logo, plainJpeg(Qt::red));
    // Counted from here, after the window has loaded, so only decodes caused by the updates below
    // count.
    const int before = storedPictureDecodes();
    provider.updateCompanyInfo(
        provider.companyInfo().copyWith({.name = "Usta Servis", .logo = logo}));
    // Setting the logo decodes it once.
    QCOMPARE(storedPictureDecodes(), before + 1);
    QVERIFY(looksLike(badgeGround(screen), Qt::red));

    // A job saved with its page open, a staff member, a setting: the badge is set each time.
    provider.addDevice(job("j1", "Ayşe Kaya", march(3)));
    provider.addDevice(job("j2", "Mehmet Demir", march(3)));
    Personnel staff;
    staff.id = "s1";
    staff.name = "Ali";
    provider.addPersonnel(staff);
    // Changing only the name keeps the same logo file.
    provider.updateCompanyInfo(provider.companyInfo().copyWith({.name = "Usta Servis 2"}));
    // Four state changes later still one decode: the unchanged file is not decoded again.
    QCOMPARE(storedPictureDecodes(), before + 1);
    QVERIFY(looksLike(badgeGround(screen), Qt::red));
    QVERIFY(screen->currentPage());

    // A new logo under the same name, as the settings card stores it.
    const QDateTime written = modified(logo);
    writeFile(logo, plainJpeg(Qt::green, 24));
    // The rewrite's modification time is set two seconds past the first write's, so the two writes
    // cannot share a timestamp even when both fall within the same second.
    setModified(logo, written.addSecs(2));
    // Any change of the state, here a new job, is enough for the badge to pick up the rewritten
    // file.
    provider.addDevice(job("j3", "Zeynep Ak", march(4)));
    QCOMPARE(storedPictureDecodes(), before + 2);
    QVERIFY(looksLike(badgeGround(screen), Qt::green));
}

void TestFrame::turnedLogoIsUpright_data() {
    // Adds one row per orientation tag, in the orientation column fetched below.
    addOrientationRows();
}

// A phone photo stored on its side, with the tag that says how to turn it.
void TestFrame::turnedLogoIsUpright() {
    QFETCH(PhotoOrientation, orientation);
    LoadedWindow window;
    QVERIFY(window.screen);
    const QString logo = window.data.imagesFolder() + "/company_logo.jpg";
    writeFile(logo, redOverBlueJpeg(orientation));
    AppProvider& provider = window.app->appProvider();
    provider.updateCompanyInfo(provider.companyInfo().copyWith({.logo = logo}));
    auto* badge = window.screen->findChild<CompanyBadge*>(QStringLiteral("companyBadge"));
    QVERIFY(badge->showsLogo());
    // The grabbed badge shows red over blue, the upright picture, whatever tag the file carried.
    QVERIFY(showsRedOverBlue(badge->grab().toImage()));
}

void TestFrame::unopenableDatabaseStillReachesMainScreen() {
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);
    // A plain file where the data folder should be: nothing can be created or opened there.
    QFile blocker(data.dataFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Captures log lines from here on, so it must exist before MyApp starts and fails to open the
    // data.
    LogCapture log;

    MyApp app;
    app.show();
    // The error line shows that initialisation has run and failed.
    QTRY_VERIFY(!log.startingWith("Error initializing data: ").isEmpty());
    StartupScreen* startup = app.startupScreen();
    QCOMPARE(startup->stage(), StartupScreen::Stage::Main);
    AppProvider& provider = app.appProvider();
    QVERIFY(!provider.isLoading());
    // The provider finished without a usable database and with empty lists.
    QVERIFY(!provider.isDatabaseReady());
    QVERIFY(provider.devices().isEmpty());
    MainScreen* screen = startup->mainScreen();
    QVERIFY(screen->findChild<QWidget*>(QStringLiteral("navigationRail"))->isVisible());
    QCOMPARE(pageClass(screen->currentPage()), QStringLiteral("ServiceDeviceManagement"));
    // Pages still switch with no database behind them.
    QTest::mouseClick(screen->railButtons()[1], Qt::LeftButton);
    QCOMPARE(pageClass(screen->currentPage()), QStringLiteral("SalesPage"));
}

QTEST_MAIN(TestFrame)
// The window opens inside the screen's free area (the test screen is smaller than 1280×800),
// and a page narrower than its content scrolls sideways instead of cutting it off.
void TestFrame::windowOpensInsideTheScreen() {
    FakePlatform platform;
    TempDataFolder data;
    platform.preferences.values.insert(kFlag, true);
    MyApp app;
    // The screen's free area, without the parts the system reserves.
    const QRect free = app.screen()->availableGeometry();
    // Guards the premise: on a screen of at least 1280×800 the containment check below would pass
    // without the window ever having to shrink.
    QVERIFY(free.width() < 1280 || free.height() < 800);
    QVERIFY2(free.contains(app.geometry()),
             qPrintable(QStringLiteral("%1x%2").arg(app.width()).arg(app.height())));
    MainScreen* screen = startLoaded(app);
    QVERIFY(screen);
    // 520 wide is narrower than the current page's content, so its scroll area overflows sideways.
    app.resize(520, 500);
    auto* page = screen->currentPage();
    QVERIFY(page);
    auto* scroll = page->findChild<QScrollArea*>();
    QVERIFY(scroll);
    // Waits for the layout to settle: content wider than the viewport is what calls for the scroll
    // bar.
    QTRY_VERIFY(scroll->widget()->minimumSizeHint().width() > scroll->viewport()->width());
    QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
    // The content widget is never squeezed below its minimum size hint, so nothing is cut off.
    QVERIFY(scroll->widget()->width() >= scroll->widget()->minimumSizeHint().width());
}

#include "test_frame.moc"
