/*
 * Exercises AppProvider against a real database and checks that its in-memory lists always equal
 * what a new load of the same database gives. Each successful write must emit one changed signal,
 * and a failed one none. A Kind bundles the add, update, remove and list-reading lambdas of one
 * record type, so the data-driven tests run the same steps over every type. Other tests corrupt
 * rows or rename tables with raw SQL and then check the load notice, the log and the lists that
 * survive. The rest cover field renames that rewrite template tokens, templates and the KDV rate,
 * staff take-over, reset after a failed start, and backups. Every test creates a TempDataFolder
 * before its first provider.
 */
#include "builders.h"
#include "database/app_database.h"
#include "providers/app_provider.h"
#include "stored_rows.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Gives 10:00 on the given day of one fixed month, so a larger day is always a later moment. For
// example at(8) sorts after at(5), and tests pass day numbers as sort keys.
QDateTime at(int day) {
    return QDateTime(QDate(2026, 5, day), QTime(10, 0));
}

// One record kind seen through the provider's operation family.
struct Kind {
    // Stores a new record with this id. For dated kinds, day becomes the record's date through
    // at(). For products and staff, day becomes a one-digit prefix of the name. The text is what
    // texts() later reports for the record.
    std::function<void(AppProvider&, const QString& id, int day, const QString& text)> add;
    // Rewrites the visible text of an existing record without touching its sort key, so its place
    // should not move. Sale lines leave this empty, so callers test it before calling.
    std::function<void(AppProvider&, const QString& id, const QString& text)>
        update; // may be empty
    // Deletes by id. changesMatchAFreshLoad also calls it with an id that was never stored.
    std::function<void(AppProvider&, const QString& id)> remove;
    // The text part is the plain text given to add, with the name prefix of products and staff
    // stripped. Lists of different kinds therefore compare the same way.
    std::function<QStringList(const AppProvider&)> texts; // "id:text" in list order
    // Prefix of the log line a failed duplicate add must write. It is empty for staff, and
    // recordOperations skips its duplicate check when it sees that.
    QString addFailure;
};

// Pairs each element's id with the chosen text, keeping list order. For example a job with id "2"
// and customer Veli gives "2:Veli".
template <class T, class F> QStringList textsOf(const QList<T>& list, F text) {
    QStringList r;
    for (const auto& v : list)
        r << v.id + ":" + text(v);
    return r;
}

// Picks the operations for a kind name. Any name not matched below falls through to the staff
// block at the end, which is how the "staff member" rows reach it.
Kind kindNamed(const QString& name) {
    if (name == "device")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    // A job built with a fixed status, whose date comes from day, so newest-first
                    // order follows day.
                    p.addDevice(job(id, t, at(day), {.status = "servise-alindi"}));
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    // Finds the stored job by id and writes a copy with only the customer name
                    // changed. The date, and so the place, stays as it was.
                    for (const auto& d : p.devices())
                        if (d.id == id) {
                            p.updateDevice(d.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteDevice(id); },
                [](const AppProvider& p) {
                    // A job's text is its customer name.
                    return textsOf(p.devices(), [](const Device& d) { return d.customerName; });
                },
                "Error adding device: "};
    // Appointments share one creation time, at(1), so only the appointment date differs between
    // them.
    if (name == "appointment")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    p.addAppointment(
                        appointment(id, t, at(day),
                                    {.time = "10:00", .status = "kayit-alindi", .created = at(1)}));
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    // Same lookup as for jobs. Only the customer name changes.
                    for (const auto& a : p.appointments())
                        if (a.id == id) {
                            p.updateAppointment(a.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteAppointment(id); },
                [](const AppProvider& p) {
                    // An appointment's text is its customer name.
                    return textsOf(p.appointments(),
                                   [](const Appointment& a) { return a.customerName; });
                },
                "Error adding appointment: "};
    if (name == "quote")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    // Quotes also share one creation time, so only their date orders them.
                    p.addQuote(quote(id, t, at(day), {.created = at(1)}));
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    // Renames the quote's customer and keeps its date.
                    for (const auto& q : p.quotes())
                        if (q.id == id) {
                            p.updateQuote(q.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteQuote(id); },
                [](const AppProvider& p) {
                    // A quote's text is its customer name.
                    return textsOf(p.quotes(), [](const Quote& q) { return q.customerName; });
                },
                "Error adding quote: "};
    if (name == "product")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    // Products list in name order, so the name starts with the digit 9 - day: day
                    // 5 gives "4Ali" and day 2 gives "7Berk". A later day gives a smaller digit,
                    // and so an earlier place. This makes name order match the newest-first order
                    // of the dated kinds for days 1 to 9.
                    Product x;
                    x.id = id;
                    x.name = QString::number(9 - day) + t; // name order is the reverse of day
                    x.category = "Kablo";
                    x.barcode = "869" + id; // one product per barcode
                    p.addProduct(x);
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& x : p.products())
                        if (x.id == id) {
                            // Keeps the first character, the day-derived prefix, so the renamed
                            // product stays where it was in name order.
                            p.updateProduct(x.copyWith({.name = x.name.left(1) + t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteProduct(id); },
                [](const AppProvider& p) {
                    // Drops the one-character prefix so only the text given to add is compared.
                    return textsOf(p.products(), [](const Product& x) { return x.name.mid(1); });
                },
                "Error adding product: "};
    if (name == "expense")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    // Expense with a fixed category. Its description is the text and day is its
                    // date.
                    Expense e;
                    e.id = id;
                    e.category = "Kira";
                    e.description = t;
                    e.date = at(day);
                    p.addExpense(e);
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    // Rewrites only the description, leaving the date alone.
                    for (const auto& e : p.expenses())
                        if (e.id == id) {
                            p.updateExpense(e.copyWith({.description = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteExpense(id); },
                [](const AppProvider& p) {
                    // An expense's text is its description.
                    return textsOf(p.expenses(), [](const Expense& e) { return e.description; });
                },
                "Error adding expense: "};
    if (name == "sale line")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    // Every sale line uses the same product id and a quantity of 1. Only id,
                    // product name and date vary.
                    SalesTransaction s;
                    s.id = id;
                    s.productId = "p";
                    s.productName = t;
                    s.quantity = 1;
                    s.date = at(day);
                    p.addSalesTransaction(s);
                },
                {},
                [](AppProvider& p, const QString& id) { p.deleteSalesTransaction(id); },
                [](const AppProvider& p) {
                    return textsOf(p.salesTransactions(),
                                   [](const SalesTransaction& s) { return s.productName; });
                },
                "Error adding sales transaction: "};
    if (name == "device transaction")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    // A device transaction with a fixed type, whose customer name is the text.
                    DeviceTransaction d;
                    d.id = id;
                    d.type = "alış";
                    d.customerName = t;
                    d.date = at(day);
                    p.addDeviceTransaction(d);
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    // Renames the customer and keeps the date, as for jobs.
                    for (const auto& d : p.deviceTransactions())
                        if (d.id == id) {
                            p.updateDeviceTransaction(d.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteDeviceTransaction(id); },
                [](const AppProvider& p) {
                    // A device transaction's text is its customer name.
                    return textsOf(p.deviceTransactions(),
                                   [](const DeviceTransaction& d) { return d.customerName; });
                },
                "Error adding device transaction: "};
    // Staff: a duplicate id replaces instead of failing, so it has no add failure here.
    return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                // Staff list in name order and get the same 9 - day name prefix as products, so
                // day 2 still lists before day 1.
                Personnel s;
                s.id = id;
                s.name = QString::number(9 - day) + t;
                p.addPersonnel(s);
            },
            [](AppProvider& p, const QString& id, const QString& t) {
                for (const auto& s : p.personnel())
                    if (s.id == id) {
                        // copyWith takes every field positionally here. All but the name are
                        // passed back unchanged, and the prefix character is kept.
                        p.updatePersonnel(s.copyWith(s.name.left(1) + t, s.phone, s.title,
                                                     s.photoPath, s.startDate, s.endDate,
                                                     s.isActive));
                        return; // the call replaced the list being walked
                    }
            },
            [](AppProvider& p, const QString& id) { p.deletePersonnel(id); },
            [](const AppProvider& p) {
                // Strips the prefix from the staff name, as for products.
                return textsOf(p.personnel(), [](const Personnel& s) { return s.name.mid(1); });
            },
            QString()};
}

} // namespace

// Qt Test runs these slots in the order declared. Each slot with a _data twin runs once per row
// that the twin adds.
class TestAppProvider : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths' writable locations at Qt's test locations for the whole
    // run, not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void startLoadsAndNotifies();
    void recordOperations_data();
    void recordOperations();
    void refusedWhenDatabaseNotReady();
    void formFieldOperations();
    void renameCarriesItsToken_data();
    void renameCarriesItsToken();
    void renameAndItsTokensStandOrFallTogether();
    void templatesAndKdv();
    void staffTakeOver_data();
    void staffTakeOver();
    void resetAfterFailedStart();
    void backupAndRestoreRoundTrip();
    void changesMatchAFreshLoad_data();
    void changesMatchAFreshLoad();
    void jobsMatchAFreshLoadAcrossDateChanges();
    void rowsOfOneDate_data();
    void rowsOfOneDate();
    void eachChangeTellsItsRow_data();
    void eachChangeTellsItsRow();
    void changesAfterAFailedLoadMatchAFreshLoad();
    void unreadableRowIsLeftOutAlone_data();
    void unreadableRowIsLeftOutAlone();
    void noticeCountsEveryKind();
    void eachUnreadableListIsTold_data();
    void eachUnreadableListIsTold();
    void aFailedReadStopsNoOtherRead_data();
    void aFailedReadStopsNoOtherRead();
    void readBackOfAnUnreadableRowKeepsTheList_data();
    void readBackOfAnUnreadableRowKeepsTheList();
};

namespace {

// Keeps what comes before the first colon. For example "2:Veli" gives "2", and a text without a
// colon is kept whole.
QStringList idsOf(const QStringList& texts) {
    QStringList ids;
    for (const QString& t : texts)
        ids << t.section(QLatin1Char(':'), 0, 0);
    return ids;
}

// The jobs as a fresh provider over the same database lists them, and as this one does.
QStringList jobPrints(const AppProvider& p) {
    // Each job line joins id, customer, the date in epoch milliseconds and the extra fields' JSON
    // text. Two providers therefore match only when order, millisecond dates and extra fields all
    // agree.
    QStringList r;
    for (const Device& d : p.devices())
        r << d.id + "|" + d.customerName + "|" + QString::number(d.date.toMSecsSinceEpoch()) + "|" +
                 d.extraFields.toJsonText();
    return r;
}

} // namespace

// After every change the list is the one a full load gives: in place, at its place in the
// order, with equal sort keys in the order the load gives them.
void TestAppProvider::changesMatchAFreshLoad_data() {
    // Reuses the rows of recordOperations, so every record kind, staff included, runs this test.
    recordOperations_data();
}

// The adds use days 5, 2, 8, 5, 3, 5, which places rows at the front, at the end, between others,
// and three times on one sort key. After each step the list is compared with a second provider
// loaded from the same database.
void TestAppProvider::changesMatchAFreshLoad() {
    QFETCH(QString, kind);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const Kind k = kindNamed(kind);
    // Counts changed signals from here on, so the adds of this test are all counted.
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    int notified = 0;
    // Each call raises the expected count by one, so every step, even a delete of a missing id,
    // must emit exactly one changed signal.
    const auto matchesFreshLoad = [&](const char* step) {
        ++notified;
        QCOMPARE(spy.count(), notified);
        // The step's name rides along, so a failure says which change went wrong.
        QCOMPARE(k.texts(*provider) << step, k.texts(*loadedProvider()) << step);
    };
    // The first add lands in an empty list. Later steps compare against a fresh load to check
    // where each new row goes.
    k.add(*provider, "a", 5, "Ali");
    matchesFreshLoad("first");
    k.add(*provider, "b", 2, "Berk");
    matchesFreshLoad("older");
    k.add(*provider, "c", 8, "Can");
    matchesFreshLoad("newer");
    k.add(*provider, "d", 5, "Deniz");
    matchesFreshLoad("same key as another");
    k.add(*provider, "e", 3, "Ece");
    matchesFreshLoad("between");
    k.add(*provider, "f", 5, "Fulya");
    matchesFreshLoad("third of the same key");
    // Sale lines have no update and skip this step. The other kinds rename "d", one of the three
    // day-5 rows, in place.
    if (k.update) {
        k.update(*provider, "d", "Derya");
        matchesFreshLoad("update keeping the key");
    }
    // "a" is one of the three day-5 rows, so this removes a row among equal keys.
    k.remove(*provider, "a");
    matchesFreshLoad("delete among equal keys");
    // "c" has day 8, the newest, so it is the first row for the dated kinds. For products and
    // staff it also comes first by its smallest prefix.
    k.remove(*provider, "c");
    matchesFreshLoad("delete the first");
    // No row has this id. The step still expects one changed signal, and a list equal to a fresh
    // load.
    k.remove(*provider, "nobody");
    matchesFreshLoad("delete of no row");
    // Six rows added, two removed: 6 - 2 = 4. The update and the missing-id delete leave the count
    // alone.
    QCOMPARE(k.texts(*provider).size(), 4);
}

// Six jobs, one per day from 1 to 6, then four date changes that move a job to the front, to the
// end, onto another job's date, and by a single millisecond. After each change the list must match
// a fresh load.
void TestAppProvider::jobsMatchAFreshLoadAcrossDateChanges() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    for (int day = 1; day <= 6; ++day) {
        Device d;
        d.id = QString::number(day);
        d.customerName = "Müşteri " + QString::number(day);
        d.status = "servise-alindi";
        d.date = at(day);
        d.extraFields.setText("renk", "Mavi");
        provider->addDevice(d);
    }
    // Finds the job by id and writes it back with only the date changed. It returns at once, as
    // the Kind updates do.
    const auto redate = [&](const QString& id, const QDateTime& date) {
        for (const Device& d : provider->devices())
            if (d.id == id) {
                const Device changed = d.copyWith({.date = date});
                provider->updateDevice(changed);
                return;
            }
    };
    // Spy starts after the six adds, so only the four date changes are counted below.
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    // Job 2 moves from day 2 to day 9, newer than every other job, so newest first it becomes
    // first.
    redate("2", at(9));
    QCOMPARE(provider->devices().first().id, QStringLiteral("2"));
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    // A minute before day 1 is older than job 1, so job 5 becomes last.
    redate("5", at(1).addSecs(-60));
    QCOMPARE(provider->devices().last().id, QStringLiteral("5"));
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    redate("4", at(3)); // now equal to job 3
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    // Job 6 is second after job 2, and one millisecond later than day 6 it stays second. jobPrints
    // compares milliseconds, so the stored date must keep them.
    redate("6", at(6).addMSecs(1)); // a millisecond later: same place
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    QCOMPARE(spy.count(), 4);

    // A failed write keeps the list as it was and says nothing.
    const QStringList before = jobPrints(*provider);
    // Id "3" is already stored. The date of day 20 would put a wrongly inserted row first, where
    // jobPrints would catch it.
    Device duplicate;
    duplicate.id = "3";
    duplicate.status = "servise-alindi";
    duplicate.date = at(20);
    // The duplicate add must throw, leave the list line for line as before, and emit no signal, so
    // the count stays at the four date changes.
    QVERIFY_THROWS_EXCEPTION(std::exception, provider->addDevice(duplicate));
    QCOMPARE(jobPrints(*provider), before);
    QCOMPARE(spy.count(), 4);
}

// Rows of one date: the lists shown newest first list the row stored last first, in place and
// in a fresh load; a sale's lines and appointments of one moment keep the order they were
// stored in (the sales history reads a sale's lines in that order, the appointments list
// earliest first).
void TestAppProvider::rowsOfOneDate_data() {
    // "later" is day 6 and "earlier" is day 4, while a, b and c share day 5. Both orders put day 6
    // first and day 4 last. They differ only in the day-5 rows: stored last first gives c, b, a,
    // and storage order gives a, b, c.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("listed");
    const QStringList newestFirst{"later:Lale", "c:Can", "b:Berk", "a:Ali", "earlier:Emre"};
    const QStringList asStored{"later:Lale", "a:Ali", "b:Berk", "c:Can", "earlier:Emre"};
    QTest::newRow("service jobs") << "device" << newestFirst;
    QTest::newRow("quotes") << "quote" << newestFirst;
    QTest::newRow("expenses") << "expense" << newestFirst;
    QTest::newRow("device transactions") << "device transaction" << newestFirst;
    QTest::newRow("sale lines") << "sale line" << asStored;
    QTest::newRow("appointments") << "appointment" << asStored;
}

// The rows are stored in an order unlike their date order, and the same list is expected both in
// this provider and in a fresh load.
void TestAppProvider::rowsOfOneDate() {
    QFETCH(QString, kind);
    QFETCH(QStringList, listed);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const Kind k = kindNamed(kind);
    k.add(*provider, "later", 6, "Lale");
    k.add(*provider, "earlier", 4, "Emre");
    k.add(*provider, "a", 5, "Ali");
    k.add(*provider, "b", 5, "Berk");
    k.add(*provider, "c", 5, "Can");
    QCOMPARE(k.texts(*provider), listed);
    QCOMPARE(k.texts(*loadedProvider()), listed);
}

// A change of one job is told with the row's places before and after, in the list the
// provider keeps (changed in place, the list a fresh load gives); an equal date, whose place
// only the table knows, is told as a list read again.
void TestAppProvider::eachChangeTellsItsRow_data() {
    // kind holds a RecordChange::Kind as an int. from and to are the job's index in the provider's
    // list before and after the change, and -1 means no place.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    using K = RecordChange::Kind;
    // Jobs 1, 2 and 3 of days 1 to 3 list newest first as 3, 2, 1, at indexes 0, 1, 2. A job one
    // hour after day 2 therefore lands at index 1, between 3 and 2.
    QTest::newRow("added between") << "add 4" << int(K::Added) << -1 << 1;
    // A shop's jobs of one day share their date: a new one goes before the others of it.
    QTest::newRow("added on the date of another") << "addon 4" << int(K::Added) << -1 << 1;
    // A new customer name keeps the date, so job 2 stays at index 1.
    QTest::newRow("updated in place") << "rename 2" << int(K::Updated) << 1 << 1;
    // Job 1 at index 2, dated to day 9, becomes the newest and moves to index 0.
    QTest::newRow("dated to the front") << "redate 1 9" << int(K::Updated) << 2 << 0;
    // Day "0" stands for a minute before day 1 in the body. Job 3 moves from index 0 to the end,
    // index 2.
    QTest::newRow("dated to the end") << "redate 3 0" << int(K::Updated) << 0 << 2;
    QTest::newRow("deleted") << "delete 2" << int(K::Removed) << 1 << -1;
    // Deleting an id that is not stored is reported as Unchanged. The body still expects one
    // changed signal.
    QTest::newRow("no such job") << "delete x" << int(K::Unchanged) << -1 << -1;
    // Dated to day 3, job 1 ties with job 3. The provider cannot place it alone, so it reports
    // Reloaded, and from and to go unchecked.
    QTest::newRow("the date of another") << "redate 1 3" << int(K::Reloaded) << -1 << -1;
}

void TestAppProvider::eachChangeTellsItsRow() {
    QFETCH(QString, change);
    QFETCH(int, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    // Three jobs on days 1 to 3 give the base list 3, 2, 1 that the table's indexes refer to.
    for (int day = 1; day <= 3; ++day)
        provider->addDevice(
            job(QString::number(day), "Müşteri", at(day), {.status = "servise-alindi"}));
    // Collected after the setup adds, so only the change under test is recorded.
    QList<RecordChange> told;
    connect(provider.get(), &AppProvider::recordChanged, this,
            [&told](const RecordChange& c) { told << c; });
    QSignalSpy notified(provider.get(), &AppProvider::changed);
    const QStringList words = change.split(' ');
    // Copy of the stored job with this id, or a default Device if none matches. The rows only
    // rename or redate ids that exist.
    const auto stored = [&](const QString& id) {
        for (const Device& d : provider->devices())
            if (d.id == id)
                return d;
        return Device();
    };
    // The first word picks the change, and the second is the job id. redate also carries a day
    // number, and "0" stands for a minute before day 1.
    if (words[0] == "add")
        provider->addDevice(
            job(words[1], "Yeni", at(2).addSecs(3600), {.status = "servise-alindi"}));
    else if (words[0] == "addon")
        provider->addDevice(job(words[1], "Yeni", at(2), {.status = "servise-alindi"}));
    else if (words[0] == "rename")
        provider->updateDevice(stored(words[1]).copyWith({.customerName = QStringLiteral("Işık")}));
    else if (words[0] == "redate")
        provider->updateDevice(stored(words[1]).copyWith(
            {.date = words[2] == "0" ? at(1).addSecs(-60) : at(words[2].toInt())}));
    else
        provider->deleteDevice(words[1]);
    // Exactly one recordChanged and one changed per change, whatever its kind.
    QCOMPARE(told.size(), 1);
    QCOMPARE(notified.count(), 1);
    QCOMPARE(int(told[0].kind), kind);
    QVERIFY(told[0].concerns(provider->devices()));
    // Reloaded carries no id or places to check, because the order among equal dates comes from
    // the table.
    if (kind != int(RecordChange::Kind::Reloaded)) {
        QCOMPARE(told[0].id, words[1]);
        QCOMPARE(int(told[0].from), from);
        QCOMPARE(int(told[0].to), to);
    }
    // When the job keeps a place, the index reported as its new place must hold that job.
    if (to >= 0)
        QCOMPARE(provider->devices()[to].id, words[1]);
    // Whatever was reported, the list must end up equal to a fresh load.
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
}

// A row the load cannot read is left out alone; changes around it keep the list a fresh load
// gives, and a delete of the unreadable row removes it from the table too.
void TestAppProvider::changesAfterAFailedLoadMatchAFreshLoad() {
    // One good job is written through the provider, then a job with a text date is inserted behind
    // its back. A new load then has to leave that row out.
    TempDataFolder tmp;
    {
        // The inner scope ends this provider before the raw insert, so the next load reads the
        // table afresh.
        auto provider = loadedProvider();
        kindNamed("device").add(*provider, "good", 2, "Ali");
    }
    // Goes straight to the shared database, skipping the provider, so no list learns of the row
    // 'bad'.
    AppDatabase::instance().database().exec(
        "INSERT INTO devices (id, customer_name, phone, device_type, brand, model, serial_no, "
        "issue, status, date) VALUES ('bad', 'X', '1', 'T', 'B', 'M', 'S', 'I', "
        "'servise-alindi', 'not a date')");
    auto provider = loadedProvider();
    // The load leaves out only 'bad'. 'good' still loads.
    QCOMPARE(idsOf(kindNamed("device").texts(*provider)), QStringList{"good"});
    kindNamed("device").add(*provider, "new", 3, "Veli");
    // The day-3 job lists before the day-2 one, and the left-out row does not disturb the order.
    QCOMPARE(idsOf(kindNamed("device").texts(*provider)), (QStringList{"new", "good"}));
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    // Deletes the row no list shows. The list keeps its two jobs, and the table falls from three
    // rows to two.
    provider->deleteDevice("bad");
    QCOMPARE(provider->devices().size(), 2);
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    QCOMPARE(AppDatabase::instance().database().execAndGet("SELECT COUNT(*) FROM devices").getInt(),
             2);
}

// One bad value (another tool, a restored backup) costs at most its own row: a value that
// places the row (an id, a date, an amount, a quantity, the product name) leaves it out, any
// other takes the model's default. The rest loads, the user is told how many records of
// which kind, and the log names the row.
void TestAppProvider::unreadableRowIsLeftOutAlone_data() {
    // Each row names a kind, the table and column to spoil on record r1, and the SQL literal to
    // write there. leftOut says whether r1 is dropped from its list or loaded with defaults. The
    // last two columns give the notice's name for one record and the id the log line shows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");  // as SQL writes it
    QTest::addColumn<bool>("leftOut");   // else read with the model's default
    QTest::addColumn<QString>("record"); // what the notice calls one of them
    QTest::addColumn<QString>("loggedId");
    // loggedId defaults to "r1". Only the rows that spoil the id column itself give their own id
    // text.
    const auto row = [](const char* name, const char* kind, const char* table, const char* column,
                        const char* value, bool leftOut, const char* record,
                        const char* loggedId = "r1") {
        QTest::newRow(name) << QString(kind) << QString(table) << QString(column) << QString(value)
                            << leftOut << QString::fromUtf8(record) << QString(loggedId);
    };
    row("job date text", "device", "devices", "date", "'dün'", true, "servis kaydı");
    row("job date beyond range", "device", "devices", "date", "9000000000000000", true,
        "servis kaydı");
    // A real number where the date belongs also leaves the row out.
    row("job date real", "device", "devices", "date", "1.5", true, "servis kaydı");
    row("job brand blob", "device", "devices", "brand", "X'00'", false, "servis kaydı");
    row("job warranty text", "device", "devices", "warranty", "'evet'", false, "servis kaydı");
    row("job notes not JSON", "device", "devices", "notes", "'[\"a\",'", false, "servis kaydı");
    row("job extra fields blob", "device", "devices", "extra_fields", "X'7B7D'", false,
        "servis kaydı");
    row("appointment time blob", "appointment", "appointments", "appointment_time", "X'00'", true,
        "randevu");
    row("appointment duration text", "appointment", "appointments", "estimated_duration", "'uzun'",
        true, "randevu");
    row("appointment created text", "appointment", "appointments", "created_date", "'x'", true,
        "randevu");
    row("appointment status blob", "appointment", "appointments", "status", "X'00'", false,
        "randevu");
    row("quote date text", "quote", "quotes", "quote_date", "'x'", true, "teklif");
    row("quote validity text", "quote", "quotes", "valid_until", "'yarın'", false, "teklif");
    row("quote status blob", "quote", "quotes", "status", "X'00'", false, "teklif");
    row("product price text", "product", "products", "sell_price", "'bedava'", true, "ürün");
    // A fractional stock leaves a product out, like an unreadable price.
    row("product stock fraction", "product", "products", "stock", "2.5", true, "ürün");
    row("product name blob", "product", "products", "name", "X'00'", true, "ürün");
    row("product barcode blob", "product", "products", "barcode", "X'00'", false, "ürün");
    row("product description blob", "product", "products", "description", "X'00'", false, "ürün");
    row("expense amount text", "expense", "expenses", "amount", "'çok'", true, "gider");
    // The id itself becomes a blob, so the log cannot show it as text and writes "(a blob)".
    row("expense id blob", "expense", "expenses", "id", "X'7231'", true, "gider", "(a blob)");
    row("expense note blob", "expense", "expenses", "note", "X'00'", false, "gider");
    row("sale quantity text", "sale line", "sales_transactions", "quantity", "'çok'", true,
        "satış satırı");
    row("sale price text", "sale line", "sales_transactions", "buy_price", "'x'", true,
        "satış satırı");
    row("sale total text", "sale line", "sales_transactions", "total_with_kdv", "'x'", false,
        "satış satırı");
    row("sale product name blob", "sale line", "sales_transactions", "product_name", "X'00'", false,
        "satış satırı");
    row("trade price text", "device transaction", "device_transactions", "price", "'x'", true,
        "alım-satım kaydı");
    row("trade type blob", "device transaction", "device_transactions", "type", "X'00'", true,
        "alım-satım kaydı");
    row("trade e-mail blob", "device transaction", "device_transactions", "customer_email", "X'00'",
        false, "alım-satım kaydı");
    // "staff member" is not matched by kindNamed and so reaches its staff block.
    row("staff start text", "staff member", "personnel", "start_date", "'geçen yıl'", false,
        "personel kaydı");
    row("staff active text", "staff member", "personnel", "is_active", "'evet'", false,
        "personel kaydı");
    // A NULL id leaves the staff row out, and the log shows the id as NULL.
    row("staff id NULL", "staff member", "personnel", "id", "NULL", true, "personel kaydı", "NULL");
}

// Three records r0, r1 and r2 on days 1 to 3 are stored. Then one column of r1 is spoiled with raw
// SQL and the database is loaded again.
void TestAppProvider::unreadableRowIsLeftOutAlone() {
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, leftOut);
    QFETCH(QString, record);
    QFETCH(QString, loggedId);
    TempDataFolder tmp;
    const Kind k = kindNamed(kind);
    {
        auto provider = loadedProvider();
        // For the dated kinds, r2 of day 3 is newest. For products and staff, r2's name prefix 6
        // is the smallest. Either way r2 lists first.
        k.add(*provider, "r0", 1, "Ali");
        k.add(*provider, "r1", 2, "Veli");
        k.add(*provider, "r2", 3, "Can");
    }
    // Column and value are pasted into the SQL as given, so value must already be a valid SQL
    // literal.
    execSql("UPDATE " + table + " SET " + column + " = " + value + " WHERE id = 'r1'");
    // Captures the log before the load, so the load's lines about r1 are caught.
    LogCapture log;
    auto provider = loadedProvider();
    // Newest first, or name order for products and staff: r2 first either way.
    QCOMPARE(idsOf(k.texts(*provider)),
             leftOut ? QStringList({"r2", "r0"}) : QStringList({"r2", "r1", "r0"}));
    // The notice takes one of two sentences, depending on leftOut, followed by the count 1, the
    // record name and a full stop.
    QCOMPARE(provider->loadNotice(),
             (leftOut ? QStringLiteral("Okunamayan kayıtlar listelere alınmadı: 1 ")
                      : QStringLiteral("Bazı alanları okunamayan kayıtlar varsayılan değerlerle "
                                       "gösteriliyor: 1 ")) +
                 record + ".");
    // A left-out row's log line ends its id part with a colon. A defaulted row's line goes on to
    // name the column that was spoiled.
    const QString logged = "Row of " + table +
                           (leftOut ? " left out (id " + loggedId + "): "
                                    : " read with defaults (id " + loggedId + "): " + column);
    // Exactly one such line. On failure the whole log is printed to help find the problem.
    QVERIFY2(log.startingWith(logged).size() == 1, qPrintable(log.lines().join('\n')));
    // The row's trouble must not be logged as a failed load of the whole list.
    QVERIFY(log.startingWith("Error loading").isEmpty());
}

// The notice counts each kind on its own, left out and defaulted apart, and names the lists
// that could not be read at all; a load that read everything has none.
void TestAppProvider::noticeCountsEveryKind() {
    // Spoils two products, one sale line and all three jobs, and makes the quote form unreadable.
    // It then checks how the notice counts them, and that a reload after repair clears it.
    TempDataFolder tmp;
    {
        auto provider = loadedProvider();
        // A fresh database loads without a notice.
        QCOMPARE(provider->loadNotice(), QString());
        // Ids 0 to 2 of each kind, on days 1 to 3.
        for (const char* kind : {"product", "sale line", "device"})
            for (int i = 0; i < 3; ++i)
                kindNamed(kind).add(*provider, QString::number(i), i + 1, "Ad");
    }
    execSql("UPDATE products SET sell_price = 'x' WHERE id IN ('0', '2')");
    execSql("UPDATE sales_transactions SET quantity = 'x' WHERE id = '1'");
    // Every job gets a blob brand, which is read with defaults, so all three count as defaulted.
    execSql("UPDATE devices SET brand = X'00'");
    // The quote form's fields text is not valid JSON, so that whole list is unreadable.
    execSql("INSERT INTO form_settings (id, form_type, fields) VALUES ('quote', 'quote', '[{')");
    auto provider = loadedProvider();
    const int loads = provider->loadCount();
    // Left-out counts come first, then defaulted counts, then the unreadable lists, each part
    // ending with a full stop.
    QCOMPARE(provider->loadNotice(),
             QStringLiteral("Okunamayan kayıtlar listelere alınmadı: 2 ürün, 1 satış satırı. "
                            "Bazı alanları okunamayan kayıtlar varsayılan değerlerle "
                            "gösteriliyor: 3 servis kaydı. Okunamayan listeler: Teklif formu "
                            "alanları."));
    // Removes or repairs every spoiled value so the next load reads everything.
    execSql("DELETE FROM products WHERE sell_price = 'x'");
    execSql("DELETE FROM sales_transactions WHERE quantity = 'x'");
    execSql("UPDATE devices SET brand = 'B'");
    execSql("DELETE FROM form_settings WHERE id = 'quote'");
    // Reloads in the same provider. loadCount grows by one and the old notice must be gone.
    provider->loadAllData();
    QCOMPARE(provider->loadCount(), loads + 1);
    QCOMPARE(provider->loadNotice(), QString());
}

// Every record list that cannot be read is named in the notice on its own, the other lists
// still load, and its rows stay stored: once its table reads again, a load shows them.
void TestAppProvider::eachUnreadableListIsTold_data() {
    // One row per record kind: the table renamed away, and the name the notice gives that list.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("list"); // what the notice calls it
    const auto row = [](const char* kind, const char* table, const char* list) {
        QTest::newRow(kind) << QString(kind) << QString(table) << QString::fromUtf8(list);
    };
    row("device", "devices", "Servis kayıtları");
    row("appointment", "appointments", "Randevular");
    row("expense", "expenses", "Giderler");
    row("product", "products", "Ürünler");
    row("device transaction", "device_transactions", "Alım-satım kayıtları");
    row("sale line", "sales_transactions", "Satış kayıtları");
    row("quote", "quotes", "Teklifler");
    row("staff member", "personnel", "Personel listesi");
}

void TestAppProvider::eachUnreadableListIsTold() {
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, list);
    TempDataFolder tmp;
    // Every kind gets one record with id r0, and its texts are kept to compare after the table
    // comes back.
    const QStringList kinds{"device",    "appointment",        "expense", "product",
                            "sale line", "device transaction", "quote",   "staff member"};
    QMap<QString, QStringList> stored;
    {
        auto provider = loadedProvider();
        for (const QString& k : kinds) {
            kindNamed(k).add(*provider, "r0", 1, "Ali");
            stored[k] = kindNamed(k).texts(*provider);
        }
    }
    // With its table renamed, this kind's read fails as a whole list, while its rows stay stored
    // under the new name.
    execSql("ALTER TABLE " + table + " RENAME TO gone");
    auto provider = loadedProvider();
    QCOMPARE(provider->loadNotice(), "Okunamayan listeler: " + list + ".");
    for (const QString& k : kinds)
        QCOMPARE(kindNamed(k).texts(*provider), k == kind ? QStringList() : stored[k]);
    // Renaming the table back and reloading must bring its row back and clear the notice.
    execSql("ALTER TABLE gone RENAME TO " + table);
    provider->loadAllData();
    QCOMPARE(provider->loadNotice(), QString());
    QCOMPARE(kindNamed(kind).texts(*provider), stored[kind]);
}

// A read that fails, whole or in part, never keeps the others from running: the company row,
// the forms and the categories are read after the staff list.
void TestAppProvider::aFailedReadStopsNoOtherRead_data() {
    // Each row spoils one thing with sql, then gives the staff names expected to load and the
    // exact notice. In every row, company info, forms and categories must still load.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("staff");
    QTest::addColumn<QString>("notice");
    // A text start date is defaulted, so both staff members still load.
    QTest::newRow("staff row with a text date")
        << "UPDATE personnel SET start_date = 'geçen yıl' WHERE id = 's1'"
        << QStringList{"Ali", "Veli"}
        << "Bazı alanları okunamayan kayıtlar varsayılan değerlerle gösteriliyor: 1 personel "
           "kaydı.";
    QTest::newRow("staff row with a text flag")
        << "UPDATE personnel SET is_active = 'evet' WHERE id = 's1'" << QStringList{"Ali", "Veli"}
        << "Bazı alanları okunamayan kayıtlar varsayılan değerlerle gösteriliyor: 1 personel "
           "kaydı.";
    // With the staff table gone both names are missing, and the notice names only the staff list.
    QTest::newRow("staff table gone") << "ALTER TABLE personnel RENAME TO personnel_old"
                                      << QStringList() << "Okunamayan listeler: Personel listesi.";
    // A table made without NOT NULL (another program, an older copy) may hold a NULL name.
    QTest::newRow("category stored as NULL")
        << "CREATE TABLE c2 (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT UNIQUE); "
           "INSERT INTO c2 SELECT * FROM product_categories; DROP TABLE product_categories; "
           "ALTER TABLE c2 RENAME TO product_categories; "
           "INSERT INTO product_categories (category) VALUES (NULL)"
        << QStringList{"Ali", "Veli"}
        << "Okunamayan kayıtlar listelere alınmadı: 1 ürün kategorisi.";
    // The device types column becomes a blob, which is read with defaults.
    QTest::newRow("sector device types a blob")
        << "UPDATE sector_settings SET device_types = X'5B225456225D'" << QStringList{"Ali", "Veli"}
        << "Bazı alanları okunamayan kayıtlar varsayılan değerlerle gösteriliyor: sektör "
           "ayarlarının cihaz türleri.";
    // A blob sector choice makes the sector settings unreadable as a whole, yet the staff list
    // still loads.
    QTest::newRow("sector row unreadable")
        << "UPDATE sector_settings SET selected_sector = X'41'" << QStringList{"Ali", "Veli"}
        << "Okunamayan listeler: Sektör ayarları.";
}

// Stores company info, four service fields, one quote field, one category and two staff members,
// then spoils the database as the row says.
void TestAppProvider::aFailedReadStopsNoOtherRead() {
    QFETCH(QString, sql);
    QFETCH(QStringList, staff);
    QFETCH(QString, notice);
    TempDataFolder tmp;
    {
        auto provider = loadedProvider();
        CompanyInfo info;
        info.name = "Usta Servis";
        info.address = "Çarşı Cad. 5";
        provider->updateCompanyInfo(info);
        // fields() builds one definition per id:name pair of the string, here four.
        for (const FormFieldDefinition& f : fields("a:Renk;b:Seri;c:Şifre;d:Aksesuar"))
            provider->addServiceFormField(f);
        provider->addQuoteFormField(field("q", "Süre"));
        provider->addProductCategory("Kılıf");
        for (const char* name : {"Ali", "Veli"}) {
            Personnel p;
            // Ali gets id s1, the row the data's staff updates target, and Veli gets s2.
            p.id = name == QStringLiteral("Ali") ? "s1" : "s2";
            p.name = name;
            p.startDate = at(1);
            provider->addPersonnel(p);
        }
    }
    execSql(sql);
    auto provider = loadedProvider();
    // Staff names in the provider's list order, compared with the row's expected list.
    QStringList names;
    for (const Personnel& p : provider->personnel())
        names << p.name;
    QCOMPARE(names, staff);
    QCOMPARE(provider->companyInfo().name, QStringLiteral("Usta Servis"));
    QCOMPARE(provider->companyInfo().address, QStringLiteral("Çarşı Cad. 5"));
    QCOMPARE(provider->serviceFormSettings().fields.size(), 4);
    QCOMPARE(provider->quoteFormSettings().fields.size(), 1);
    QCOMPARE(provider->productCategories(), QStringList{"Kılıf"});
    // None of these three settings lists may report a read failure, whatever else went wrong.
    for (auto list :
         {AppProvider::SettingsList::CompanyInfo, AppProvider::SettingsList::ServiceForm,
          AppProvider::SettingsList::ProductCategories})
        QCOMPARE(provider->settingsReadFailure(list), std::nullopt);
    QCOMPARE(provider->loadNotice(), notice);

    // What was read can be changed: a fifth field joins the four.
    provider->addServiceFormField(field("e", "Kutu"));
    QCOMPARE(AppDatabase::instance()
                 .database()
                 .execAndGet("SELECT json_array_length(fields) FROM form_settings WHERE id = "
                             "'service'")
                 .getInt(),
             5);
}

// The rows read back after a write (by id, or every row of a moment) leave an unreadable row
// out as the full load does: the list stays the one a fresh load gives, never emptied.
void TestAppProvider::readBackOfAnUnreadableRowKeepsTheList_data() {
    // write picks the change made after the load, and unread is the id of the row that no list may
    // show.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("unread"); // the id of the row no list shows
    // A job dated so far ahead that the stored date cannot be read back.
    QTest::newRow("job stored with a date beyond range") << "device"
                                                         << "add far job"
                                                         << "far";
    // A new sale line stored at the same moment as the unreadable line r1, so reading back that
    // moment meets r1.
    QTest::newRow("sale beside an unreadable line of its moment") << "sale line"
                                                                  << "sale at r1"
                                                                  << "r1";
    // Two appointments added in one batch at the moment of the unreadable r1.
    QTest::newRow("appointments beside an unreadable one of their moment") << "appointment"
                                                                           << "series at r1"
                                                                           << "r1";
    // A sale lowers r0's stock while r1 is unreadable, so the product read-back meets r1.
    QTest::newRow("stock lowered beside an unreadable product") << "product"
                                                                << "sale of r0"
                                                                << "r1";
}

// Stores r0, r1 and r2 on days 1 to 3, spoils r1 for the kinds that need it, reloads, makes one
// write and checks what is read back.
void TestAppProvider::readBackOfAnUnreadableRowKeepsTheList() {
    QFETCH(QString, kind);
    QFETCH(QString, write);
    QFETCH(QString, unread);
    TempDataFolder tmp;
    const Kind k = kindNamed(kind);
    {
        auto provider = loadedProvider();
        k.add(*provider, "r0", 1, "Ali");
        k.add(*provider, "r1", 2, "Veli");
        k.add(*provider, "r2", 3, "Can");
    }
    // Job rows stay readable here. For jobs, the row that cannot be read is the far job added
    // below.
    if (kind == "sale line")
        execSql("UPDATE sales_transactions SET quantity = 'çok' WHERE id = 'r1'");
    else if (kind == "appointment")
        execSql("UPDATE appointments SET appointment_time = X'00' WHERE id = 'r1'");
    else if (kind == "product")
        execSql("UPDATE products SET sell_price = 'x' WHERE id = 'r1'");
    auto provider = loadedProvider();
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    if (write == "add far job") {
        // A year of 300000 is accepted by QDate, but a load cannot read its stored date back.
        provider->addDevice(job("far", "Uzak", QDateTime(QDate(300000, 1, 1), QTime(9, 0))));
    } else if (write == "sale at r1") {
        SalesTransaction line;
        line.id = "new";
        line.productId = "p";
        line.productName = "Yeni";
        line.quantity = 1;
        line.date = at(2);
        // No product changes, one sale line at day 2, the moment of r1.
        provider->recordSale({}, {line});
    } else if (write == "series at r1") {
        // Both adds go through one transaction and emit one changed signal between them.
        provider->runInTransaction("Error adding appointments: ", [](AppProvider::Batch& batch) {
            for (const char* id : {"new1", "new2"})
                batch.addAppointment(
                    appointment(id, "Yeni", at(2),
                                {.time = "11:00", .status = "kayit-alindi", .created = at(1)}));
        });
    } else {
        // With r1 left out, r0 ("8Ali") sorts after r2 ("6Can") by name, so it is last.
        const Product stored = provider->products().last(); // r0: the last by name
        QCOMPARE(stored.id, QStringLiteral("r0"));
        // Only r0's stock changes, and no sale lines are written.
        provider->recordSale({stored.copyWith({.stock = stored.stock - 1})}, {});
    }
    // One signal per write, even for a batch.
    QCOMPARE(spy.count(), 1);
    const QStringList shown = k.texts(*provider);
    // At least two rows must remain, so a failed read-back does not empty the list.
    QVERIFY(shown.size() >= 2);
    QCOMPARE(shown, k.texts(*loadedProvider()));
    QVERIFY(!idsOf(shown).contains(unread));
}

// Constructs the provider directly, with no explicit load, and watches it load on its own through
// the event loop.
void TestAppProvider::startLoadsAndNotifies() {
    TempDataFolder tmp;
    AppProvider provider;
    // Loading from the start: nothing may be built over the lists before the first load.
    QVERIFY(provider.isLoading());
    // The database is not ready before the first load has run.
    QVERIFY(!provider.isDatabaseReady());
    QList<bool> loadingAtNotification;
    // Records isLoading at each changed signal.
    connect(&provider, &AppProvider::changed, this,
            [&] { loadingAtNotification << provider.isLoading(); });
    // QTRY_COMPARE spins the event loop until three signals arrive. The first two must come while
    // loading, and only the last after it ends.
    QTRY_COMPARE(loadingAtNotification.size(), 3);
    QCOMPARE(loadingAtNotification, QList<bool>({true, true, false}));
    QVERIFY(provider.isDatabaseReady());
    // A new database has a KDV rate of 20.
    QCOMPARE(provider.companyInfo().kdvRate, 20.0);
}

// One row per record kind. changesMatchAFreshLoad reuses this table too.
void TestAppProvider::recordOperations_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"device", "appointment", "quote", "product", "expense", "sale line",
                          "device transaction", "staff member"})
        QTest::newRow(k) << QString(k);
}

// Runs add, update, duplicate add and delete for one kind, checking the signal count and list
// after each step.
void TestAppProvider::recordOperations() {
    QFETCH(QString, kind);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const Kind k = kindNamed(kind);
    QSignalSpy spy(provider.get(), &AppProvider::changed);

    k.add(*provider, "1", 1, "Ali");
    QCOMPARE(spy.count(), 1);
    k.add(*provider, "2", 2, "Veli");
    QCOMPARE(spy.count(), 2);
    // Newest first, or name order for products and staff: both put "2" first here.
    QCOMPARE(k.texts(*provider), QStringList({"2:Veli", "1:Ali"}));

    if (k.update) {
        // Renames record 1. Both its text and its place after "2" must follow.
        k.update(*provider, "1", "Ayşe");
        QCOMPARE(spy.count(), 3);
        QCOMPARE(k.texts(*provider), QStringList({"2:Veli", "1:Ayşe"}));
    }

    // Skipped for staff, whose duplicate id replaces the row instead of failing.
    if (!k.addFailure.isEmpty()) {
        const int before = spy.count();
        LogCapture log;
        // Id "2" is already stored. The add must throw, emit nothing, write one log line with the
        // kind's prefix, and keep two rows.
        QVERIFY_THROWS_EXCEPTION(std::exception, k.add(*provider, "2", 3, "Tekrar"));
        QCOMPARE(spy.count(), before);
        QCOMPARE(log.startingWith(k.addFailure).size(), 1);
        QCOMPARE(k.texts(*provider).size(), 2);
    }

    // Leaves only record 1.
    k.remove(*provider, "2");
    QCOMPARE(k.texts(*provider).size(), 1);
    QVERIFY(k.texts(*provider).first().startsWith("1:"));
}

// Writes a file of 4096 'x' bytes where the database belongs, so the first load fails and the
// provider is left not ready.
void TestAppProvider::refusedWhenDatabaseNotReady() {
    TempDataFolder tmp;
    QDir().mkpath(tmp.dataFolder());
    {
        QFile f(tmp.dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    LogCapture log;
    auto provider = loadedProvider();
    QVERIFY(!provider->isDatabaseReady());
    // The failed start is logged once with this prefix.
    QCOMPARE(log.startingWith("Error initializing data: ").size(), 1);

    // Spy and log start empty, so only the refused call is seen.
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    log.clear();
    Device d;
    d.id = "1";
    // A write on a database that is not ready must throw AppError with this fixed message.
    // errorText gives the same text.
    try {
        provider->addDevice(d);
        QFAIL("a refused operation must fail");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Veritabanı hazır değil"));
        QCOMPARE(errorText(e), QStringLiteral("Veritabanı hazır değil"));
    }
    // The refusal logs exactly one line and emits no changed signal.
    QCOMPARE(log.lines(), QStringList({"Database not ready yet"}));
    QCOMPARE(spy.count(), 0);
    // Updating company info is refused the same way.
    QVERIFY_THROWS_EXCEPTION(AppError, provider->updateCompanyInfo(CompanyInfo()));
    // Reading a template returns no value instead of throwing.
    QVERIFY(!provider->getWhatsappTemplate("x").has_value());
    // No list was loaded, so the job list is empty.
    QVERIFY(provider->devices().isEmpty());
}

// Service form: a field added with an id already present replaces that field in its place. Quote
// form: updating an id that is not there leaves one field. Then categories: adding one twice keeps
// one, and the list is expected in name order, not the order added.
void TestAppProvider::formFieldOperations() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->addServiceFormField(field("a", "Renk"));
    provider->addServiceFormField(field("b", "Seri"));
    provider->addServiceFormField(field("a", "Renk 2")); // same id: replaced in place
    QCOMPARE(provider->serviceFormSettings().fields.size(), 2);
    QCOMPARE(provider->serviceFormSettings().fields[0].fieldName, QStringLiteral("Renk 2"));
    provider->updateQuoteFormField(field("q", "Süre"));
    QCOMPARE(provider->quoteFormSettings().fields.size(), 1);
    provider->removeServiceFormField("a");
    QCOMPARE(provider->serviceFormSettings().fields.size(), 1);
    QCOMPARE(provider->serviceFormSettings().fields[0].id, QStringLiteral("b"));
    // No appointment field was added, so its form stays empty.
    QVERIFY(provider->appointmentFormSettings().fields.isEmpty());

    provider->addProductCategory("Kılıf");
    provider->addProductCategory("Kılıf");
    provider->addProductCategory("Batarya");
    QCOMPARE(provider->productCategories(), QStringList({"Batarya", "Kılıf"}));
    provider->removeProductCategory("Kılıf");
    QCOMPARE(provider->productCategories(), QStringList({"Batarya"}));
}

namespace {

// Any form name other than the three matched goes to the device transaction form. The data uses
// "trade" for it.
void addFormField(AppProvider& p, const QString& form, const FormFieldDefinition& f) {
    if (form == "service")
        p.addServiceFormField(f);
    else if (form == "appointment")
        p.addAppointmentFormField(f);
    else if (form == "quote")
        p.addQuoteFormField(f);
    else
        p.addDeviceTransactionFormField(f);
}

// Same routing as addFormField, for updates.
void updateFormField(AppProvider& p, const QString& form, const FormFieldDefinition& f) {
    if (form == "service")
        p.updateServiceFormField(f);
    else if (form == "appointment")
        p.updateAppointmentFormField(f);
    else if (form == "quote")
        p.updateQuoteFormField(f);
    else
        p.updateDeviceTransactionFormField(f);
}

// Each text as "type|key|content".
QList<TemplateText> templateTexts(const QStringList& entries) {
    // Splits on the first two bars. For example "receipt|servise-alindi|Şifre: {Şifre} {Renk}"
    // gives type receipt, key servise-alindi, and the rest as content, with any later bars kept.
    QList<TemplateText> texts;
    for (const QString& e : entries)
        texts.append({e.section('|', 0, 0), e.section('|', 1, 1), e.section('|', 2)});
    return texts;
}

QStringList storedTexts(AppProvider& p, const QStringList& entries) {
    QStringList out;
    for (const TemplateText& t : templateTexts(entries)) {
        const std::optional<QString> text =
            t.type == "whatsapp" ? p.getWhatsappTemplate(t.status) : p.getReceiptTemplate(t.status);
        out << t.type + "|" + t.status + "|" + text.value_or("<none>");
    }
    return out;
}

} // namespace

// A renamed field's token follows it into the stored texts of its form's page, wherever the
// old token filled that field and the new one will; every other text stays as stored.
void TestAppProvider::renameCarriesItsToken_data() {
    // fields lists the form's fields in stored order. The field with the given id is renamed, and
    // stored holds the texts before and after holds them after the rename.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("fields"); // id:name, in stored order
    QTest::addColumn<QString>("id");     // the renamed field
    QTest::addColumn<QString>("name");   // its new name
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("after");
    // Renaming s rewrites its name token in the service texts of both statuses, twice in the
    // message text. The appointment_ receipt belongs to another form's page and keeps its token.
    QTest::newRow("service texts of two statuses")
        << "service"
        << "s:Şifre;r:Renk"
        << "s"
        << "Ekran Şifresi"
        << QStringList{"receipt|servise-alindi|Şifre: {Şifre} {Renk}",
                       "whatsapp|tamamlandi|{Şifre}/{Şifre}",
                       "receipt|appointment_tamamlandi|{Şifre}"}
        << QStringList{"receipt|servise-alindi|Şifre: {Ekran Şifresi} {Renk}",
                       "whatsapp|tamamlandi|{Ekran Şifresi}/{Ekran Şifresi}",
                       "receipt|appointment_tamamlandi|{Şifre}"};
    // In the appointment texts only the name token changes. The {f1} token is left, and the
    // service receipt is another page and is untouched.
    QTest::newRow("appointment texts, the field's id token as it was")
        << "appointment"
        << "f1:Şifre"
        << "f1"
        << "Ekran Şifresi"
        << QStringList{"whatsapp|appointment_kayit-alindi|{f1} {Şifre}",
                       "receipt|servise-alindi|{Şifre}"}
        << QStringList{"whatsapp|appointment_kayit-alindi|{f1} {Ekran Şifresi}",
                       "receipt|servise-alindi|{Şifre}"};
    // The quote PDF and message texts both take the new token.
    QTest::newRow("quote message and PDF texts")
        << "quote"
        << "f1:Şifre"
        << "f1"
        << "PIN"
        << QStringList{"receipt|quote_onaylandi_pdf|{Şifre}",
                       "whatsapp|quote_reddedildi_wa|{Şifre}"}
        << QStringList{"receipt|quote_onaylandi_pdf|{PIN}", "whatsapp|quote_reddedildi_wa|{PIN}"};
    // The "trade" form routes to the device transaction form, whose sale receipt takes the new
    // token.
    QTest::newRow("trade receipt of a sale")
        << "trade"
        << "f1:Şifre"
        << "f1"
        << "PIN" << QStringList{"receipt|device_satış_rc|{Şifre}"}
        << QStringList{"receipt|device_satış_rc|{PIN}"};
    // A field named like the fixed telefon token must not take that token with it on rename.
    QTest::newRow("a fixed token of that name stays")
        << "service"
        << "t:telefon"
        << "t"
        << "Yedek Telefon" << QStringList{"receipt|servise-alindi|{telefon}"}
        << QStringList{"receipt|servise-alindi|{telefon}"};
    // Two fields share a name. Renaming the later one leaves the token, which the earlier field
    // still fills.
    QTest::newRow("an earlier field of the old name keeps its token")
        << "service"
        << "a:Şifre;b:Şifre"
        << "b"
        << "PIN" << QStringList{"receipt|servise-alindi|{Şifre}"}
        << QStringList{"receipt|servise-alindi|{Şifre}"};
    // The new name already belongs to an earlier field, so the old token is left as stored.
    QTest::newRow("the new name an earlier field's")
        << "service"
        << "a:PIN;b:Şifre"
        << "b"
        << "PIN" << QStringList{"receipt|servise-alindi|{Şifre}"}
        << QStringList{"receipt|servise-alindi|{Şifre}"};
}

// Adds the fields in order, stores the texts, renames one field through the update call, then
// reads every text back by its key.
void TestAppProvider::renameCarriesItsToken() {
    QFETCH(QString, form);
    QFETCH(QString, fields);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, after);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    // Written ::fields because the fetched string named fields hides the helper function.
    for (const FormFieldDefinition& f : ::fields(fields))
        addFormField(*provider, form, f);
    provider->setTemplates(templateTexts(stored));
    updateFormField(*provider, form, field(id, name));
    QCOMPARE(storedTexts(*provider, stored), after);
}

// A rename whose texts cannot be stored is not stored either.
void TestAppProvider::renameAndItsTokensStandOrFallTogether() {
    // A trigger aborts every insert into templates, so the token rewrite fails. The rename must
    // then be refused as a whole.
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->addServiceFormField(field("s", "Şifre"));
    provider->setReceiptTemplate("servise-alindi", "{Şifre}");
    // Created after the template is stored, so only the rename's write is blocked.
    AppDatabase::instance().database().exec(
        "CREATE TRIGGER block BEFORE INSERT ON templates BEGIN SELECT RAISE(ABORT, 'blocked'); "
        "END");
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             provider->updateServiceFormField(field("s", "Ekran Şifresi")));
    // A second provider loads the database on its own, to show what was actually committed.
    AppProvider fresh;
    fresh.loadAllData();
    QCOMPARE(fresh.serviceFormSettings().fields.value(0).fieldName, QStringLiteral("Şifre"));
    // This provider's own copy must also keep the old name, and its template the old token.
    QCOMPARE(provider->serviceFormSettings().fields.value(0).fieldName, QStringLiteral("Şifre"));
    QCOMPARE(provider->getReceiptTemplate("servise-alindi"), std::optional<QString>("{Şifre}"));
}

// Checks template saves and their signals, then that updating the KDV rate keeps the other company
// fields.
void TestAppProvider::templatesAndKdv() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    CompanyInfo info;
    info.name = "Usta";
    info.receiptWidthMm = 58;
    provider->updateCompanyInfo(info);

    QSignalSpy spy(provider.get(), &AppProvider::changed);
    provider->setWhatsappTemplate("tamamlandi", "Merhaba {musteri_adi}");
    QCOMPARE(spy.count(), 1);
    // value_or("-") makes a missing text fail the comparison visibly.
    QCOMPARE(provider->getWhatsappTemplate("tamamlandi").value_or("-"),
             QStringLiteral("Merhaba {musteri_adi}"));
    // A WhatsApp text for a status does not make a receipt text for it.
    QVERIFY(!provider->getReceiptTemplate("tamamlandi").has_value());
    // Texts saved together notify once; a failed save notifies nothing.
    provider->setTemplates({{"whatsapp", "iptal-edildi", "W"}, {"receipt", "iptal-edildi", "R"}});
    QCOMPARE(spy.count(), 2);
    QCOMPARE(provider->getReceiptTemplate("iptal-edildi").value_or("-"), QStringLiteral("R"));
    // With the table gone, the next save throws and emits no signal, so the count stays 2.
    AppDatabase::instance().database().exec("DROP TABLE templates");
    QVERIFY_THROWS_EXCEPTION(std::exception, provider->setTemplates({{"receipt", "x", "R"}}));
    QCOMPARE(spy.count(), 2);

    // Only the rate changes. Name and receipt width keep the values stored above.
    provider->updateKdvRate(10);
    QCOMPARE(provider->companyInfo().kdvRate, 10.0);
    QCOMPARE(provider->companyInfo().name, QStringLiteral("Usta"));
    QCOMPARE(provider->companyInfo().receiptWidthMm, 58.0);
}

// fieldId is the appointment form field's id, options its dropdown choices, staffAlready whether a
// staff member exists first, and names the staff expected after the next load.
void TestAppProvider::staffTakeOver_data() {
    QTest::addColumn<QString>("fieldId");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("staffAlready");
    QTest::addColumn<QStringList>("names");
    // The id's case differs from "personel" and still matches. Options are trimmed, and empty or
    // blank ones are dropped.
    QTest::newRow("mixed case id") << "PerSonel" << QStringList{" Ali ", "", "  ", "Veli"} << false
                                   << QStringList{"Ali", "Veli"};
    // An existing staff member stops the take-over, leaving only that member.
    QTest::newRow("staff already there")
        << "personel" << QStringList{"Ali"} << true << QStringList{"Mevcut"};
    QTest::newRow("no such field") << "usta" << QStringList{"Ali"} << false << QStringList();
    QTest::newRow("no options") << "personel" << QStringList() << false << QStringList();
}

// The first provider stores the dropdown field, and sometimes one staff member. The second load is
// where options may become staff, and each must come out active with an id of its own.
void TestAppProvider::staffTakeOver() {
    QFETCH(QString, fieldId);
    QFETCH(QStringList, options);
    QFETCH(bool, staffAlready);
    QFETCH(QStringList, names);
    TempDataFolder tmp;
    {
        auto provider = loadedProvider();
        provider->addAppointmentFormField(field(
            fieldId,
            {.name = "Personel",
             .type = "dropdown",
             .options = options.isEmpty() ? std::nullopt : std::optional<QStringList>(options)}));
        if (staffAlready) {
            Personnel p;
            p.id = "m";
            p.name = "Mevcut";
            provider->addPersonnel(p);
        }
    }
    auto provider = loadedProvider();
    QStringList got;
    QSet<QString> idsSeen;
    for (const auto& p : provider->personnel()) {
        got << p.name;
        idsSeen.insert(p.id);
        QVERIFY(p.isActive);
    }
    QCOMPARE(got, names);
    // As many distinct ids as names, so no two members taken over share an id.
    QCOMPARE(idsSeen.size(), names.size());
}

// Spoils the database file as refusedWhenDatabaseNotReady does, then checks that a full reset
// makes the provider usable again.
void TestAppProvider::resetAfterFailedStart() {
    TempDataFolder tmp;
    QDir().mkpath(tmp.dataFolder());
    {
        QFile f(tmp.dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    auto provider = loadedProvider();
    QVERIFY(!provider->isDatabaseReady());

    LogCapture log;
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    // The reset emits one changed signal, logs success, restores the default receipt width of 80
    // and makes the images folder.
    provider->resetAllData();
    QVERIFY(provider->isDatabaseReady());
    QCOMPARE(spy.count(), 1);
    QVERIFY(log.contains("All data reset successfully"));
    QCOMPARE(provider->companyInfo().receiptWidthMm, 80.0);
    QVERIFY(QFileInfo(tmp.imagesFolder()).isDir());

    Device d;
    d.id = "1";
    d.date = at(1);
    // A write now succeeds and shows in the list.
    provider->addDevice(d);
    QCOMPARE(provider->devices().size(), 1);
}

// Backs up one job, replaces it with another, and restores the backup, which must bring back only
// the first job.
void TestAppProvider::backupAndRestoreRoundTrip() {
    TempDataFolder tmp;
    QTemporaryDir outside;
    auto provider = loadedProvider();
    Device d;
    d.id = "1";
    d.customerName = "Önce";
    d.date = at(1);
    provider->addDevice(d);
    // The backup goes outside the data folder, and its path is returned as given.
    const QString zip = provider->createBackup(outside.path() + "/yedek.zip");
    QCOMPARE(zip, outside.path() + "/yedek.zip");

    provider->deleteDevice("1");
    d.id = "2";
    d.customerName = "Sonra";
    provider->addDevice(d);

    QSignalSpy spy(provider.get(), &AppProvider::changed);
    provider->restoreBackup(zip);
    // At least one changed signal, since the restore may emit more than one.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(provider->devices().size(), 1);
    QCOMPARE(provider->devices().first().customerName, QStringLiteral("Önce"));
}

// Runs the suite without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAppProvider)
#include "test_app_provider.moc"
