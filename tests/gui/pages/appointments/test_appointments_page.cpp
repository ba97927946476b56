/*
 * Drives the appointments page through a page fixture whose clock and date pickers the tests set,
 * and checks what the page lists, counts, groups and stores. Each test builds its own Page, seeds
 * appointments through the provider before open() so the first view already holds them, then reads
 * results from widgets found by object name or straight from the appointments table through
 * storedAppointments. The form tests fill inputs with typeText and choose, press "Kaydet", and
 * compare stored columns and the extra_fields JSON text. Data-driven tests pair a _data function
 * with the slot of the same name.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/appointments/appointment_form.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "test_support.h"
#include "widgets/count_card_row.h"
#include "widgets/message_bar.h"
#include "widgets/month_calendar.h"
#include "widgets/paged_record_table.h"
#include "widgets/pager.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// The fake clock's today is 16 December 2026, 10:30.
Appointment booked(const QString& id, const QDateTime& date, const QString& time,
                   const QString& status = QStringLiteral("kayit-alindi"),
                   const QString& name = QStringLiteral("Ali Veli")) {
    // The phone is the id padded on the left with zeros to four characters, so "3" gives
    // "+905320000003" and "90" gives "+905320000090"; longer ids such as "1611" are not cut. Each
    // id therefore gets its own phone.
    return appointment(id, name, date,
                       {.phone = QStringLiteral("+90532000") + id.rightJustified(4, '0'),
                        .issue = QStringLiteral("Bakım"),
                        .time = time,
                        .status = status});
}

// One row of the appointments table as read back; date holds the stored integer, which the tests
// compare against toMSecsSinceEpoch of the expected day.
struct StoredAppointment {
    QString id, phone, time, status, extra;
    qint64 date = 0;
    int duration = 0;
};

// Reads the table directly rather than through the provider, so a test sees what reached the
// database. Rows come back ordered by the id text, which lets tests index them; ids of equal
// length, such as a series' ms + i, sort numerically.
QList<StoredAppointment> storedAppointments() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT id, phone, appointment_time, status, extra_fields, "
                        "appointment_date, estimated_duration FROM appointments ORDER BY id");
    QList<StoredAppointment> out;
    while (q.executeStep()) {
        // Text columns are read as std::string and turned into QString; q is captured by
        // reference, so the lambda reads the current step's row.
        auto text = [&](int i) { return QString::fromStdString(q.getColumn(i).getString()); };
        // The braces follow StoredAppointment's field order, and the column indices follow the
        // SELECT list; changing either means changing both.
        out.append({text(0), text(1), text(2), text(3), text(4), q.getColumn(5).getInt64(),
                    q.getColumn(6).getInt()});
    }
    return out;
}

struct Page : test::PageFixture<Appointments> {
    // Only the rows of the table's current page, each mapped through the page to its appointment
    // id in shown order.
    QStringList listedIds() const {
        QStringList ids;
        for (int r : page->table()->visibleRecords())
            ids << page->appointmentAt(r).id;
        return ids;
    }
    QString count() const { return child<QLabel>("listCount")->text(); }
    // Goes through the provider, so appointments added before open() appear in the page's first
    // view.
    void add(const QList<Appointment>& list) {
        for (const Appointment& a : list)
            provider->addAppointment(a);
    }
    // Fills the same five inputs whose error labels requiredFields expects for an empty form. The
    // fee's comma and the bare "300" are stored as "750.50" and "300.00", as the later tests
    // check.
    void fillForm() {
        typeText(child<QLineEdit>("customerNameInput"), QStringLiteral("Ayşe Kaya"));
        typeText(child<QLineEdit>("phoneInput"), QStringLiteral("5321234567"));
        typeText(child<QLineEdit>("issueInput"), QStringLiteral("Ekran değişimi"));
        typeText(child<QLineEdit>("feeInput"), QStringLiteral("750,50"));
        typeText(child<QLineEdit>("partPriceInput"), QStringLiteral("300"));
    }
    QPushButton* saveButton() const { return child<QPushButton>("saveButton"); }
};

} // namespace

// QtTest runs the private slots one after another, in declared order; each test makes its own
// Page, so none depends on another's state.
class TestAppointmentsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyPage();
    void listKeepsComingOnesUnlessADayIsChosen();
    void listOrdersByDayThenTime();
    void paging_data();
    void paging();
    void statusFilterNarrowsTheListNotTheCards();
    void searchByNameAndStoredPhone();
    void upcomingPanelGroupsTheComingWeek();
    void upcomingTilesHoldTheirLines_data();
    void upcomingTilesHoldTheirLines();
    void calendarDotsBadgeAndChoice();
    void singleAppointmentLandsInOrder();
    void requiredFields();
    void amountInputsTakeADecimalComma_data();
    void amountInputsTakeADecimalComma();
    void seriesPaidInAdvance();
    void seriesWithAFailedAddStoresNothing();
    void seriesSlotWithoutDurationStoresNothing();
    void pickersOpenInsideTheirRange();
};

void TestAppointmentsPage::initTestCase() {
    // Runs once before every test; the tile layout test measures heights and widths, which depend
    // on these fonts and sizes.
    applyTheme(*qApp); // the program's look: its buttons' heights, its fonts
}

void TestAppointmentsPage::emptyPage() {
    Page p;
    p.open();
    // With nothing stored, all four summary cards read zero, the upcoming panel stays hidden and
    // the day filter shows its prompt and no clear button.
    QCOMPARE(p.page->findChild<CountCardRow*>("appointmentSummary")->counts(),
             QList<int>({0, 0, 0, 0}));
    QVERIFY(!p.child<QWidget>("upcomingPanel")->isVisible());
    QCOMPARE(p.count(), QStringLiteral("Toplam 0 randevu"));
    QCOMPARE(p.page->table()->emptyTextShown(), std::optional<QString>("Henüz kayıt yok."));
    QCOMPARE(p.child<QLabel>("dayFilterLabel")->text(), QStringLiteral("Tarih Seç"));
    QVERIFY(!p.child<QPushButton>("dayFilterClear")->isVisible());
}

void TestAppointmentsPage::listKeepsComingOnesUnlessADayIsChosen() {
    Page p;
    // Today at 09:00 is past, at 10:30 is now (not coming), at 11:00 is coming.
    p.add({booked("1", december(16), "09:00"), booked("2", december(16), "10:30"),
           booked("3", december(16), "11:00"), booked("4", december(15), "15:00"),
           booked("5", december(18), "08:00")});
    p.open();
    // Only ids 3 and 5 are after the clock's 10:30 on the 16th; 2 at exactly 10:30 counts as now,
    // not coming.
    QCOMPARE(p.listedIds(), QStringList({"3", "5"}));
    QCOMPARE(p.count(), QStringLiteral("Toplam 2 randevu"));

    // A chosen day replaces the coming-only rule: every appointment of that day is listed, past
    // ones included, and the badge counts them.
    p.page->setFilterDate(december(16));
    QCOMPARE(p.listedIds(), QStringList({"1", "2", "3"}));
    QVERIFY(!p.child<QWidget>("upcomingPanel")->isVisible());
    QCOMPARE(p.child<QLabel>("dayFilterLabel")->text(), QStringLiteral("16.12.2026"));
    QCOMPARE(p.child<QLabel>("dayFilterBadge")->text(), QStringLiteral("3"));

    // Clearing brings back the coming-only list and leaves no filter date at all.
    p.child<QPushButton>("dayFilterClear")->click();
    QCOMPARE(p.listedIds(), QStringList({"3", "5"}));
    QVERIFY(!p.page->filterDate());
}

void TestAppointmentsPage::listOrdersByDayThenTime() {
    Page p;
    // A date stored with the time of day the form was opened at must not lead its day; a
    // time text that is not "HH:mm" still has a place (hour 9, an unreadable minute is 0).
    p.add({booked("1", december(17, 12, 0), "09:00"), booked("2", december(17), "12:00"),
           booked("3", december(17, 8, 0), "9:30"), booked("4", december(17, 23, 0), "9:x"),
           booked("5", december(17), "99:99"), booked("6", december(16, 23, 0), "23:59")});
    p.open();
    // Id 6 on the 16th leads although its stored time of day is late. On the 17th the time texts
    // give 9:00 for 1 and 4, 9:30 for 3, 12:00 for 2 and 99:99 for 5, so the order ends 1, 4, 3,
    // 2, 5.
    QCOMPARE(p.listedIds(), QStringList({"6", "1", "4", "3", "2", "5"}));
}

// Twenty rows fill one page; the twenty-first opens a second page holding one row.
void TestAppointmentsPage::paging_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("twenty") << 20 << 1 << 20;
    QTest::newRow("twenty-one") << 21 << 2 << 1;
}

void TestAppointmentsPage::paging() {
    QFETCH(int, stored);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    Page p;
    QList<Appointment> list;
    // Times step by ten minutes from 08:00, so twenty-one rows end at 11:20; all fall on the 17th,
    // after the clock, so every one is listed.
    for (int i = 0; i < stored; ++i)
        list << booked(QString::number(100 + i), december(17),
                       QTime(8, 0).addSecs(i * 600).toString("HH:mm"));
    p.add(list);
    p.open();
    QCOMPARE(p.page->table()->pageCount(), pages);
    // The pager shows only when there is more than one page.
    QCOMPARE(p.page->table()->pager()->isVisible(), pages > 1);
    // Pages are numbered from 1, so setting pages moves to the last one.
    p.page->table()->setCurrentPage(pages);
    QCOMPARE(int(p.page->table()->visibleRecords().size()), lastPageRows);
    // The count label tells all listed appointments, not just those on the shown page.
    QCOMPARE(p.count(), QStringLiteral("Toplam %1 randevu").arg(stored));
}

void TestAppointmentsPage::statusFilterNarrowsTheListNotTheCards() {
    Page p;
    p.add({booked("1", december(17), "09:00"), booked("2", december(17), "10:00", "ertelendi"),
           booked("3", december(1), "10:00", "ertelendi"),
           booked("4", december(18), "10:00", "tamamlandi"),
           booked("5", december(19), "10:00", "iptal-edildi"),
           booked("6", december(19), "11:00", "bekliyor")});
    p.open();
    // The cards count over every appointment, past ones included: id 3 on the 1st still adds to
    // "Ertelendi", while "bekliyor" of id 6 falls in no card.
    auto* cards = p.page->findChild<CountCardRow*>("appointmentSummary");
    // "Kayıt Alındı", "Ertelendi", "Tamamlanan", "İptal Edilen"; the past one counts too.
    QCOMPARE(cards->counts(), QList<int>({1, 2, 1, 1}));
    auto* status = p.child<QComboBox>("statusFilter");
    QStringList items;
    for (int i = 0; i < status->count(); ++i)
        items << status->itemText(i);
    QCOMPARE(items, QStringList({"Tüm Durumlar", "Kayıt Alındı", "Ertelendi", "Tamamlandı",
                                 "İptal Edildi"}));
    // Narrowing to "Ertelendi" leaves only 2, since 3 is past; the cards keep their numbers.
    choose(status, QStringLiteral("Ertelendi"));
    QCOMPARE(p.listedIds(), QStringList({"2"}));
    QCOMPARE(cards->counts(), QList<int>({1, 2, 1, 1}));
    choose(status, QStringLiteral("Tüm Durumlar"));
    // All statuses bring back the coming ones; 3 on the 1st stays out as past.
    QCOMPARE(p.listedIds(), QStringList({"1", "2", "4", "5", "6"}));
}

void TestAppointmentsPage::searchByNameAndStoredPhone() {
    Page p;
    // A custom field whose stored value the search must also reach.
    p.provider->addAppointmentFormField(field(QStringLiteral("fee"), QStringLiteral("Ücret")));
    QList<Appointment> list;
    // Twenty-five fillers plus Zeynep make 26 rows, so a second page exists to leave from.
    for (int i = 0; i < 25; ++i)
        list << booked(QString::number(10 + i), december(17), "09:00");
    Appointment zeynep = booked("90", december(18), "10:00", "kayit-alindi", "Zeynep Demir");
    zeynep.phone = QStringLiteral("0 532 111 22 33");
    zeynep.extraFields.setText(QStringLiteral("fee"), QStringLiteral("1250"));
    list << zeynep;
    p.add(list);
    p.open();
    p.page->table()->setCurrentPage(2);
    auto* search = p.child<QLineEdit>("searchField");
    // Upper-case text still finds the name, and searching resets the table to page 1.
    typeText(search, QStringLiteral("ZEYNEP"));
    QCOMPARE(p.listedIds(), QStringList({"90"}));
    QCOMPARE(p.page->table()->currentPage(), 1);
    search->clear();
    // The phone is stored with spaces, and the typed text matches that stored form.
    typeText(search, QStringLiteral("532 111"));
    QCOMPARE(p.listedIds(), QStringList({"90"}));
    search->clear();
    typeText(search, QStringLiteral("1250")); // a custom column's value
    QCOMPARE(p.listedIds(), QStringList({"90"}));
    search->clear();
    // The leading space is kept: " demir" matches inside "Zeynep Demir", but " zeynep" below finds
    // nothing because the name starts with it.
    typeText(search, QStringLiteral(" demir"));
    QCOMPARE(p.listedIds(), QStringList({"90"}));
    search->clear();
    typeText(search, QStringLiteral(" zeynep"));
    QCOMPARE(p.listedIds(), QStringList());
    // A search with no match shows the same empty text as an empty table.
    QCOMPARE(p.page->table()->emptyTextShown(), std::optional<QString>("Henüz kayıt yok."));
}

void TestAppointmentsPage::upcomingPanelGroupsTheComingWeek() {
    Page p;
    p.platform.clock.fixed = december(16, 10, 30);
    // The week runs from now: 10:29 on the 23rd is inside it, while 10:30, exactly seven days on,
    // is left out, so the 23rd's badge reads one.
    QList<Appointment> list = {booked("1", december(16), "11:00"),
                               booked("2", december(17), "09:00"),
                               booked("3", december(23), "10:29"),
                               booked("4", december(23), "10:30")}; // exactly a week on
    for (int i = 0; i < 5; ++i)
        list << booked(QString::number(10 + i), december(18), QString("1%1:00").arg(i));
    p.add(list);
    p.open();
    QVERIFY(p.child<QWidget>("upcomingPanel")->isVisible());
    // Each day tile is named after its ISO date.
    auto* today = p.child<QAbstractButton>("upcomingDay_2026-12-16");
    // Today and tomorrow get the words "Bugün" and "Yarın"; later days get weekday, day, month and
    // year.
    QCOMPARE(today->findChild<QLabel*>("upcomingDayLabel")->text(), QStringLiteral("Bugün"));
    auto* tomorrow = p.child<QAbstractButton>("upcomingDay_2026-12-17");
    QCOMPARE(tomorrow->findChild<QLabel*>("upcomingDayLabel")->text(), QStringLiteral("Yarın"));
    auto* friday = p.child<QAbstractButton>("upcomingDay_2026-12-18");
    QCOMPARE(friday->findChild<QLabel*>("upcomingDayLabel")->text(),
             QStringLiteral("Cuma, 18 Aralık 2026"));
    QCOMPARE(friday->findChild<QLabel*>("upcomingDayBadge")->text(), QStringLiteral("5 randevu"));
    QCOMPARE(friday->findChildren<QLabel*>("upcomingLine").size(), 3);
    QCOMPARE(friday->findChild<QLabel*>("upcomingMore")->text(),
             QStringLiteral("+2 randevu daha..."));
    auto* week = p.child<QAbstractButton>("upcomingDay_2026-12-23");
    QCOMPARE(week->findChild<QLabel*>("upcomingDayBadge")->text(), QStringLiteral("1 randevu"));
    // A day whose lines all fit has no "more" label.
    QVERIFY(!week->findChild<QLabel*>("upcomingMore"));

    // Choosing a tile sets the day filter to that day and hides the panel, just as a chosen day
    // does in the filter test.
    friday->click();
    QCOMPARE(p.page->filterDate(), std::optional<QDateTime>(december(18)));
    QCOMPARE(p.listedIds(), QStringList({"10", "11", "12", "13", "14"}));
    QVERIFY(!p.child<QWidget>("upcomingPanel")->isVisible());
}

// A large shop's coming week at a laptop's size: every day tile is as tall as its lines,
// none of which is cut through or drawn over another, and the tiles lie apart; a name too
// long for its tile ends in "…" and shows whole in its tooltip.
void TestAppointmentsPage::upcomingTilesHoldTheirLines_data() {
    // The size handed to open(), so the layout is measured as at that window size.
    QTest::addColumn<QSize>("size");
    // The page's part of a 1366×768 and a 1024×768 screen: the rail and the message strip
    // take their share.
    QTest::newRow("1366x768") << QSize(1366 - 70, 768 - 40);
    QTest::newRow("1024x768") << QSize(1024 - 70, 768 - 40);
}

void TestAppointmentsPage::upcomingTilesHoldTheirLines() {
    QFETCH(QSize, size);
    Page p;
    p.platform.clock.fixed = december(16, 10, 30);
    const QString longName =
        QStringLiteral("Abdurrahman Gökhan Karamanoğlu Yıldırımoğulları Şirketler Grubu");
    QList<Appointment> list;
    // Ten appointments an hour apart on each of seven days, seventy in all; ids join day and hour,
    // as "1611". Hours 12, 15 and 18 are "ertelendi", and hour 11, the first line of each day,
    // carries the long name.
    for (int day = 16; day <= 22; ++day)
        for (int hour = 11; hour < 21; ++hour)
            list << booked(QStringLiteral("%1%2").arg(day).arg(hour), december(day),
                           QStringLiteral("%1:00").arg(hour),
                           hour % 3 ? QStringLiteral("kayit-alindi") : QStringLiteral("ertelendi"),
                           hour == 11 ? longName : QStringLiteral("Ayşe Yılmaz"));
    p.add(list);
    p.open(size);
    // The window must be exposed for real geometry; processEvents then lets the pending layout
    // settle before anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    QCoreApplication::processEvents();
    const QList<QAbstractButton*> tiles =
        p.child<QWidget>("upcomingPanel")->findChildren<QAbstractButton*>();
    // findChildren gathers every button below the panel, so this holds only while the panel's
    // buttons are its seven day tiles, one for each day 16 to 22.
    QCOMPARE(tiles.size(), 7);
    QList<QRect> placed;
    for (QAbstractButton* tile : tiles) {
        const QString day = tile->objectName();
        QVERIFY2(tile->height() >= tile->layout()->minimumSize().height(), qPrintable(day));
        // Positions are mapped to the page so tiles under different parents compare in one frame.
        const QRect inPanel(tile->mapTo(p.page.get(), QPoint(0, 0)), tile->size());
        for (const QRect& other : std::as_const(placed))
            QVERIFY2(!other.intersects(inPanel), qPrintable(day));
        placed << inPanel;
        QList<QRect> lines;
        for (QLabel* label : tile->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) // a status dot
                continue;
            const QString what = day + QStringLiteral(": ") + label->text();
            const QRect r(label->mapTo(tile, QPoint(0, 0)), label->size());
            QVERIFY2(tile->rect().contains(r), qPrintable(what));
            QVERIFY2(r.height() >= label->sizeHint().height(), qPrintable(what));
            // Only the day label, the lines and the "more" label are kept apart; other labels,
            // such as the badge, are checked for fit alone.
            if (label->objectName() == QStringLiteral("upcomingLine") ||
                label->objectName() == QStringLiteral("upcomingMore") ||
                label->objectName() == QStringLiteral("upcomingDayLabel")) {
                for (const QRect& other : std::as_const(lines))
                    QVERIFY2(!other.intersects(r), qPrintable(what));
                lines << r;
            }
            if (label->objectName() != QStringLiteral("upcomingLine"))
                continue;
            // The whole line shows, or its start and the whole of it in the tooltip.
            const bool whole = label->width() >= label->sizeHint().width();
            QVERIFY2(whole || label->toolTip().contains(longName), qPrintable(what));
        }
        // The day label, three lines and the "+7" label: ten per day with three shown leaves
        // seven.
        QCOMPARE(lines.size(), 5); // the day, three lines and "+7 randevu daha..."
    }
}

void TestAppointmentsPage::calendarDotsBadgeAndChoice() {
    Page p;
    // The 17th: two "ertelendi" and two "tamamlandi", the latter's first coming later in the
    // list the provider holds (newest date first); the 20th a status outside the four.
    p.add({booked("1", december(17), "09:00", "ertelendi"),
           booked("2", december(17, 0, 1), "10:00", "tamamlandi"),
           booked("3", december(17, 0, 2), "11:00", "ertelendi"),
           booked("4", december(17, 0, 3), "12:00", "tamamlandi"),
           booked("5", december(20), "12:00", "bekliyor"),
           booked("6", december(2), "12:00", "iptal-edildi")});
    p.open();
    QList<QString> heldOrder;
    for (const Appointment& a : p.provider->appointments())
        if (a.appointmentDate.date() == QDate(2026, 12, 17))
            heldOrder << a.status;
    // The tie on the 17th is decided by the provider's order, so the colour is worked out from it
    // rather than written in. With newest first the order is 4, 3, 2, 1, that is tamamlandi,
    // ertelendi, tamamlandi, ertelendi: indexOf gives 1 for "ertelendi" and 0 for "tamamlandi", so
    // orange. With no "ertelendi" an invalid colour is expected.
    const QColor expected =
        heldOrder.lastIndexOf("ertelendi") < 0
            ? QColor()
            : QColor(heldOrder.indexOf("ertelendi") > heldOrder.indexOf("tamamlandi")
                         ? material::kOrange
                         : material::kGreen);

    p.child<QPushButton>("dayFilterButton")->click();
    MonthCalendarDialog* dialog = p.page->calendar();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel*>("calendarMonth")->text(), QStringLiteral("Aralık 2026"));
    // A day with no cell or no dot gives an invalid colour, which no real dot colour equals.
    auto dotOf = [&](int day) -> QColor {
        auto* cell = dialog->findChild<QPushButton*>(QStringLiteral("calendarDay_%1").arg(day));
        auto* dot = cell ? cell->findChild<QLabel*>("calendarDot") : nullptr;
        return dot ? dot->property("dotColor").value<QColor>() : QColor();
    };
    QCOMPARE(dotOf(17), expected);
    // A status outside the four cards gets grey; the past cancelled one on the 2nd still gets its
    // dot; the 16th, with nothing booked, has none.
    QCOMPARE(dotOf(20), QColor(material::kGrey));
    QCOMPARE(dotOf(2), QColor(material::kRed));
    QVERIFY(!dialog->findChild<QPushButton*>("calendarDay_16")->findChild<QLabel*>("calendarDot"));

    dialog->findChild<QPushButton*>("calendarDay_17")->click();
    // Clicking a day only shows its count; the page's filter changes when "calendarChoose" is
    // pressed.
    QCOMPARE(dialog->findChild<QLabel*>("calendarInfo")->text(),
             QStringLiteral("4 randevu bulundu"));
    dialog->findChild<QPushButton*>("calendarChoose")->click();
    QCOMPARE(p.page->filterDate(), std::optional<QDateTime>(december(17)));
    QCOMPARE(p.listedIds(), QStringList({"1", "2", "3", "4"}));
    QCOMPARE(p.child<QLabel>("dayFilterBadge")->text(), QStringLiteral("4"));

    // January back to December of the year before; "İptal" keeps the filter.
    p.child<QPushButton>("dayFilterButton")->click();
    dialog = p.page->calendar();
    QTRY_VERIFY(dialog && dialog->isVisible());
    // From 9 January the previous month lands on its first day, not on the 9th.
    dialog->choose(QDateTime(QDate(2027, 1, 9), QTime(0, 0)));
    dialog->findChild<QToolButton*>("calendarPreviousMonth")->click();
    QCOMPARE(dialog->selected(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    dialog->findChild<QPushButton*>("calendarCancel")->click();
    QCOMPARE(p.page->filterDate(), std::optional<QDateTime>(december(17)));
}

void TestAppointmentsPage::singleAppointmentLandsInOrder() {
    Page p;
    // Four custom fields in a set order: a dropdown, a text field whose id is also the address
    // key, a date field and a fee field named like the built-in one.
    FieldParts dropdown;
    dropdown.name = QStringLiteral("Marka");
    dropdown.type = QStringLiteral("dropdown");
    dropdown.options = QStringList{QStringLiteral("Apple"), QStringLiteral("Samsung")};
    dropdown.order = 1;
    p.provider->addAppointmentFormField(field(QStringLiteral("brand"), dropdown));
    p.provider->addAppointmentFormField(
        field(QStringLiteral("address"), {.name = QStringLiteral("Semt"), .order = 2}));
    p.provider->addAppointmentFormField(
        field(QStringLiteral("visit"), {.type = QStringLiteral("date"), .order = 3}));
    p.provider->addAppointmentFormField(
        field(QStringLiteral("fee"), {.name = QStringLiteral("Ücret"), .order = 4}));
    p.open();
    p.fillForm();
    choose(p.page->findChild<QWidget*>("appointmentCustomFields")->findChild<QComboBox*>(),
           QStringLiteral("Samsung"));
    // Every line edit among the custom fields gets "Moda"; the stored JSON shows the address and
    // fee keys holding the main inputs' values instead.
    for (auto* box :
         p.page->findChild<QWidget*>("appointmentCustomFields")->findChildren<QLineEdit*>())
        typeText(box, QStringLiteral("Moda"));
    typeText(p.child<QPlainTextEdit>("addressInput"), QStringLiteral("Kadıköy"));
    // The picker's next answer is the 20th; the request records the range offered, from today to a
    // year later.
    p.platform.dates.dateAnswer = QDate(2026, 12, 20);
    p.child<QPushButton>("appointmentDateButton")->click();
    QCOMPARE(p.platform.dates.dateRequests.last().first, QDate(2026, 12, 16));
    QCOMPARE(p.platform.dates.dateRequests.last().last, QDate(2027, 12, 16));
    p.platform.dates.timeAnswer = QTime(9, 5);
    p.child<QPushButton>("appointmentTimeButton")->click();
    auto* duration = p.child<QLineEdit>("durationInput");
    duration->selectAll();
    typeText(duration, QStringLiteral("90"));
    // While the store runs (the provider tells of the new list) "Kaydet" takes no press.
    QList<bool> enabledWhileStoring;
    // Each change the provider announces records whether "Kaydet" is enabled at that moment;
    // exactly one sample, false, means one announcement came while the store was running.
    QObject::connect(p.provider.get(), &AppProvider::changed, p.page.get(),
                     [&] { enabledWhileStoring << p.saveButton()->isEnabled(); });
    p.saveButton()->click();
    QCOMPARE(enabledWhileStoring, QList<bool>({false}));

    const QList<StoredAppointment> rows = storedAppointments();
    QCOMPARE(rows.size(), 1);
    // A single appointment's id is the clock's milliseconds.
    QCOMPARE(rows[0].id, QString::number(p.platform.clock.fixed.toMSecsSinceEpoch()));
    // The ten typed digits are stored with the country prefix.
    QCOMPARE(rows[0].phone, QStringLiteral("+905321234567"));
    QCOMPARE(rows[0].time, QStringLiteral("09:05"));
    QCOMPARE(rows[0].status, QStringLiteral("kayit-alindi"));
    QCOMPARE(rows[0].duration, 90);
    // The stored date is december(20) as milliseconds, the picked day without the picked time,
    // which goes to its own column.
    QCOMPARE(rows[0].date, december(20).toMSecsSinceEpoch());
    // The custom values in stored order, the staff field last, then the fixed keys; the typed
    // address replaces the custom field of that id in its place.
    QCOMPARE(rows[0].extra,
             QStringLiteral(R"({"brand":"Samsung","address":"Kadıköy","visit":"","personel":"",)"
                            R"("fee":"750.50","partPrice":"300.00","paymentType":"pesin"})"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Randevu eklendi"));
    // The form starts again.
    QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QString());
    QCOMPARE(p.child<QLineEdit>("feeInput")->text(), QString());
    // After a save the duration returns to 60 and date and time return to the clock's moment.
    QCOMPARE(duration->text(), QStringLiteral("60"));
    QCOMPARE(p.page->form()->selectedDate(), p.platform.clock.fixed);
    QCOMPARE(p.child<QPushButton>("appointmentTimeButton")->text(), QStringLiteral("10:30"));
    QVERIFY(p.saveButton()->isEnabled());
}

void TestAppointmentsPage::requiredFields() {
    Page p;
    FieldParts required;
    required.name = QStringLiteral("Model");
    required.required = true;
    p.provider->addAppointmentFormField(field(QStringLiteral("model"), required));
    FieldParts staff;
    staff.type = QStringLiteral("dropdown");
    staff.required = true;
    // A required staff dropdown, checked by the form yet never shown with the "Zorunlu alan"
    // error.
    p.provider->addAppointmentFormField(field(QStringLiteral("Personel"), staff));
    p.open();
    p.saveButton()->click();
    QCOMPARE(storedAppointments().size(), 0);
    // The four built-in required inputs each show an error on an empty save.
    for (const char* name : {"customerNameError", "phoneError", "feeError", "partPriceError"})
        QVERIFY2(p.child<QLabel>(name)->isVisibleTo(p.page.get()), name);
    auto* custom = p.page->findChild<QWidget*>("appointmentCustomFields");
    QStringList errors;
    for (auto* l : custom->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Zorunlu alan") && l->isVisibleTo(p.page.get()))
            errors << l->text();
    QCOMPARE(errors.size(), 1); // the model; never the staff dropdown
    // The label carries no mark, though the field is checked.
    bool plainLabel = false;
    for (auto* l : custom->findChildren<QLabel*>())
        plainLabel |= l->text() == QStringLiteral("Model");
    QVERIFY(plainLabel);

    p.fillForm();
    // The first line edit under the custom fields is the model; a single space is enough for it to
    // pass, and the save goes through.
    typeText(custom->findChild<QLineEdit*>(), QStringLiteral(" "));
    p.saveButton()->click();
    QCOMPARE(storedAppointments().size(), 1);
}

// "Ücret" and "Gider" keep a typed decimal comma and are stored as typed; what the amount
// filter cannot keep never reaches the input, so "abc" and "nan" leave it empty and refused.
void TestAppointmentsPage::amountInputsTakeADecimalComma_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::newRow("decimal comma") << "1250,50"
                                   << "1250.50";
    QTest::newRow("thousands") << "1.250,50"
                               << "1250.50";
    QTest::newRow("decimal point") << "1250.50"
                                   << "1250.50";
    // Kept as typed and refused: no longer cut to another amount.
    QTest::newRow("a point that reads as no amount") << "1.25.000" << QString();
    QTest::newRow("a third decimal") << "12,345" << QString();
    QTest::newRow("abc") << "abc" << QString();
    QTest::newRow("nan") << "nan" << QString();
}

void TestAppointmentsPage::amountInputsTakeADecimalComma() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Page p;
    p.open();
    p.fillForm();
    // Both amount inputs get the same text, so both must be kept or both refused.
    for (const char* name : {"feeInput", "partPriceInput"}) {
        auto* input = p.child<QLineEdit>(name);
        input->clear();
        typeText(input, typed);
    }
    // Cleared so a refused save can be seen to show no message at all.
    MessageBar::clearLastMessage();
    p.saveButton()->click();
    const QList<StoredAppointment> rows = storedAppointments();
    QCOMPARE(rows.size(), stored.isEmpty() ? 0 : 1);
    if (stored.isEmpty()) {
        QVERIFY(p.child<QLabel>("feeError")->isVisible());
        QVERIFY(p.child<QLabel>("partPriceError")->isVisible());
        QCOMPARE(MessageBar::lastMessage().text, QString());
        return;
    }
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Randevu eklendi"));
    // Both amounts appear next to each other with the same normalised text.
    QVERIFY2(rows[0].extra.contains(QStringLiteral(R"("fee":"%1","partPrice":"%1")").arg(stored)),
             qPrintable(rows[0].extra));
}

void TestAppointmentsPage::seriesPaidInAdvance() {
    Page p;
    p.open();
    p.child<QPushButton>("seriesModeChip")->click();
    // Series mode hides the single date button in favour of one per slot.
    QVERIFY(!p.child<QWidget>("appointmentDateButton")->isVisibleTo(p.page.get()));
    choose(p.child<QComboBox>("seriesCountInput"), QStringLiteral("3"));
    QCOMPARE(p.page->form()->seriesCount(), 3);
    p.fillForm();
    p.platform.dates.dateAnswer = QDate(2026, 12, 21);
    // Slot numbers in object names start at 1: the second slot's date and the third's time and
    // duration change.
    p.child<QPushButton>("seriesDateButton_2")->click();
    p.platform.dates.timeAnswer = QTime(14, 0);
    p.child<QPushButton>("seriesTimeButton_3")->click();
    auto* third = p.child<QLineEdit>("seriesDurationInput_3");
    third->selectAll();
    typeText(third, QStringLiteral("45"));
    p.saveButton()->click();

    const QList<StoredAppointment> rows = storedAppointments();
    QCOMPARE(rows.size(), 3);
    const qint64 ms = p.platform.clock.fixed.toMSecsSinceEpoch();
    QStringList fees;
    for (int i = 0; i < 3; ++i) {
        // Ids run ms, ms + 1, ms + 2, and every one carries the group id ms.
        QCOMPARE(rows[i].id, QString::number(ms + i));
        const QJsonObject extra = QJsonDocument::fromJson(rows[i].extra.toUtf8()).object();
        QCOMPARE(extra.value("multiGroupId").toString(), QString::number(ms));
        QVERIFY(extra.value("multiIndex").isDouble());
        QCOMPARE(extra.value("multiIndex").toInt(), i + 1);
        // multiIndex must be a JSON number and the object's last key.
        QVERIFY(rows[i].extra.endsWith(QStringLiteral(R"("multiIndex":%1})").arg(i + 1)));
        fees << extra.value("fee").toString() + "/" + extra.value("partPrice").toString();
    }
    // Paid in advance, only the first appointment carries the typed amounts; the others store "0".
    QCOMPARE(fees, QStringList({"750.50/300.00", "0/0", "0/0"}));
    QCOMPARE(rows[1].date, december(21).toMSecsSinceEpoch());
    QCOMPARE(rows[2].time, QStringLiteral("14:00"));
    QCOMPARE(rows[2].duration, 45);
    // The series message names how many were added.
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("3 randevu eklendi"));
    // The count stays; the slots start again from the defaults.
    QCOMPARE(p.page->form()->seriesCount(), 3);
    QCOMPARE(p.child<QLineEdit>("seriesDurationInput_3")->text(), QStringLiteral("60"));
    QCOMPARE(p.child<QPushButton>("seriesTimeButton_3")->text(), QStringLiteral("10:30"));
}

void TestAppointmentsPage::seriesWithAFailedAddStoresNothing() {
    Page p;
    p.open();
    p.child<QPushButton>("seriesModeChip")->click();
    // Payment per appointment, so every appointment of the series carries the amounts.
    p.child<QPushButton>("perAppointmentChip")->click();
    choose(p.child<QComboBox>("seriesCountInput"), QStringLiteral("3"));
    p.fillForm();
    // The trigger refuses only the third insert, so two rows succeed before the failure; finding
    // none stored afterwards shows the whole series was undone.
    AppDatabase::instance().database().exec(
        "CREATE TRIGGER third_refused BEFORE INSERT ON appointments "
        "WHEN json_extract(NEW.extra_fields, '$.multiIndex') = 3 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    p.saveButton()->click();
    QCOMPARE(storedAppointments().size(), 0);
    // The provider holds none either, so page and database agree.
    QCOMPARE(p.provider->appointments().size(), 0);
    QVERIFY(MessageBar::lastMessage().text.startsWith(
        QStringLiteral("Randevular eklenirken hata oluştu: ")));
    // The database's own error text is passed on in the message.
    QVERIFY(MessageBar::lastMessage().text.contains(QStringLiteral("disk full")));
    // Everything stays as typed, so the user can try again.
    QCOMPARE(p.child<QLineEdit>("customerNameInput")->text(), QStringLiteral("Ayşe Kaya"));
    QVERIFY(p.saveButton()->isEnabled());
    // With the trigger gone, the untouched form saves all three on the next press.
    AppDatabase::instance().database().exec("DROP TRIGGER third_refused");
    p.saveButton()->click();
    const QList<StoredAppointment> rows = storedAppointments();
    QCOMPARE(rows.size(), 3);
    for (const auto& r : rows) // paid at each appointment: every one carries the fee
        QVERIFY(r.extra.contains(QStringLiteral(R"("fee":"750.50","partPrice":"300.00",)"
                                                R"("paymentType":"per-appointment")")));
}

void TestAppointmentsPage::seriesSlotWithoutDurationStoresNothing() {
    Page p;
    p.open();
    p.child<QPushButton>("seriesModeChip")->click();
    choose(p.child<QComboBox>("seriesCountInput"), QStringLiteral("2"));
    p.fillForm();
    auto* second = p.child<QLineEdit>("seriesDurationInput_2");
    second->selectAll();
    // A duration of 0 is refused with a message naming the slot; an empty one is refused too.
    typeText(second, QStringLiteral("0"));
    p.saveButton()->click();
    QCOMPARE(storedAppointments().size(), 0);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Randevu 2 için süre giriniz"));
    second->clear();
    p.saveButton()->click();
    QCOMPARE(storedAppointments().size(), 0);
    // A slot card added to the shown form appears from the event loop.
    QTRY_VERIFY(p.child<QLabel>("seriesDurationError_2")->isVisible());
}

void TestAppointmentsPage::pickersOpenInsideTheirRange() {
    Page p;
    p.open();
    p.child<QPushButton>("seriesModeChip")->click();
    // The page left open past midnight: the form's day is now before the first pickable one.
    p.platform.clock.fixed = p.platform.clock.fixed.addDays(2);
    // With no answer set, each pick counts as cancelled.
    p.platform.dates.dateAnswer.reset();
    p.child<QPushButton>("seriesDateButton_1")->click();
    p.child<QPushButton>("singleModeChip")->click();
    p.child<QPushButton>("appointmentDateButton")->click();
    // Both pickers, the series slot's and the single one's, start from the new today and offer a
    // year from it.
    QCOMPARE(p.platform.dates.dateRequests.size(), 2);
    for (const auto& r : p.platform.dates.dateRequests) {
        QCOMPARE(r.first, QDate(2026, 12, 18));
        QCOMPARE(r.last, QDate(2027, 12, 18));
        QCOMPARE(r.initial, QDate(2026, 12, 18));
    }
    // A cancelled pick keeps the day shown.
    QCOMPARE(p.child<QPushButton>("appointmentDateButton")->text(), QStringLiteral("16.12.2026"));
}

// Builds the application and runs the slots; the moc include is needed because the Q_OBJECT class
// lives in this file.
QTEST_MAIN(TestAppointmentsPage)
#include "test_appointments_page.moc"
