/*
 * Tests of the service page's intake form, job list and edit dialog, driven through real widgets.
 * The Page fixture builds a loaded provider over a fresh data folder with faked platform seams,
 * shows the page, and attaches a model tester to the table's model. Each test adds jobs through
 * the provider or by filling the form. It then drives search, the status and day filters, the
 * pager, the keyboard and the edit dialog. It checks listed names, card counts, the empty-list
 * text, and the extra_fields text stored in SQLite. The fake platform's date answer must be set
 * before any date button is clicked, because the click's picker returns that answer.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "models/service_status.h"
#include "providers/app_provider.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/service/service_detail_dialog.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "services/report_calculations.h"
#include "stored_rows.h"
#include "test_support.h"
#include "utils/app_utils.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// A listed job; the phone ends in the id's last four digits, so a search can find it by them.
Device listedJob(const QString& id, const QString& name, const QString& status,
                 const QDateTime& date, const QString& extraJson = QStringLiteral("{}")) {
    // The phone is "+90532123" followed by the id's last four characters, left-padded with '0'.
    // For example, id "1" gives "0001" and the phone "+905321230001", which the half-read edit
    // test expects to find unchanged. extraJson is parsed into the job's extra fields, and the
    // default "{}" gives none.
    return job(id, name, date,
               {.phone = QStringLiteral("+90532123") + id.right(4).rightJustified(4, '0'),
                .deviceType = QStringLiteral("Telefon"),
                .issue = QStringLiteral("Ekran kırık"),
                .status = status,
                .extra = *JsonMap::fromJsonText(extraJson)});
}

// Every test date is local time in May 2026. For example, at(10, 23, 30) is 10 May 23:30, and the
// day-filter test relies on that being local rather than UTC.
QDateTime at(int day, int hour = 10, int minute = 0) {
    return QDateTime(QDate(2026, 5, day), QTime(hour, minute));
}

// Reads the column text straight from SQLite, past the provider's parsed copy, so tests can
// compare exact key order and number formatting. It returns an empty QString when no row has that
// id.
QString rawExtraFields(const QString& id) {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT extra_fields FROM devices WHERE id = ?");
    q.bind(1, id.toStdString());
    return q.executeStep() ? QString::fromStdString(q.getColumn(0).getString()) : QString();
}

// A loaded provider over a fresh data folder and the page on screen, with the system seams
// faked and the table's model watched.
struct Page {
    // Members are constructed in declaration order and destroyed in reverse. So the data folder
    // and fake platform exist before loadedProvider() runs, and they outlive both the provider and
    // the page.
    TempDataFolder tmp;
    FakePlatform platform;
    // Held by pointer so a test can replace it with a fresh provider that reads the same database
    // again.
    std::unique_ptr<AppProvider> provider = test::loadedProvider();
    // The page is built over *provider and is declared after it, so it is destroyed first. When
    // the provider is replaced, the page must be reset before the swap.
    std::unique_ptr<ServiceDeviceManagement> page;

    Page() { open(); }
    void open() {
        // A fresh page over the current provider; open() can run again after reset() to read
        // everything anew.
        page = std::make_unique<ServiceDeviceManagement>(*provider);
        // Parented to the page, so it is deleted with the page. It fails the running test as soon
        // as the table's model breaks the item-model contract during inserts, resets or filtering.
        new QAbstractItemModelTester(page->table()->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     page.get());
        // A fixed starting size, so layout-dependent checks begin from the same geometry unless a
        // test resizes.
        page->resize(1400, 900);
        page->show();
    }
    // Looks up a descendant by objectName and returns nullptr when none exists;
    // intakeStoresFullJob relies on that null for a field that has no input.
    template <class T> T* child(const QString& name) const { return page->findChild<T*>(name); }
    // visibleRecords() gives the record indexes of the current page in display order, so the names
    // cover at most one page of twenty, newest first.
    QStringList listedNames() const {
        QStringList names;
        for (int r : page->table()->visibleRecords())
            names << page->deviceAt(r).customerName;
        return names;
    }
    // One count per entry of serviceStatuses(), in that order, read from each card label's text.
    // With the five jobs of countsAndStatusFilter this is {2, 1, 1, 0}, and the teslim-bekliyor
    // job is on no card.
    QList<int> cardCounts() const {
        QList<int> counts;
        for (const auto& s : serviceStatuses())
            counts << child<QLabel>("countCardValue_" + s.key)->text().toInt();
        return counts;
    }
    // The answer must be set before the click, because the click's date request returns it at
    // once.
    void pickDay(const QDate& day) {
        platform.dates.dateAnswer = day;
        child<QPushButton>("dayFilterButton")->click();
    }
    // Clearing first makes each call replace the query, and typing key by key exercises the same
    // text-change path a user takes.
    void search(const QString& text) {
        auto* box = child<QLineEdit>("searchField");
        box->clear();
        typeText(box, text);
    }
    // Empty when the table shows no empty-state text, that is, when rows are listed.
    QString emptyText() const { return page->table()->emptyTextShown().value_or(QString()); }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class TestServicePage : public QObject {
    Q_OBJECT

private slots:
    // Qt's standard-path test mode points writable locations at test-only folders, so no run
    // touches the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The cards count every job by its exact key; the status filter never changes them and a
    // job with a key of its own is listed only while no status is chosen.
    void countsAndStatusFilter_data() {
        QTest::addColumn<QString>("status"); // filter label; "" = none
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("empty");
        // With no filter, all five are listed newest first: E (day 5) down to A (day 1).
        QTest::newRow("no filter lists the unknown key too")
            << "" << QStringList{"E", "D", "C", "B", "A"} << "";
        QTest::newRow("Hizmete Alındı") << "Hizmete Alındı" << QStringList{"B", "A"} << "";
        QTest::newRow("Tamamlandı") << "Tamamlandı" << QStringList{"D"} << "";
        QTest::newRow("İptal Edildi: none")
            << "İptal Edildi" << QStringList{} << "Bu filtre kriterlerine uygun kayıt bulunamadı.";
        // This row first picks another status in the test, so choosing "Tüm Durumlar" is a real
        // change back.
        QTest::newRow("back to all")
            << "Tüm Durumlar" << QStringList{"E", "D", "C", "B", "A"} << "";
    }
    void countsAndStatusFilter() {
        QFETCH(QString, status);
        QFETCH(QStringList, listed);
        QFETCH(QString, empty);
        Page p;
        // Before any job: no counts, the no-data text and no pager.
        QCOMPARE(p.cardCounts(), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(p.emptyText(), QStringLiteral("Kayıtlı cihaz yok."));
        QVERIFY(!p.page->table()->pager()->isVisible());
        p.provider->addDevice(listedJob("1", "A", "servise-alindi", at(1)));
        p.provider->addDevice(listedJob("2", "B", "servise-alindi", at(2)));
        p.provider->addDevice(listedJob("3", "C", "parca-bekliyor", at(3)));
        p.provider->addDevice(listedJob("4", "D", "tamamlandi", at(4)));
        p.provider->addDevice(listedJob("5", "E", "teslim-bekliyor", at(5)));
        // Choosing "Tüm Durumlar" when it is already shown would change nothing, so a real status
        // is chosen first.
        if (status == "Tüm Durumlar")
            choose(p.child<QComboBox>("statusFilter"), "Hizmete Alındı");
        if (!status.isEmpty())
            choose(p.child<QComboBox>("statusFilter"), status);
        QCOMPARE(p.listedNames(), listed);
        QCOMPARE(p.emptyText(), empty);
        // The cards stay {2, 1, 1, 0} whatever the filter lists.
        QCOMPARE(p.cardCounts(), (QList<int>{2, 1, 1, 0}));
        // Only a real status counts as a filter; "Tüm Durumlar" leaves the clear button hidden.
        const bool filtered = !status.isEmpty() && status != "Tüm Durumlar";
        QCOMPARE(p.child<QToolButton>("statusFilterClear")->isVisible(), filtered);
        if (filtered) {
            // The clear button drops the status filter, so all five jobs come back.
            p.child<QToolButton>("statusFilterClear")->click();
            QCOMPARE(p.listedNames().size(), 5);
        }
    }

    void searchAndFilters_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("empty");
        // An invalid QDate stands for no day filter; the test checks isValid() before picking.
        const QDate none;
        QTest::newRow("mixed case and blanks, trimmed")
            << "  aYŞe "
            << "" << none << QStringList{"Ayşe Yılmaz"} << "";
        // Matches Ali's phone, "+905321230002", built from id "2".
        QTest::newRow("part of a phone") << "1230002"
                                         << "" << none << QStringList{"Ali Demir"} << "";
        // "150" is part of the stored "1500".
        QTest::newRow("part of the typed fee") << "150"
                                               << "" << none << QStringList{"Ayşe Yılmaz"} << "";
        // "7.5" is part of the stored "27.5".
        QTest::newRow("part of the part price") << "7.5"
                                                << "" << none << QStringList{"Ali Demir"} << "";
        // The lower-case query finds the stored "Siyah".
        QTest::newRow("a custom value") << "siyah"
                                        << "" << none << QStringList{"Ali Demir"} << "";
        QTest::newRow("a value of an inactive field")
            << "gizli"
            << "" << none << QStringList{"Ayşe Yılmaz"} << "";
        QTest::newRow("the staff member is not searched")
            << "mehmet"
            << "" << none << QStringList{} << "Arama kriterlerine uygun kayıt bulunamadı.";
        // Both jobs are servise-alindi, so this status lists none, and the empty text names both
        // the filter and the search.
        QTest::newRow("status and search, no match")
            << "ali"
            << "Parça Bekliyor" << none << QStringList{}
            << "Bu filtre ve arama kriterlerine uygun kayıt bulunamadı.";
        // No job lies on 20 May.
        QTest::newRow("day alone, no match") << ""
                                             << "" << QDate(2026, 5, 20) << QStringList{}
                                             << "Bu filtre kriterlerine uygun kayıt bulunamadı.";
        // Ali's job is at 2 May 18:00, so day, status and search all keep it.
        QTest::newRow("day, status and search together")
            << "ali"
            << "Hizmete Alındı" << QDate(2026, 5, 2) << QStringList{"Ali Demir"} << "";
    }
    void searchAndFilters() {
        QFETCH(QString, query);
        QFETCH(QString, status);
        QFETCH(QDate, day);
        QFETCH(QStringList, listed);
        QFETCH(QString, empty);
        Page p;
        // Made inactive before it is added, so its value sits in a job while its field is off.
        auto hidden = field("gizli_alan");
        hidden.isActive = false;
        p.provider->addServiceFormField(field("renk"));
        p.provider->addServiceFormField(hidden);
        p.provider->addDevice(listedJob("1", "Ayşe Yılmaz", "servise-alindi", at(1),
                                        R"({"gizli_alan":"Gizli not","repairPrice":"1500",)"
                                        R"("personel":"Mehmet"})"));
        p.provider->addDevice(listedJob("2", "Ali Demir", "servise-alindi", at(2, 18),
                                        R"({"renk":"Siyah","partPrice":"27.5"})"));
        if (!query.isEmpty())
            p.search(query);
        if (!status.isEmpty())
            choose(p.child<QComboBox>("statusFilter"), status);
        if (day.isValid())
            p.pickDay(day);
        QCOMPARE(p.listedNames(), listed);
        QCOMPARE(p.emptyText(), empty);
        // Both jobs are servise-alindi; the first card counts them whatever search or filter hides
        // them.
        QCOMPARE(p.cardCounts(), (QList<int>{2, 0, 0, 0}));
        // Clearing empties the field and hides its own button.
        if (!query.isEmpty()) {
            QVERIFY(p.child<QToolButton>("searchClear")->isVisible());
            p.child<QToolButton>("searchClear")->click();
            QCOMPARE(p.child<QLineEdit>("searchField")->text(), QString());
            QVERIFY(!p.child<QToolButton>("searchClear")->isVisible());
        }
    }

    // The day filter compares local calendar days; Istanbul is three hours ahead of UTC, so a
    // late evening or an early morning job lies on another UTC day.
    void dayFilterUsesLocalDay_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("listed");
        // Akşam is 10 May 23:30 local, which is 20:30 UTC; Gece is 11 May 00:30 local, which is 10
        // May 21:30 UTC. A UTC compare would list both on 10 May and neither on 11 May.
        QTest::newRow("the evening's day") << QDate(2026, 5, 10) << QStringList{"Akşam"};
        QTest::newRow("the next day") << QDate(2026, 5, 11) << QStringList{"Gece"};
        QTest::newRow("the day before") << QDate(2026, 5, 9) << QStringList{};
    }
    void dayFilterUsesLocalDay() {
        QFETCH(QDate, day);
        QFETCH(QStringList, listed);
        // The expectations only hold in this zone, so the runner must set TZ.
        QCOMPARE(qEnvironmentVariable("TZ"), QStringLiteral("Europe/Istanbul"));
        Page p;
        p.provider->addDevice(listedJob("1", "Akşam", "servise-alindi", at(10, 23, 30)));
        p.provider->addDevice(listedJob("2", "Gece", "servise-alindi", at(11, 0, 30)));
        p.pickDay(day);
        QCOMPARE(p.listedNames(), listed);
        auto* button = p.child<QPushButton>("dayFilterButton");
        QCOMPARE(button->text(), day.toString("dd.MM.yyyy"));
        // The fake records each date request; the last one must offer the range from 1 January
        // 2020 to 1 January 2100.
        QCOMPARE(p.platform.dates.dateRequests.last().first, QDate(2020, 1, 1));
        QCOMPARE(p.platform.dates.dateRequests.last().last, QDate(2100, 1, 1));
        p.child<QToolButton>("dayFilterClear")->click();
        // Clearing puts back the button's prompt text and lists both jobs.
        QCOMPARE(button->text(), QStringLiteral("Tarihe Göre Filtrele"));
        QCOMPARE(p.listedNames().size(), 2);
    }

    // Twenty a page, newest first; from the last page any change of search or filter returns
    // to page 1.
    void pagesAndReturnsToFirstPage_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("pageAfter");
        // Twenty-one jobs fill two pages, and with no change the pager stays on the second.
        QTest::newRow("21, nothing changed") << 21 << "" << 2;
        QTest::newRow("41, search typed") << 41 << "search" << 1;
        QTest::newRow("41, status chosen") << 41 << "status" << 1;
        QTest::newRow("41, day picked") << 41 << "day" << 1;
        QTest::newRow("41, search emptied") << 41 << "clear" << 1;
    }
    // The search is typed before any job exists, and its "müşteri" matches every name, so all jobs
    // are still counted.
    void pagesAndReturnsToFirstPage() {
        QFETCH(int, count);
        QFETCH(QString, change);
        QFETCH(int, pageAfter);
        Page p;
        if (change == "clear")
            p.search("müşteri");
        // Ids run from 100 and times from 10 May 00:00 one minute apart, so the last one added is
        // the newest.
        for (int i = 0; i < count; ++i)
            p.provider->addDevice(listedJob(QString::number(100 + i),
                                            QStringLiteral("Müşteri %1").arg(i), "servise-alindi",
                                            at(10, 0, i)));
        // Rounds up: 21 gives (21 + 19) / 20 = 2 pages, and 41 gives 3.
        const int pages = (count + 19) / 20;
        QCOMPARE(p.page->table()->pageCount(), pages);
        // Newest first: with 41 jobs the first row is "Müşteri 40".
        QCOMPARE(p.listedNames().first(), QStringLiteral("Müşteri %1").arg(count - 1));
        QCOMPARE(p.listedNames().size(), 20);
        // pages − 1 clicks reach the last page; 41 = 2 × 20 + 1 leaves only the oldest, "Müşteri
        // 0", there.
        for (int i = 1; i < pages; ++i)
            p.child<QToolButton>("pagerNext")->click();
        QCOMPARE(p.listedNames(), QStringList{"Müşteri 0"});
        QVERIFY(!p.child<QToolButton>("pagerNext")->isEnabled());
        QVERIFY(p.child<QToolButton>("pagerPrevious")->isEnabled());
        // Each change still matches every job: "m" is in every name, this status is
        // servise-alindi, and 10 May is every job's day. So the page count stays the same and only
        // the current page returns to 1.
        if (change == "search")
            typeText(p.child<QLineEdit>("searchField"), "m");
        else if (change == "status")
            choose(p.child<QComboBox>("statusFilter"), "Hizmete Alındı");
        else if (change == "day")
            p.pickDay(QDate(2026, 5, 10));
        else if (change == "clear")
            p.child<QToolButton>("searchClear")->click();
        QCOMPARE(p.page->table()->currentPage(), pageAfter);
        QCOMPARE(p.page->table()->pageCount(), pages);
    }

    // A dropdown just picked keeps the focus; the wheel over it, or over the next one, scrolls
    // the page and changes neither: "Marka" stays Apple and "Model" keeps its choice.
    void wheelAfterAPickScrollsThePage() {
        // Installed before the page is built, so its widgets get the rule.
        applyTheme(*qApp); // the program's wheel rule
        Page p;
        p.provider->addServiceFormField(field(
            "marka",
            {.name = "Marka", .type = "dropdown", .options = QStringList{"Apple", "Samsung"}}));
        // Model's options depend on the value picked in Marka.
        p.provider->addServiceFormField(field(
            "model",
            {.name = "Model",
             .type = "dropdown",
             .order = 1,
             .parent = "marka",
             .dependent = OptionMap{{"Apple", {"iPhone 13", "iPhone 14"}}, {"Samsung", {"S21"}}}}));
        // A short window makes the form taller than its view, so the scroll area has a range to
        // move in.
        p.page->resize(1366, 500);
        p.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        auto* marka = p.child<QComboBox>("customField_marka");
        auto* modelBox = p.child<QComboBox>("customField_model");
        QVERIFY(marka && modelBox);
        QVERIFY(!modelBox->isEnabled()); // until "Marka" has a value
        // Walks up from the box to the first enclosing QScrollArea, the one whose bar the wheel
        // should move.
        QScrollArea* scroll = nullptr;
        for (QWidget* w = marka->parentWidget(); w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea*>(w);
        QVERIFY(scroll);
        // The 120-pixel margin leaves room above and below the box so the page can scroll either
        // way while the pointer stays over it.
        scroll->ensureWidgetVisible(marka, 0, 120);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

        // One notch each way over the box: the page moves, the choices stay.
        auto wheelBothWays = [&](QComboBox* box, const QString& modelShown) {
            QScrollBar* bar = scroll->verticalScrollBar();
            // Starts in the direction the bar can still move, then goes back, so both notches must
            // move it.
            const int first = bar->value() < bar->maximum() ? 1 : -1;
            for (const int notch : {first, -first}) {
                const int scrolled = bar->value();
                wheelOver(box, notch);
                QCOMPARE(marka->currentText(), QStringLiteral("Apple"));
                QVERIFY(modelBox->isEnabled());
                QCOMPARE(modelBox->currentText(), modelShown);
                // A moved bar shows the notch went to the page and not into the box.
                QVERIFY(bar->value() != scrolled);
            }
        };
        pickWithMouse(marka, "Apple");
        QVERIFY(marka->hasFocus());
        // Whatever Model shows after Apple is picked must survive the wheel.
        wheelBothWays(marka, modelBox->currentText());
        // A failing QCOMPARE inside the lambda returns only from the lambda, so the test stops
        // here itself.
        if (QTest::currentTestFailed())
            return;
        pickWithMouse(modelBox, "iPhone 14");
        QVERIFY(modelBox->hasFocus());
        wheelBothWays(modelBox, "iPhone 14");
        // Marka has lost the focus to Model and must still ignore the wheel.
        wheelBothWays(marka, "iPhone 14"); // no longer focused
        if (QTest::currentTestFailed())
            return;

        typeText(p.child<QLineEdit>("customerNameInput"), "Ayşe");
        typeText(p.child<QLineEdit>("phoneInput"), "5321112233");
        p.platform.dates.dateAnswer = QDate(2026, 5, 4);
        // The date picker is faked, so the click stores 4 May 2026 at once.
        p.child<QPushButton>("dateButton")->click();
        p.child<QPushButton>("createButton")->click();
        // Storing the job proves the values seen on screen are also the ones saved.
        QCOMPARE(storedCount("devices"), 1);
        const JsonMap& extra = p.provider->devices().first().extraFields;
        QCOMPARE(extra.text("marka"), QStringLiteral("Apple"));
        QCOMPARE(extra.text("model"), QStringLiteral("iPhone 14"));
    }

    // A whole job through the form: custom fields in stored order, then the fees and the staff
    // member, in the database's extra_fields; "Kaydet" is off while the store runs.
    void intakeStoresFullJob() {
        Page p;
        p.provider->addServiceFormField(field("brand"));
        p.provider->addServiceFormField(field(
            "kategori",
            {.type = "dropdown", .required = true, .options = QStringList{"Telefon", "Tablet"}}));
        // Model's options come from the value of kategori; only "Telefon" has any.
        auto model = field("model", {.type = "dropdown"});
        model.dependsOnFieldId = QStringLiteral("kategori");
        model.dependentOptions = OptionMap{{"Telefon", {"A1", "A2"}}};
        p.provider->addServiceFormField(model);
        // A required date field: the form shows no input for it, and the job is stored with ""
        // under its key.
        p.provider->addServiceFormField(field("garanti", {.type = "date", .required = true}));
        p.provider->addServiceFormField(field("not", {.type = "textarea"}));
        p.provider->addServiceFormField(field("adet", {.type = "number"}));
        Personnel usta;
        usta.id = "p1";
        usta.name = "Mehmet Usta";
        // A copy of the active member with another id and name, then made inactive, so the staff
        // box must leave it out.
        Personnel left = usta;
        left.id = "p2";
        left.name = "Eski Usta";
        left.isActive = false;
        p.provider->addPersonnel(usta);
        p.provider->addPersonnel(left);

        typeText(p.child<QLineEdit>("customerNameInput"), "Ayşe Yılmaz");
        auto* phone = p.child<QLineEdit>("phoneInput");
        typeText(phone, "5");
        // The first digit brings the "+90" prefix, and the cursor sits after it at position 4.
        QCOMPARE(phone->text(), QStringLiteral("+905"));
        QCOMPARE(phone->cursorPosition(), 4);
        // Spaces, the dash and the letter are dropped, leaving "+905321234567".
        typeText(phone, "32 123-45a67");
        QCOMPARE(phone->text(), QStringLiteral("+905321234567"));
        // The fees keep what was typed; the save reads them as meant.
        typeText(p.child<QLineEdit>("repairPriceInput"), "1.500,55");
        QCOMPARE(p.child<QLineEdit>("repairPriceInput")->text(), QStringLiteral("1.500,55"));
        // Stored as "250.50": one decimal digit is padded to two.
        typeText(p.child<QLineEdit>("partPriceInput"), "250,5");
        auto* staff = p.child<QComboBox>("personnelInput");
        QCOMPARE(staff->count(), 1); // active staff only
        choose(staff, "Mehmet Usta");
        p.platform.dates.dateAnswer = QDate(2026, 12, 20);
        p.child<QPushButton>("dateButton")->click();
        QCOMPARE(p.child<QPushButton>("dateButton")->text(), QStringLiteral("20.12.2026"));
        typeText(p.child<QLineEdit>("customField_brand"), "Apple");
        auto* modelBox = p.child<QComboBox>("customField_model");
        QVERIFY(!modelBox->isEnabled());
        choose(p.child<QComboBox>("customField_kategori"), "Telefon");
        QVERIFY(modelBox->isEnabled());
        choose(modelBox, "A2");
        QVERIFY(!p.child<QWidget>("customField_garanti"));
        p.child<QPlainTextEdit>("customField_not")->setPlainText("iki\nsatır");
        typeText(p.child<QLineEdit>("customField_adet"), "3 adet");
        typeText(p.child<QPlainTextEdit>("issueInput"), "Ekran kırık");

        QList<bool> enabledDuringStore;
        auto* create = p.child<QPushButton>("createButton");
        // Records the button's state each time the provider reports a change. The single false
        // below shows exactly one change, made while the button was off.
        connect(p.provider.get(), &AppProvider::changed, this,
                [&] { enabledDuringStore << create->isEnabled(); });
        create->click();

        QCOMPARE(enabledDuringStore, QList<bool>{false});
        QVERIFY(create->isEnabled());
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hizmet kaydı eklendi"));
        QCOMPARE(p.provider->devices().size(), 1);
        const Device& d = p.provider->devices().first();
        // The new job's id is the fake clock's fixed time in milliseconds since the epoch.
        QCOMPARE(d.id, QString::number(p.platform.clock.fixed.toMSecsSinceEpoch()));
        // Custom fields come in the order they were added, then repairPrice, partPrice and
        // personel. The fees are in the standard form: "1.500,55" becomes "1500.55" and "250,5"
        // becomes "250.50".
        QCOMPARE(rawExtraFields(d.id),
                 QStringLiteral(R"({"brand":"Apple","kategori":"Telefon","model":"A2",)"
                                R"("garanti":"","not":"iki\nsatır","adet":"3 adet",)"
                                R"("repairPrice":"1500.55","partPrice":"250.50",)"
                                R"("personel":"Mehmet Usta"})"));
        QCOMPARE(d.customerName, QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(d.phone, QStringLiteral("+905321234567"));
        QCOMPARE(d.issue, QStringLiteral("Ekran kırık"));
        QCOMPARE(d.brand, QStringLiteral("Apple"));
        QCOMPARE(d.model, QStringLiteral("A2"));
        QCOMPARE(d.status, QStringLiteral("servise-alindi"));
        const QStringList types = p.provider->sectorSettings().deviceTypes;
        // The job's type is the sector's first device type, or "Cihaz" when the list is empty.
        QCOMPARE(d.deviceType, types.isEmpty() ? QStringLiteral("Cihaz") : types.first());
        // A picked day is stored at midnight local time.
        QCOMPARE(d.date, QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        // The stored job leaves an empty form and shows in the list at once.
        QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QString());
        QCOMPARE(p.child<QLineEdit>("repairPriceInput")->text(), QString());
        QCOMPARE(p.child<QPushButton>("dateButton")->text(), QStringLiteral("Tarih seçiniz"));
        QCOMPARE(p.child<QLineEdit>("customField_brand")->text(), QString());
        QCOMPARE(staff->currentIndex(), -1);
        QCOMPARE(p.listedNames(), QStringList{"Ayşe Yılmaz"});
        // Column 1 shows the date as dd.MM.yyyy.
        QCOMPARE(p.page->table()->model()->index(0, 1).data().toString(),
                 QStringLiteral("20.12.2026"));
    }

    // A customer's name pasted from a list with its line break and tab is stored on one line.
    void pastedNameIsStoredOnOneLine() {
        applyTheme(*qApp);
        Page p;
        auto* name = p.child<QLineEdit>("customerNameInput");
        name->setFocus();
        // A carriage return, line feed and tab inside the name, as copied from a list.
        QGuiApplication::clipboard()->setText(QStringLiteral("Ayşe\r\nYılmaz\tIşık"));
        // Pasting through the key shortcut goes the same way as a user's paste into the focused
        // input.
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        typeText(p.child<QLineEdit>("phoneInput"), "5551112233");
        p.platform.dates.dateAnswer = QDate(2026, 3, 4);
        p.child<QPushButton>("dateButton")->click();
        p.child<QPushButton>("createButton")->click();
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hizmet kaydı eklendi"));
        // Read from the database itself, so the check covers what was stored and not only what is
        // shown.
        SQLite::Statement q(AppDatabase::instance().database(),
                            "SELECT customer_name FROM devices");
        QVERIFY(q.executeStep());
        // The CR LF pair becomes one space, as does the tab.
        QCOMPARE(QString::fromStdString(q.getColumn(0).getString()),
                 QStringLiteral("Ayşe Yılmaz Işık"));
    }

    // The fee inputs keep what was typed and the save reads it as a Turkish user means it
    // ("1.250,50" and "1250.50" are 1250.5, stored as "1250.50", which every reader takes); a
    // text that reads as no one amount stores nothing.
    void feeInputsTakeDecimalComma_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<double>("read");
        QTest::newRow("comma") << "1250,50"
                               << "1250.50" << 1250.5;
        QTest::newRow("thousands point") << "1.250,50"
                                         << "1250.50" << 1250.5;
        QTest::newRow("point before two digits") << "1250.50"
                                                 << "1250.50" << 1250.5;
        // A point followed by four digits reads as neither a decimal point nor a thousands group,
        // so it is refused.
        QTest::newRow("point before four digits") << "1250.5000"
                                                  << "" << 0.0;
        QTest::newRow("third decimal") << "12,345"
                                       << "" << 0.0;
        QTest::newRow("letters") << "abc"
                                 << "" << 0.0;
        QTest::newRow("nan") << "nan"
                             << "" << 0.0;
    }
    void feeInputsTakeDecimalComma() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(double, read);
        Page p;
        typeText(p.child<QLineEdit>("customerNameInput"), "Ali");
        typeText(p.child<QLineEdit>("phoneInput"), "5551112233");
        typeText(p.child<QLineEdit>("repairPriceInput"), typed);
        typeText(p.child<QLineEdit>("partPriceInput"), typed);
        p.platform.dates.dateAnswer = QDate(2026, 3, 4);
        p.child<QPushButton>("dateButton")->click();
        p.child<QPushButton>("createButton")->click();
        // An empty expectation means refused: no job, the error label under the repair fee is
        // shown, and the text typed stays.
        if (stored.isEmpty()) {
            QCOMPARE(p.provider->devices().size(), 0);
            QVERIFY(p.child<QLabel>("repairPriceError")->isVisibleTo(p.page.get()));
            QCOMPARE(p.child<QLineEdit>("repairPriceInput")->text(), typed);
            return;
        }
        QCOMPARE(p.provider->devices().size(), 1);
        const JsonMap& extra = p.provider->devices().first().extraFields;
        QCOMPARE(extra.text("repairPrice"), stored);
        QCOMPARE(extra.text("partPrice"), stored);
        // The report's reader and parseFiniteDecimal both take the stored text back as the same
        // amount.
        QCOMPARE(reportAmount(extra, "repairPrice"), read);
        QCOMPARE(parseFiniteDecimal(stored).value_or(0.0), read);
    }

    // A JSON null stored under a custom field (restored or older data) is a missing value:
    // the table shows "-", the search does not find "null", the detail rows leave it out.
    void storedNullReadsAsMissing() {
        Page p;
        // This overload sets the label, which becomes the table's column header.
        p.provider->addServiceFormField(field(QStringLiteral("renk"), QStringLiteral("Renk")));
        // The nulls stand in JSON for a custom field and for a fee.
        p.provider->addDevice(listedJob("0001", "Ayşe", "servise-alindi", at(3),
                                        R"({"renk":null,"repairPrice":null})"));
        QCOMPARE(p.listedNames(), QStringList{"Ayşe"});
        auto* model = p.page->table()->model();
        // Finds the column whose header is the field's label; it stays −1 if no such column
        // exists.
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Renk"))
                column = c;
        QVERIFY(column >= 0);
        QCOMPARE(model->index(0, column).data().toString(), QStringLiteral("-"));
        p.search("null");
        QCOMPARE(p.listedNames(), QStringList());
        const Device stored = p.provider->devices().first();
        // The detail rows are built straight from the stored job, without opening the dialog.
        const DetailRows rows =
            ServiceDetailDialog::detailRows(stored, p.provider->serviceFormSettings().fields);
        const auto shown = rows.shown();
        for (const auto& [label, value] : shown) {
            QVERIFY2(value != QStringLiteral("null"), qPrintable(label));
            QVERIFY(label != QStringLiteral("Renk"));
        }
    }

    // What stops "Hizmet Kaydı Oluştur" before anything is stored.
    void intakeRefusesIncompleteForm_data() {
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("message");
        // Nothing filled: the name, the phone and both required custom fields show their errors.
        QTest::newRow("empty form") << false << false << false << false
                                    << QStringList{"customerNameError", "phoneError",
                                                   "customFieldError_seri", "customFieldError_tur"}
                                    << "";
        // A one-space name and the phone "0212" raise no error of their own here, so only the two
        // custom fields are flagged.
        QTest::newRow("required custom fields empty")
            << true << true << false << true
            << QStringList{"customFieldError_seri", "customFieldError_tur"} << "";
        // Everything but the date: no field error, only the message bar's text.
        QTest::newRow("no date") << true << true << true << false << QStringList{}
                                 << "Tarih seçmelisiniz";
    }
    void intakeRefusesIncompleteForm() {
        QFETCH(bool, name);
        QFETCH(bool, phone);
        QFETCH(bool, custom);
        QFETCH(bool, date);
        QFETCH(QStringList, errors);
        QFETCH(QString, message);
        Page p;
        p.provider->addServiceFormField(field("seri", {.required = true}));
        p.provider->addServiceFormField(
            field("tur", {.type = "dropdown", .required = true, .options = QStringList{"Laptop"}}));
        if (name)
            typeText(p.child<QLineEdit>("customerNameInput"), " ");
        if (phone)
            typeText(p.child<QLineEdit>("phoneInput"), "0212");
        if (custom) {
            typeText(p.child<QLineEdit>("customField_seri"), "X");
            choose(p.child<QComboBox>("customField_tur"), "Laptop");
        }
        if (date) {
            p.platform.dates.dateAnswer = QDate(2026, 1, 2);
            p.child<QPushButton>("dateButton")->click();
        }
        p.child<QPushButton>("createButton")->click();
        QStringList shown;
        // Error labels are found by name, those ending in "Error" or containing "Error_" as the
        // custom ones do, and kept only when visible.
        for (auto* label : p.page->findChildren<QLabel*>())
            if (label->objectName().endsWith("Error") || label->objectName().contains("Error_"))
                if (label->isVisible())
                    shown << label->objectName();
        // Both lists are sorted so the order in which labels are found does not matter.
        shown.sort();
        errors.sort();
        QCOMPARE(shown, errors);
        for (auto* label : p.page->findChildren<QLabel*>())
            if (label->isVisible() && errors.contains(label->objectName()))
                QCOMPARE(label->text(), QStringLiteral("Zorunlu alan"));
        QCOMPARE(MessageBar::lastMessage().text, message);
        QCOMPARE(storedCount("devices"), 0);
        // A refused save leaves the name as typed, even a single space.
        QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), name ? " " : "");
    }

    // Six custom fields, the last one required: every one has its half-width slot on screen
    // (nothing clipped) at a laptop's size; a refused save shows and focuses the required one,
    // and its "Zorunlu alan" goes once it is typed into.
    void sixCustomFieldsAllShow_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1024x768") << QSize(1024, 768);
    }
    void sixCustomFieldsAllShow() {
        QFETCH(QSize, window);
        Page p;
        // Fields f1 to f6 in that order; only f6 is required.
        for (int i = 1; i <= 6; ++i)
            p.provider->addServiceFormField(
                field(QStringLiteral("f%1").arg(i),
                      {.name = QStringLiteral("Alan %1").arg(i), .required = i == 6, .order = i}));
        p.page->resize(window);
        p.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        auto* block = p.child<QWidget>("intakeCustomFields");
        auto* form = p.child<QWidget>("intakeForm");
        // Waits until layout has given the block its height.
        QTRY_VERIFY(block->height() > 0);
        // Two columns with 8 pixels taken from each; a 900-pixel block would give slots of 442
        // pixels, allowed ±1.
        const int slotWidth = block->width() / 2 - 8;
        for (int i = 1; i <= 6; ++i) {
            const QString id = QStringLiteral("f%1").arg(i);
            auto* input = p.child<QLineEdit>("customField_" + id);
            QVERIFY2(input && input->isVisible(), qPrintable(id));
            // Inside its block and the block inside the form: drawn, not laid out and cut.
            const QRect inBlock(input->mapTo(block, QPoint(0, 0)), input->size());
            QVERIFY2(block->rect().contains(inBlock), qPrintable(id));
            // Retried because the form may still be settling its layout after the resize.
            QTRY_VERIFY2(
                form->rect().contains(QRect(block->mapTo(form, QPoint(0, 0)), block->size())),
                qPrintable(id));
            auto* slot = p.child<QWidget>("customFieldSlot_" + id);
            QVERIFY2(qAbs(slot->width() - slotWidth) <= 1, qPrintable(id));
        }
        // Two a row: the fifth and sixth lie below the first two.
        QVERIFY(p.child<QWidget>("customFieldSlot_f5")->y() >
                p.child<QWidget>("customFieldSlot_f3")->y());

        typeText(p.child<QLineEdit>("customerNameInput"), "Ali");
        typeText(p.child<QLineEdit>("phoneInput"), "5551112233");
        p.platform.dates.dateAnswer = QDate(2026, 3, 4);
        p.child<QPushButton>("dateButton")->click();
        p.child<QPushButton>("createButton")->click();
        // Name, phone and date are filled; only the empty f6 refuses the save.
        QCOMPARE(storedCount("devices"), 0);
        auto* required = p.child<QLineEdit>("customField_f6");
        auto* error = p.child<QLabel>("customFieldError_f6");
        QVERIFY(error->isVisible());
        // Retried because the focus may move after the click has returned.
        QTRY_VERIFY(required->hasFocus());
        // Scrolled into the page's view.
        auto* scroll = p.page->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // The input's rectangle in the viewport's coordinates must lie fully inside the visible
        // area.
        const QRect inViewport(required->mapTo(scroll->viewport(), QPoint(0, 0)), required->size());
        const QRect view = scroll->viewport()->rect();
        QVERIFY(inViewport.top() >= view.top() && inViewport.bottom() <= view.bottom());
        QVERIFY(view.contains(inViewport.topLeft()));
        typeText(required, "X");
        // Typing into the required field hides its error without another save.
        QVERIFY(error->isHidden());
        p.child<QPushButton>("createButton")->click();
        QCOMPARE(storedCount("devices"), 1);
        QCOMPARE(p.provider->devices().first().extraFields.text("f6"), QStringLiteral("X"));
        // After a stored job the cursor returns to the first input.
        QVERIFY(p.child<QLineEdit>("customerNameInput")->hasFocus());
    }

    // A failed store keeps every input as typed and says why; the button is usable again.
    void failedIntakeKeepsTheForm() {
        Page p;
        p.provider->addServiceFormField(field("seri"));
        typeText(p.child<QLineEdit>("customerNameInput"), "Ali");
        typeText(p.child<QLineEdit>("phoneInput"), "5551112233");
        typeText(p.child<QLineEdit>("customField_seri"), "SN1");
        p.platform.dates.dateAnswer = QDate(2026, 3, 4);
        p.child<QPushButton>("dateButton")->click();
        // Dropping the table makes the next store fail inside the database.
        AppDatabase::instance().database().exec("DROP TABLE devices");
        p.child<QPushButton>("createButton")->click();
        QVERIFY(MessageBar::lastMessage().text.startsWith("Hizmet kaydı eklenemedi: "));
        QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QStringLiteral("Ali"));
        // The phone is kept as the form formatted it, with its +90 prefix.
        QCOMPARE(p.child<QLineEdit>("phoneInput")->text(), QStringLiteral("+905551112233"));
        QCOMPARE(p.child<QLineEdit>("customField_seri")->text(), QStringLiteral("SN1"));
        QCOMPARE(p.child<QPushButton>("dateButton")->text(), QStringLiteral("04.03.2026"));
        QVERIFY(p.child<QPushButton>("createButton")->isEnabled());
    }

    // "Kaydet" writes the typed texts as they are, keeps every other key of the job and
    // the table shows the change; a failed store keeps the dialog open.
    void editDialogSaves_data() {
        QTest::addColumn<bool>("storeFails");
        QTest::newRow("stored") << false;
        QTest::newRow("store fails") << true;
    }
    void editDialogSaves() {
        QFETCH(bool, storeFails);
        Page p;
        // A required dropdown and a date-type field, edited below with a combo box and a plain
        // text input.
        p.provider->addServiceFormField(field(
            "renk",
            {.type = "dropdown", .required = true, .options = QStringList{"Siyah", "Beyaz"}}));
        p.provider->addServiceFormField(field("seri", {.type = "date"}));
        // The only staff member is inactive, so the dialog offers no staff box.
        Personnel left;
        left.id = "p1";
        left.name = "Eski Usta";
        left.isActive = false;
        p.provider->addPersonnel(left);
        // "eski" belongs to no field; the save must keep it.
        p.provider->addDevice(listedJob("1", "Ayşe", "parca-bekliyor", at(3, 9),
                                        R"({"renk":"Siyah","eski":"kalır","repairPrice":"100",)"
                                        R"("personel":"Eski Usta"})"));
        const Device original = p.provider->devices().first();

        ServiceEditDialog dialog(*p.provider, original, p.provider->serviceFormSettings().fields,
                                 p.page.get());
        dialog.show();
        QVERIFY(!dialog.findChild<QComboBox*>("editPersonnelInput")); // no active staff
        QCOMPARE(dialog.findChild<QLineEdit*>("editRepairPriceInput")->text(), "100");
        // The name is cleared and stored empty: the dialog does not refuse an empty name.
        dialog.findChild<QLineEdit*>("editNameInput")->clear();
        auto* phone = dialog.findChild<QLineEdit*>("editPhoneInput");
        phone->clear();
        typeText(phone, "5551112233");
        auto* fee = dialog.findChild<QLineEdit*>("editRepairPriceInput");
        fee->clear();
        typeText(fee, "1250,50");
        choose(dialog.findChild<QComboBox*>("customField_renk"), "Beyaz");
        // The date-type field takes typed text, and the save stores it as typed.
        typeText(dialog.findChild<QLineEdit*>("customField_seri"), "01.02.2026");
        p.platform.dates.dateAnswer = QDate(2026, 6, 1);
        dialog.findChild<QPushButton*>("editDateButton")->click();
        // The table is dropped after the edits, so only the save itself fails.
        if (storeFails)
            AppDatabase::instance().database().exec("DROP TABLE devices");
        dialog.findChild<QPushButton*>("editSaveButton")->click();

        if (storeFails) {
            QVERIFY(MessageBar::lastMessage().text.startsWith("Güncellenemedi: "));
            QVERIFY(dialog.isVisible());
            QCOMPARE(phone->text(), QStringLiteral("5551112233"));
            QVERIFY(dialog.findChild<QPushButton*>("editSaveButton")->isEnabled());
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hizmet kaydı güncellendi"));
        const Device& d = p.provider->devices().first();
        QCOMPARE(d.customerName, QString());
        QCOMPARE(d.phone, QStringLiteral("5551112233")); // no phone rule in the dialog
        QCOMPARE(d.status, original.status);
        QCOMPARE(d.date, QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
        // Existing keys keep their places. personel becomes "" because no staff box was shown, and
        // partPrice "" and the new seri follow at the end.
        QCOMPARE(rawExtraFields("1"),
                 QStringLiteral(R"({"renk":"Beyaz","eski":"kalır","repairPrice":"1250.50",)"
                                R"("personel":"","partPrice":"","seri":"01.02.2026"})"));
        auto* model = p.page->table()->model();
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("01.06.2026"));
        // Column 2 holds the name, now empty, and column 3 the phone.
        QCOMPARE(model->index(0, 2).data().toString(), QString());
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("5551112233"));
        // The field was added with no name, so its column header is its id.
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("renk"));
        QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("Beyaz"));
    }

    // A fee is stored when it is empty or reads as the amount meant, in the standard form;
    // any other text keeps the dialog open with the failure text, stores nothing and reports
    // no success.
    void editDialogFees_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::addColumn<QString>("stored");
        // The two dialog inputs under test; each error label is found by adding "Error" to the
        // input's name.
        const QString fee = QStringLiteral("editRepairPriceInput");
        const QString cost = QStringLiteral("editPartPriceInput");
        QTest::newRow("fee with a comma") << fee << "1250,50"
                                          << ""
                                          << "1250.50";
        QTest::newRow("fee with thousands") << fee << "1.250,50"
                                            << ""
                                            << "1250.50";
        QTest::newRow("fee with a point") << fee << "1250.50"
                                          << ""
                                          << "1250.50";
        // The points do not split the digits into groups of three, so the text reads as no amount.
        QTest::newRow("fee with a point that reads as no amount")
            << fee << "1.25.000"
            << "Ücret okunamadı: nokta binleri üçerli ayırır (örnek: 1.250,50)"
            << "";
        QTest::newRow("fee, three decimals")
            << fee << "12,345"
            << "Ücret en fazla 2 ondalık basamak alabilir (örnek: 1.250,50)"
            << "";
        // An emptied fee is stored as "".
        QTest::newRow("fee emptied") << fee << ""
                                     << ""
                                     << "";
        QTest::newRow("fee in letters") << fee << "abc"
                                        << "Ücret geçerli bir sayı olmalı (örnek: 1.250,50)"
                                        << "";
        QTest::newRow("fee nan") << fee << "nan"
                                 << "Ücret geçerli bir sayı olmalı (örnek: 1.250,50)"
                                 << "";
        // A word in place of the digits is refused as not a number.
        QTest::newRow("fee in words") << fee << "yüz,50"
                                      << "Ücret geçerli bir sayı olmalı (örnek: 1.250,50)"
                                      << "";
        QTest::newRow("cost with a comma") << cost << "80,25"
                                           << ""
                                           << "80.25";
        QTest::newRow("cost emptied") << cost << ""
                                      << ""
                                      << "";
        QTest::newRow("cost in letters") << cost << "abc"
                                         << "Gider geçerli bir sayı olmalı (örnek: 1.250,50)"
                                         << "";
        QTest::newRow("cost nan") << cost << "nan"
                                  << "Gider geçerli bir sayı olmalı (örnek: 1.250,50)"
                                  << "";
    }
    void editDialogFees() {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        Page p;
        p.provider->addDevice(listedJob("1", "Ayşe", "servise-alindi", at(3),
                                        R"({"repairPrice":"100","partPrice":"40"})"));
        ServiceEditDialog dialog(*p.provider, p.provider->devices().first(),
                                 p.provider->serviceFormSettings().fields, p.page.get());
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(input);
        edit->clear();
        typeText(edit, typed);
        // Clears any earlier message so a stale success cannot pass the check.
        MessageBar::clearLastMessage();
        // A real mouse click, not a direct click() call.
        QTest::mouseClick(dialog.findChild<QPushButton*>("editSaveButton"), Qt::LeftButton);

        const JsonMap& extra = p.provider->devices().first().extraFields;
        const bool isFee = input == QStringLiteral("editRepairPriceInput");
        if (refusal.isEmpty()) {
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hizmet kaydı güncellendi"));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(extra.text(isFee ? "repairPrice" : "partPrice"), stored);
            // The other fee, preset "40", reads back as the same amount.
            QCOMPARE(extra.text(isFee ? "partPrice" : "repairPrice"), isFee ? "40.00" : "100.00");
            return;
        }
        QCOMPARE(MessageBar::lastMessage().text, refusal);
        // The same refusal appears in the message bar and under the input.
        QCOMPARE(dialog.findChild<QLabel*>(input + "Error")->text(), refusal);
        QVERIFY(dialog.findChild<QLabel*>(input + "Error")->isVisibleTo(&dialog));
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), typed);
        // The refused input takes the focus.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(edit));
        // Nothing was written: the raw text is still the preset.
        QCOMPARE(rawExtraFields("1"), QStringLiteral(R"({"repairPrice":"100","partPrice":"40"})"));
        QVERIFY(dialog.findChild<QPushButton*>("editSaveButton")->isEnabled());
    }

    // A job whose custom-field text was cut and whose notes are no list is listed with
    // defaults. Editing its phone keeps both as stored; typing into a custom field of the text
    // that could not be read is refused with its reason, and nothing is stored.
    void editOfAHalfReadJobKeepsWhatWasNotRead_data() {
        QTest::addColumn<bool>("typesCustomField");
        QTest::newRow("only the phone") << false;
        QTest::newRow("a custom field too") << true;
    }
    void editOfAHalfReadJobKeepsWhatWasNotRead() {
        QFETCH(bool, typesCustomField);
        Page p;
        p.provider->addServiceFormField(field("sarj", "Şarj Aleti"));
        p.provider->addDevice(listedJob("1", "Ayşe", "servise-alindi", at(3)));
        // The JSON text breaks off inside the fee's value, so it cannot be parsed.
        const QString cut = QStringLiteral("{\"sarj\":\"Var\",\"repairPrice\":\"15");
        // With no WHERE clause this sets every row, and the only row is job "1".
        SQLite::Statement corrupt(AppDatabase::instance().database(),
                                  "UPDATE devices SET extra_fields = ?, notes = 'Müşteri aradı'");
        corrupt.bind(1, cut.toStdString());
        corrupt.exec();
        // Reloading makes the provider read the cut text, which leaves its extra fields empty.
        p.provider->loadAllData();
        QVERIFY(p.provider->devices().first().extraFields.isEmpty());

        ServiceEditDialog dialog(*p.provider, p.provider->devices().first(),
                                 p.provider->serviceFormSettings().fields, p.page.get());
        dialog.show();
        auto* phone = dialog.findChild<QLineEdit*>("editPhoneInput");
        phone->clear();
        typeText(phone, "5559998877");
        if (typesCustomField)
            typeText(dialog.findChild<QLineEdit*>("customField_sarj"), "Yok");
        MessageBar::clearLastMessage();
        QTest::mouseClick(dialog.findChild<QPushButton*>("editSaveButton"), Qt::LeftButton);

        // Whether or not the save went through, the unread text stays exactly as stored.
        QCOMPARE(rawExtraFields("1"), cut);
        SQLite::Statement q(AppDatabase::instance().database(), "SELECT notes, phone FROM devices");
        QVERIFY(q.executeStep());
        // The notes text is also left as stored.
        QCOMPARE(QString::fromStdString(q.getColumn(0).getString()),
                 QStringLiteral("Müşteri aradı"));
        const QString storedPhone = QString::fromStdString(q.getColumn(1).getString());
        if (!typesCustomField) {
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hizmet kaydı güncellendi"));
            QCOMPARE(storedPhone, QStringLiteral("5559998877"));
            return;
        }
        const QString text = MessageBar::lastMessage().text;
        QVERIFY2(text.startsWith(QStringLiteral("Güncellenemedi: ")) &&
                     text.endsWith(QStringLiteral("Bu kaydın özel alanları okunamadığından "
                                                  "değiştirilemez; diğer bilgilerini "
                                                  "değiştirip kaydedebilirsiniz")),
                 qPrintable(text));
        QVERIFY(dialog.isVisible());
        // The refused save also leaves the phone as listedJob made it for id "1".
        QCOMPARE(storedPhone, QStringLiteral("+905321230001"));
    }

    // Enter in a single-line field of the edit dialog means "Kaydet" (never the date picker);
    // Esc closes it and stores nothing.
    void editDialogKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter saves") << int(Qt::Key_Return);
        QTest::newRow("Esc closes") << int(Qt::Key_Escape);
    }
    void editDialogKeyboard() {
        QFETCH(int, key);
        Page p;
        p.provider->addDevice(listedJob("1", "Ayşe", "servise-alindi", at(3)));
        ServiceEditDialog dialog(*p.provider, p.provider->devices().first(),
                                 p.provider->serviceFormSettings().fields, p.page.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("editNameInput");
        name->setFocus();
        name->selectAll();
        // setText replaces the whole name, so no typing happens in the field.
        name->setText(QStringLiteral("Ayşe Işık"));
        QTest::keyClick(name, Qt::Key(key));
        // The key must not reach the date button: the fake saw no date request.
        QCOMPARE(p.platform.dates.dateRequests.size(), 0);
        // Retried because the dialog closes after the key event is handled.
        QTRY_VERIFY(!dialog.isVisible());
        const bool saved = key == Qt::Key_Return;
        QCOMPARE(dialog.result(), saved ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(p.provider->devices().first().customerName,
                 saved ? QStringLiteral("Ayşe Işık") : QStringLiteral("Ayşe"));
    }

    // Tab follows the eye: the intake's inputs, its custom fields (made after the list below
    // it) next, then "Hizmet Kaydı Oluştur" and only then the list's search. After a stored
    // job the cursor is back in the first input.
    void tabFollowsTheFormAndSaveReturnsToIt() {
        applyTheme(*qApp);
        Page p;
        p.provider->addServiceFormField(field("marka", "Marka"));
        p.provider->addServiceFormField(field("renk", {.name = "Renk", .required = true}));
        p.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        // Lets pending layout and focus events run before the Tab walk starts.
        QCoreApplication::processEvents();
        p.child<QLineEdit>("customerNameInput")->setFocus();
        QStringList visited;
        // Ten Tab presses from the name input, recording where the focus lands after each one.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"phoneInput", "repairPriceInput", "partPriceInput", "dateButton",
                              "personnelInput", "issueInput", "customField_marka",
                              "customField_renk", "createButton", "searchField"}));

        typeText(p.child<QLineEdit>("customerNameInput"), "Ayşe");
        typeText(p.child<QLineEdit>("phoneInput"), "5321112233");
        typeText(p.child<QLineEdit>("customField_renk"), "Beyaz");
        p.platform.dates.dateAnswer = QDate(2026, 5, 4);
        p.child<QPushButton>("dateButton")->click();
        auto* create = p.child<QPushButton>("createButton");
        create->setFocus();
        // Space on the focused button activates it as a click would.
        QTest::keyClick(create, Qt::Key_Space);
        QCOMPARE(p.provider->devices().size(), 1);
        // After a stored job the focus is back in the name input.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("customerNameInput"));
    }

    // Every list search folds with the Turkish table: "ışık", "IŞIK" and "İSMAİL" find
    // "Ayşe Işık" and "İsmail".
    void searchFoldsTurkishLetters_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("ışık") << "ışık" << QStringList{"Ayşe Işık"};
        QTest::newRow("IŞIK") << "IŞIK" << QStringList{"Ayşe Işık"};
        QTest::newRow("İSMAİL") << "İSMAİL" << QStringList{"İsmail Kaya"};
        QTest::newRow("ismail") << "ismail" << QStringList{"İsmail Kaya"};
    }
    void searchFoldsTurkishLetters() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Page p;
        p.provider->addDevice(listedJob("1", "Ayşe Işık", "servise-alindi", at(1)));
        p.provider->addDevice(listedJob("2", "İsmail Kaya", "servise-alindi", at(2)));
        p.provider->addDevice(listedJob("3", "Mehmet Er", "servise-alindi", at(3)));
        p.search(query);
        // "Mehmet Er" never matches any of these queries.
        QCOMPARE(p.listedNames(), found);
    }

    // The detail button of each row is named after its job's id, and clicking it emits
    // detailRequested with that id.
    void detailButtonAsksForTheJob() {
        Page p;
        p.provider->addDevice(listedJob("1", "Eski", "servise-alindi", at(1)));
        p.provider->addDevice(listedJob("2", "Yeni", "servise-alindi", at(2)));
        QSignalSpy spy(p.page.get(), &ServiceDeviceManagement::detailRequested);
        p.page->table()->findChild<QToolButton*>("detailButton_1")->click();
        QCOMPARE(spy.size(), 1);
        // The signal's first argument is the job id as text.
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("1"));
    }

    // A shop's jobs of one day share their date: the job just taken in through the form is
    // the first row, intake after intake and when the list is read again; with a whole page of
    // that day's jobs before it, it is still on page 1.
    void newestIntakeFirstWithinItsDay_data() {
        QTest::addColumn<int>("earlier"); // jobs of that day before the intakes
        QTest::newRow("three intakes after one job of the day") << 1;
        QTest::newRow("past twenty jobs of the day") << 20;
    }
    void newestIntakeFirstWithinItsDay() {
        QFETCH(int, earlier);
        Page p;
        const QDate day(2026, 5, 10);
        // 11 May 00:00, one day later than the intakes, so it stays above them all.
        p.provider->addDevice(listedJob("9001", "Sonraki gün", "servise-alindi", at(11, 0)));
        // Ids 1001 upward, all at midnight of the intake day, the same time a day picked in the
        // form is stored with.
        for (int i = 1; i <= earlier; ++i)
            p.provider->addDevice(listedJob(QString::number(1000 + i),
                                            QStringLiteral("Önceki %1").arg(i), "servise-alindi",
                                            QDateTime(day, QTime(0, 0))));
        // A job of the previous day, listed below the whole day's jobs.
        p.provider->addDevice(listedJob("9002", "Önceki gün", "servise-alindi", at(9, 0)));
        const QStringList taken{"Müşteri 1", "Müşteri 2", "Müşteri 3"};
        for (const QString& name : taken) {
            typeText(p.child<QLineEdit>("customerNameInput"), name);
            typeText(p.child<QLineEdit>("phoneInput"), "5321234567");
            p.platform.dates.dateAnswer = day;
            QTest::mouseClick(p.child<QPushButton>("dateButton"), Qt::LeftButton);
            QTest::mouseClick(p.child<QPushButton>("createButton"), Qt::LeftButton);
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hizmet kaydı eklendi"));
            // The new job's id is the clock's time in milliseconds, so each intake gets a larger
            // id than the one before.
            p.platform.clock.advance(std::chrono::seconds(1)); // the next job's id
            QCOMPARE(p.page->table()->currentPage(), 1);
            QCOMPARE(p.listedNames().value(0), QStringLiteral("Sonraki gün"));
            QCOMPARE(p.listedNames().value(1), name);
        }
        // Within the shared date the expected order goes by larger id first: the three intakes,
        // then the earlier job with the largest id, 1000 + earlier.
        const QStringList newestFirst{"Sonraki gün", "Müşteri 3", "Müşteri 2", "Müşteri 1",
                                      "Önceki " + QString::number(earlier)};
        QCOMPARE(p.listedNames().mid(0, 5), newestFirst);
        // Read again from the database: the same order.
        p.page.reset();
        p.provider = test::loadedProvider();
        p.open();
        QCOMPARE(p.listedNames().mid(0, 5), newestFirst);
        // earlier + 5 jobs in all: 6 fit on one page, and 25 need (25 + 19) / 20 = 2.
        QCOMPARE(p.page->table()->pageCount(), (earlier + 5 + 19) / 20);
    }
};

// Creates the application object and runs every private slot, each _data slot feeding its test's
// rows; the moc include is needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestServicePage)
#include "test_service_page.moc"
