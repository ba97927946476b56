#include "builders.h"
#include "fakes.h"
#include "test_support.h"

#include "platform/clock.h"
#include "providers/app_provider.h"
#include "screens/intro_screen.h"
#include "screens/main_screen.h"
#include "screens/pages/reports/page3_reports_analytics.h"
#include "screens/pages/reports/report_bucket_panel.h"
#include "screens/pages/reports/report_chart.h"
#include "screens/startup_screen.h"
#include "services/intro_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// Whether a widget has stopped moving: it has drawn the same picture for a while.
class Stillness {
public:
    bool restsFor(QWidget* widget, int ms) {
        const QImage now = widget->grab().toImage();
        if (now != m_last || !m_since.isValid()) {
            m_last = now;
            m_since.start();
            return false;
        }
        return m_since.elapsed() >= ms;
    }

private:
    QImage m_last;
    QElapsedTimer m_since;
};

} // namespace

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
    QTest::addColumn<QSize>("size");   // of the window, for a page's picture
    // The report's point of today chosen on the chart, which lists its records.
    QTest::addColumn<bool>("chosenDay");
    const QSize laptop(1366, 768);
    QTest::newRow("main screen") << true << "main_screen.png" << QString() << laptop << false;
    QTest::newRow("settings page") << true << "settings_page.png"
                                   << "Ayarlar" << laptop << false;
    QTest::newRow("introduction") << false << "intro_screen.png" << QString() << laptop << false;
    // Every page of the rail at the common laptop size, over one record of each kind.
    for (const NavigationItem& item : navigationItems())
        QTest::newRow(qPrintable(QStringLiteral("page ") + item.label))
            << true << QStringLiteral("page_%1_1366x768.png").arg(item.icon) << item.label << laptop
            << false;
    // Today's records of four kinds under the report's chart, at both laptop sizes.
    for (const QSize& size : {laptop, QSize(1024, 768)})
        QTest::newRow(qPrintable(QStringLiteral("page Raporlar, chosen day, %1").arg(size.width())))
            << true
            << QStringLiteral("page_bar_chart_chosen_day_%1x%2.png")
                   .arg(size.width())
                   .arg(size.height())
            << "Raporlar" << size << true;
}

void TestScreenshot::screens() {
    QFETCH(bool, introSeen);
    QFETCH(QString, file);
    QFETCH(QString, page);
    QFETCH(QSize, size);
    QFETCH(bool, chosenDay);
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
            app.resize(size);
            // The program's today, so the report's chart and lists show these records.
            const QDateTime day = appClock().now();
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
        if (chosenDay) {
            auto* reports = qobject_cast<ReportsAnalytics*>(startup->mainScreen()->currentPage());
            QVERIFY(reports);
            ReportChart* chart = reports->chart();
            QTRY_VERIFY(chart->plotArea().width() > 100);
            // The pointer comes onto today's point, the last of the week.
            QPoint at = chart->pointPosition(ReportChart::Revenue, 6);
            at.setY(chart->plotArea().center().y());
            QTest::mouseMove(chart->view()->viewport(), at - QPoint(0, 20));
            QTest::mouseMove(chart->view()->viewport(), at);
            QCOMPARE(reports->chosenBucket(), std::optional<QDate>(appClock().now().date()));
            QCOMPARE(reports->entries().size(), 4);
            // The list in sight below the chart, as the wheel brings it.
            auto* scroll = reports->findChild<QScrollArea*>(QStringLiteral("reportsScroll"));
            QVERIFY(scroll);
            scroll->ensureWidgetVisible(reports->bucketPanel(), 0, 16);
            // The chart's lines have come to their places (they move there for 150 ms).
            Stillness still;
            QTRY_VERIFY(still.restsFor(chart, 200));
        }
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
