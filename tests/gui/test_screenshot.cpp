#include "builders.h"
#include "fakes.h"
#include "test_support.h"

#include "providers/app_provider.h"
#include "screens/intro_screen.h"
#include "screens/main_screen.h"
#include "screens/startup_screen.h"
#include "services/intro_service.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

// Saves pictures of the start screens under the build folder, so the look can be checked by
// eye after every build.
class TestScreenshot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void screens_data();
    void screens();
};

void TestScreenshot::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir().mkpath(QStringLiteral(SELVANO_TEST_ARTIFACTS)));
}

void TestScreenshot::screens_data() {
    QTest::addColumn<bool>("introSeen");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page"); // rail label, empty for the first page
    QTest::newRow("main screen") << true << "main_screen.png" << QString();
    QTest::newRow("settings page") << true << "settings_page.png"
                                   << "Ayarlar";
    QTest::newRow("introduction") << false << "intro_screen.png" << QString();
    // Every page of the rail at the common laptop size, over one record of each kind.
    for (const NavigationItem& item : navigationItems())
        QTest::newRow(qPrintable(QStringLiteral("page ") + item.label))
            << true << QStringLiteral("page_%1_1366x768.png").arg(item.icon) << item.label;
}

void TestScreenshot::screens() {
    QFETCH(bool, introSeen);
    QFETCH(QString, file);
    QFETCH(QString, page);
    FakePlatform platform;
    TempDataFolder data;
    if (introSeen)
        platform.preferences.values.insert(QString::fromLatin1(IntroService::kKey), true);
    // Offline, as on a machine without network: the still shows its fallback.
    platform.images.reply = std::nullopt;

    MyApp app;
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    StartupScreen* startup = app.startupScreen();
    if (introSeen) {
        QTRY_COMPARE(startup->stage(), StartupScreen::Stage::Main);
        AppProvider& provider = app.appProvider();
        QTRY_VERIFY(provider.isDatabaseReady() && !provider.isLoading());
        provider.updateCompanyInfo(provider.companyInfo().copyWith({.name = "Usta Servis"}));
        if (file.startsWith(QLatin1String("page_"))) {
            app.resize(1366, 768);
            const QDateTime day = QDateTime::currentDateTime();
            provider.addDevice(job(QStringLiteral("d1"), QStringLiteral("Ayşe Yılmaz"), day,
                                   {.phone = QStringLiteral("0532 111 22 33"),
                                    .issue = QStringLiteral("Ekran kırık")}));
            provider.addQuote(quote(QStringLiteral("q1"), QStringLiteral("Çağrı Işık"), day,
                                    {.phone = QStringLiteral("0532 111 22 34"),
                                     .service = QStringLiteral("Kamera kurulumu")}));
            provider.addAppointment(appointment(QStringLiteral("a1"), QStringLiteral("Ümit Şen"),
                                                day.addDays(1),
                                                {.phone = QStringLiteral("0532 111 22 35"),
                                                 .issue = QStringLiteral("Batarya"),
                                                 .time = QStringLiteral("10:30")}));
            provider.addDeviceTransaction(trade(QStringLiteral("t1"), QStringLiteral("Gül Öz"), day,
                                                {.type = QStringLiteral("alış"),
                                                 .deviceType = QStringLiteral("Telefon"),
                                                 .brand = QStringLiteral("Marka"),
                                                 .model = QStringLiteral("X1"),
                                                 .price = 1500}));
            provider.addExpense(
                expense(QStringLiteral("e1"), QStringLiteral("Kira"), day,
                        {.amount = 12500, .description = QStringLiteral("Aralık")}));
        }
        if (!page.isEmpty()) {
            const auto items = navigationItems();
            int index = -1;
            for (int i = 0; i < items.size(); ++i)
                if (items[i].label == page)
                    index = i;
            QVERIFY(index >= 0);
            startup->mainScreen()->selectIndex(index);
            settleEvents(); // the page builds its list from the event loop
        }
        QVERIFY(startup->mainScreen()->currentPage());
    } else {
        QTRY_COMPARE(startup->stage(), StartupScreen::Stage::Introduction);
        QTRY_COMPARE(startup->introScreen()->videoCard()->thumbnail()->state(),
                     VideoThumbnail::State::Failed);
    }

    const QImage shot = app.grab().toImage();
    const QString path = QStringLiteral(SELVANO_TEST_ARTIFACTS "/") + file;
    QVERIFY(shot.save(path));
    const QImage back(path);
    QCOMPARE(back.size(), app.size());
    // Not a blank picture: the window drew something besides its background.
    const QRgb corner = back.pixel(back.width() - 1, back.height() - 1);
    bool drawn = false;
    for (int y = 0; y < back.height() && !drawn; y += 4)
        for (int x = 0; x < back.width() && !drawn; x += 4)
            drawn = back.pixel(x, y) != corner;
    QVERIFY(drawn);
}

QTEST_MAIN(TestScreenshot)
#include "test_screenshot.moc"
