/*
 * Checks the shared page widgets one at a time: the filter bar and its date buttons, the edit
 * dialog's save flow, the photo list and single-photo picker, the record form's slot layout, the
 * paged table's widget cells and the painted card shadow. Dates and files come from the fake
 * platform: a test sets the answer the fake date or file picker returns, clicks, then reads back
 * the requests the fake recorded. Outcomes are read through object names, signal spies, the
 * message bar's last message and captured log lines. The fake clock's fixed time decides what
 * today is for every picker.
 */
#include "builders.h"
#include "fakes.h"
#include "test_support.h"
#include "utils/app_error.h"
#include "widgets/card.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/edit_dialog_frame.h"
#include "widgets/filter_bar.h"
#include "widgets/message_bar.h"
#include "widgets/paged_record_table.h"
#include "widgets/photo_list_editor.h"
#include "widgets/photo_picker.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/record_form.h"
#include "widgets/table_cells.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace selvano;
using namespace selvano::test;

// Lets std::optional<QDate> travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

// All dates here fall in 2026; the hour defaults to noon, well inside the day.
QDateTime at(int month, int day, int hour = 12) {
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// A list's bar as the device-trade page sets it up: search, a type dropdown, a range of days
// and "clear all" for everything.
FilterBarConfig tradeLikeBar() {
    // With searchClear off, emptying the search is left to clear-all.
    FilterBarConfig c;
    c.searchPlaceholder = QStringLiteral("Ara...");
    c.searchClear = false;
    FilterChoiceDef type;
    type.name = QStringLiteral("type");
    type.allText = QStringLiteral("Tüm İşlemler");
    type.choices = {{QStringLiteral("Alım"), QStringLiteral("alış")},
                    {QStringLiteral("Satım"), QStringLiteral("satış")}};
    c.choice = type;
    FilterRangeDef range;
    range.button.placeholder = QStringLiteral("Seçiniz");
    // The end picker stops at today; with the clock fixed at 1 Apr 2026 in filterBarClearResets,
    // that is the last day it offers.
    range.button.lastIsToday = true;
    c.range = range;
    c.clearAll = FilterClearAllDef{};
    return c;
}

// An edit dialog whose store is the test's.
class ProbeDialog : public EditDialogFrame {
public:
    ProbeDialog(EditDialogConfig config, QWidget* parent, std::function<void()> store)
        : EditDialogFrame(std::move(config), parent), m_store(std::move(store)) {
        addLine(QStringLiteral("Ad"), QStringLiteral("probeName"), QStringLiteral("Ali"));
        // fitHeight runs after the line is added, so the height the dialog test checks is measured
        // with content in place.
        fitHeight();
    }

protected:
    // Forwards to the test's callback, which counts stores, reads the save button and may throw.
    void store() override { m_store(); }

private:
    std::function<void()> m_store;
};

} // namespace

class TestPageKit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each filter narrows the records; "clear all" empties every one of them, the search too,
    // with one notification, and the end picker starts from the first pickable day again.
    void filterBarClearResets_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QList<int>>("passing"); // of records 0..3
        // recordFilter is given only each record's type and date, so the search alone leaves all
        // four records passing.
        QTest::newRow("search alone") << "ali"
                                      << "" << QDate() << QDate() << QList<int>{0, 1, 2, 3};
        QTest::newRow("type") << ""
                              << "Satım" << QDate() << QDate() << QList<int>{1, 3};
        // A start of 10 Mar admits record 1 at exactly 00:00 that day and drops record 0 from 9
        // Mar.
        QTest::newRow("start day from midnight")
            << ""
            << "" << QDate(2026, 3, 10) << QDate() << QList<int>{1, 2, 3};
        // An end of 10 Mar keeps record 2 at 23:59 and drops record 3 at 11 Mar 00:00.
        QTest::newRow("end day up to the next midnight")
            << ""
            << "" << QDate() << QDate(2026, 3, 10) << QList<int>{0, 1, 2};
        // Within 10 to 20 Mar both satış records, 1 and 3, pass; the query x again filters nothing
        // here.
        QTest::newRow("type and range")
            << "x"
            << "Satım" << QDate(2026, 3, 10) << QDate(2026, 3, 20) << QList<int>{1, 3};
    }
    void filterBarClearResets() {
        QFETCH(QString, query);
        QFETCH(QString, type);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QList<int>, passing);
        FakePlatform platform;
        // Today is 1 Apr 2026, the last day the end picker may offer.
        platform.clock.fixed = at(4, 1);
        // alış 9 Mar, satış 10 Mar 00:00, alış 10 Mar 23:59, satış 11 Mar 00:00
        const QStringList types{"alış", "satış", "alış", "satış"};
        const QList<QDateTime> dates{at(3, 9), at(3, 10, 0),
                                     QDateTime(QDate(2026, 3, 10), QTime(23, 59)),
                                     QDateTime(QDate(2026, 3, 11), QTime(0, 0))};
        FilterBar bar(tradeLikeBar());
        bar.show();
        QSignalSpy changes(&bar, &FilterBar::filtersChanged);
        auto* clear = bar.findChild<QToolButton*>(QStringLiteral("clearFiltersButton"));
        // Clear-all stays hidden until something is set.
        QVERIFY(clear && clear->isHidden());

        int expectedChanges = 0;
        if (!query.isEmpty()) {
            // Typed upper case to show the query comes out lower case; each typed character is one
            // notification, so ali adds three.
            typeText(bar.searchField(), query.toUpper());
            expectedChanges += int(query.size());
        }
        if (!type.isEmpty()) {
            choose(bar.findChild<QComboBox*>(QStringLiteral("typeFilter")), type);
            ++expectedChanges;
        }
        if (start.isValid()) {
            // The fake date picker answers its next request with this day.
            platform.dates.dateAnswer = start;
            bar.findChild<QPushButton*>(QStringLiteral("startDateButton"))->click();
            ++expectedChanges;
        }
        if (end.isValid()) {
            platform.dates.dateAnswer = end;
            bar.findChild<QPushButton*>(QStringLiteral("endDateButton"))->click();
            ++expectedChanges;
            // The end cannot go before the start nor past today.
            QCOMPARE(platform.dates.dateRequests.last().first,
                     start.isValid() ? start : firstPickableDate());
            QCOMPARE(platform.dates.dateRequests.last().last, QDate(2026, 4, 1));
        }
        // One notification per keystroke and one per filter set: for the type and range row with x
        // that is 1 + 1 + 1 + 1 = 4.
        QCOMPARE(changes.size(), expectedChanges);
        QCOMPARE(bar.query(), query);
        // The query alone does not count as a set filter, yet it still shows clear-all.
        QCOMPARE(bar.filtersSet(), !type.isEmpty() || start.isValid() || end.isValid());
        QVERIFY(!clear->isHidden());
        const auto filter =
            bar.recordFilter([&](int r) { return types[r]; }, [&](int r) { return dates[r]; });
        QList<int> passed;
        for (int r = 0; r < 4; ++r)
            if (filter(r))
                passed << r;
        QCOMPARE(passed, passing);

        // Clear-all resets everything but sends filtersChanged only once.
        clear->click();
        QCOMPARE(changes.size(), expectedChanges + 1);
        QCOMPARE(bar.searchField()->text(), QString());
        QCOMPARE(bar.query(), QString());
        QVERIFY(!bar.filtersSet());
        QVERIFY(!bar.choiceKey());
        // No entry is selected afterwards, not even the all entry: the index is -1.
        QCOMPARE(bar.findChild<QComboBox*>(QStringLiteral("typeFilter"))->currentIndex(), -1);
        QCOMPARE(bar.startButton()->text(), QStringLiteral("Seçiniz"));
        QCOMPARE(bar.endButton()->text(), QStringLiteral("Seçiniz"));
        // With the start gone, the end picker's first day falls back to the first pickable day.
        QCOMPARE(bar.endButton()->firstDate(), firstPickableDate());
        QVERIFY(clear->isHidden());
        const auto none =
            bar.recordFilter([&](int r) { return types[r]; }, [&](int r) { return dates[r]; });
        // With nothing set, every record passes.
        for (int r = 0; r < 4; ++r)
            QVERIFY(none(r));
    }

    // A filter's own clear button ends that filter alone and hides itself; the trimmed query
    // ignores blanks, and blanks alone show no clear button.
    void filterBarOwnClearButtons() {
        FakePlatform platform;
        FilterBarConfig c;
        // trimQuery makes the query ignore leading and trailing blanks.
        c.trimQuery = true;
        FilterChoiceDef status;
        status.name = QStringLiteral("status");
        status.allText = QStringLiteral("Tüm Durumlar");
        status.choices = {{QStringLiteral("Açık"), QStringLiteral("acik")}};
        c.choice = status;
        FilterDayDef day;
        day.button.placeholder = QStringLiteral("Tarihe Göre Filtrele");
        c.day = day;
        FilterBar bar(c);
        bar.show();
        QSignalSpy changes(&bar, &FilterBar::filtersChanged);
        auto* searchClear = bar.findChild<QToolButton*>(QStringLiteral("searchClear"));
        auto* statusClear = bar.findChild<QToolButton*>(QStringLiteral("statusFilterClear"));
        auto* dayClear = bar.findChild<QToolButton*>(QStringLiteral("dayFilterClear"));

        // Blanks only: the trimmed query is empty and the search's clear button stays hidden.
        typeText(bar.searchField(), QStringLiteral("  "));
        QCOMPARE(bar.query(), QString());
        QVERIFY(searchClear->isHidden());
        typeText(bar.searchField(), QStringLiteral("Ab "));
        // Trimmed and lower-cased.
        QCOMPARE(bar.query(), QStringLiteral("ab"));
        QVERIFY(!searchClear->isHidden());
        choose(bar.findChild<QComboBox*>(QStringLiteral("statusFilter")), QStringLiteral("Açık"));
        platform.dates.dateAnswer = QDate(2026, 5, 10);
        bar.dayButton()->click();
        // Buttons label a day as dd.MM.yyyy.
        QCOMPARE(bar.dayButton()->text(), QStringLiteral("10.05.2026"));
        // The day filter admits all of 10 May up to its end and nothing of 11 May.
        QVERIFY(bar.datesPass(QDateTime(QDate(2026, 5, 10), QTime(23, 30))));
        QVERIFY(!bar.datesPass(QDateTime(QDate(2026, 5, 11), QTime(0, 30))));
        // Forgets the set-up notifications, so only the three clears below count.
        changes.clear();

        statusClear->click();
        QVERIFY(!bar.choiceKey());
        QVERIFY(statusClear->isHidden());
        // Clearing the status leaves the day filter set.
        QCOMPARE(bar.day(), std::optional<QDate>(QDate(2026, 5, 10)));
        dayClear->click();
        QVERIFY(!bar.day());
        QCOMPARE(bar.dayButton()->text(), QStringLiteral("Tarihe Göre Filtrele"));
        QVERIFY(dayClear->isHidden());
        searchClear->click();
        QCOMPARE(bar.searchField()->text(), QString());
        QVERIFY(searchClear->isHidden());
        // One notification per own clear button.
        QCOMPARE(changes.size(), 3);
        // "Tüm Durumlar" chooses none.
        choose(bar.findChild<QComboBox*>(QStringLiteral("statusFilter")), QStringLiteral("Açık"));
        // Picking the all text after Açık goes back to no selection.
        choose(bar.findChild<QComboBox*>(QStringLiteral("statusFilter")),
               QStringLiteral("Tüm Durumlar"));
        QVERIFY(!bar.choiceKey());
        QCOMPARE(bar.findChild<QComboBox*>(QStringLiteral("statusFilter"))->currentIndex(), -1);
    }

    // One button picks the range: the start, then the end from the start on. A cancelled
    // start changes nothing; a cancelled end leaves a start alone; an end set before the new
    // start opens the end picker at the start.
    void filterBarOneButtonRange_data() {
        using Day = std::optional<QDate>;
        // Columns: a range set by an earlier pick, the days answered on the pick under test (empty
        // is a cancel), where each picker opens, and the range that results.
        QTest::addColumn<Day>("setStart");
        QTest::addColumn<Day>("setEnd");
        QTest::addColumn<Day>("pickedStart");
        QTest::addColumn<Day>("pickedEnd");
        QTest::addColumn<QDate>("startOpensAt");
        QTest::addColumn<QDate>("endOpensAt"); // invalid: no end picker
        QTest::addColumn<Day>("start");
        QTest::addColumn<Day>("end");
        const QDate today(2026, 12, 16); // the fake clock's
        const auto d = [](int month, int day) { return QDate(2026, month, day); };
        // With nothing set, the start picker opens at today and the end picker at the start just
        // picked.
        QTest::newRow("none set: today, then the day picked")
            << Day() << Day() << Day(d(3, 10)) << Day(d(3, 12)) << today << d(3, 10)
            << Day(d(3, 10)) << Day(d(3, 12));
        // A cancelled end keeps the new start with no end.
        QTest::newRow("end cancelled") << Day() << Day() << Day(d(3, 10)) << Day() << today
                                       << d(3, 10) << Day(d(3, 10)) << Day();
        // Only one picker is asked, opening at the existing start; nothing changes and nothing is
        // told.
        QTest::newRow("start cancelled keeps the range")
            << Day(d(3, 1)) << Day(d(3, 5)) << Day() << Day() << d(3, 1) << QDate() << Day(d(3, 1))
            << Day(d(3, 5));
        // The old end, 5 Mar, lies before the new start, 20 Mar, so the end picker opens at 20
        // Mar.
        QTest::newRow("an end before the new start opens at the start")
            << Day(d(3, 1)) << Day(d(3, 5)) << Day(d(3, 20)) << Day(d(3, 25)) << d(3, 1) << d(3, 20)
            << Day(d(3, 20)) << Day(d(3, 25));
        // The old end, 30 Mar, lies after the new start, 10 Mar, so the end picker opens at it;
        // cancelling it removes the end.
        QTest::newRow("an end after the new start opens at it; cancelled, it goes")
            << Day(d(3, 1)) << Day(d(3, 30)) << Day(d(3, 10)) << Day() << d(3, 1) << d(3, 30)
            << Day(d(3, 10)) << Day();
    }
    void filterBarOneButtonRange() {
        using Day = std::optional<QDate>;
        QFETCH(Day, setStart);
        QFETCH(Day, setEnd);
        QFETCH(Day, pickedStart);
        QFETCH(Day, pickedEnd);
        QFETCH(QDate, startOpensAt);
        QFETCH(QDate, endOpensAt);
        QFETCH(Day, start);
        QFETCH(Day, end);
        FakePlatform platform;
        FilterBarConfig c;
        // With search off, the bar holds the range controls alone.
        c.search = false;
        FilterRangeDef range;
        // oneButton puts a single range button where the start and end buttons would be.
        range.oneButton = FilterRangeButtonDef{};
        c.range = range;
        FilterBar bar(c);
        bar.show();
        QVERIFY(!bar.startButton() && !bar.endButton());
        QCOMPARE(bar.rangeButton()->text(), QStringLiteral("Tarih"));
        auto* clear = bar.findChild<QToolButton*>(QStringLiteral("dateRangeClear"));
        QVERIFY(clear->isHidden());
        if (setStart) {
            // The first click sets the earlier range from two queued answers, start then end; its
            // requests are cleared so only the click under test is checked.
            platform.dates.queuedDates = {setStart, setEnd};
            bar.rangeButton()->click();
            platform.dates.dateRequests.clear();
        }
        QSignalSpy changes(&bar, &FilterBar::filtersChanged);
        platform.dates.queuedDates = {pickedStart, pickedEnd};
        bar.rangeButton()->click();

        const auto& asked = platform.dates.dateRequests;
        // Two requests when an end picker opened, one when the start was cancelled.
        QCOMPARE(asked.size(), endOpensAt.isValid() ? 2 : 1);
        QCOMPARE(asked[0].initial, startOpensAt);
        QCOMPARE(asked[0].first, firstPickableDate());
        QCOMPARE(asked[0].last, lastPickableDate());
        if (endOpensAt.isValid()) {
            QCOMPARE(asked[1].initial, endOpensAt);
            // The end picker cannot go before the start just picked.
            QCOMPARE(asked[1].first, *pickedStart);
            QCOMPARE(asked[1].last, lastPickableDate());
        }
        // A whole pick tells once, however many pickers it opened.
        QCOMPARE(changes.size(), pickedStart ? 1 : 0);
        QCOMPARE(bar.rangeStart(), start);
        QCOMPARE(bar.rangeEnd(), end);
        // Every row ends with a range set, kept or newly picked.
        QVERIFY(bar.filtersSet());
        QVERIFY(!clear->isHidden());
        // The window runs from the start day's midnight to the end day's last moment.
        QVERIFY(bar.datesPass(QDateTime(*start, QTime(0, 0))));
        QVERIFY(!bar.datesPass(QDateTime(start->addDays(-1), QTime(23, 59, 59))));
        if (end) {
            QVERIFY(bar.datesPass(QDateTime(*end, QTime(23, 59, 59))));
            QVERIFY(!bar.datesPass(QDateTime(end->addDays(1), QTime(0, 0))));
        }

        clear->click();
        QVERIFY(!bar.rangeStart() && !bar.rangeEnd());
        QVERIFY(!bar.filtersSet());
        QVERIFY(clear->isHidden());
        // Clearing adds one notification.
        QCOMPARE(changes.size(), pickedStart ? 2 : 1);
    }

    // A pick relabels the button and tells once; a cancel changes nothing. The picker opens
    // at the day shown or today, never before the first pickable day, and ends at today when
    // so configured.
    void dateButtonPickRelabels_data() {
        QTest::addColumn<std::optional<QDate>>("shown");
        QTest::addColumn<std::optional<QDate>>("answer");
        QTest::addColumn<bool>("lastIsToday");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QString>("text");
        const QDate today(2026, 12, 16); // the fake clock's
        QTest::newRow("none shown, picked")
            << std::optional<QDate>() << std::optional<QDate>(QDate(2026, 3, 5)) << false << today
            << "05.03.2026";
        QTest::newRow("none shown, cancelled")
            << std::optional<QDate>() << std::optional<QDate>() << false << today << "Seçiniz";
        // A shown day opens the picker at that day; lastIsToday ends it at the fake clock's date.
        QTest::newRow("shown day, picked")
            << std::optional<QDate>(QDate(2025, 1, 2)) << std::optional<QDate>(QDate(2025, 2, 3))
            << true << QDate(2025, 1, 2) << "03.02.2025";
        // Here the first pickable day is 1 Jan 2020: a shown 1 Jun 2019 opens the picker at 1 Jan
        // 2020 and, cancelled, the label keeps the shown day.
        QTest::newRow("shown before the first day opens at the first day")
            << std::optional<QDate>(QDate(2019, 6, 1)) << std::optional<QDate>() << false
            << QDate(2020, 1, 1) << "01.06.2019";
    }
    void dateButtonPickRelabels() {
        QFETCH(std::optional<QDate>, shown);
        QFETCH(std::optional<QDate>, answer);
        QFETCH(bool, lastIsToday);
        QFETCH(QDate, initial);
        QFETCH(QString, text);
        FakePlatform platform;
        DateButtonConfig c;
        c.placeholder = QStringLiteral("Seçiniz");
        c.lastIsToday = lastIsToday;
        DateButton button(c);
        button.setDate(shown);
        // The spy starts after setDate, so only the click's pick is counted.
        QSignalSpy picks(&button, &DateButton::datePicked);
        platform.dates.dateAnswer = answer;
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(platform.dates.dateRequests.size(), 1);
        QCOMPARE(platform.dates.dateRequests.first().initial, initial);
        QCOMPARE(platform.dates.dateRequests.first().first, firstPickableDate());
        QCOMPARE(platform.dates.dateRequests.first().last,
                 lastIsToday ? platform.clock.fixed.date() : lastPickableDate());
        QCOMPARE(button.text(), text);
        QCOMPARE(picks.size(), answer ? 1 : 0);
        // A cancel keeps the shown day.
        QCOMPARE(button.date(), answer ? answer : shown);
    }

    // Enter in a dialog's text field never opens the date picker: the date button is never
    // the dialog's default button.
    void dateButtonIsNoDefaultButton() {
        FakePlatform platform;
        QDialog dialog;
        auto* column = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit(&dialog);
        column->addWidget(edit);
        // A QPushButton in a QDialog is auto-default unless told otherwise, so a date button left
        // that way would be pressed by Return in the line edit.
        auto* button = new DateButton({}, &dialog);
        column->addWidget(button);
        dialog.show();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        // No date was requested, so Return opened no picker.
        QCOMPARE(platform.dates.dateRequests.size(), 0);
    }

    // "Kaydet" is disabled while the store runs, so a second press stores nothing; a stored
    // change shows its message below, tells and closes; a failure shows the failure text and
    // keeps the dialog open with "Kaydet" usable again.
    void editDialogSaveDisabledWhileStoring_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("stored") << false;
        QTest::newRow("store fails") << true;
    }
    void editDialogSaveDisabledWhileStoring() {
        QFETCH(bool, fails);
        FakePlatform platform;
        QWidget window;
        window.resize(800, 600);
        window.show();
        EditDialogConfig c;
        c.title = QStringLiteral("Kayıt Düzenle");
        c.savedMessage = QStringLiteral("Kayıt güncellendi");
        QList<bool> enabledWhileStoring;
        // Declared before the callback and filled in right after, so the callback reads the dialog
        // that calls it; a QPointer so its deletion can be seen.
        QPointer<ProbeDialog> dialog;
        int stores = 0;
        dialog = new ProbeDialog(c, &window, [&] {
            ++stores;
            QPushButton* save = dialog->saveButton();
            enabledWhileStoring << save->isEnabled();
            // Clicking a disabled button does nothing, so no second store starts.
            if (stores == 1)
                save->click(); // a second press while the first store runs
            if (fails)
                throw AppError(QStringLiteral("disk dolu"));
        });
        // Closing deletes the dialog, which the stored row waits for through the QPointer.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy saved(dialog.data(), &EditDialogFrame::saved);
        dialog->open();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("editDialogTitle"))->text(),
                 QStringLiteral("Kayıt Düzenle"));
        // Return presses Kaydet; Cancel never takes the default.
        QVERIFY(dialog->saveButton()->isDefault());
        QVERIFY(!dialog->cancelButton()->autoDefault());
        // The dialog fits within 90% of its parent window's height.
        QVERIFY(dialog->height() <= int(window.height() * 0.9));

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Still one store though Kaydet was clicked twice.
        QCOMPARE(stores, 1);
        QCOMPARE(enabledWhileStoring, QList<bool>{false});
        if (fails) {
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Güncellenemedi: disk dolu"));
            QVERIFY(dialog && dialog->isVisible());
            QVERIFY(dialog->saveButton()->isEnabled());
            QCOMPARE(saved.size(), 0);
            // Closed by hand so the failed dialog goes before the window.
            dialog->close();
        } else {
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Kayıt güncellendi"));
            QCOMPARE(saved.size(), 1);
            // Deleted on close after a store; QTRY, as the deletion runs on a later pass.
            QTRY_VERIFY(!dialog);
        }
    }

    // A failed copy ends the pick: the copies made before it stay, the rest is not copied,
    // the failure is logged and, where the page says so, shown; a removed photo only leaves
    // the list.
    void photoListFailureRule_data() {
        QTest::addColumn<std::optional<QString>>("failurePrefix");
        QTest::newRow("failure shown") << std::optional<QString>(QStringLiteral("Fotoğraf: "));
        QTest::newRow("failure only logged") << std::optional<QString>();
    }
    void photoListFailureRule() {
        QFETCH(std::optional<QString>, failurePrefix);
        FakePlatform platform;
        QTemporaryDir tmp;
        // Writes an 8×8 blue PNG to the temporary folder and gives its path.
        auto picture = [&](const QString& name) {
            const QString path = tmp.filePath(name);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::blue);
            image.save(path);
            return path;
        };
        const QString a = picture(QStringLiteral("a.png"));
        const QString bad = picture(QStringLiteral("bad.png"));
        const QString c = picture(QStringLiteral("c.png"));
        QStringList copiedFrom;
        PhotoListConfig config;
        config.removeName = QStringLiteral("photoRemove_");
        // Copies by renaming the path, throwing for bad so the test decides which file fails.
        config.copy = [&](const QString& source) {
            if (source == bad)
                throw AppError(QStringLiteral("okunamadı"));
            copiedFrom << source;
            return source + QStringLiteral(".copy");
        };
        // addedMessage gets the number of photos one pick added.
        config.addedMessage = [](int n) { return QString::number(n) + QStringLiteral(" eklendi"); };
        config.failurePrefix = failurePrefix;
        QWidget window;
        auto* editor = new PhotoListEditor(config, &window);
        window.show();
        QSignalSpy changes(editor, &PhotoListEditor::photosChanged);

        // The same file picked twice is kept twice.
        platform.picker.answer = {a, tmp.filePath(QStringLiteral("gone.png")), a};
        editor->addButton()->click();
        QCOMPARE(editor->photos(), (QStringList{a + ".copy", a + ".copy"}));
        // A picked file that is gone is passed over, and the message says so.
        const QString added =
            QStringLiteral("2 eklendi. Fotoğraf alınmadı: gone.png (dosya bulunamadı)");
        QCOMPARE(MessageBar::lastMessage().text, added);
        // The editor asks the picker for several files at once.
        QVERIFY(platform.picker.requests.last().multiple);

        // Captures from here only, so just the second pick's log lines are checked.
        LogCapture log;
        platform.picker.answer = {c, bad, a};
        editor->addButton()->click();
        // c is copied, bad throws and ends the pick, so the a after it is never copied.
        QCOMPARE(editor->photos(), (QStringList{a + ".copy", a + ".copy", c + ".copy"}));
        QCOMPARE(copiedFrom, (QStringList{a, a, c}));
        QCOMPARE(log.startingWith(QStringLiteral("Error copying photo: ")),
                 QStringList{QStringLiteral("Error copying photo: okunamadı")});
        // Without a prefix the failure is only logged, and the message bar still holds the first
        // pick's text.
        QCOMPARE(MessageBar::lastMessage().text,
                 failurePrefix ? *failurePrefix + QStringLiteral("okunamadı") : added);
        // Two picks that added photos, two notifications.
        QCOMPARE(changes.size(), 2);
        QVERIFY(editor->findChild<QWidget*>(QStringLiteral("photoThumb_2")));

        // Thumbnails and remove buttons are named by position, so removing index 0 shifts the rest
        // down and photoThumb_2 no longer exists.
        editor->findChild<QToolButton*>(QStringLiteral("photoRemove_0"))->click();
        QCOMPARE(editor->photos(), (QStringList{a + ".copy", c + ".copy"}));
        QVERIFY(!editor->findChild<QWidget*>(QStringLiteral("photoThumb_2")));
        // A cancelled picker changes nothing.
        platform.picker.answer.clear();
        editor->addButton()->click();
        QCOMPARE(editor->photos().size(), 2);
        // The remove told, the cancel did not.
        QCOMPARE(changes.size(), 3);
    }

    // A pick takes photos only: a path that is gone, a folder or a file that is no picture is
    // refused with its name and reason, shown and logged, whichever of the two parts picks.
    void photoPickRefusesWhatIsNoPhoto_data() {
        QTest::addColumn<bool>("list"); // PhotoListEditor, else PhotoPicker
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("reason");
        // Every refusal is tried with both parts.
        for (const bool list : {false, true}) {
            const QString part = list ? QStringLiteral("list, ") : QStringLiteral("picker, ");
            QTest::newRow(qPrintable(part + "missing")) << list << "gone.png"
                                                        << "dosya bulunamadı";
            QTest::newRow(qPrintable(part + "folder")) << list << "album.png"
                                                       << "bir klasör seçildi, dosya değil";
            QTest::newRow(qPrintable(part + "text named .png")) << list << "notlar.png"
                                                                << "bir resim dosyası değil";
            QTest::newRow(qPrintable(part + "empty file")) << list << "bos.jpg"
                                                           << "dosya boş";
        }
    }
    void photoPickRefusesWhatIsNoPhoto() {
        QFETCH(bool, list);
        QFETCH(QString, picked);
        QFETCH(QString, reason);
        FakePlatform platform;
        QTemporaryDir tmp;
        // Text in a file named .png, an empty .jpg and a folder named album.png; gone.png is never
        // written.
        writeFile(tmp.filePath(QStringLiteral("notlar.png")), "alışveriş listesi");
        writeFile(tmp.filePath(QStringLiteral("bos.jpg")), QByteArray());
        QDir().mkpath(tmp.filePath(QStringLiteral("album.png")));
        QStringList copied;
        const auto copy = [&](const QString& source) {
            copied << source;
            return source + QStringLiteral(".copy");
        };
        QWidget window;
        PhotoListEditor* editor = nullptr;
        PhotoPicker* picker = nullptr;
        if (list) {
            PhotoListConfig config;
            config.copy = copy;
            editor = new PhotoListEditor(config, &window);
        } else {
            PhotoPickerConfig config;
            config.copy = copy;
            // Only the picker's refusals use this prefix; the list editor uses its own Fotoğraf
            // alınmadı: text.
            config.failurePrefix = QStringLiteral("Fotoğraf seçme hatası: ");
            picker = new PhotoPicker(config, &window);
        }
        window.show();
        LogCapture log;
        const QString path = tmp.filePath(picked);
        platform.picker.answer = {path};
        if (list)
            editor->addButton()->click();
        else
            picker->pick();
        // A refused path is never copied.
        QCOMPARE(copied, QStringList());
        // The picker's single path becomes a count of 0 or 1, to compare like the list's size.
        QCOMPARE(list ? editor->photos().size() : qsizetype(!picker->path().isEmpty()), 0);
        // The message names only the file; the log line gives the full path.
        const QString named = picked + QStringLiteral(" (") + reason + QLatin1Char(')');
        QCOMPARE(MessageBar::lastMessage().text,
                 (list ? QStringLiteral("Fotoğraf alınmadı: ")
                       : QStringLiteral("Fotoğraf seçme hatası: ")) +
                     named);
        QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
        QCOMPARE(log.startingWith(QStringLiteral("Picked photo refused: ")),
                 QStringList{QStringLiteral("Picked photo refused: ") + path +
                             QStringLiteral(": ") + reason});
    }

    // Whatever path a photo part lets go of (a new pick, remove, a new path, the part
    // closed) goes to `discard`, which drops it when it is a copy no record took.
    void photoPartsHandOverWhatTheyLetGo() {
        FakePlatform platform;
        QTemporaryDir tmp;
        auto picture = [&](const QString& name) {
            const QString path = tmp.filePath(name);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::green);
            image.save(path);
            return path;
        };
        const QString a = picture(QStringLiteral("a.png"));
        const QString b = picture(QStringLiteral("b.png"));
        QStringList discarded;
        // copy only renames, so each copy's path is known in advance.
        const auto copy = [](const QString& source) { return source + QStringLiteral(".copy"); };
        const auto discard = [&](const QString& path) { discarded << path; };

        auto window = std::make_unique<QWidget>();
        PhotoPickerConfig one;
        one.copy = copy;
        one.discard = discard;
        auto* picker = new PhotoPicker(one, window.get());
        // Setting a stored path lets nothing go, as nothing was held before.
        picker->setPath(QStringLiteral("stored.jpg"));
        QCOMPARE(discarded, QStringList());
        platform.picker.answer = {a};
        picker->pick();
        platform.picker.answer = {b};
        picker->pick();
        // The first pick let go of the stored path, the second of the first pick's copy.
        QCOMPARE(discarded, (QStringList{"stored.jpg", a + ".copy"}));
        platform.picker.answer.clear(); // cancelled: nothing let go
        picker->pick();
        // remove lets go of the copy from pick b.
        picker->remove();
        QCOMPARE(discarded.last(), b + ".copy");
        platform.picker.answer = {a};
        picker->pick();
        // The picker now holds a.png.copy; the list part is checked from an empty record.
        discarded.clear();

        PhotoListConfig many;
        many.copy = copy;
        many.discard = discard;
        auto* editor = new PhotoListEditor(many, window.get());
        // After the pick below, the list is s1.jpg, s2.jpg and b.png.copy.
        editor->setPhotos({QStringLiteral("s1.jpg"), QStringLiteral("s2.jpg")});
        platform.picker.answer = {b};
        editor->addButton()->click();
        editor->findChild<PhotoThumbnail*>(QStringLiteral("photoThumb_0"))->removeBadge()->click();
        // Removing the first thumbnail lets go of s1.jpg only.
        QCOMPARE(discarded, QStringList{"s1.jpg"});
        editor->setPhotos({b + ".copy"});
        // setPhotos lets go of what the new list drops, s2.jpg, and keeps b.png.copy, which is
        // still in it.
        QCOMPARE(discarded, (QStringList{"s1.jpg", "s2.jpg"}));
        discarded.clear();
        // Destroying the window closes both parts: the picker lets go of a.png.copy and the editor
        // of b.png.copy; sorting makes the check independent of which goes first.
        window.reset();
        discarded.sort();
        QCOMPARE(discarded, (QStringList{a + ".copy", b + ".copy"}));
    }

    // Half slots share a row, full slots take one each, and every slot lies inside the form,
    // a block of six custom fields included (each of its fields visible, none clipped).
    void recordFormLaysOutSlots() {
        RecordFormConfig config;
        config.title = QStringLiteral("Kayıt");
        config.submitText = QStringLiteral("Kaydet");
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* form = new RecordForm(config, &page);
        column->addWidget(form);
        column->addStretch(1);
        auto* name = new QLineEdit;
        auto* phone = new QLineEdit;
        QWidget* nameSlot = form->addHalf(QStringLiteral("Ad"), name);
        QWidget* phoneSlot = form->addHalf(QStringLiteral("Telefon"), phone);
        auto* custom = new CustomFormFields(CustomFieldsConfig::serviceIntake());
        QList<FormFieldDefinition> fields;
        for (int i = 0; i < 6; ++i) // a required one last
            fields << field(QStringLiteral("f%1").arg(i),
                            {.name = QStringLiteral("Alan %1").arg(i), .required = i == 5});
        custom->setFields(fields);
        form->addFull(custom);
        QWidget* notesSlot = form->addFull(QStringLiteral("Notlar"), new QLineEdit);
        page.resize(900, 1200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Lets pending layout requests run so the geometries read below are final.
        QCoreApplication::processEvents();

        const int width = form->area()->width();
        // Two half slots share the width less a 16-pixel gap: an 800-wide area gives each 392.
        QCOMPARE(nameSlot->width(), (width - 16) / 2);
        QCOMPARE(phoneSlot->y(), nameSlot->y());
        QCOMPARE(notesSlot->width(), width);
        // The notes slot starts at or below the custom block's bottom, so the two do not overlap.
        QVERIFY(notesSlot->y() >= custom->geometry().bottom());
        const QRect area = form->area()->rect();
        for (const auto& f : fields) {
            QWidget* input = custom->inputWidget(f.id);
            QVERIFY2(input, qPrintable(f.id));
            // Each input must lie inside the form's area and inside the custom block itself, so
            // neither clips a field.
            const QRect at(input->mapTo(form->area(), QPoint(0, 0)), input->size());
            QVERIFY2(area.contains(at), qPrintable(f.id));
            QVERIFY2(
                custom->rect().contains(QRect(input->mapTo(custom, QPoint(0, 0)), input->size())),
                qPrintable(f.id));
        }
    }

    // Widget cells exist for the rows of the page shown only; a row action gets its row's
    // record, and an action that reloads the table (its own button goes) is safe.
    void tableWidgetCells() {
        FakePlatform platform;
        // 25 records whose stock equals their index; ordering by stock keeps them in index order.
        std::vector<int> stock(25);
        for (int i = 0; i < 25; ++i)
            stock[size_t(i)] = i;
        PagedTableConfig config;
        config.detail.reset();
        config.before = [&](int a, int b) { return stock[size_t(a)] < stock[size_t(b)]; };
        PagedRecordTable table(config);
        QList<int> acted;
        ColumnDef photo =
            fixedColumn(QStringLiteral("Fotoğraf"), 60, 60, [](int) { return QString(); });
        photo.cellWidget =
            photoCell({[](int r) { return r % 2 ? QStringLiteral("/yok.png") : QString(); }});
        ColumnDef pill = fixedColumn(QStringLiteral("Stok"), 80, 120,
                                     [&](int r) { return QString::number(stock[size_t(r)]); });
        pill.cellWidget = pillCell({[&](int r) {
            // Pills under 5 in stock are red.
            return Pill{QString::number(stock[size_t(r)]),
                        stock[size_t(r)] < 5 ? QColor(Qt::red) : QColor(Qt::darkGreen)};
        }});
        ColumnDef actions = fixedColumn(QStringLiteral("İşlemler"), 90, 130, {});
        RowAction remove{QStringLiteral("delete"), QColor(Qt::red), QStringLiteral("Sil"),
                         QStringLiteral("deleteAction"), [&](int record) {
                             acted << record;
                             // Reloading with one record fewer from inside the action deletes the
                             // row's own button while its click is handled.
                             table.reload(int(stock.size()) - 1); // the cells go
                         }};
        actions.cellWidget = actionsCell({{remove}});
        table.setColumns({photo, pill, actions});
        table.resize(800, 600);
        table.show();
        table.reload(int(stock.size()));

        // With 20 rows a page, page 1 shows records 0 to 19, so 20 pill and action cells exist and
        // none for the five records on page 2.
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^pillCell_")).size(), 20);
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^rowActions_")).size(), 20);
        QCOMPARE(table.findChild<QWidget*>("pillCell_3")->findChild<QLabel*>()->text(),
                 QStringLiteral("3"));
        // The text stays the tooltip, not drawn under the widget.
        QCOMPARE(table.model()->index(3, 1).data(Qt::DisplayRole), QVariant());
        QCOMPARE(table.model()->index(3, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("3"));
        // An empty photo source gives an empty cell, any other a tile.
        QVERIFY(!table.findChild<QWidget*>("photoCell_0")->findChild<PhotoThumbnail*>());
        QVERIFY(table.findChild<QWidget*>("photoCell_1")->findChild<PhotoThumbnail*>());

        // Page 2 holds records 20 to 24 in rows 0 to 4, so row 1 is record 21.
        table.setCurrentPage(2);
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^pillCell_")).size(), 5);
        auto* button = table.findChild<QWidget*>("rowActions_1")
                           ->findChild<QToolButton*>(QStringLiteral("deleteAction"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(acted, QList<int>{21});
        // After the reload, 24 records leave four rows on page 2, with cells for those alone.
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^rowActions_")).size(), 4);
        // Runs the deferred deletions of the replaced cells while the table and the captured stock
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The card's painted shadow looks as Qt's drop-shadow effect drew it (the look of every
    // card before), for both card looks of the kit and a card smaller than the shadow's patch.
    void cardShadowLooksLikeTheEffect_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("section");
        QTest::newRow("section card") << QSize(260, 140) << true;
        QTest::newRow("coloured card") << QSize(180, 90) << false;
        QTest::newRow("small card") << QSize(30, 24) << true;
    }
    void cardShadowLooksLikeTheEffect() {
        QFETCH(QSize, size);
        QFETCH(bool, section);
        // Section style, or a card coloured green; one size row is smaller than the shadow's
        // patch.
        const CardStyle style =
            section ? sectionCardStyle() : colouredCardStyle(QColor(material::kGreen));
        const auto ground = [](QWidget& w) {
            w.resize(360, 240);
            w.setAutoFillBackground(true);
            QPalette palette = w.palette();
            // Both grounds get the same light grey, so both shadows fall on the same colour.
            palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
            w.setPalette(palette);
        };
        QWidget painted;
        ground(painted);
        QFrame* card = makeCard(&painted, QStringLiteral("testCard"), style);
        card->setGeometry(QRect(QPoint(40, 50), size));
        QWidget drawn;
        ground(drawn);
        auto* reference = new QFrame(&drawn);
        reference->setObjectName(QStringLiteral("testCard"));
        // The reference gets the same background, border and radius but no shadow of its own, so
        // only Qt's effect draws one.
        setCardStyle(reference, CardStyle{style.background, style.border, style.radius});
        reference->setGeometry(card->geometry());
        auto* effect = new QGraphicsDropShadowEffect(reference);
        // The effect takes blur, offset and colour from the style, so both shadows come from the
        // same numbers.
        effect->setBlurRadius(style.shadowBlur);
        effect->setOffset(style.shadowOffset);
        effect->setColor(style.shadowColor);
        reference->setGraphicsEffect(effect);

        // Both grabs in one 32-bit format, so pixels compare channel by channel.
        const QImage mine = painted.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage qts = drawn.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(mine.size(), qts.size());
        int worst = 0;
        QPoint where;
        for (int y = 0; y < mine.height(); ++y) {
            for (int x = 0; x < mine.width(); ++x) {
                const QRgb a = mine.pixel(x, y);
                const QRgb b = qts.pixel(x, y);
                // The difference is the largest of the three colour channel gaps; alpha is left
                // out.
                const int d =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                // Keeps the worst pixel and where it lies, for the failure message.
                if (d > worst) {
                    worst = d;
                    where = QPoint(x, y);
                }
            }
        }
        // The shadow shows: the ground below the card is darker than further away.
        const QPoint below = card->geometry().bottomLeft() + QPoint(size.width() / 2, 3);
        // The sample sits 3 pixels below the card's bottom edge at its middle, against the corner
        // pixel at (5,5).
        QVERIFY(qGray(mine.pixel(below)) < qGray(mine.pixel(5, 5)));
        // Within 3 of 255: the blur rounds a little differently where the patch is cut.
        QVERIFY2(
            worst <= 3,
            qPrintable(QStringLiteral("%1 at %2,%3").arg(worst).arg(where.x()).arg(where.y())));
    }

    // The shadow lies under the card among its siblings and follows its place, size and
    // visibility; it goes with the card or with a look without one.
    void cardShadowFollowsTheCard() {
        QWidget parent;
        parent.resize(400, 300);
        // A section card gets a sibling shadow widget named cardShadow.
        QFrame* card = makeCard(&parent, QStringLiteral("testCard"), sectionCardStyle());
        card->setGeometry(20, 30, 200, 100);
        parent.show();
        const auto shadow = [&] {
            return parent.findChild<QWidget*>(QStringLiteral("cardShadow"));
        };
        QVERIFY(shadow());
        // The margin is read from where the shadow begins: a shadow at x=8 beside a card at x=20
        // gives a margin of 12 on every side.
        const int margin = shadow()->x() < 20 ? 20 - shadow()->x() : 0;
        QVERIFY(margin > 0);
        QCOMPARE(shadow()->geometry(), card->geometry().adjusted(-margin, -margin, margin, margin));
        // The shadow takes no clicks and no focus, so it never stands in the way of the widgets
        // around the card.
        QVERIFY(shadow()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(shadow()->focusPolicy(), Qt::NoFocus);
        // Just under the card.
        const QObjectList& order = parent.children();
        // Later siblings paint over earlier ones, so being the child right before the card puts
        // the shadow below it.
        QCOMPARE(order.indexOf(shadow()) + 1, order.indexOf(card));

        // Moving and resizing the card moves the shadow with it, keeping the same margin.
        card->setGeometry(50, 60, 120, 80);
        QCOMPARE(shadow()->geometry(), card->geometry().adjusted(-margin, -margin, margin, margin));
        card->hide();
        QVERIFY(shadow()->isHidden());
        card->show();
        QVERIFY(shadow()->isVisible());

        // A style with no shadow removes the shadow widget; a coloured style makes a new one.
        setCardStyle(card, CardStyle{});
        QVERIFY(!shadow());
        setCardStyle(card, colouredCardStyle(QColor(material::kBlue)));
        QPointer<QWidget> again = shadow();
        QVERIFY(again);
        // Deleting the card deletes its shadow.
        delete card;
        QVERIFY(!again);
    }

    // A search keeps the page's cells and shows the records now on each row in them: a pill
    // reads its new record, an action acts on it, a photo tile follows its source, rows that
    // went take their cells, Tab still runs row by row. A reload of the list makes them anew.
    void tableCellsFollowTheSearch() {
        FakePlatform platform;
        StoredPicturesFolder dir;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString photo = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(image.save(photo));
        // Record r is "Kayıt r"; even records have a photo.
        const int count = 30;
        PagedTableConfig config;
        config.detail.reset();
        // Each record is found by its text, Kayıt and its number.
        config.searchTexts = [](int r) { return QStringList{QStringLiteral("Kayıt %1").arg(r)}; };
        PagedRecordTable table(config);
        QList<int> acted;
        ColumnDef tile = fixedColumn(QStringLiteral("Fotoğraf"), 70, 70, {});
        tile.cellWidget = photoCell({[&](int r) { return r % 2 ? QString() : photo; }});
        ColumnDef pill = fixedColumn(QStringLiteral("Kayıt"), 90, 120,
                                     [](int r) { return QStringLiteral("Kayıt %1").arg(r); });
        // Records divisible by 3 get a red pill, the rest green: record 0 red, record 1 green.
        pill.cellWidget = pillCell({[](int r) {
            return Pill{QStringLiteral("Kayıt %1").arg(r),
                        r % 3 ? QColor(Qt::darkGreen) : QColor(Qt::red)};
        }});
        ColumnDef actions = fixedColumn(QStringLiteral("İşlemler"), 90, 130, {});
        actions.cellWidget =
            actionsCell({{{QStringLiteral("delete"), QColor(Qt::red), QStringLiteral("Sil"),
                           QStringLiteral("act"), [&](int r) { acted << r; }}}});
        table.setColumns({tile, pill, actions});
        table.resize(800, 600);
        table.show();
        table.reload(count);

        const auto cell = [&](const QString& name) { return table.findChild<QWidget*>(name); };
        const auto button = [&](int row) {
            return cell(QStringLiteral("rowActions_%1").arg(row))->findChild<QToolButton*>("act");
        };
        const auto pillText = [&](int row) {
            return cell(QStringLiteral("pillCell_%1").arg(row))->findChild<QLabel*>()->text();
        };
        // The next widget Tab moves to (the cells' frames take no focus).
        const auto nextTabStop = [](QWidget* w) {
            // Walks the focus chain until a widget that takes Tab focus.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        const auto pillColoured = [&](int row, const QColor& colour) {
            // Reads the pill's colour from its label's stylesheet.
            return cell(QStringLiteral("pillCell_%1").arg(row))
                ->findChild<QLabel*>()
                ->styleSheet()
                .contains(QStringLiteral("color: ") + cssColor(colour));
        };
        // QPointers to the first page's pill cells, to see whether the same widgets stay or get
        // deleted.
        QList<QPointer<QWidget>> before;
        for (int row = 0; row < rowsPerPage; ++row)
            before << cell(QStringLiteral("pillCell_%1").arg(row));
        QVERIFY(pillColoured(0, Qt::red));
        const QPointer<QWidget> firstActions = cell(QStringLiteral("rowActions_0"));
        const QPointer<PhotoThumbnail> firstTile =
            cell(QStringLiteral("photoCell_0"))->findChild<PhotoThumbnail*>();
        QVERIFY(firstTile);

        // "1" finds 1, 10–19 and 21: twelve rows.
        table.setSearchQuery(QStringLiteral("1"));
        // All twelve hits fit on one page.
        QCOMPARE(table.visibleRecords(),
                 (std::vector<int>{1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21}));
        // The first twelve rows keep their pill widgets; only what each shows changes.
        for (int row = 0; row < 12; ++row)
            QCOMPARE(cell(QStringLiteral("pillCell_%1").arg(row)), before[row].data());
        // Rows 12 onward lost their cells.
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^pillCell_")).size(), 12);
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^rowActions_")).size(), 12);
        QCOMPARE(pillText(0), QStringLiteral("Kayıt 1"));
        QCOMPARE(pillText(11), QStringLiteral("Kayıt 21"));
        QCOMPARE(table.model()->index(11, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Kayıt 21"));
        // Row 0 shows record 1: its pill turned from red to green.
        QVERIFY(pillColoured(0, Qt::darkGreen));
        QCOMPARE(cell(QStringLiteral("rowActions_0")), firstActions.data());
        // Buttons act on the record now on their row: row 0 is record 1, row 11 record 21.
        QTest::mouseClick(button(0), Qt::LeftButton);
        QTest::mouseClick(button(11), Qt::LeftButton);
        QCOMPARE(acted, (QList<int>{1, 21}));
        // Row 0 shows record 1, without a photo: its tile went. Row 1 (record 10) has one.
        QVERIFY(!cell(QStringLiteral("photoCell_0"))->findChild<PhotoThumbnail*>());
        // Row 0's old tile was deleted at once, not on a later pass: its QPointer is already null.
        QVERIFY(!firstTile);
        auto* tenth = cell(QStringLiteral("photoCell_1"))->findChild<PhotoThumbnail*>();
        QVERIFY(tenth);
        // Record 10 is even, so row 1 gets a tile showing the stored photo.
        QCOMPARE(tenth->state(), PhotoThumbnail::State::Shown);
        // Tab: row after row, then the pager (hidden with one page, so the chain ends).
        for (int row = 0; row + 1 < 12; ++row)
            QCOMPARE(nextTabStop(button(row)), button(row + 1));

        // Back to every record: the rows come back, the first twelve in the same cells.
        table.setSearchQuery(QString());
        // Clearing the search brings back a full page, row 3's pill the same widget as at first.
        QCOMPARE(table.findChildren<QWidget*>(QRegularExpression("^pillCell_")).size(),
                 rowsPerPage);
        QCOMPARE(cell(QStringLiteral("pillCell_3")), before[3].data());
        QCOMPARE(pillText(19), QStringLiteral("Kayıt 19"));
        for (int row = 0; row + 1 < rowsPerPage; ++row)
            QCOMPARE(nextTabStop(button(row)), button(row + 1));
        // With 30 records there are two pages, so the pager shows and the last row's button hands
        // Tab on to it.
        QCOMPARE(nextTabStop(button(rowsPerPage - 1)), table.pager()->previousButton());

        // The list changed: every cell is made anew.
        table.reload(count);
        // reload makes new cells even for the same count.
        QVERIFY(cell(QStringLiteral("pillCell_3")) != before[3].data());
        // Old cells are deleted later; running the deferred deletions shows the old row-3 cell
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!before[3]);
    }
};

QTEST_MAIN(TestPageKit)
#include "test_page_kit.moc"
