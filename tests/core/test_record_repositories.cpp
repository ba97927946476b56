/*
 * Drives each record service (service jobs, appointments, quotes, products, expenses, sale lines,
 * device trades and personnel) against a fresh data folder and checks what they store, load, log
 * and refuse. Each kind is built from an id and a key 0..2 by a make function, and turned by dump
 * into a list of "field=value" strings, so whole records compare as plain string lists. makeKind
 * wraps one service's member functions in a Kind of closures, which lets most data-driven tests
 * run the same body over every kind. Every test first creates a TempDataFolder, then writes rows
 * through the services or with raw SQL, reads them back and compares. Other tests read the stored
 * bytes directly to check the column encodings, lenient reading of odd values, file removal, time
 * zones, string sharing, and edits of rows whose columns could not be read.
 */
#include "database/app_database.h"
#include "database/database_helper.h"
#include "services/appointment_service.h"
#include "services/device_service.h"
#include "services/device_transaction_service.h"
#include "services/expense_service.h"
#include "services/personnel_service.h"
#include "services/product_service.h"
#include "services/quote_service.h"
#include "services/sales_transaction_service.h"
#include "stored_rows.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <ctime>
#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Local wall-clock time, so dates also show that they come back in local time.
QDateTime day(int offset, int hour = 9) {
    // Minutes, seconds and milliseconds are fixed at 30:15.250, so a round trip must keep
    // millisecond precision. Later offsets give later times, which is why the key orders the
    // date-driven kinds. For example, day(2, 0) is two days after the base date at 00:30:15.250.
    return QDateTime(QDate(2024, 3, 10).addDays(offset), QTime(hour, 30, 15, 250), Qt::LocalTime);
}

// Names whose database order differs between "name ASC" and "name COLLATE NOCASE".
const QStringList kNames{QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("Çay")};

QString show(const QString& s) {
    return s;
}
QString show(const std::optional<QString>& s) {
    return s ? *s : QStringLiteral("<none>");
}
// The time-spec marker is part of the text, so a date that reads back with the right instant but
// not as local time still makes two dumps differ.
QString show(const QDateTime& d) {
    return d.toString(Qt::ISODateWithMs) +
           (d.timeSpec() == Qt::LocalTime ? QStringLiteral(" local") : QStringLiteral(" other"));
}
QString show(const std::optional<QDateTime>& d) {
    return d ? show(*d) : QStringLiteral("<none>");
}
// Seventeen significant digits print every double exactly, so a price such as 19.99 that changed
// in its last bit would still show.
QString show(double v) {
    return QString::number(v, 'g', 17);
}
QString show(int v) {
    return QString::number(v);
}
QString show(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// An empty list prints as "[]", which is the form the lenientColumns expectations use, for example
// "photos=[]".
QString show(const QStringList& l) {
    return QLatin1Char('[') + l.join(QLatin1Char('|')) + ']';
}
QString show(const JsonMap& m) {
    return m.toJsonText();
}

// The field name is stringized, so FIELD(r, customerName) yields "customerName=apple". The field
// names used in the expectations and in pick must match the member names exactly.
#define FIELD(r, f) (QStringLiteral(#f "=") + show(r.f))

// Builds a map with the given text key followed by a numeric "count". rowWriterEncodings expects
// the stored JSON to list the given key before count and to keep 3 as a number.
JsonMap extra(const QString& key, const QString& value) {
    JsonMap m;
    m.setText(key, value);
    m.setValue(QStringLiteral("count"), 3);
    return m;
}

// The id always comes first; idsOf and the byId map in roundTrip both read the first entry as
// "id=...".
QStringList dump(const Device& r) {
    return {FIELD(r, id),         FIELD(r, customerName), FIELD(r, phone),      FIELD(r, address),
            FIELD(r, deviceType), FIELD(r, brand),        FIELD(r, model),      FIELD(r, serialNo),
            FIELD(r, issue),      FIELD(r, photos),       FIELD(r, warranty),   FIELD(r, status),
            FIELD(r, date),       FIELD(r, notes),        FIELD(r, extraFields)};
}
// The key picks both the customer name from kNames and the date day(key), so one key sets
// whichever field a list is ordered by. The key must be 0..2 because it indexes kNames.
Device makeDevice(const QString& id, int key) {
    Device d;
    d.id = id;
    d.customerName = kNames[key];
    d.phone = "+905551112233";
    d.address = "Kadıköy, İstanbul";
    d.deviceType = "Telefon";
    d.brand = "Marka";
    d.model = "M1";
    d.serialNo = "SN-" + id;
    d.issue = "Ekran kırık";
    d.photos = {"/a/ö.jpg", "/b.png"};
    d.warranty = true;
    d.status = "servise-alindi";
    d.date = day(key);
    d.notes = {"not 1", "not \"2\""};
    d.extraFields = extra("repairPrice", "150");
    return d;
}
// Besides the copyWith changes, this clears an optional, turns the flag to false and empties the
// photo list. An update must therefore store absent and empty values, not only new ones.
Device changeDevice(const Device& d) {
    Device c = d.copyWith({.status = "tamamlandi", .extraFields = extra("partPrice", "40")});
    c.address = std::nullopt;
    c.warranty = false;
    c.photos = {};
    return c;
}

QStringList dump(const Appointment& r) {
    return {FIELD(r, id),
            FIELD(r, customerName),
            FIELD(r, phone),
            FIELD(r, deviceType),
            FIELD(r, brand),
            FIELD(r, model),
            FIELD(r, issueDescription),
            FIELD(r, appointmentDate),
            FIELD(r, appointmentTime),
            FIELD(r, estimatedDuration),
            FIELD(r, status),
            FIELD(r, notes),
            FIELD(r, createdDate),
            FIELD(r, extraFields)};
}
// The key sets the name and appointmentDate. createdDate is the same for every key, so the order
// checked in loadOrder cannot come from it.
Appointment makeAppointment(const QString& id, int key) {
    Appointment a;
    a.id = id;
    a.customerName = kNames[key];
    a.phone = "05321234567";
    a.deviceType = "Laptop";
    a.brand = "B";
    a.model = "X";
    a.issueDescription = "Açılmıyor";
    a.appointmentDate = day(key, 0);
    a.appointmentTime = "14:45";
    a.estimatedDuration = 90;
    a.status = "kayit-alindi";
    a.notes = "Not";
    a.createdDate = day(-5);
    a.extraFields = extra("fee", "200");
    return a;
}
// The result is what roundTrip expects to read back after updateAppointment: only these three
// fields differ from the made record.
Appointment changeAppointment(const Appointment& a) {
    return a.copyWith({.appointmentTime = "10:00", .estimatedDuration = 30, .status = "ertelendi"});
}

QStringList dump(const Quote& r) {
    return {FIELD(r, id),          FIELD(r, customerName), FIELD(r, phone), FIELD(r, quoteDate),
            FIELD(r, validUntil),  FIELD(r, service),      FIELD(r, notes), FIELD(r, status),
            FIELD(r, createdDate), FIELD(r, extraFields)};
}
// validUntil is always 30 days after quoteDate; createdDate is shared by all keys.
Quote makeQuote(const QString& id, int key) {
    Quote q;
    q.id = id;
    q.customerName = kNames[key];
    q.phone = "123";
    q.quoteDate = day(key);
    q.validUntil = day(key + 30);
    q.service = "Bakım";
    q.notes = "n";
    q.status = "teklif-verildi";
    q.createdDate = day(-1);
    q.extraFields = extra("fee", "1.5");
    return q;
}
Quote changeQuote(const Quote& q) {
    return q.copyWith({.service = "Onarım", .status = "onaylandi"});
}

// Product has no date field, so the name decides its list order.
QStringList dump(const Product& r) {
    return {FIELD(r, id),       FIELD(r, name),        FIELD(r, category),
            FIELD(r, buyPrice), FIELD(r, sellPrice),   FIELD(r, stock),
            FIELD(r, barcode),  FIELD(r, description), FIELD(r, imagePath)};
}
// Only the name and barcode depend on the key. In loadOrder the character codes order them as
// Banana (B = 66), apple (a = 97), Çay (Ç = 199), which gives r1, r0, r2.
Product makeProduct(const QString& id, int key) {
    Product p;
    p.id = id;
    p.name = kNames[key];
    p.category = "Aksesuar";
    p.buyPrice = 10.25;
    p.sellPrice = 19.99;
    p.stock = 7;
    p.barcode = "869000000000" + QString::number(key); // one product per barcode
    p.description = "Açıklama";
    p.imagePath = "/img/" + id + ".jpg";
    return p;
}
Product changeProduct(const Product& p) {
    return p.copyWith({.sellPrice = 24.5, .stock = 3, .imagePath = QString()});
}

QStringList dump(const Expense& r) {
    return {FIELD(r, id),          FIELD(r, category),     FIELD(r, amount), FIELD(r, date),
            FIELD(r, description), FIELD(r, documentPath), FIELD(r, note)};
}
// The key sets the date and the description; every other field is the same for all keys.
Expense makeExpense(const QString& id, int key) {
    Expense e;
    e.id = id;
    e.category = "Kira";
    e.amount = 1250.75;
    e.date = day(key);
    e.description = kNames[key];
    e.documentPath = "/doc/" + id + ".pdf";
    e.note = "Ödendi";
    return e;
}
// The note is cleared after copyWith, so the update must store a missing note.
Expense changeExpense(const Expense& e) {
    Expense c = e.copyWith({.category = "Fatura", .amount = 99.0});
    c.note = std::nullopt;
    return c;
}

QStringList dump(const SalesTransaction& r) {
    return {FIELD(r, id),          FIELD(r, productId),   FIELD(r, productName),
            FIELD(r, quantity),    FIELD(r, buyPrice),    FIELD(r, sellPrice),
            FIELD(r, date),        FIELD(r, paymentType), FIELD(r, discountAmount),
            FIELD(r, kdvApplied),  FIELD(r, kdvRate),     FIELD(r, kdvAmount),
            FIELD(r, totalWithKdv)};
}
// Sale lines have no change function and no update. The fixed amounts agree with each other: 2 ×
// 12.5 − 1.5 = 23.5, 20 percent of that is 4.7, and 23.5 + 4.7 = 28.2.
SalesTransaction makeSale(const QString& id, int key) {
    SalesTransaction t;
    t.id = id;
    t.productId = "p1";
    t.productName = kNames[key];
    t.quantity = 2;
    t.buyPrice = 5;
    t.sellPrice = 12.5;
    t.date = day(key);
    t.paymentType = "Nakit";
    t.discountAmount = 1.5;
    t.kdvApplied = true;
    t.kdvRate = 20;
    t.kdvAmount = 4.7;
    t.totalWithKdv = 28.2;
    return t;
}

QStringList dump(const DeviceTransaction& r) {
    return {FIELD(r, id),
            FIELD(r, type),
            FIELD(r, deviceType),
            FIELD(r, brand),
            FIELD(r, model),
            FIELD(r, serialNo),
            FIELD(r, physicalCondition),
            FIELD(r, price),
            FIELD(r, faultDescription),
            FIELD(r, notes),
            FIELD(r, photos),
            FIELD(r, customerName),
            FIELD(r, customerTc),
            FIELD(r, customerPhone),
            FIELD(r, customerEmail),
            FIELD(r, customerAddress),
            FIELD(r, date),
            FIELD(r, extraFields)};
}
// The key sets the customer name and the date; the photos and extraFields give the JSON columns
// non-empty values.
DeviceTransaction makeTrade(const QString& id, int key) {
    DeviceTransaction t;
    t.id = id;
    t.type = "alış";
    t.deviceType = "Telefon";
    t.brand = "Marka";
    t.model = "M";
    t.serialNo = "S";
    t.physicalCondition = "İyi";
    t.price = 3500;
    t.faultDescription = "Yok";
    t.notes = "Kutulu";
    t.photos = {"/p/1.jpg", "/p/2.jpg"};
    t.customerName = kNames[key];
    t.customerTc = "12345678901";
    t.customerPhone = "+905550000000";
    t.customerEmail = "a@b.c";
    t.customerAddress = "Adres";
    t.date = day(key);
    t.extraFields = extra("buyPrice", "3000");
    return t;
}
// The update changes the type, a price with a fraction and the photo list, which shrinks from two
// entries to one.
DeviceTransaction changeTrade(const DeviceTransaction& t) {
    return t.copyWith({.type = "satış", .price = 4100.5, .photos = QStringList{"/p/3.jpg"}});
}

QStringList dump(const Personnel& r) {
    return {FIELD(r, id),        FIELD(r, name),      FIELD(r, phone),   FIELD(r, title),
            FIELD(r, photoPath), FIELD(r, startDate), FIELD(r, endDate), FIELD(r, isActive)};
}
// startDate is the same for all keys and endDate follows the key. Personnel are listed by name
// ignoring case: apple, Banana, Çay, which gives r0, r1, r2.
Personnel makePersonnel(const QString& id, int key) {
    Personnel p;
    p.id = id;
    p.name = kNames[key];
    p.phone = "555";
    p.title = "Teknisyen";
    p.photoPath = "/ph/" + id;
    p.startDate = day(-100);
    p.endDate = day(key);
    p.isActive = true;
    return p;
}
// Personnel::copyWith takes positional arguments, unlike the designated-initializer form the other
// kinds use. roundTrip expects the service to return exactly this record after updatePersonnel.
Personnel changePersonnel(const Personnel& p) {
    return p.copyWith(p.name, std::nullopt, QStringLiteral("Usta"), std::nullopt, std::nullopt,
                      std::nullopt, false);
}

// One record kind as the tests drive it: through its service, with records made from an
// id and a key (0..2) that sets the field the list is ordered by.
struct Kind {
    QString table;
    // Dumps of every record in the order the service's list method returns them; loadOrder
    // compares that order.
    std::function<QList<QStringList>()> loadAll;
    std::function<void(const QString&, int)> add;
    // A Kind with an empty update also has no changed; tests test `if (k.update)` before using
    // either.
    std::function<void(const QString&, int)> update; // empty for sale lines
    std::function<void(const QString&)> remove;
    // The dump that add stores for this id and key, which is the expected value after a load.
    std::function<QStringList(const QString&, int)> made;
    // The expected dump after update of the same id and key.
    std::function<QStringList(const QString&, int)> changed;
};

// Turns a service's four member functions into closures. Service is deduced from the
// member-function pointers and Record from make.
template <class Service, class Record>
Kind makeKind(const QString& table, Record (*make)(const QString&, int),
              Record (*change)(const Record&), QList<Record> (Service::*getAll)(),
              void (Service::*add)(const Record&), void (Service::*update)(const Record&),
              void (Service::*remove)(const QString&)) {
    // One service object is shared by every closure of this Kind, so all calls made through the
    // Kind go to the same instance.
    auto service = std::make_shared<Service>();
    Kind k;
    k.table = table;
    k.loadAll = [=] {
        QList<QStringList> result;
        for (const Record& r : ((*service).*getAll)())
            result << dump(r);
        return result;
    };
    // Each call builds a new record from id and key; add("r0", 2) therefore carries different
    // content under an id that may already exist.
    k.add = [=](const QString& id, int key) { ((*service).*add)(make(id, key)); };
    // The update closure is made only for a non-null member pointer. For sale lines it stays
    // empty, and tests check it with `if (k.update)`.
    if (update)
        k.update = [=](const QString& id, int key) { ((*service).*update)(change(make(id, key))); };
    k.remove = [=](const QString& id) { ((*service).*remove)(id); };
    k.made = [=](const QString& id, int key) { return dump(make(id, key)); };
    if (change)
        k.changed = [=](const QString& id, int key) { return dump(change(make(id, key))); };
    return k;
}

// Any name other than the seven tested here yields the personnel kind.
Kind kind(const QString& name) {
    if (name == "devices")
        return makeKind("devices", makeDevice, changeDevice, &DeviceService::getAllDevices,
                        &DeviceService::addDevice, &DeviceService::updateDevice,
                        &DeviceService::deleteDevice);
    if (name == "appointments")
        return makeKind("appointments", makeAppointment, changeAppointment,
                        &AppointmentService::getAllAppointments,
                        &AppointmentService::addAppointment, &AppointmentService::updateAppointment,
                        &AppointmentService::deleteAppointment);
    if (name == "quotes")
        return makeKind("quotes", makeQuote, changeQuote, &QuoteService::getAllQuotes,
                        &QuoteService::addQuote, &QuoteService::updateQuote,
                        &QuoteService::deleteQuote);
    if (name == "products")
        return makeKind("products", makeProduct, changeProduct, &ProductService::getAllProducts,
                        &ProductService::addProduct, &ProductService::updateProduct,
                        &ProductService::deleteProduct);
    if (name == "expenses")
        return makeKind("expenses", makeExpense, changeExpense, &ExpenseService::getAllExpenses,
                        &ExpenseService::addExpense, &ExpenseService::updateExpense,
                        &ExpenseService::deleteExpense);
    // The passed nullptr arguments give nothing to deduce Service and Record from, so the template
    // arguments are spelled out. The table name also differs from the kind name.
    if (name == "sales")
        return makeKind<SalesTransactionService, SalesTransaction>(
            "sales_transactions", makeSale, nullptr, &SalesTransactionService::getAllTransactions,
            &SalesTransactionService::addTransaction, nullptr,
            &SalesTransactionService::deleteTransaction);
    if (name == "trades")
        return makeKind("device_transactions", makeTrade, changeTrade,
                        &DeviceTransactionService::getAllTransactions,
                        &DeviceTransactionService::addTransaction,
                        &DeviceTransactionService::updateTransaction,
                        &DeviceTransactionService::deleteTransaction);
    return makeKind("personnel", makePersonnel, changePersonnel, &PersonnelService::getAllPersonnel,
                    &PersonnelService::addPersonnel, &PersonnelService::updatePersonnel,
                    &PersonnelService::deletePersonnel);
}

// All eight kinds; roundTrip makes one data row for each.
const QStringList kKinds{"devices",  "appointments", "quotes", "products",
                         "expenses", "sales",        "trades", "personnel"};

// Strips the three-character "id=" prefix from each dump's first entry, so "id=r2" becomes "r2".
// This relies on every dump putting the id first.
QStringList idsOf(const QList<QStringList>& records) {
    QStringList ids;
    for (const QStringList& r : records)
        ids << r.first().mid(3);
    return ids;
}

// The entries of a dump whose field names appear in `wanted`, in dump order.
QStringList pick(const QStringList& dumped, const QStringList& wanted) {
    // Field names are cut at the first '=', so an expected value that itself contains '=' still
    // matches by name.
    QStringList keys;
    for (const QString& w : wanted)
        keys << w.section(QLatin1Char('='), 0, 0);
    QStringList result;
    for (const QString& entry : dumped)
        if (keys.contains(entry.section(QLatin1Char('='), 0, 0)))
            result << entry;
    return result;
}

} // namespace

// QtTest runs each private slot as a test. A slot with a matching _data slot runs once per row
// added there.
class TestRecordRepositories : public QObject {
    Q_OBJECT

private slots:
    void loadOrder_data();
    void loadOrder();
    void roundTrip_data();
    void roundTrip();
    void logLines_data();
    void logLines();
    void duplicateId_data();
    void duplicateId();
    void rowWriterEncodings();
    void lenientColumns_data();
    void lenientColumns();
    void badRowLeavesTheOthers_data();
    void badRowLeavesTheOthers();
    void serviceFileDeletions_data();
    void serviceFileDeletions();
    void storedJsonReadsAsParsed_data();
    void storedJsonReadsAsParsed();
    void datesReadInTheZoneOfTheMoment_data();
    void datesReadInTheZoneOfTheMoment();
    void listLoadSharesRepeatedTexts();
    void editKeepsUnreadColumns_data();
    void editKeepsUnreadColumns();
    void editOfAnUnreadColumn_data();
    void editOfAnUnreadColumn();
};

namespace {

// One stored job whose photos and extra_fields columns hold the given bytes, as written by
// any program (the bytes need not be valid UTF-8).
void storeRawJob(const QByteArray& photos, const QByteArray& extraFields, qint64 date = 0) {
    // A raw INSERT skips the service, so photos and extra_fields can hold bytes the service would
    // never write. The id is always 'j' and the notes are an empty JSON list.
    SQLite::Statement insert(AppDatabase::instance().database(),
                             "INSERT INTO devices (id, customer_name, phone, device_type, brand, "
                             "model, serial_no, issue, photos, warranty, status, date, notes, "
                             "extra_fields) VALUES ('j', 'A', '1', 'T', 'B', 'M', 'S', 'I', ?, 0, "
                             "'servise-alindi', ?, '[]', ?)");
    // Binding a std::string stores the bytes as TEXT unchanged, including invalid UTF-8.
    insert.bind(1, photos.toStdString()); // as text, byte for byte
    // The date is stored as integer milliseconds since the epoch, the same encoding that
    // rowWriterEncodings shows the service writes.
    insert.bind(2, static_cast<int64_t>(date));
    insert.bind(3, extraFields.toStdString());
    insert.exec();
}

// TZ for the length of a test, then back as it was.
struct ZoneScope {
    // The member initializer runs before the constructor body, so the previous TZ is saved before
    // it is replaced.
    QByteArray old = qgetenv("TZ");
    // tzset makes the C library reread TZ, so local-time conversions after this line use the new
    // zone.
    explicit ZoneScope(const QByteArray& zone) {
        qputenv("TZ", zone);
        tzset();
    }
    // It runs when the test function returns, including an early return from a failed QCOMPARE, so
    // later tests see the earlier zone again.
    ~ZoneScope() {
        qputenv("TZ", old);
        tzset();
    }
};

} // namespace

// The list load reads the JSON columns from the row's bytes; whatever the bytes, it gives
// what parsing the column's text gives.
void TestRecordRepositories::storedJsonReadsAsParsed_data() {
    // No row fixes a particular result. Each one only requires the load to agree with
    // DatabaseHelper's parser on the same text, whether that text is valid, malformed, of the
    // wrong JSON kind or not UTF-8.
    QTest::addColumn<QByteArray>("photos");
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("empty texts") << QByteArray("") << QByteArray("");
    QTest::newRow("empty containers") << QByteArray("[]") << QByteArray("{}");
    QTest::newRow("blanks around") << QByteArray(" [ \"a.jpg\" ,\n\"b.jpg\" ] ")
                                   << QByteArray("\t{ \"k\" : \"v\" , \"l\":\"w\" }\r\n");
    QTest::newRow("turkish") << QByteArray(R"(["çağrı.jpg"])") << QByteArray(R"({"renk":"Gümüş"})");
    QTest::newRow("escapes") << QByteArray(R"(["a\"b","\u00e7"])")
                             << QByteArray(R"({"k\n":"\\v"})");
    QTest::newRow("other values") << QByteArray(R"(["a",1,true,null])")
                                  << QByteArray(R"({"n":1.5,"b":false,"o":{"x":"y"}})");
    // Duplicate keys and duplicate list entries must be resolved the same way by both readers.
    QTest::newRow("repeated key") << QByteArray(R"(["a","a"])")
                                  << QByteArray(R"({"k":"1","m":"2","k":"3"})");
    QTest::newRow("trailing comma") << QByteArray(R"(["a",])") << QByteArray(R"({"k":"v",})");
    QTest::newRow("text after") << QByteArray(R"(["a"] x)") << QByteArray(R"({"k":"v"}})");
    QTest::newRow("unclosed") << QByteArray(R"(["a")") << QByteArray(R"({"k":"v")");
    QTest::newRow("control character")
        << QByteArray("[\"a\tb\"]") << QByteArray("{\"k\":\"\x01\"}");
    QTest::newRow("wrong kind") << QByteArray(R"({"k":"v"})") << QByteArray(R"(["v"])");
    // QString::fromUtf8 replaces the invalid bytes, so the load must give what parsing that
    // replaced text gives.
    QTest::newRow("invalid utf-8")
        << QByteArray("[\"a\xC3\"]") << QByteArray("{\"\xFFk\":\"\xE2\x82\"}");
}

// Both the JSON text and the key list of extraFields are compared with the parser's result for the
// same column text.
void TestRecordRepositories::storedJsonReadsAsParsed() {
    QFETCH(QByteArray, photos);
    QFETCH(QByteArray, extra);
    TempDataFolder tmp;
    storeRawJob(photos, extra);
    const QList<Device> jobs = DeviceService().getAllDevices();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].photos, DatabaseHelper::jsonToList(QString::fromUtf8(photos)));
    QCOMPARE(jobs[0].extraFields.toJsonText(),
             DatabaseHelper::jsonToMap(QString::fromUtf8(extra)).toJsonText());
    QCOMPARE(jobs[0].extraFields.keys(),
             DatabaseHelper::jsonToMap(QString::fromUtf8(extra)).keys());
}

// Stored instants come back as local times of the zone in force, on both sides of a change
// of offset, through the list load and the single-row read alike; a zone set while the
// program runs is followed.
void TestRecordRepositories::datesReadInTheZoneOfTheMoment_data() {
    // Each row gives a zone, a stored instant in milliseconds, and the expected local wall time
    // with its offset.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("local");
    // New York springs forward at 07:00 UTC on 10 March 2024 and falls back at 06:00 UTC on
    // 3 November 2024; Auckland falls back at 14:00 UTC on 6 April 2024.
    QTest::newRow("new york, last winter ms")
        << QByteArray("America/New_York") << qint64(1710053999999)
        << "2024-03-10T01:59:59.999-05:00";
    QTest::newRow("new york, first summer ms")
        << QByteArray("America/New_York") << qint64(1710054000000)
        << "2024-03-10T03:00:00.000-04:00";
    // These two rows lie 1,800,000 ms (30 minutes) before and after the fall-back instant. Both
    // show the same wall time, 01:30, and differ only in their offset.
    QTest::newRow("new york, hour repeated, first")
        << QByteArray("America/New_York") << qint64(1730613600000 - 1800000)
        << "2024-11-03T01:30:00.000-04:00";
    QTest::newRow("new york, hour repeated, second")
        << QByteArray("America/New_York") << qint64(1730613600000 + 1800000)
        << "2024-11-03T01:30:00.000-05:00";
    QTest::newRow("auckland, before fall back")
        << QByteArray("Pacific/Auckland") << qint64(1712411999000)
        << "2024-04-07T02:59:59.000+13:00";
    QTest::newRow("auckland, after fall back")
        << QByteArray("Pacific/Auckland") << qint64(1712412000000)
        << "2024-04-07T02:00:00.000+12:00";
    QTest::newRow("istanbul, old summer time")
        << QByteArray("Europe/Istanbul") << qint64(1435752000000)
        << "2015-07-01T15:00:00.000+03:00";
}

// The row is written before ZoneScope changes TZ, so the zone changes after the database is
// already in use. The read must still follow the new zone.
void TestRecordRepositories::datesReadInTheZoneOfTheMoment() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, stored);
    QFETCH(QString, local);
    TempDataFolder tmp;
    storeRawJob("[]", "{}", stored);
    const ZoneScope scope(zone);
    // Formats the wall time, then takes the offset text from toOffsetFromUtc(...).toString("t"),
    // such as "UTC-05:00", and drops "UTC". The result has the form "...T01:30:00.000-05:00".
    const auto iso = [](const QDateTime& d) {
        return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
               d.toOffsetFromUtc(d.offsetFromUtc())
                   .toString(QStringLiteral("t"))
                   .replace(QStringLiteral("UTC"), QString());
    };
    const QList<Device> jobs = DeviceService().getAllDevices();
    QCOMPARE(jobs.size(), 1);
    const std::optional<Device> one = DeviceService().getDeviceById(QStringLiteral("j"));
    QVERIFY(one.has_value());
    // The list load and the single-row read by id must agree on time spec, instant and wall time.
    for (const QDateTime& date : {jobs[0].date, one->date}) {
        QCOMPARE(date.timeSpec(), Qt::LocalTime);
        QCOMPARE(date.toMSecsSinceEpoch(), stored);
        QCOMPARE(iso(date), local);
    }
}

// Each row names a kind and the ids expected from loadAll after adding keys 1, 2 and 0.
void TestRecordRepositories::loadOrder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    // Keys 0..2 are the dates day 0..2 or the names apple, Banana, Çay.
    const QStringList newestFirst{"r2", "r1", "r0"};
    for (const char* k : {"devices", "appointments", "quotes", "expenses", "sales", "trades"})
        QTest::newRow(k) << QString(k) << newestFirst;
    QTest::newRow("products by character code") << "products" << QStringList{"r1", "r0", "r2"};
    // Case is ignored, so "apple" sorts before "Banana"; "Çay" still comes last.
    QTest::newRow("personnel ignoring case") << "personnel" << QStringList{"r0", "r1", "r2"};
}

// Adding in the order 1, 2, 0 makes insertion order r1, r2, r0 and its reverse r0, r2, r1. Neither
// equals any expected list, so insertion order cannot pass for the stored order.
void TestRecordRepositories::loadOrder() {
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    for (int key : {1, 2, 0})
        k.add("r" + QString::number(key), key);
    QCOMPARE(idsOf(k.loadAll()), expected);
}

void TestRecordRepositories::roundTrip_data() {
    QTest::addColumn<QString>("kind");
    for (const QString& k : kKinds)
        QTest::newRow(qPrintable(k)) << k;
}

// Two records are added so that an update or delete of r0 can be shown to leave r1 untouched.
void TestRecordRepositories::roundTrip() {
    QFETCH(QString, kind);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    k.add("r0", 0);
    k.add("r1", 1);
    // Keys the dumps by their first entry, "id=r0" or "id=r1", so the checks do not depend on load
    // order.
    auto byId = [&] {
        QMap<QString, QStringList> m;
        for (const QStringList& r : k.loadAll())
            m.insert(r.first(), r);
        return m;
    };
    QCOMPARE(byId().value("id=r0"), k.made("r0", 0));
    QCOMPARE(byId().value("id=r1"), k.made("r1", 1));

    if (k.update) {
        k.update("r0", 0);
        // The whole record after update must equal change applied to the made record, field for
        // field.
        QCOMPARE(byId().value("id=r0"), k.changed("r0", 0));
        QCOMPARE(byId().value("id=r1"), k.made("r1", 1));
    }

    // After the delete only r1 remains, with its content unchanged.
    k.remove("r0");
    QCOMPARE(byId().keys(), QStringList{"id=r1"});
    QCOMPARE(byId().value("id=r1"), k.made("r1", 1));
}

// Each row gives the exact log lines for the sequence in logLines: load, add, update, update of a
// missing id, two deletes, load.
void TestRecordRepositories::logLines_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    // Kinds without an update or delete message log only the two loads and the insert.
    auto plain = [](const QString& loaded, const QString& inserted) {
        return QStringList{"Loaded 0 " + loaded, inserted + "r0", "Loaded 0 " + loaded};
    };
    QTest::newRow("devices") << "devices"
                             << plain("devices from database", "Device inserted successfully: ");
    QTest::newRow("appointments") << "appointments"
                                  << plain("appointments from database",
                                           "Appointment inserted successfully: ");
    QTest::newRow("quotes") << "quotes"
                            << plain("quotes from database", "Quote inserted successfully: ");
    QTest::newRow("products") << "products"
                              << plain("products from database", "Product inserted successfully: ");
    QTest::newRow("sales") << "sales"
                           << plain("sales transactions from database",
                                    "Sales transaction inserted successfully: ");
    // Expenses and trades log an update even for an id that matches no row, but deletes log
    // nothing.
    QTest::newRow("expenses") << "expenses"
                              << QStringList{"Loaded 0 expenses from database",
                                             "Expense inserted successfully: r0",
                                             "Expense updated successfully: r0",
                                             "Expense updated successfully: missing",
                                             "Loaded 0 expenses from database"};
    QTest::newRow("trades") << "trades"
                            << QStringList{"Loaded 0 device transactions from database",
                                           "Device transaction inserted successfully: r0",
                                           "Device transaction updated successfully: r0",
                                           "Device transaction updated successfully: missing",
                                           "Loaded 0 device transactions from database"};
    // Personnel calls produce no log lines at all.
    QTest::newRow("personnel logs nothing") << "personnel" << QStringList{};
}

void TestRecordRepositories::logLines() {
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    TempDataFolder tmp;
    // The database is opened and the Kind's service is created before LogCapture starts, so only
    // lines from the service calls below are compared.
    AppDatabase::instance().database();
    Kind k = ::kind(kind);
    LogCapture log;

    QCOMPARE(k.loadAll().size(), 0);
    k.add("r0", 0);
    if (k.update) {
        k.update("r0", 0);
        k.update("missing", 1); // no such row: nothing changes, no failure
    }
    k.remove("r0");
    // Deleting an id that does not exist must neither throw nor log.
    k.remove("missing");
    QCOMPARE(k.loadAll().size(), 0);
    QCOMPARE(log.lines(), expected);
}

// Each row gives the log prefix for a failed insert. An empty prefix marks a kind whose second
// insert replaces the first.
void TestRecordRepositories::duplicateId_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("failurePrefix");
    QTest::newRow("devices") << "devices"
                             << "Error inserting device: ";
    QTest::newRow("appointments") << "appointments"
                                  << "Error inserting appointment: ";
    QTest::newRow("quotes") << "quotes"
                            << "Error inserting quote: ";
    QTest::newRow("products") << "products"
                              << "Error inserting product: ";
    QTest::newRow("expenses") << "expenses"
                              << "Error inserting expense: ";
    QTest::newRow("sales") << "sales"
                           << "Error inserting sales transaction: ";
    QTest::newRow("trades") << "trades"
                            << "Error inserting device transaction: ";
    QTest::newRow("personnel replaces") << "personnel" << QString();
}

// The second add uses the same id with key 2, so its content differs from the first record.
void TestRecordRepositories::duplicateId() {
    QFETCH(QString, kind);
    QFETCH(QString, failurePrefix);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    k.add("r0", 0);
    LogCapture log;
    if (failurePrefix.isEmpty()) {
        // For personnel the second add replaces the record silently, and the load shows the key-2
        // content.
        k.add("r0", 2);
        QCOMPARE(k.loadAll(), QList<QStringList>{k.made("r0", 2)});
        QCOMPARE(log.lines(), QStringList());
        return;
    }
    // The exception passes out of the service, and one log line carries SQLite's message naming
    // the table, for example "UNIQUE constraint failed: devices.id".
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, k.add("r0", 2));
    QCOMPARE(log.lines(),
             QStringList{failurePrefix + "UNIQUE constraint failed: " + k.table + ".id"});
    log.clear();
    // The failed insert left the first record as it was.
    QCOMPARE(k.loadAll(), QList<QStringList>{k.made("r0", 0)});
}

void TestRecordRepositories::rowWriterEncodings() {
    // What other readers of the file (backups, older versions) see: integer milliseconds,
    // 1/0 flags, compact JSON with letters as themselves, NULL for a missing text.
    TempDataFolder tmp;
    Device d = makeDevice("d1", 0);
    // An absent optional must be stored as SQL NULL; the final check reads its typeof.
    d.address = std::nullopt;
    DeviceService().addDevice(d);
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT typeof(date), date, warranty, photos, notes, extra_fields, "
                        "typeof(address) FROM devices");
    QVERIFY(q.executeStep());
    QCOMPARE(q.getColumn(0).getString(), std::string("integer"));
    QCOMPARE(q.getColumn(1).getInt64(), d.date.toMSecsSinceEpoch());
    QCOMPARE(q.getColumn(2).getInt(), 1);
    QCOMPARE(QString::fromStdString(q.getColumn(3).getString()), R"(["/a/ö.jpg","/b.png"])");
    QCOMPARE(QString::fromStdString(q.getColumn(4).getString()), R"(["not 1","not \"2\""])");
    // The map keeps its insertion order, and the number 3 stays a JSON number.
    QCOMPARE(QString::fromStdString(q.getColumn(5).getString()),
             R"({"repairPrice":"150","count":3})");
    QCOMPARE(q.getColumn(6).getString(), std::string("null"));
}

// Each row rewrites one stored record with values the service itself would not write. The expected
// entries, in dump order, show how the load reads them.
void TestRecordRepositories::lenientColumns_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    // An empty text, a JSON null and an array where an object belongs all read as empty
    // containers, not as errors.
    QTest::newRow("device JSON columns")
        << "devices"
        << "UPDATE devices SET photos = '', notes = 'null', "
           "extra_fields = '[1]', address = NULL"
        << QStringList{"address=<none>", "photos=[]", "notes=[]", "extraFields={}"};
    QTest::newRow("device photos object")
        << "devices"
        << "UPDATE devices SET photos = '{}', notes = NULL, extra_fields = 'x'"
        << QStringList{"photos=[]", "notes=[]", "extraFields={}"};
    QTest::newRow("appointment notes") << "appointments"
                                       << "UPDATE appointments SET notes = NULL, extra_fields = "
                                          "NULL"
                                       << QStringList{"notes=", "extraFields={}"};
    QTest::newRow("quote optionals") << "quotes"
                                     << "UPDATE quotes SET valid_until = NULL, service = NULL, "
                                        "notes = NULL"
                                     << QStringList{"validUntil=<none>", "service=", "notes="};
    // Integers stored in price columns read back as the doubles 4 and 9.
    QTest::newRow("product integer prices")
        << "products"
        << "UPDATE products SET buy_price = 4, sell_price = "
           "9, description = NULL, image_path = NULL"
        << QStringList{"buyPrice=4", "sellPrice=9", "description=<none>", "imagePath=<none>"};
    QTest::newRow("expense description")
        << "expenses"
        << "UPDATE expenses SET description = NULL, "
           "document_path = NULL, note = NULL"
        << QStringList{"description=", "documentPath=<none>", "note=<none>"};
    // Only 1 counts as true. A stored 2 reads as false, and the same holds for personnel's
    // is_active.
    QTest::newRow("sale flag 2 is false") << "sales"
                                          << "UPDATE sales_transactions SET kdv_applied = 2, "
                                             "payment_type = NULL"
                                          << QStringList{"paymentType=<none>", "kdvApplied=false"};
    QTest::newRow("trade photos NULL")
        << "trades"
        << "UPDATE device_transactions SET photos = NULL, notes "
           "= NULL, customer_email = NULL"
        << QStringList{"notes=<none>", "photos=[]", "customerEmail=<none>"};
    QTest::newRow("personnel flag 2 is inactive")
        << "personnel"
        << "UPDATE personnel SET is_active = 2, phone = NULL, start_date = NULL, end_date = NULL"
        << QStringList{"phone=<none>", "startDate=<none>", "endDate=<none>", "isActive=false"};
}

// The SQL has no WHERE clause, but only one row exists, so it changes exactly that record.
void TestRecordRepositories::lenientColumns() {
    QFETCH(QString, kind);
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    k.add("r0", 0);
    execSql(sql);
    const QList<QStringList> loaded = k.loadAll();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(pick(loaded.first(), expected), expected);
}

// A row that breaks a rule costs only itself: the load leaves it out (or takes the model's
// default for the unreadable value) and logs it by id; every other row loads.
void TestRecordRepositories::badRowLeavesTheOthers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("logged");
    QTest::newRow("device date text") << "devices"
                                      << "UPDATE devices SET date = 'x' WHERE id = 'r1'"
                                      << "Row of devices left out (id r1): column 'date' does not "
                                         "hold an integer";
    // A blob in a text column does not drop the row: the row loads with the field at its default,
    // and the message names the column.
    QTest::newRow("device brand blob") << "devices"
                                       << "UPDATE devices SET brand = X'00' WHERE id = 'r1'"
                                       << "Row of devices read with defaults (id r1): brand";
    QTest::newRow("appointment duration text")
        << "appointments"
        << "UPDATE appointments SET estimated_duration = 'x' WHERE id = 'r1'"
        << "Row of appointments left out (id r1): column 'estimated_duration' does not hold an "
           "integer";
    QTest::newRow("quote created text") << "quotes"
                                        << "UPDATE quotes SET created_date = 'x' WHERE id = 'r1'"
                                        << "Row of quotes left out (id r1): column 'created_date' "
                                           "does not hold an integer";
    QTest::newRow("product price text") << "products"
                                        << "UPDATE products SET sell_price = 'x' WHERE id = 'r1'"
                                        << "Row of products left out (id r1): column 'sell_price' "
                                           "does not hold a number";
    QTest::newRow("expense amount text") << "expenses"
                                         << "UPDATE expenses SET amount = 'x' WHERE id = 'r1'"
                                         << "Row of expenses left out (id r1): column 'amount' "
                                            "does not hold a number";
    QTest::newRow("sale quantity real") << "sales"
                                        << "UPDATE sales_transactions SET quantity = 1.5 WHERE "
                                           "id = 'r1'"
                                        << "Row of sales_transactions left out (id r1): column "
                                           "'quantity' does not hold an integer";
    QTest::newRow("trade price text") << "trades"
                                      << "UPDATE device_transactions SET price = 'abc' WHERE id "
                                         "= 'r1'"
                                      << "Row of device_transactions left out (id r1): column "
                                         "'price' does not hold a number";
    // When several columns are unreadable, they are listed in one line, here as "notes, photos".
    QTest::newRow("trade photos and notes") << "trades"
                                            << "UPDATE device_transactions SET photos = 5, notes "
                                               "= X'00' WHERE id = 'r1'"
                                            << "Row of device_transactions read with defaults (id "
                                               "r1): notes, photos";
    // An unreadable start date in personnel keeps the row, unlike the dates of the other kinds.
    QTest::newRow("personnel start text")
        << "personnel"
        << "UPDATE personnel SET start_date = 'x' WHERE id = 'r1'"
        << "Row of personnel read with defaults (id r1): start_date";
}

// Three rows are added and only r1 is changed by the row's SQL.
void TestRecordRepositories::badRowLeavesTheOthers() {
    QFETCH(QString, kind);
    QFETCH(QString, sql);
    QFETCH(QString, logged);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    k.add("r0", 0);
    k.add("r1", 1);
    k.add("r2", 2);
    execSql(sql);
    LogCapture log;
    const bool leftOut = logged.contains(QLatin1String(" left out "));
    // Sorting the ids makes the check independent of load order; only which ids came back matters.
    QStringList ids = idsOf(k.loadAll());
    ids.sort();
    QCOMPARE(ids, leftOut ? QStringList({"r0", "r2"}) : QStringList({"r0", "r1", "r2"}));
    // The bad-row message must be the first line, and every later line must be one of the load's
    // own "Loaded" lines.
    QCOMPARE(log.lines().first(), logged);
    // Only the load's own lines: no failure of the whole list.
    for (const QString& line : log.lines().mid(1))
        QVERIFY2(line.startsWith(QLatin1String("Loaded ")), qPrintable(line));
}

// Each row names a record kind, an action, whether a trigger makes the row operation fail, and
// which of five files remain.
void TestRecordRepositories::serviceFileDeletions_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("blocked"); // the row operation fails
    QTest::addColumn<QStringList>("kept");
    // present is built in this same order, so every expected list keeps the order of all.
    const QStringList all{"old.jpg", "new.jpg", "doc.pdf", "p1.jpg", "p2.jpg"};
    auto without = [&](const QStringList& gone) {
        QStringList r = all;
        for (const QString& g : gone)
            r.removeAll(g);
        return r;
    };
    QTest::newRow("product new photo") << "product"
                                       << "update-new" << false << without({"old.jpg"});
    // Keeping the same path must not remove the file.
    QTest::newRow("product same photo") << "product"
                                        << "update-same" << false << all;
    // Both an absent path and an empty path remove the old photo.
    QTest::newRow("product no photo") << "product"
                                      << "update-none" << false << without({"old.jpg"});
    QTest::newRow("product empty photo") << "product"
                                         << "update-empty" << false << without({"old.jpg"});
    QTest::newRow("product delete") << "product"
                                    << "delete" << false << without({"old.jpg"});
    QTest::newRow("product failed update") << "product"
                                           << "update-new" << true << all;
    QTest::newRow("product failed delete") << "product"
                                           << "delete" << true << all;
    // Updating an expense or a trade removes no file, even when the trade's photo list becomes
    // empty.
    QTest::newRow("expense update") << "expense"
                                    << "update" << false << all;
    QTest::newRow("expense delete") << "expense"
                                    << "delete" << false << without({"doc.pdf"});
    QTest::newRow("expense failed delete") << "expense"
                                           << "delete" << true << all;
    QTest::newRow("trade update") << "trade"
                                  << "update" << false << all;
    QTest::newRow("trade delete") << "trade"
                                  << "delete" << false << without({"p1.jpg", "p2.jpg"});
    QTest::newRow("trade failed delete") << "trade"
                                         << "delete" << true << all;
    // Deleting a service job leaves its photo on disk.
    QTest::newRow("service job delete") << "device"
                                        << "delete" << false << all;
}

// The .pdf file goes to a documents folder under the files folder and the images go to the images
// folder. The opens must succeed, so both folders exist once the database is opened.
void TestRecordRepositories::serviceFileDeletions() {
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(bool, blocked);
    QFETCH(QStringList, kept);
    TempDataFolder tmp;
    AppDatabase::instance().database();
    const QString images = tmp.imagesFolder();
    const QString documents = tmp.filesFolder() + "/documents";
    auto path = [&](const QString& name) {
        return (name.endsWith(".pdf") ? documents : images) + "/" + name;
    };
    for (const char* name : {"old.jpg", "new.jpg", "doc.pdf", "p1.jpg", "p2.jpg"}) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    const QString table = kind == "product"   ? "products"
                          : kind == "expense" ? "expenses"
                          : kind == "trade"   ? "device_transactions"
                                              : "devices";
    std::function<void()> run;
    if (kind == "product") {
        auto service = std::make_shared<ProductService>();
        Product p = makeProduct("x", 0);
        p.imagePath = path("old.jpg");
        service->addProduct(p);
        if (action == "delete")
            run = [=] { service->deleteProduct("x"); };
        else {
            Product c = p;
            c.stock = 99;
            // update-new points to another existing file, update-same keeps the path, update-empty
            // sets the empty string and update-none sets it absent.
            c.imagePath = action == "update-new"     ? std::optional<QString>(path("new.jpg"))
                          : action == "update-same"  ? p.imagePath
                          : action == "update-empty" ? std::optional<QString>(QString())
                                                     : std::nullopt;
            run = [=] { service->updateProduct(c); };
        }
    } else if (kind == "expense") {
        auto service = std::make_shared<ExpenseService>();
        Expense e = makeExpense("x", 0);
        e.documentPath = path("doc.pdf");
        service->addExpense(e);
        if (action == "delete")
            run = [=] { service->deleteExpense("x"); };
        else
            run = [=] { service->updateExpense(changeExpense(e)); };
    } else if (kind == "trade") {
        auto service = std::make_shared<DeviceTransactionService>();
        DeviceTransaction t = makeTrade("x", 0);
        // gone.jpg is listed but never created. A delete must still remove p1.jpg and p2.jpg when
        // one listed file is missing.
        t.photos = {path("p1.jpg"), path("gone.jpg"), path("p2.jpg")};
        service->addTransaction(t);
        if (action == "delete")
            run = [=] { service->deleteTransaction("x"); };
        else
            run = [=] { service->updateTransaction(t.copyWith({.photos = QStringList()})); };
    } else {
        auto service = std::make_shared<DeviceService>();
        Device d = makeDevice("x", 0);
        d.photos = {path("p1.jpg")};
        service->addDevice(d);
        run = [=] { service->deleteDevice("x"); };
    }

    // The trigger is created after the add, so only the update or delete hits it. RAISE(ABORT)
    // makes the statement fail, and this is expected to surface as SQLite::Exception.
    if (blocked) {
        const QString event = action == "delete" ? "DELETE" : "UPDATE";
        execSql("CREATE TRIGGER block BEFORE " + event + " ON " + table +
                " BEGIN SELECT RAISE(ABORT, 'blocked'); END");
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, run());
    } else {
        run();
    }

    QStringList present;
    for (const char* name : {"old.jpg", "new.jpg", "doc.pdf", "p1.jpg", "p2.jpg"})
        if (QFile::exists(path(name)))
            present << name;
    // In blocked rows every file must remain, so no file may be removed when the row operation
    // fails.
    QCOMPARE(present, kept);
    const int rows = AppDatabase::instance()
                         .database()
                         .execAndGet("SELECT COUNT(*) FROM " + table.toStdString())
                         .getInt();
    // The row is gone only after a delete that was not blocked.
    QCOMPARE(rows, action == "delete" && !blocked ? 0 : 1);
}

// A list load hands out one string per repeated text of a column of few texts (the memory of
// 200,000 sale lines), and reads every value right once a column shows many.
void TestRecordRepositories::listLoadSharesRepeatedTexts() {
    TempDataFolder tmp;
    ExpenseService service;
    const int many = 40; // more distinct descriptions than a column shares
    for (int i = 0; i < many; ++i) {
        Expense e;
        e.id = QString::number(1000 + i);
        e.category = i % 2 ? QStringLiteral("Kira") : QStringLiteral("Elektrik");
        e.amount = i;
        e.date = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addDays(i);
        e.description = QStringLiteral("Fatura %1").arg(i);
        service.addExpense(e);
    }
    // Expenses load newest first, so loaded[0] is i = 39 and loaded[2] is i = 37, both "Kira",
    // while loaded[1] is i = 38, "Elektrik".
    const QList<Expense> loaded = service.getAllExpenses();
    QCOMPARE(loaded.size(), many);
    for (const Expense& e : loaded) {
        const int i = e.id.toInt() - 1000;
        QCOMPARE(e.category, i % 2 ? QStringLiteral("Kira") : QStringLiteral("Elektrik"));
        QCOMPARE(e.description, QStringLiteral("Fatura %1").arg(i));
    }
    // isSharedWith is true only when both strings point to the same data, not merely when they are
    // equal.
    QVERIFY(loaded[0].category.isSharedWith(loaded[2].category));
    QVERIFY(!loaded[0].category.isSharedWith(loaded[1].category));
}

namespace {

// Returns the first record with the id. If none matches, it warns and returns a
// default-constructed record.
template <class Record> Record loadedById(const QList<Record>& list, const QString& id) {
    for (const Record& r : list)
        if (r.id == id)
            return r;
    qWarning("no record %s", qPrintable(id));
    return {};
}

// Loads the record as the pages have it and stores it back with `edit` applied, as an edit
// dialog does: the record's other fields as they were read.
void editLoaded(const QString& kind, const QString& id, const QString& edit) {
    if (kind == "devices") {
        DeviceService s;
        Device d = loadedById(s.getAllDevices(), id);
        d.phone = "+905559998877";
        // The map is copied, changed and assigned back, so the whole extraFields value is
        // replaced.
        if (edit == "custom field") {
            JsonMap extra = d.extraFields;
            extra.setText("sarj", "Yok");
            d.extraFields = extra;
        }
        s.updateDevice(d);
    } else if (kind == "appointments") {
        AppointmentService s;
        s.updateAppointment(
            loadedById(s.getAllAppointments(), id).copyWith({.phone = "+905559998877"}));
    } else if (kind == "quotes") {
        QuoteService s;
        s.updateQuote(loadedById(s.getAllQuotes(), id).copyWith({.phone = "+905559998877"}));
    } else if (kind == "products") {
        ProductService s;
        Product p = loadedById(s.getAllProducts(), id);
        // The product dialog stores a missing photo as the empty path.
        p = p.copyWith({.sellPrice = 24.5, .imagePath = p.imagePath.value_or(QString())});
        if (edit == "description")
            p.description = "Yeni açıklama";
        s.updateProduct(p);
    } else if (kind == "expenses") {
        ExpenseService s;
        s.updateExpense(loadedById(s.getAllExpenses(), id).copyWith({.amount = 99.5}));
    } else if (kind == "trades") {
        DeviceTransactionService s;
        DeviceTransaction t = loadedById(s.getAllTransactions(), id);
        t = t.copyWith({.customerPhone = "+905559998877"});
        // Appends to the loaded list, so an unreadable stored list would come back as a one-entry
        // list.
        if (edit == "photo")
            t.photos.append("/p/new.jpg");
        s.updateTransaction(t);
    } else {
        PersonnelService s;
        Personnel p = loadedById(s.getAllPersonnel(), id);
        p.name = "Yeni Ad";
        s.updatePersonnel(p);
    }
}

// The stored bytes of each column, as SQLite quotes them (a blob in hex).
QStringList storedBytes(const QString& table, const QStringList& columns) {
    QStringList out;
    for (const QString& column : columns)
        out << column + "=" +
                   QString::fromStdString(AppDatabase::instance()
                                              .database()
                                              .execAndGet(("SELECT quote(" + column + ") FROM " +
                                                           table + " WHERE id = 'r0'")
                                                              .toStdString())
                                              .getString());
    return out;
}

} // namespace

// An edit of a row read with defaults stores what it changed; every column that could not be
// read keeps its bytes.
void TestRecordRepositories::editKeepsUnreadColumns_data() {
    // Each row damages some columns of r0, names them as unread, and gives the edited column as
    // quote() should show it after the edit.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("unread");
    QTest::addColumn<QString>("edited"); // the column the edit changes, as stored after it
    QTest::newRow("job: custom fields cut, notes plain text")
        << "devices"
        << R"(UPDATE devices SET extra_fields = '{"sarj":"Şarj Aleti: Var","sifre":"12', )"
           "notes = 'Müşteri aradı'"
        << QStringList{"extra_fields", "notes"} << "phone='+905559998877'";
    QTest::newRow("job: brand blob, warranty text, photos an object")
        << "devices"
        << "UPDATE devices SET brand = X'00', warranty = 'evet', photos = '{\"a\":1}'"
        << QStringList{"brand", "warranty", "photos"} << "phone='+905559998877'";
    QTest::newRow("product: description and photo path blobs")
        << "products"
        << "UPDATE products SET description = CAST('Kılıf' AS BLOB), "
           "image_path = CAST('/img/r0.jpg' AS BLOB)"
        << QStringList{"description", "image_path"} << "sell_price=24.5";
    QTest::newRow("appointment: notes blob, custom fields an array")
        << "appointments"
        << "UPDATE appointments SET notes = X'01', extra_fields = '[1,2]', brand = 7"
        << QStringList{"notes", "extra_fields", "brand"} << "phone='+905559998877'";
    QTest::newRow("quote: validity text, custom fields cut")
        << "quotes"
        << "UPDATE quotes SET valid_until = 'yarın', extra_fields = '{\"fee\":'"
        << QStringList{"valid_until", "extra_fields"} << "phone='+905559998877'";
    QTest::newRow("expense: document and note blobs, category a number")
        << "expenses"
        << "UPDATE expenses SET document_path = CAST('/doc/r0.pdf' AS BLOB), note = X'00', "
           "category = 5"
        << QStringList{"document_path", "note", "category"} << "amount=99.5";
    QTest::newRow("trade: photos no list, email blob, custom fields cut")
        << "trades"
        << "UPDATE device_transactions SET photos = 'p1.jpg', customer_email = X'00', "
           "extra_fields = '{'"
        << QStringList{"photos", "customer_email", "extra_fields"}
        << "customer_phone='+905559998877'";
    QTest::newRow("staff: photo blob, start date and flag text")
        << "personnel"
        << "UPDATE personnel SET photo_path = CAST('/ph/r0' AS BLOB), start_date = 'dün', "
           "is_active = 'evet'"
        << QStringList{"photo_path", "start_date", "is_active"} << "name='Yeni Ad'";
}

// before is taken after the damage and before the edit, so the unread columns must keep the
// damaged bytes exactly.
void TestRecordRepositories::editKeepsUnreadColumns() {
    QFETCH(QString, kind);
    QFETCH(QString, sql);
    QFETCH(QStringList, unread);
    QFETCH(QString, edited);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    k.add("r0", 0);
    execSql(sql);
    const QStringList before = storedBytes(k.table, unread);
    // An empty edit changes only the one readable field of editLoaded.
    editLoaded(kind, "r0", {});
    QCOMPARE(storedBytes(k.table, unread), before);
    QCOMPARE(storedBytes(k.table, {edited.section('=', 0, 0)}), QStringList{edited});
}

// An edit that changes a column that could not be read: a whole value the user typed is
// stored; a list or custom-field object is refused whole, since its unread parts would go.
void TestRecordRepositories::editOfAnUnreadColumn_data() {
    // A row with a refusal message must throw an AppError carrying that message and store nothing.
    // A row with an empty refusal must store the edit.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("refusal"); // empty: stored
    QTest::addColumn<QStringList>("after");
    // The phone keeps its made value, so a refused edit stores none of the record, not even its
    // readable change.
    QTest::newRow("a custom field of cut custom fields")
        << "devices"
        << R"(UPDATE devices SET extra_fields = '{"sarj":"Şarj Aleti: Var')"
        << "custom field"
        << "Bu kaydın özel alanları okunamadığından değiştirilemez; diğer bilgilerini "
           "değiştirip kaydedebilirsiniz"
        << QStringList{R"(extra_fields='{"sarj":"Şarj Aleti: Var')", "phone='+905551112233'"};
    QTest::newRow("a photo added to a list that is none")
        << "trades"
        << "UPDATE device_transactions SET photos = 'p1.jpg'"
        << "photo"
        << "Bu kaydın fotoğrafları okunamadığından değiştirilemez; diğer bilgilerini "
           "değiştirip kaydedebilirsiniz"
        << QStringList{"photos='p1.jpg'", "customer_phone='+905550000000'"};
    // The typed description replaces the blob. image_path keeps its blob even though editLoaded
    // sets it to the empty path.
    QTest::newRow("a description typed over a blob")
        << "products"
        << "UPDATE products SET description = X'00', image_path = X'01'"
        << "description"
        << "" << QStringList{"description='Yeni açıklama'", "image_path=X'01'", "sell_price=24.5"};
}

// The checked columns are the names in after, cut at the first '='.
void TestRecordRepositories::editOfAnUnreadColumn() {
    QFETCH(QString, kind);
    QFETCH(QString, sql);
    QFETCH(QString, edit);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    TempDataFolder tmp;
    Kind k = ::kind(kind);
    k.add("r0", 0);
    execSql(sql);
    QStringList columns;
    for (const QString& entry : after)
        columns << entry.section('=', 0, 0);
    if (refusal.isEmpty()) {
        editLoaded(kind, "r0", edit);
    } else {
        try {
            editLoaded(kind, "r0", edit);
            // Reached only when editLoaded returned without throwing.
            QFAIL("the edit was stored");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), refusal);
        }
    }
    // Whether stored or refused, each listed column must hold exactly the expected bytes
    // afterwards.
    QCOMPARE(storedBytes(k.table, columns), after);
}

// Creates main without a GUI application object. The moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordRepositories)
#include "test_record_repositories.moc"
