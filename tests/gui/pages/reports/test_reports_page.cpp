#include "builders.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/pages/reports/page3_reports_analytics.h"
#include "screens/pages/reports/report_bucket_panel.h"
#include "screens/pages/reports/report_category_panel.h"
#include "screens/pages/reports/report_chart.h"
#include "test_support.h"
#include "widgets/pager.h"
#include "widgets/record_detail_dialog.h"
#include "widgets/summary_card_row.h"
#include "widgets/theme.h"

#include <QCategoryAxis>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplineSeries>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// The fake clock's today: Wednesday 16 December 2026.
const QDate kToday(2026, 12, 16);

QDateTime on(const QDate& day, int hour = 12, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

SalesTransaction soldLine(const QString& id, const QString& product, const QDateTime& date,
                          int quantity, double sell, double discount, double buy) {
    return saleLine(
        id, product, date,
        {.quantity = quantity, .sellPrice = sell, .discount = discount, .buyPrice = buy});
}

struct Page {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = test::loadedProvider();
    std::unique_ptr<ReportsAnalytics> page;

    Page() { platform.clock.fixed = on(kToday, 10, 30); }

    void open(const QSize& size = QSize(1366, 768)) {
        page = std::make_unique<ReportsAnalytics>(*provider);
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The chart lays its plot out once the view has its size.
        QTRY_VERIFY(chart()->plotArea().width() > 100);
    }

    // A week of a small shop: what each source adds is named in the tests.
    void seedWeek() {
        provider->addDevice(job("j1", QStringLiteral("Ayşe Yılmaz"), on(kToday, 9),
                                {.phone = QStringLiteral("+905321112233"),
                                 .issue = QStringLiteral("Ekran kırık"),
                                 .status = QStringLiteral("tamamlandi"),
                                 .extra = extras("repairPrice=1500;partPrice=400")}));
        // Not completed: listed with its fee, counted nowhere.
        provider->addDevice(job("j2", QStringLiteral("<b>x</b>"), on(kToday, 11),
                                {.issue = QStringLiteral("Şarj olmuyor"),
                                 .status = QStringLiteral("servise-alindi"),
                                 .extra = extras("repairPrice=500")}));
        // Last month: only the longer periods see it.
        provider->addDevice(job("j3", QStringLiteral("Eski Müşteri"), on(QDate(2026, 11, 5)),
                                {.status = QStringLiteral("tamamlandi"),
                                 .extra = extras("repairPrice=2000;partPrice=0")}));
        provider->addSalesTransaction(
            soldLine("s1", QStringLiteral("Şarj Kablosu"), on(kToday, 14), 2, 50, 10, 30));
        provider->addAppointment(appointment("a1", QStringLiteral("Mehmet Öz"),
                                             on(kToday.addDays(-2)),
                                             {.issue = QStringLiteral("Kontrol"),
                                              .status = QStringLiteral("tamamlandi"),
                                              .extra = extras("fee=300;partPrice=50")}));
        provider->addAppointment(appointment("a2", QStringLiteral("Zeynep Ak"), on(kToday, 8),
                                             {.phone = QStringLiteral("05551112233"),
                                              .issue = QStringLiteral("Bakım"),
                                              .time = QStringLiteral("08:00"),
                                              .status = QStringLiteral("kayit-alindi"),
                                              .extra = extras("fee=250")}));
        provider->addQuote(quote("q1", QStringLiteral("Çağrı Işık"), on(kToday, 13),
                                 {.service = QStringLiteral("Kamera kurulumu"),
                                  .status = QStringLiteral("tamamlandi"),
                                  .extra = extras("fee=700;partPrice=100")}));
        provider->addDeviceTransaction(trade("t1", QStringLiteral("Deniz Kaya"),
                                             on(kToday.addDays(-6)),
                                             {.type = QStringLiteral("alış"),
                                              .brand = QStringLiteral("Orvana"),
                                              .model = QStringLiteral("M42"),
                                              .price = 1000,
                                              .phone = QStringLiteral("05443332211")}));
        provider->addDeviceTransaction(trade("t2", QStringLiteral("Ece Tan"),
                                             on(kToday.addDays(-1)),
                                             {.type = QStringLiteral("satış"),
                                              .brand = QStringLiteral("Orvana"),
                                              .model = QStringLiteral("M42"),
                                              .price = 1500,
                                              .extra = extras("buyPrice=1000")}));
        provider->addExpense(expense("e1", QStringLiteral("Kira"), on(kToday, 7),
                                     {.amount = 250, .note = QStringLiteral("ofis")}));
    }

    ReportChart* chart() const { return page->chart(); }
    ReportBucketPanel* panel() const { return page->bucketPanel(); }
    SummaryCardRow* cards() const {
        return page->findChild<SummaryCardRow*>(QStringLiteral("reportCards"));
    }
    QString cardsText() const {
        QStringList out;
        for (const char* key : {"ciro", "gider", "kar"})
            out << cards()->captionLabel(QLatin1String(key))->text() + QLatin1Char(' ') +
                       cards()->amountLabel(QLatin1String(key))->text();
        return out.join(QStringLiteral(", "));
    }
    QString title() const {
        return page->findChild<QLabel*>(QStringLiteral("reportTitle"))->text();
    }

    void pressCategory(ReportCategory category) {
        QPushButton* button = page->findChild<ReportCategoryPanel*>()->button(category);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void choosePeriod(const QString& label) {
        choose(page->findChild<QComboBox*>(QStringLiteral("periodBox")), label);
    }

    // The pointer passes over the bucket's points, as a mouse moving across the chart.
    void hover(int bucket) {
        // A new report lays the chart out again from the event loop (its axis labels change).
        QCoreApplication::processEvents();
        QWidget* viewport = chart()->view()->viewport();
        QPoint at = chart()->pointPosition(ReportChart::Revenue, bucket);
        at.setY(chart()->plotArea().center().y());
        // A move to where the pointer already is makes no event: come from just above.
        QTest::mouseMove(viewport, at - QPoint(0, 20));
        QTest::mouseMove(viewport, at);
    }

    QStringList shownLines() const {
        QStringList out;
        for (ReportEntryLine* line : panel()->lines())
            out << line->titleLabel()->text() + QStringLiteral(" | ") +
                       line->secondLineLabel()->text() + QStringLiteral(" | ") +
                       line->amountLabel()->text() + QLatin1Char(' ') +
                       (line->amountLabel()->property("amountColor").value<QColor>() ==
                                report_colours::red
                            ? QStringLiteral("red")
                            : QStringLiteral("green"));
        return out;
    }
    QToolButton* pagerButton(const char* name) const {
        return panel()->pager()->findChild<QToolButton*>(QLatin1String(name));
    }
    RecordDetailDialog* openDialog() const {
        return page->findChild<RecordDetailDialog*>(QStringLiteral("reportEntryDialog"));
    }
};

} // namespace

class TestReportsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        applyTheme(*qApp);
    }

    // The page opens on "Tümü" and "Haftalık"; each choice of category or period redraws the
    // title and the three cards from the stored records.
    void choicesChangeTheCards_data() {
        QTest::addColumn<ReportCategory>("category");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cards");
        QTest::newRow("all, week") << ReportCategory::All << "Haftalık"
                                   << "Tüm Kategoriler Raporu"
                                   << "Toplam Ciro ₺4090, Toplam Gider ₺1860, Toplam Kâr ₺2230";
        QTest::newRow("service, week") << ReportCategory::Service << "Haftalık"
                                       << "Hizmet Raporları"
                                       << "Ciro ₺1500, Gider ₺400, Kâr ₺1100";
        QTest::newRow("service, year") << ReportCategory::Service << "Yıllık"
                                       << "Hizmet Raporları"
                                       << "Ciro ₺3500, Gider ₺400, Kâr ₺3100";
        QTest::newRow("sales, month") << ReportCategory::Sales << "Aylık"
                                      << "Satış Raporları"
                                      << "Ciro ₺90, Gider ₺60, Kâr ₺30";
        QTest::newRow("appointments, three months") << ReportCategory::Appointment << "3 Aylık"
                                                    << "Randevu Raporları"
                                                    << "Ciro ₺300, Gider ₺50, Kâr ₺250";
        // The sale's stored purchase price is not a second cost.
        QTest::newRow("device trade, six months") << ReportCategory::DeviceTrade << "6 Aylık"
                                                  << "Alım Satım Raporları"
                                                  << "Ciro ₺1500, Gider ₺1000, Kâr ₺500";
        QTest::newRow("quotes, week") << ReportCategory::Quote << "Haftalık"
                                      << "Teklif Raporları"
                                      << "Ciro ₺700, Gider ₺100, Kâr ₺600";
    }
    void choicesChangeTheCards() {
        QFETCH(ReportCategory, category);
        QFETCH(QString, period);
        QFETCH(QString, title);
        QFETCH(QString, cards);
        Page p;
        p.seedWeek();
        p.open();
        QCOMPARE(p.page->category(), ReportCategory::All);
        QCOMPARE(p.page->findChild<QComboBox*>(QStringLiteral("periodBox"))->currentText(),
                 QStringLiteral("Haftalık"));
        p.pressCategory(category);
        p.choosePeriod(period);
        QCOMPARE(p.title(), title);
        QCOMPARE(p.cardsText(), cards);
    }

    // A loss stays in view: the axis reaches down to 1.2 × the smallest figure. With no
    // record at all the lines lie on the bottom of a 0 to 1 axis.
    void chartRange() {
        Page p;
        p.seedWeek();
        p.open();
        p.pressCategory(ReportCategory::DeviceTrade);
        QCategoryAxis* axis = p.chart()->verticalAxis();
        // The purchase six days ago is the week's loss (-1000), the sale its best day (1500).
        QCOMPARE(axis->min(), -1200.0);
        QCOMPARE(axis->max(), 1800.0);
        QSplineSeries* profit = p.chart()->series(ReportChart::Profit);
        QCOMPARE(profit->count(), 7);
        QCOMPARE(profit->at(0).y(), -1000.0);
        QVERIFY(p.chart()->pointPosition(ReportChart::Profit, 0).y() <
                p.chart()->plotArea().bottom());
        QCOMPARE(p.cardsText(), QStringLiteral("Ciro ₺1500, Gider ₺1000, Kâr ₺500"));

        // Every stored record goes: the next redraw shows all zeros.
        for (const QString& id : {QStringLiteral("t1"), QStringLiteral("t2")})
            p.provider->deleteDeviceTransaction(id);
        QCOMPARE(axis->min(), 0.0);
        QCOMPARE(axis->max(), 1.0);
        QCOMPARE(p.cardsText(), QStringLiteral("Ciro ₺0, Gider ₺0, Kâr ₺0"));
        for (int line = 0; line < ReportChart::kLineCount; ++line)
            QCOMPARE(p.chart()->pointPosition(ReportChart::Line(line), 3).y(),
                     p.chart()->pointPosition(ReportChart::Revenue, 3).y());
    }

    void bottomLabels_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("week") << "Haftalık" << QStringList{"10/12", "11/12", "12/12", "13/12",
                                                           "14/12", "15/12", "16/12"};
        QTest::newRow("six months")
            << "6 Aylık" << QStringList{"Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
    }
    void bottomLabels() {
        QFETCH(QString, period);
        QFETCH(QStringList, labels);
        Page p;
        p.open();
        p.choosePeriod(period);
        QCOMPARE(p.chart()->horizontalAxis()->categoriesLabels(), labels);
    }

    // Hovering over a point lists the records of its bucket, every status, newest first, with
    // their texts and colours; record data shows as typed, markup included.
    void hoverListsTheBucket() {
        Page p;
        p.seedWeek();
        p.open();
        QVERIFY(p.panel()->isHidden());
        p.hover(6);
        QCOMPARE(p.page->chosenBucket(), std::optional<QDate>(kToday));
        QVERIFY(p.panel()->isVisible());
        QCOMPARE(p.panel()->heading()->text(), QStringLiteral("Seçilen Gün: 16.12.2026"));
        QCOMPARE(p.shownLines(), (QStringList{"Şarj Kablosu | Satış • 2 adet | ₺90 green",
                                              "Çağrı Işık | Teklif • Kamera kurulumu | ₺700 green",
                                              "<b>x</b> | Hizmet • Şarj olmuyor | ₺500 green",
                                              "Ayşe Yılmaz | Hizmet • Ekran kırık | ₺1500 green",
                                              "Zeynep Ak | Randevu • Bakım | ₺0 green",
                                              "Kira | Gider • ofis | -₺250 red"}));
        QCOMPARE(p.panel()->lines()[2]->titleLabel()->textFormat(), Qt::PlainText);
        QVERIFY(p.panel()->pager()->isHidden());

        // Passing the point two days back moves the choice there.
        p.hover(4);
        QCOMPARE(p.page->chosenBucket(), std::optional<QDate>(kToday.addDays(-2)));
        QCOMPARE(p.shownLines(), QStringList{"Mehmet Öz | Randevu • Kontrol | ₺300 green"});

        // "Temizle" closes the panel.
        QTest::mouseClick(p.panel()->findChild<QPushButton*>(QStringLiteral("clearBucketButton")),
                          Qt::LeftButton);
        QVERIFY(p.panel()->isHidden());
        QCOMPARE(p.page->chosenBucket(), std::nullopt);
    }

    // Every listed record reads, a day of the week and a month of the year alike, at the page's
    // part of each screen a shop has (the rail and the message strip take theirs): each line is
    // as tall as its texts and lies below the one before it; its title, its kind line and its
    // amount each take at least their font's line height inside it, the first two apart.
    void entryLinesHoldTheirTexts_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("bucket");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        for (const QSize& screen : {QSize(1024, 768), QSize(1366, 768), QSize(1400, 900)}) {
            const QSize page = screen - QSize(70, 40);
            const QString name = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
            // Today: a sale, a quote, two service jobs, an appointment and an expense.
            QTest::newRow(qPrintable(QStringLiteral("day, ") + name))
                << "Haftalık" << 6 << 6 << page;
            // December adds the week's device trades and the appointment of two days ago.
            QTest::newRow(qPrintable(QStringLiteral("month, ") + name))
                << "Yıllık" << 11 << 9 << page;
        }
    }
    void entryLinesHoldTheirTexts() {
        QFETCH(QString, period);
        QFETCH(int, bucket);
        QFETCH(int, count);
        QFETCH(QSize, size);
        Page p;
        p.seedWeek();
        p.open(size);
        p.choosePeriod(period);
        p.hover(bucket);
        QCOMPARE(p.panel()->lines().size(), count);
        // The new lines are laid out from the event loop.
        QCoreApplication::processEvents();
        int below = 0;
        for (ReportEntryLine* line : p.panel()->lines()) {
            const QString name = line->titleLabel()->text();
            QVERIFY2(line->isVisible(), qPrintable(name));
            QVERIFY2(line->height() >= line->layout()->minimumSize().height(), qPrintable(name));
            const int top = line->mapTo(p.panel(), QPoint(0, 0)).y();
            QVERIFY2(top >= below, qPrintable(name));
            below = top + line->height();
            QList<QRect> texts;
            const QList<QLabel*> labels = {line->titleLabel(), line->secondLineLabel(),
                                           line->amountLabel()};
            for (QLabel* label : labels) {
                const QString what = name + QStringLiteral(": ") + label->objectName();
                const QRect r(label->mapTo(line, QPoint(0, 0)), label->size());
                QVERIFY2(r.height() >= label->fontMetrics().height(), qPrintable(what));
                QVERIFY2(line->rect().contains(r), qPrintable(what));
                texts << r;
            }
            QVERIFY2(!texts[0].intersects(texts[1]), qPrintable(name));
        }
    }

    // Only the chosen category's kinds are listed; a choice of category or period closes the
    // panel and starts its list on page 1 again.
    void categoryFiltersAndChoicesClear() {
        Page p;
        p.seedWeek();
        p.open();
        p.pressCategory(ReportCategory::DeviceTrade);
        p.hover(0);
        QCOMPARE(p.shownLines(),
                 QStringList{"Deniz Kaya | Alım Satım • Alış • Orvana M42 | -₺1000 red"});
        p.pressCategory(ReportCategory::DeviceTrade);
        QVERIFY(p.panel()->isHidden());
        p.hover(0);
        QVERIFY(p.panel()->isVisible());
        p.choosePeriod(QStringLiteral("Yıllık"));
        QVERIFY(p.panel()->isHidden());
        QCOMPARE(p.page->chosenBucket(), std::nullopt);

        // A month bucket lists its whole month and is headed by its first day.
        p.hover(11);
        QCOMPARE(p.panel()->heading()->text(), QStringLiteral("Seçilen Gün: 01.12.2026"));
        QCOMPARE(p.panel()->lines().size(), 2);
    }

    // Thirty entries a page: 31 give "1 / 2" with the left arrow off; the next arrow shows
    // the 31st and turns itself off; another bucket starts on page 1; deletions that leave
    // one page show it.
    void bucketPages() {
        Page p;
        for (int i = 0; i < 31; ++i)
            p.provider->addSalesTransaction(
                soldLine(QStringLiteral("s%1").arg(i, 2, 10, QChar('0')),
                         QStringLiteral("Ürün %1").arg(i), on(kToday, 9, i), 1, 10, 0, 5));
        p.provider->addSalesTransaction(soldLine(QStringLiteral("y1"), QStringLiteral("Dünkü"),
                                                 on(kToday.addDays(-1)), 1, 10, 0, 5));
        p.open();
        p.pressCategory(ReportCategory::Sales);
        p.hover(6);
        QCOMPARE(p.panel()->lines().size(), 30);
        QVERIFY(p.panel()->pager()->isVisible());
        QCOMPARE(p.panel()->pager()->countLabel()->text(), QStringLiteral("1 / 2"));
        QVERIFY(!p.pagerButton("pagerPrevious")->isEnabled());
        QVERIFY(p.pagerButton("pagerNext")->isEnabled());
        // Newest first: 09:30 heads page 1.
        QCOMPARE(p.panel()->lines().first()->titleLabel()->text(), QStringLiteral("Ürün 30"));

        QTest::mouseClick(p.pagerButton("pagerNext"), Qt::LeftButton);
        QCOMPARE(p.panel()->pager()->countLabel()->text(), QStringLiteral("2 / 2"));
        QCOMPARE(p.shownLines(), QStringList{"Ürün 0 | Satış • 1 adet | ₺10 green"});
        QVERIFY(!p.pagerButton("pagerNext")->isEnabled());
        QVERIFY(p.pagerButton("pagerPrevious")->isEnabled());

        p.hover(5);
        p.hover(6);
        QCOMPARE(p.page->entryPage(), 1);
        QCOMPARE(p.panel()->pager()->countLabel()->text(), QStringLiteral("1 / 2"));

        QTest::mouseClick(p.pagerButton("pagerNext"), Qt::LeftButton);
        QCOMPARE(p.page->entryPage(), 2);
        p.provider->deleteSalesTransaction(QStringLiteral("s00"));
        // Exactly thirty: one page and no pager.
        QCOMPARE(p.page->entryPage(), 1);
        QCOMPARE(p.panel()->lines().size(), 30);
        QVERIFY(p.panel()->pager()->isHidden());
    }

    // An empty shop: every figure 0, and a chosen bucket says it has no records.
    void emptyBucket() {
        Page p;
        p.open();
        QCOMPARE(p.cardsText(), QStringLiteral("Toplam Ciro ₺0, Toplam Gider ₺0, Toplam Kâr ₺0"));
        p.hover(2);
        QCOMPARE(p.page->chosenBucket(), std::optional<QDate>(kToday.addDays(-4)));
        QVERIFY(p.panel()->emptyText()->isVisible());
        QVERIFY(p.panel()->lines().isEmpty());
        QVERIFY(p.panel()->pager()->isHidden());
    }

    // A listed record opens its read-only dialog; "Kapat" closes it.
    void entryDialogs_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("appointment not completed")
            << "Zeynep Ak"
            << "Randevu Detayı" << QStringList{"Müşteri:=Zeynep Ak", "Telefon:=05551112233",
                                               "Arıza:=Bakım",       "Saat:=08:00",
                                               "Ücret:=-",           "Tarih:=16.12.2026",
                                               "Durum:=kayit-alindi"};
        QTest::newRow("expense without description")
            << "Kira"
            << "Gider Detayı" << QStringList{"Kategori:=Kira", "Tutar:=₺250", "Tarih:=16.12.2026"};
        QTest::newRow("service job in markup")
            << "<b>x</b>"
            << "Hizmet Detayı"
            << QStringList{"Müşteri:=<b>x</b>", "Arıza:=Şarj olmuyor", "Durum:=servise-alindi",
                           "Ücret:=₺500", "Tarih:=16.12.2026"};
    }
    void entryDialogs() {
        QFETCH(QString, title);
        QFETCH(QString, dialogTitle);
        QFETCH(QStringList, rows);
        Page p;
        p.seedWeek();
        p.open();
        p.hover(6);
        ReportEntryLine* line = nullptr;
        for (ReportEntryLine* l : p.panel()->lines())
            if (l->titleLabel()->text() == title)
                line = l;
        QVERIFY(line);
        QTest::mouseClick(line, Qt::LeftButton);
        QPointer<RecordDetailDialog> dialog = p.openDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->config().infoTitle, dialogTitle);
        QCOMPARE(shownDetailRows(dialog), rows);
        // A few rows make a short dialog, not one of nine tenths of the window.
        QVERIFY(dialog->height() < p.page->height() / 2);
        auto* close = dialog->findChild<QPushButton*>(QStringLiteral("entryDialogClose"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!dialog);
    }

    // Left and Right walk the chosen bucket along the chart.
    void keysWalkTheChart() {
        Page p;
        p.seedWeek();
        p.open();
        p.chart()->view()->setFocus();
        QTest::keyClick(p.chart()->view(), Qt::Key_Left);
        QCOMPARE(p.page->chosenBucket(), std::optional<QDate>(kToday));
        QTest::keyClick(p.chart()->view(), Qt::Key_Left);
        QCOMPARE(p.page->chosenBucket(), std::optional<QDate>(kToday.addDays(-1)));
        QTest::keyClick(p.chart()->view(), Qt::Key_Right);
        QTest::keyClick(p.chart()->view(), Qt::Key_Right);
        QCOMPARE(p.page->chosenBucket(), std::optional<QDate>(kToday));
    }

    // Pictures of the page for a look by eye, at the two screen sizes the shop may have.
    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366") << QSize(1366, 768);
        QTest::newRow("1024") << QSize(1024, 768);
        // Tall enough to show the whole list under the chart.
        QTest::newRow("1024 tall") << QSize(1024, 1400);
    }
    void screenshots() {
        QFETCH(QSize, size);
        ManualAnimations animations;
        Page p;
        p.seedWeek();
        p.open(size);
        p.hover(6);
        // The new lines are laid out from the event loop, then the lines' 150 ms animation ends.
        settleEvents();
        animations.moveOn(std::chrono::milliseconds(150));
        settleEvents();
        QVERIFY(QDir().mkpath(QStringLiteral(SELVANO_TEST_ARTIFACTS)));
        const QString file = QStringLiteral(SELVANO_TEST_ARTIFACTS "/reports_page_%1x%2.png")
                                 .arg(size.width())
                                 .arg(size.height());
        QVERIFY(p.page->grab().save(file));
    }
};

QTEST_MAIN(TestReportsPage)
#include "test_reports_page.moc"
