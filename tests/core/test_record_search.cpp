/*
 * Tests the record search used over a shop's service jobs, appointments, quotes and device trades:
 * the static RecordSearch helpers that fold text, build a record's searchable text and match a
 * query, and the RecordSearchIndex that answers queries. plainSearch is a reference that applies
 * matchesQuery one record at a time, and the index's answers are checked against it on random
 * lists. Each *_data slot fills rows that Qt Test feeds to the slot of the same name. The index
 * tests always call update with the four lists before search, and they count how often each kind's
 * part of the index is rebuilt.
 */
#include "builders.h"
#include "services/record_search.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace selvano;
using namespace selvano::test;

namespace {

// Builds a date-time on the hour, at noon by default, so records made on one day tie on date
// unless a test passes a different hour.
QDateTime at(int year, int month, int day, int hour = 12) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// Every record shares this name unless a test gives another, so that one word finds them all.
const QString kShared = QStringLiteral("Ortak");
// Fixed builder parts per kind; newestFirstAcrossKinds shows the phone and the issue, service or
// device type of these parts joined with " • " as each hit's subtitle.
const JobParts kJob{.phone = "0532", .issue = "Ekran", .status = "servise-alindi"};
const AppointmentParts kAppointment{.phone = "0533", .issue = "Batarya", .status = "kayit-alindi"};
const QuoteParts kQuote{.phone = "0534", .service = "Bakım"};
const TradeParts kTrade{.type = "alış", .deviceType = "Telefon", .phone = "0535"};

// Collects hit ids in the order the results hold them, so comparisons check ordering as well as
// membership.
QStringList ids(const SearchResults& results) {
    QStringList out;
    for (int i = 0; i < results.size(); ++i)
        out << results.id(i);
    return out;
}

// The rule without the index: every record of the four lists in walk order, filtered by
// matchesQuery, sorted newest first keeping walk order on ties.
QStringList plainSearch(const QList<Device>& devices, const QList<Appointment>& appointments,
                        const QList<Quote>& quotes, const QList<DeviceTransaction>& trades,
                        const QString& query) {
    // matchesQuery accepts an empty query, so without this return a blank query would list every
    // record, while the index returns nothing for it.
    if (query.trimmed().isEmpty())
        return {};
    QList<SearchResultItem> hits;
    // A generic lambda, so one body walks all four record types through the RecordSearch overloads
    // for each type.
    auto walk = [&](const auto& list) {
        for (const auto& record : list)
            if (RecordSearch::matchesQuery(RecordSearch::recordText(record), query))
                hits << RecordSearch::resultItem(record);
    };
    // The walk order fixes the order of hits that share a date: devices, then appointments, quotes
    // and trades, each in list order.
    walk(devices);
    walk(appointments);
    walk(quotes);
    walk(trades);
    // stable_sort keeps that walk order among equal dates; the comparison uses milliseconds since
    // the epoch, newest first.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.date.toMSecsSinceEpoch() > b.date.toMSecsSinceEpoch();
    });
    QStringList out;
    for (const auto& hit : hits)
        out << hit.id;
    return out;
}

} // namespace

// Each slot is one Qt Test case; the cases cover folding, matching, text building, which fields
// are searched, ordering, agreement with plainSearch, rebuild counts and large lists.
class TestRecordSearch : public QObject {
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void matchesQuery_data();
    void matchesQuery();
    void buildSearchText_data();
    void buildSearchText();
    void searchedFields_data();
    void searchedFields();
    void newestFirstAcrossKinds();
    void indexAgreesWithPlainRule();
    void listsIndexedOncePerChange();
    void queriesOnLargeLists();
};

// Turkish letters fold to their plain Latin base in lower case, and any other letter is lowercased
// one code point for one.
void TestRecordSearch::normalize_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The dotted capital folds to a plain "i", not to "i" followed by a combining dot.
    QTest::newRow("dotted capital I") << "İSTANBUL"
                                      << "istanbul";
    QTest::newRow("dotless small i") << "ıstanbul"
                                     << "istanbul";
    QTest::newRow("plain capital I") << "IĞDIR"
                                     << "igdir";
    QTest::newRow("s cedilla both cases") << "ŞEKER şeker"
                                          << "seker seker";
    QTest::newRow("c cedilla, soft g") << "ÇAĞRI Çağrı"
                                       << "cagri cagri";
    QTest::newRow("umlauts") << "ÜMİT ÖZGÜR"
                             << "umit ozgur";
    // One letter in, one letter out: no ss for ß, no final sigma, no combining dot.
    QTest::newRow("one-to-one case") << "Straße ΣΟΦΙΑΣ ÀÉ"
                                     << "straße σοφιασ àé";
    // A combining dot that is already in the text is kept as it stands, not dropped or merged.
    QTest::newRow("combining dot stays") << "i\u0307"
                                         << "i\u0307";
    // A letter stored as a surrogate pair is still lowercased, to its own surrogate pair, leaving
    // the following "x" alone.
    QTest::newRow("outside the basic plane") << "\U00010400x"
                                             << "\U00010428x";
    // Digits, brackets, dashes, the bullet and the lira sign pass through unchanged, so phone
    // numbers and prices still match as typed.
    QTest::newRow("digits and marks") << "+90 (555) 123-45 • ₺"
                                      << "+90 (555) 123-45 • ₺";
}

void TestRecordSearch::normalize() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RecordSearch::normalize(text), expected);
}

// Text and query are both folded; the query splits on runs of blanks, and each word must occur
// somewhere in the text, in any order.
void TestRecordSearch::matchesQuery_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("matches");
    QTest::newRow("İSTANBUL") << "Adres İSTANBUL"
                              << "istanbul" << true;
    QTest::newRow("İstanbul") << "İstanbul"
                              << "istanbul" << true;
    QTest::newRow("ıstanbul") << "ıstanbul"
                              << "istanbul" << true;
    QTest::newRow("query folded too") << "istanbul"
                                      << "İSTANBUL" << true;
    QTest::newRow("cagri finds Çağrı") << "Çağrı Yılmaz"
                                       << "cagri" << true;
    QTest::newRow("ÇAĞRI finds çağrı") << "çağrı"
                                       << "ÇAĞRI" << true;
    QTest::newRow("kırık by KIRIK") << "Ekran kırık"
                                    << "KIRIK" << true;
    QTest::newRow("name then phone") << "Ali Kaya 5551234567"
                                     << "ali 555" << true;
    QTest::newRow("phone then name") << "Ali Kaya 5551234567"
                                     << "555 ali" << true;
    QTest::newRow("runs of blanks") << "Ali Kaya 5551234567"
                                    << "  ali \t 555  " << true;
    QTest::newRow("inside a word") << "Mehmetcan"
                                   << "etca" << true;
    // Words may overlap in the text: "ana" and "nan" are both found in "banana", sharing letters.
    QTest::newRow("overlapping words") << "banana"
                                       << "ana nan" << true;
    QTest::newRow("every word required") << "Ali Kaya"
                                         << "ali veli" << false;
    // The folded text is "ali veli", which contains "i veli" but not "iveli", so a word never
    // matches across the blank that joins fields.
    QTest::newRow("not across the blank") << "Ali Veli"
                                          << "iveli" << false;
    // No words means nothing to fail, so the result is true; plainSearch and the index guard blank
    // queries themselves.
    QTest::newRow("empty query") << "anything"
                                 << "" << true;
}

void TestRecordSearch::matchesQuery() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, matches);
    QCOMPARE(RecordSearch::matchesQuery(text, query), matches);
}

// Entries that are empty or blank after trimming are dropped, and the rest are joined with one
// space each.
void TestRecordSearch::buildSearchText_data() {
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank entries left out") << QStringList{"Ali", "", "  ", "555"} << "Ali 555";
    // Kept entries keep their own spaces: " Ali " + " " + "x" gives " Ali  x" with two blanks in
    // the middle.
    QTest::newRow("kept entries untrimmed") << QStringList{" Ali ", "x"} << " Ali  x";
    QTest::newRow("nothing") << QStringList{"", " "} << "";
}

void TestRecordSearch::buildSearchText() {
    QFETCH(QStringList, parts);
    QFETCH(QString, expected);
    QCOMPARE(RecordSearch::buildSearchText(parts), expected);

    // The extra fields: every value's text form, in stored order, an empty one included; a
    // null is an empty value.
    JsonMap extra;
    // Keys are inserted as z, a, b, e, n, l, and the text follows that insertion order rather than
    // key order.
    extra.setText("z", "Var");
    extra.setValue("a", 1500.5);
    extra.setValue("b", true);
    extra.setText("e", "");
    // The empty text and the null both give empty entries, and unlike buildSearchText they are
    // kept: "true" + " " + "" + " " + "" + " " + "[1,2]" gives the three blanks before "[1,2]".
    extra.setValue("n", nullptr);
    extra.setValue("l", OrderedJson::array({1, 2}));
    QCOMPARE(RecordSearch::joinExtraFields(extra), QString("Var 1500.5 true   [1,2]"));
}

// Each field of each kind gets a unique token; rows expecting true name the fields the search
// reads, and rows expecting false name fields it must skip.
void TestRecordSearch::searchedFields_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    // The kind travels as an int so it can be compared with the int value of each hit's type.
    const int s = int(SearchType::service), a = int(SearchType::appointment),
              q = int(SearchType::quote), t = int(SearchType::deviceTransaction);
    const char* deviceFields[] = {"name",
                                  "phone",
                                  "address",
                                  "device type",
                                  "brand",
                                  "model",
                                  "serial",
                                  "issue",
                                  "first note",
                                  "second note",
                                  "custom value of a field no longer defined",
                                  "repair price"};
    // Tokens are zero-padded to two digits, so the query "zzd01" cannot match inside "zzd10"
    // through "zzd15" as an unpadded "zzd1" would.
    for (int i = 0; i < 12; ++i)
        QTest::addRow("service %s", deviceFields[i])
            << s << QString("zzd%1").arg(i + 1, 2, 10, QChar('0')) << true;
    QTest::newRow("service status key") << s << "zzd13" << false;
    QTest::newRow("service photo") << s << "zzd14" << false;
    QTest::newRow("service id") << s << "zzd15" << false;
    // Two adjacent fields' tokens run together are not found, because the fields are joined with a
    // blank.
    QTest::newRow("service word across two fields") << s << "zzd01zzd02" << false;

    const char* appointmentFields[] = {"name", "phone", "issue", "notes", "custom value"};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("appointment %s", appointmentFields[i])
            << a << QString("zza%1").arg(i + 1, 2, 10, QChar('0')) << true;
    QTest::newRow("appointment device type") << a << "zza06" << false;
    QTest::newRow("appointment brand") << a << "zza07" << false;
    QTest::newRow("appointment model") << a << "zza08" << false;
    QTest::newRow("appointment time") << a << "zza09" << false;
    QTest::newRow("appointment status key") << a << "zza10" << false;

    const char* quoteFields[] = {"name", "phone", "service", "notes", "custom value"};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("quote %s", quoteFields[i])
            << q << QString("zzq%1").arg(i + 1, 2, 10, QChar('0')) << true;
    QTest::newRow("quote status key") << q << "zzq06" << false;

    const char* tradeFields[] = {"name",   "phone", "tc",          "address",
                                 "serial", "notes", "condition",   "device type",
                                 "brand",  "model", "custom value"};
    for (int i = 0; i < 11; ++i)
        QTest::addRow("trade %s", tradeFields[i])
            << t << QString("zzt%1").arg(i + 1, 2, 10, QChar('0')) << true;
    QTest::newRow("trade type") << t << "zzt12" << false;
    QTest::newRow("trade fault description") << t << "zzt13" << false;
    QTest::newRow("trade e-mail") << t << "zzt14" << false;
    QTest::newRow("trade photo") << t << "zzt15" << false;
    // The trade's numeric price is not searched; the device's repair price counts only because it
    // sits in the extra fields.
    QTest::newRow("trade price") << t << "987654" << false;
}

void TestRecordSearch::searchedFields() {
    QFETCH(int, kind);
    QFETCH(QString, query);
    QFETCH(bool, found);

    // The first builder argument is the record id and the second is the customer name, which
    // becomes the hit's title; this id is zzd15 and is not searched.
    Device d = job("zzd15", "zzd01", at(2024, 1, 1), kJob);
    d.phone = "zzd02";
    d.address = "zzd03";
    d.deviceType = "zzd04";
    d.brand = "zzd05";
    d.model = "zzd06";
    d.serialNo = "zzd07";
    d.issue = "zzd08";
    // Both notes are searched, one token each.
    d.notes = QStringList{"zzd09", "zzd10"};
    // An extra field is searched by its value whatever its key, including a key no field
    // definition names.
    d.extraFields.setText("silinmis_alan", "zzd11");
    d.extraFields.setText("repairPrice", "zzd12");
    d.status = "zzd13";
    d.photos = QStringList{"zzd14.jpg"};

    Appointment ap = appointment("ap", "zza01", at(2024, 1, 2), kAppointment);
    ap.phone = "zza02";
    ap.issueDescription = "zza03";
    ap.notes = "zza04";
    // Set with setValue here rather than setText; the value is still found as text.
    ap.extraFields.setValue("alan", "zza05");
    ap.deviceType = "zza06";
    ap.brand = "zza07";
    ap.model = "zza08";
    ap.appointmentTime = "zza09";
    ap.status = "zza10";

    Quote qu = quote("qu", "zzq01", at(2024, 1, 3), kQuote);
    qu.phone = "zzq02";
    qu.service = "zzq03";
    qu.notes = "zzq04";
    qu.extraFields.setText("alan", "zzq05");
    qu.status = "zzq06";

    DeviceTransaction tr = trade("tr", "zzt01", at(2024, 1, 4), kTrade);
    tr.customerPhone = "zzt02";
    tr.customerTc = "zzt03";
    tr.customerAddress = "zzt04";
    tr.serialNo = "zzt05";
    tr.notes = "zzt06";
    tr.physicalCondition = "zzt07";
    tr.deviceType = "zzt08";
    tr.brand = "zzt09";
    tr.model = "zzt10";
    tr.extraFields.setText("alan", "zzt11");
    tr.type = "zzt12";
    tr.faultDescription = "zzt13";
    tr.customerEmail = "zzt14";
    tr.photos = QStringList{"zzt15.jpg"};
    tr.price = 987654;

    // All four records go into one index, so each row also checks that a token is found only in
    // its own record.
    RecordSearchIndex index;
    index.update({d}, {ap}, {qu}, {tr});
    // Uppercasing the query checks folding on the query side: "ZZD01" must find "zzd01".
    const SearchResults results = index.search(query.toUpper());
    // Each token occurs in one record only, so a searched field gives exactly one hit, of the
    // expected kind.
    QCOMPARE(results.size(), found ? 1 : 0);
    if (found)
        QCOMPARE(int(results.type(0)), kind);
}

void TestRecordSearch::newestFirstAcrossKinds() {
    // "other" is the newest record, but its name lacks the shared word, so it must not appear.
    const QList<Device> devices{job("d-mar", kShared, at(2024, 3, 1), kJob),
                                job("d-jan", kShared, at(2024, 1, 10), kJob),
                                job("other", "Başka", at(2025, 1, 1), kJob)};
    const QList<Appointment> appointments{
        appointment("a-feb", kShared, at(2024, 2, 15), kAppointment)};
    const QList<Quote> quotes{quote("q-dec", kShared, at(2023, 12, 31), kQuote),
                              quote("q-mar", kShared, at(2024, 3, 5), kQuote)};
    const QList<DeviceTransaction> trades{trade("t-jan", kShared, at(2024, 1, 20), kTrade),
                                          trade("t-late-mar", kShared, at(2024, 3, 1, 18), kTrade)};
    RecordSearchIndex index;
    index.update(devices, appointments, quotes, trades);

    const SearchResults results = index.search("ortak");
    QStringList shown;
    // Each hit is flattened to id, title, subtitle and day so that order and display text are
    // checked in one comparison.
    for (const SearchResultItem& item : results.toList())
        shown << QStringList{item.id, item.title, item.subtitle, item.date.toString("yyyy-MM-dd")}
                     .join('|');
    QCOMPARE(
        shown,
        (QStringList{"q-mar|Ortak|0534 • Bakım|2024-03-05",
                     "t-late-mar|Ortak|0535 • Telefon|2024-03-01",
                     "d-mar|Ortak|0532 • Ekran|2024-03-01", "a-feb|Ortak|0533 • Batarya|2024-02-15",
                     "t-jan|Ortak|0535 • Telefon|2024-01-20", "d-jan|Ortak|0532 • Ekran|2024-01-10",
                     "q-dec|Ortak|0534 • Bakım|2023-12-31"}));
    // The record travels with its hit.
    QCOMPARE(std::get<Quote>(results.at(0).record).service, QString("Bakım"));

    // Empty and blank queries return no hits, unlike matchesQuery, which accepts them.
    QVERIFY(index.search("").isEmpty());
    QVERIFY(index.search("  \t ").isEmpty());
}

void TestRecordSearch::indexAgreesWithPlainRule() {
    // Few names and few dates, so that words repeat, records share dates and every kind
    // interleaves with the others.
    const QStringList names{"Çağrı Işık", "ALİ VELİ",    "Ayşe Gül", "ıspanaklı Ömer",
                            "Şule Can",   "İsmail Uğur", "Veli Ali", "Gökçe Öztürk"};
    const QStringList words{"ekran",    "KIRIK",   "batarya",  "şarj", "İSTANBUL",
                            "ıstanbul", "Kadıköy", "555 1234", "0532"};
    // A fixed seed makes the random lists, and so any failure, repeat on every run.
    QRandomGenerator random(20240517);
    auto pick = [&random](const QStringList& from) {
        // bounded(n) yields 0 to n-1, so every entry of the list can be picked.
        return from[int(random.bounded(from.size()))];
    };
    auto date = [&random] {
        // Only nine days are possible, all at noon, so many hits tie on date and the full id order
        // tests the index's tie order against the walk order.
        return at(2024, 1 + int(random.bounded(3)), 1 + int(random.bounded(3)));
    };
    QList<Device> devices;
    QList<Appointment> appointments;
    QList<Quote> quotes;
    QList<DeviceTransaction> trades;
    // 300 records of each kind, 1200 in all, with the searched fields drawn from the same small
    // word lists.
    for (int i = 0; i < 300; ++i) {
        Device d = job(QString("d%1").arg(i), pick(names), date(), kJob);
        d.issue = pick(words);
        d.notes = QStringList{pick(words), pick(words)};
        d.extraFields.setText("alan", pick(words));
        devices << d;
        Appointment a = appointment(QString("a%1").arg(i), pick(names), date(), kAppointment);
        a.notes = pick(words);
        appointments << a;
        Quote q = quote(QString("q%1").arg(i), pick(names), date(), kQuote);
        q.service = pick(words);
        quotes << q;
        DeviceTransaction t = trade(QString("t%1").arg(i), pick(names), date(), kTrade);
        t.customerAddress = pick(words);
        trades << t;
    }
    RecordSearchIndex index;
    index.update(devices, appointments, quotes, trades);

    const QStringList queries{"ali",       "ALİ VELİ",  "veli ali", "istanbul", "ISTANBUL ekran",
                              "cagri 555", "ık",        "a",        "k i",      "ğ",
                              "0532 şarj", "nothingxx", "ortak",    "li ve"};
    // The ids are compared in order, so the index must match both the set of hits and their
    // newest-first, walk-order ranking.
    for (const QString& query : queries) {
        const QStringList expected = plainSearch(devices, appointments, quotes, trades, query);
        QCOMPARE(ids(index.search(query)), expected);
    }
}

void TestRecordSearch::listsIndexedOncePerChange() {
    QList<Device> devices{job("d1", "Eski", at(2024, 1, 1), kJob)};
    QList<Appointment> appointments{appointment("a1", kShared, at(2024, 1, 2), kAppointment)};
    QList<Quote> quotes{quote("q1", kShared, at(2024, 1, 3), kQuote)};
    QList<DeviceTransaction> trades{trade("t1", kShared, at(2024, 1, 4), kTrade)};
    RecordSearchIndex index;
    // buildCount tells how many times each kind's part of the index has been built.
    auto counts = [&index] {
        return QList<int>{
            index.buildCount(SearchType::service), index.buildCount(SearchType::appointment),
            index.buildCount(SearchType::quote), index.buildCount(SearchType::deviceTransaction)};
    };

    // Mimics typing: update is called with unchanged lists before each search of "e", "es" and
    // "esk".
    for (int keystroke = 0; keystroke < 3; ++keystroke) {
        index.update(devices, appointments, quotes, trades);
        index.search(QString("eski").left(keystroke + 1));
    }
    // Each kind is built once in total: repeated updates with the same lists and the searches do
    // not rebuild.
    QCOMPARE(counts(), (QList<int>{1, 1, 1, 1}));
    // Kept to check that hits already handed out do not change after a rebuild.
    const SearchResults before = index.search("eski");

    // Changed in place: the list's data is no longer the indexed one.
    devices[0].customerName = "Yeni";
    // Replaced by an equal list that was loaded anew.
    quotes = QList<Quote>(quotes.cbegin(), quotes.cend());
    // The devices were edited and the quotes replaced by an equal copy; both rebuild, so
    // rebuilding does not depend on the contents being different.
    index.update(devices, appointments, quotes, trades);
    // Only the two changed kinds are rebuilt; appointments and trades stay at one build.
    QCOMPARE(counts(), (QList<int>{2, 1, 2, 1}));
    QCOMPARE(ids(index.search("yeni")), QStringList{"d1"});
    QVERIFY(index.search("eski").isEmpty());
    // Hits handed out before keep showing the records as they were.
    QCOMPARE(before.title(0), QString("Eski"));

    // Appending a newer record changes the list again; d2 is dated later, so it comes before d1.
    devices.append(job("d2", "Yeni", at(2024, 2, 1), kJob));
    index.update(devices, appointments, quotes, trades);
    QCOMPARE(ids(index.search("yeni")), (QStringList{"d2", "d1"}));
    QCOMPARE(counts(), (QList<int>{3, 1, 2, 1}));
}

// The index against a record-by-record match on lists of a large shop's size (its speed is
// the benchmark's: selvano_bench "search").
void TestRecordSearch::queriesOnLargeLists() {
    // The name parts combine into 100 distinct names, so plenty of records share words across all
    // four kinds.
    const QStringList first{"Ali",    "Ayşe",   "Mehmet", "Çağrı", "Zeynep",
                            "İsmail", "Gökhan", "Şule",   "Ömer",  "Ufuk"};
    const QStringList last{"Yılmaz", "Kaya",  "Demir",  "Şahin", "Çelik",
                           "Öztürk", "Aydın", "Arslan", "Doğan", "Kılıç"};
    const QStringList issues{"Ekran kırık",       "Batarya şişmiş",  "Şarj soketi arızalı",
                             "Kamera çalışmıyor", "Anakart arızası", "Hoparlör cızırtı"};
    const QStringList brands{"Samsung", "Apple", "Xiaomi", "Huawei", "Oppo"};
    // i % 10 picks the first name and (i / 10) % 10 the last, so i = 23 gives "Mehmet Demir".
    auto name = [&](int i) { return first[i % 10] + ' ' + last[(i / 10) % 10]; };
    // Multiplication and modulo bind before the addition, giving a nine-digit number from
    // 100000000 up; i = 0 gives "+90 5100000000".
    auto phone = [](int i) { return QString("+90 5%1").arg(100000000 + i * 7919 % 900000000); };
    // Records are spaced 3917 seconds apart from noon on 2020-01-01; qint64 keeps the product from
    // overflowing for large i.
    auto when = [](int i) { return at(2020, 1, 1).addSecs(qint64(i) * 3917); };

    QList<Device> devices;
    // 50000 devices here and 20000 of each other kind below, 110000 records in all.
    for (int i = 0; i < 50000; ++i) {
        Device d = job(QString::number(i), name(i), when(i), kJob);
        d.phone = phone(i);
        d.address = "Kadıköy İSTANBUL";
        d.deviceType = "Telefon";
        d.brand = brands[i % 5];
        d.model = QString("Model %1").arg(i % 300);
        d.serialNo = QString("SN%1").arg(i * 31);
        d.issue = issues[i % 6];
        d.notes = QStringList{"Kutusu var", "Şifre 1234"};
        d.extraFields.setText("repairPrice", QString::number(100 + i % 2000));
        d.extraFields.setText("personel", first[(i / 7) % 10]);
        devices << d;
    }
    QList<Appointment> appointments;
    QList<Quote> quotes;
    QList<DeviceTransaction> trades;
    for (int i = 0; i < 20000; ++i) {
        Appointment a = appointment(QString("a%1").arg(i), name(i + 3), when(i * 2), kAppointment);
        a.phone = phone(i + 3);
        a.issueDescription = issues[i % 6];
        a.notes = "Müşteri arayacak";
        a.extraFields.setText("fee", "500");
        appointments << a;
        Quote q = quote(QString("q%1").arg(i), name(i + 5), when(i * 3), kQuote);
        q.phone = phone(i + 5);
        q.service = issues[(i + 1) % 6];
        q.notes = "Parça siparişi";
        q.extraFields.setText("fee", "750");
        quotes << q;
        DeviceTransaction t = trade(QString("t%1").arg(i), name(i + 7), when(i * 5), kTrade);
        t.customerPhone = phone(i + 7);
        // The 64-bit literal keeps the eleven-digit number from overflowing int.
        t.customerTc = QString::number(10000000000LL + i * 13);
        t.customerAddress = "Üsküdar İstanbul";
        t.serialNo = QString("IMEI%1").arg(i * 17);
        t.physicalCondition = "Temiz";
        t.brand = brands[i % 5];
        t.model = QString("Model %1").arg(i % 300);
        trades << t;
    }

    RecordSearchIndex index;
    index.update(devices, appointments, quotes, trades);

    // Each record's folded text, for the match one record at a time.
    QList<std::pair<QString, QString>> texts; // id, folded text
    // Each record's text is folded once up front, so each query is only a substring check per
    // record.
    const auto add = [&texts](const auto& list) {
        for (const auto& r : list)
            texts.append({r.id, RecordSearch::normalize(RecordSearch::recordText(r))});
    };
    add(devices);
    add(appointments);
    add(quotes);
    add(trades);

    // Words that start, end and fill texts, several words of one record, one letter and a
    // needle that overlaps itself ("00"), found by both ways of the scan.
    const QStringList queries{"a",
                              "ali",
                              "istanbul",
                              "ali 555",
                              "cagri kaya samsung",
                              "ekran kirik",
                              "model 12",
                              "nothing-like-this",
                              "1234 kadikoy",
                              "ufuk",
                              "iSTANBUL temiz",
                              "00",
                              "7",
                              "sn3100",
                              "ŞİFRE 1234 kutusu"};
    // The expected hits are the records whose folded text contains every piece that queryPieces
    // makes of the query.
    for (const QString& query : queries) {
        const QStringList pieces = RecordSearch::queryPieces(query);
        QStringList expected;
        for (const auto& [id, text] : std::as_const(texts))
            if (std::all_of(pieces.begin(), pieces.end(),
                            [&text](const QString& p) { return text.contains(p); }))
                expected << id;
        const SearchResults results = index.search(query);
        QStringList found;
        for (int i = 0; i < results.size(); ++i)
            found << results.id(i);
        // Newest first from the index; as a set against the records' own matches.
        for (int i = 1; i < results.size(); ++i)
            QVERIFY2(results.date(i - 1) >= results.date(i), qPrintable(query));
        // Expected ids are in walk order, not date order, so both lists are sorted and compared as
        // sets.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }
    // Every one of the 110000 records contains an "a" in its folded text, so the one-letter query
    // returns them all.
    QCOMPARE(index.search("a").size(), 110000);
    QCOMPARE(index.search("nothing-like-this").size(), 0);
}

// Runs all slots without a GUI application object; the moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordSearch)
#include "test_record_search.moc"
