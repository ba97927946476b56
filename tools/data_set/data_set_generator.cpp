/*
 * Fills an empty shop database with a reproducible, scaled set of service records, appointments,
 * quotes, products, sales, device trades, expenses and staff, plus photo files for those rows to
 * point at. plannedDataSetCounts turns a scale into row counts. generateDataSet checks that each
 * table it fills is empty, then writes the photos. It inserts all rows inside one transaction,
 * through one BulkInsert per table, and finally stores the service form fields whose ids match the
 * keys in each device's extra fields. Every value comes from one Random stream seeded by the
 * caller, so the same seed and scale give the same data, and any added or reordered draw changes
 * every row after it.
 */
#include "data_set_generator.h"

#include "database/database_helper.h"
#include "models/device_trade.h"
#include "models/form_field_definition.h"
#include "models/form_settings.h"
#include "services/form_settings_service.h"
#include "utils/json_map.h"

#include <QDir>
#include <QFile>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace selvano {

namespace {

// Full-scale counts of a busy shop after some years.
constexpr int kDevices = 50000;
constexpr int kAppointments = 20000;
constexpr int kQuotes = 10000;
constexpr int kProducts = 5000;
constexpr int kSalesTransactions = 200000;
constexpr int kDeviceTransactions = 10000;
constexpr int kExpenses = 20000;
constexpr int kPersonnel = 50;
// About 300 MB of photos: phone pictures that do not compress further.
constexpr int kPhotoFiles = 750;
constexpr int kPhotoBytes = 400 * 1024;

// Rounds to the nearest whole count but never below 1: scale 0.001 still gives one personnel row
// (50 × 0.001 = 0.05 rounds to 0), so later picks by index never get an empty range.
int scaled(int full, double scale) {
    return std::max(1, int(std::lround(full * scale)));
}

// SplitMix64: tiny and the same on every platform (std distributions are not).
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be positive because of the modulo; every count passed here is at least 1.
    int below(int n) { return int(next() % quint64(n)); }
    // True for percent of the 100 possible values, so chance(30) holds about three times in ten.
    bool chance(int percent) { return below(100) < percent; }
    // The array size N comes from the type, so a name added to a list is picked with no other
    // change.
    template <class T, size_t N> const T& pick(const T (&list)[N]) { return list[below(int(N))]; }
    // Whole cents from minimum up to just under maximum: money(100, 5000) is 10000 plus a draw
    // below 490000 cents, divided by 100, so 100.00 to 4999.99.
    double money(int minimum, int maximum) {
        return (minimum * 100 + below((maximum - minimum) * 100)) / 100.0;
    }

private:
    // Advanced on every draw; the whole data set depends on the order in which draws are made.
    quint64 m_state;
};

// Source literals are UTF-8 and are read through text(); each list only feeds pick.
const char* const kFirstNames[] = {"Ahmet",   "Mehmet", "Mustafa", "Ayşe",   "Fatma",  "Emine",
                                   "Hüseyin", "Hasan",  "İbrahim", "Zeynep", "Elif",   "Özlem",
                                   "Şükrü",   "Gülşen", "Çağla",   "Ömer",   "Yusuf",  "Büşra",
                                   "Ümit",    "Cem",    "Derya",   "Serkan", "Gökhan", "İrem",
                                   "Ebru",    "Tuğba",  "Oğuz",    "Kübra",  "Barış",  "Nazlı"};
const char* const kLastNames[] = {
    "Yılmaz",  "Kaya",   "Demir", "Şahin",   "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın",
    "Özdemir", "Arslan", "Doğan", "Kılıç",   "Aslan", "Çetin",  "Kara",     "Koç",    "Kurt",
    "Özkan",   "Şimşek", "Polat", "Erdoğan", "Güneş", "Aktaş",  "Işık"};
const char* const kDeviceTypes[] = {"Telefon", "Tablet",   "Bilgisayar", "Laptop",
                                    "Saat",    "Kulaklık", "Televizyon"};
const char* const kBrands[] = {"Orvana", "Kestrel", "Telmo",  "Valora",
                               "Zentek", "Miraç",   "Nuvola", "Peltra"};
const char* const kIssues[] = {"Ekran kırık, dokunmatik çalışmıyor",
                               "Şarj olmuyor",
                               "Batarya çabuk bitiyor",
                               "Açılmıyor, sıvı teması var",
                               "Hoparlörden ses gelmiyor",
                               "Kamera bulanık çekiyor",
                               "Wi-Fi bağlanmıyor",
                               "Tuşlar basmıyor",
                               "Aşırı ısınıyor",
                               "Yazılım güncellemesi sonrası donuyor"};
// Status values as stored in the status columns, one list per table.
const char* const kServiceStatuses[] = {"servise-alindi", "parca-bekliyor", "tamamlandi",
                                        "iptal-edildi"};
const char* const kAppointmentStatuses[] = {"kayit-alindi", "ertelendi", "iptal-edildi",
                                            "tamamlandi"};
const char* const kQuoteStatuses[] = {"teklif-verildi", "onaylandi", "tamamlandi", "reddedildi"};
const char* const kCities[] = {"İstanbul", "Ankara", "İzmir", "Bursa", "Eskişehir", "Konya"};
const char* const kStreets[] = {"Atatürk Cad.", "Cumhuriyet Mah.", "İnönü Sok.",
                                "Gül Sok.",     "Çınar Cad.",      "Bağlar Mah."};
const char* const kProductNames[] = {
    "Şarj Kablosu", "Ekran Koruyucu", "Kılıf",     "Batarya",      "Hızlı Şarj Adaptörü",
    "Kulaklık",     "Hafıza Kartı",   "Powerbank", "Ekran Paneli", "Arka Kapak"};
const char* const kCategories[] = {"Aksesuar", "Yedek Parça", "Kablo", "Batarya", "Ekran"};
const char* const kExpenseCategories[] = {"Kira",     "Elektrik", "Su",    "İnternet",
                                          "Personel", "Malzeme",  "Vergi", "Diğer"};
const char* const kPayments[] = {"Nakit", "Kredi Kartı", "Havale"};
const char* const kConditions[] = {"Çok iyi", "İyi", "Orta", "Çizikler var", "Kasa ezik"};
const char* const kTitles[] = {"Teknisyen", "Usta", "Kasiyer", "Çırak", "Müdür"};
const char* const kAccessories[] = {"Var", "Yok"};
const char* const kColors[] = {"Siyah", "Beyaz", "Gri", "Mavi", "Kırmızı"};

// fromUtf8 keeps the Turkish letters in the literals intact.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString personName(Random& r) {
    return text(r.pick(kFirstNames)) + QLatin1Char(' ') + text(r.pick(kLastNames));
}

// Mobile numbers as people type them: some with the country code, some with spaces.
QString phone(Random& r) {
    // Ten digits: 5, a two-digit code from 30 to 89, then seven zero-padded digits.
    const QString digits = QStringLiteral("5%1%2")
                               .arg(r.below(60) + 30, 2, 10, QLatin1Char('0'))
                               .arg(r.below(10000000), 7, 10, QLatin1Char('0'));
    switch (r.below(3)) {
    case 0:
        return QLatin1Char('0') + digits;
    case 1:
        return QStringLiteral("+90") + digits;
    default:
        // Groups as 4, 3 and 4: 5321234567 becomes 0532 123 4567.
        return QLatin1Char('0') + digits.left(3) + QLatin1Char(' ') + digits.mid(3, 3) +
               QLatin1Char(' ') + digits.mid(6);
    }
}

QString address(Random& r) {
    return text(r.pick(kStreets)) + QStringLiteral(" No: ") + QString::number(r.below(150) + 1) +
           QStringLiteral(", ") + text(r.pick(kCities));
}

// Each digit is drawn separately, so leading zeros are kept; used for serials, PINs, barcodes and
// ID numbers.
QString digitsText(Random& r, int count) {
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i)
        s.append(QLatin1Char(char('0' + r.below(10))));
    return s;
}

// Fixed reference time, so a seed gives the same rows on every run.
qint64 baseMs() {
    // Computed once; dataSetReferenceTime returns the same instant so callers can place the
    // generated dates.
    static const qint64 ms = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    return ms;
}

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// A time within the last few years.
qint64 pastMs(Random& r) {
    // Up to 1824 days and just under ten hours before the reference time, in whole seconds.
    return baseMs() - qint64(r.below(5 * 365)) * kDayMs - qint64(r.below(10 * 3600)) * 1000;
}

// Each table passes its own base and ids follow row indexes, so a sale can name its product with
// the same formula the products used.
QString recordId(qint64 base, int index) {
    return QString::number(base + index);
}

// One prepared insert reused for every row of a table.
class BulkInsert {
public:
    BulkInsert(SQLite::Database& db, const char* table) : m_db(db), m_table(table) {}

    // The statement is prepared from the first row's column names, in the order the row yields
    // them, and values are then bound by position. Every later row must therefore list the same
    // columns in the same order.
    void add(const SqlRow& row) {
        if (!m_statement) {
            std::string columns;
            std::string marks;
            for (const auto& [name, value] : row) {
                columns += (columns.empty() ? "" : ", ") + std::string(name);
                marks += marks.empty() ? "?" : ", ?";
            }
            m_statement = std::make_unique<SQLite::Statement>(
                m_db, "INSERT INTO " + m_table + " (" + columns + ") VALUES (" + marks + ")");
        }
        int index = 1;
        for (const auto& [name, value] : row)
            bindValue(*m_statement, index++, value);
        m_statement->exec();
        // Reset and cleared so the next exec reuses the prepared statement with only the new row's
        // values bound.
        m_statement->reset();
        m_statement->clearBindings();
    }

private:
    SQLite::Database& m_db;
    std::string m_table;
    // Empty until the first add, so a BulkInsert that gets no rows prepares nothing.
    std::unique_ptr<SQLite::Statement> m_statement;
};

FormFieldDefinition field(const char* id, const char* name, const char* type, int order) {
    FormFieldDefinition f;
    f.id = QString::fromLatin1(id);
    f.fieldName = text(name);
    f.fieldType = QString::fromLatin1(type);
    f.order = order;
    return f;
}

// The field ids here are the keys written into each device's extra_fields, and the two dropdowns
// offer the same values as kAccessories and kColors.
void writeServiceFields(AppDatabase& db) {
    ServiceFormSettings settings;
    FormFieldDefinition charger = field("sarj_aleti", "Şarj Aleti", "dropdown", 0);
    charger.dropdownOptions = QStringList{QStringLiteral("Var"), QStringLiteral("Yok")};
    FormFieldDefinition color = field("renk", "Renk", "dropdown", 1);
    QStringList colors;
    for (const char* c : kColors)
        colors.append(text(c));
    color.dropdownOptions = colors;
    settings.fields = {charger, color, field("sifre", "Ekran Şifresi", "text", 2),
                       field("tahmini_ucret", "Tahmini Ücret", "number", 3)};
    FormSettingsService(db).updateServiceFormSettings(settings);
}

// Zero-padded to five digits: index 7 gives image_00007.jpg; the paths stored in rows are built
// with the same name.
QString imageName(int index) {
    return QStringLiteral("image_%1.jpg").arg(index, 5, 10, QLatin1Char('0'));
}

qint64 writePhotos(const QString& folder, int count, Random& r) {
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    qint64 total = 0;
    // One buffer reused for every file, refilled from the stream each time so the files differ.
    QByteArray bytes(kPhotoBytes, '\0');
    for (int i = 0; i < count; ++i) {
        // A JPEG start marker, then noise: already-compressed data, like a real picture.
        auto* words = reinterpret_cast<quint64*>(bytes.data());
        for (size_t w = 0; w < bytes.size() / sizeof(quint64); ++w)
            words[w] = r.next();
        bytes[0] = char(0xFF);
        bytes[1] = char(0xD8);
        QFile file(folder + QLatin1Char('/') + imageName(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
        // The sum of bytes written, which replaces the planned photo size in the returned counts.
        total += bytes.size();
    }
    return total;
}

// Used to refuse a data folder that already holds rows.
qint64 rowCount(SQLite::Database& db, const char* table) {
    SQLite::Statement query(db, std::string("SELECT COUNT(*) FROM ") + table);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

} // namespace

QDateTime dataSetReferenceTime() {
    return QDateTime::fromMSecsSinceEpoch(baseMs());
}

// Rejects zero, negative, infinite and NaN scales before any count is made; photoBytes follows
// from the scaled file count.
DataSetCounts plannedDataSetCounts(double scale) {
    if (!std::isfinite(scale) || scale <= 0)
        throw std::invalid_argument("the scale must be a positive number");
    DataSetCounts c;
    c.devices = scaled(kDevices, scale);
    c.appointments = scaled(kAppointments, scale);
    c.quotes = scaled(kQuotes, scale);
    c.products = scaled(kProducts, scale);
    c.salesTransactions = scaled(kSalesTransactions, scale);
    c.deviceTransactions = scaled(kDeviceTransactions, scale);
    c.expenses = scaled(kExpenses, scale);
    c.personnel = scaled(kPersonnel, scale);
    c.photoFiles = scaled(kPhotoFiles, scale);
    c.photoBytes = qint64(c.photoFiles) * kPhotoBytes;
    return c;
}

// Returns the planned counts, with photoBytes set to the bytes actually written.
DataSetCounts generateDataSet(AppDatabase& appDb, double scale, quint32 seed) {
    DataSetCounts c = plannedDataSetCounts(scale);
    SQLite::Database& db = appDb.database();
    // Checked before anything is written, so a folder that already holds data is left untouched.
    for (const char* table : {"devices", "appointments", "quotes", "products", "expenses",
                              "device_transactions", "sales_transactions", "personnel"}) {
        if (rowCount(db, table) > 0)
            throw std::runtime_error(std::string("the data folder already holds ") + table);
    }

    Random r(seed);
    const QString images = appDb.getImagesDirectory();
    // Photos are written first so photoPath names files that exist; they draw from the same
    // stream, so the seed also fixes the picture bytes.
    c.photoBytes = writePhotos(images, c.photoFiles, r);
    const auto photoPath = [&](int index) { return images + QLatin1Char('/') + imageName(index); };
    // Dates are stored as milliseconds since the epoch.
    const auto date = [](qint64 ms) { return SqlValue(ms); };

    // Rolls back on destruction unless commit is reached, so an exception while inserting leaves
    // the tables as they were.
    SQLite::Transaction transaction(db);

    BulkInsert devices(db, "devices");
    for (int i = 0; i < c.devices; ++i) {
        QStringList photos;
        // 30% of devices get one to three photo paths, which may repeat.
        if (r.chance(30))
            for (int p = r.below(3) + 1; p > 0; --p)
                photos.append(photoPath(r.below(c.photoFiles)));
        QStringList notes;
        if (r.chance(40))
            notes.append(QStringLiteral("Müşteri aranarak bilgi verildi"));
        if (r.chance(20))
            notes.append(QStringLiteral("Parça siparişi verildi"));
        // Keys match the service form ids; the screen password key is set in only half the rows.
        JsonMap extra;
        extra.setText(QStringLiteral("sarj_aleti"), text(r.pick(kAccessories)));
        extra.setText(QStringLiteral("renk"), text(r.pick(kColors)));
        if (r.chance(50))
            extra.setText(QStringLiteral("sifre"), digitsText(r, 4));
        extra.setText(QStringLiteral("tahmini_ucret"), QString::number(r.money(100, 5000), 'f', 2));
        // Values are drawn in the order the fields are listed here, so moving a field changes what
        // every later row receives.
        devices.add({{"id", recordId(1700000000000, i)},
                     {"customer_name", personName(r)},
                     {"phone", phone(r)},
                     {"address", r.chance(60) ? SqlValue(address(r)) : SqlValue()},
                     {"device_type", text(r.pick(kDeviceTypes))},
                     {"brand", text(r.pick(kBrands))},
                     {"model", QStringLiteral("M") + QString::number(r.below(90) + 10)},
                     {"serial_no", QStringLiteral("SN") + digitsText(r, 10)},
                     {"issue", text(r.pick(kIssues))},
                     {"photos", sqlJson(photos)},
                     {"warranty", sqlFlag(r.chance(25))},
                     {"status", text(r.pick(kServiceStatuses))},
                     {"date", date(pastMs(r))},
                     {"notes", sqlJson(notes)},
                     {"extra_fields", sqlJson(extra)}});
    }

    BulkInsert appointments(db, "appointments");
    for (int i = 0; i < c.appointments; ++i) {
        // Spans from 1460 days before to 364 days after the reference time, so some appointments
        // lie in the future.
        const qint64 day = baseMs() + qint64(r.below(5 * 365) - 4 * 365) * kDayMs;
        JsonMap extra;
        extra.setText(QStringLiteral("fee"), QString::number(r.money(100, 3000), 'f', 2));
        if (r.chance(50))
            extra.setText(QStringLiteral("partPrice"), QString::number(r.money(50, 2000), 'f', 2));
        // Times run from 09:00 to 17:45 in quarter hours, durations are 30 to 120 minutes, and
        // created_date falls up to 13 days before the appointment day.
        appointments.add(
            {{"id", recordId(1710000000000, i)},
             {"customer_name", personName(r)},
             {"phone", phone(r)},
             {"device_type", text(r.pick(kDeviceTypes))},
             {"brand", text(r.pick(kBrands))},
             {"model", QStringLiteral("M") + QString::number(r.below(90) + 10)},
             {"issue_description", text(r.pick(kIssues))},
             {"appointment_date", date(day)},
             {"appointment_time", QStringLiteral("%1:%2")
                                      .arg(9 + r.below(9), 2, 10, QLatin1Char('0'))
                                      .arg(r.below(4) * 15, 2, 10, QLatin1Char('0'))},
             {"estimated_duration", qint64(30 * (r.below(4) + 1))},
             {"status", text(r.pick(kAppointmentStatuses))},
             {"notes", r.chance(50) ? QStringLiteral("Yedek parça getirilecek") : QString()},
             {"created_date", date(day - kDayMs * r.below(14))},
             {"extra_fields", sqlJson(extra)}});
    }

    BulkInsert quotes(db, "quotes");
    for (int i = 0; i < c.quotes; ++i) {
        // One draw gives both quote_date and created_date; valid_until, when set, is 15 days
        // later.
        const qint64 day = pastMs(r);
        JsonMap extra;
        extra.setText(QStringLiteral("fee"), QString::number(r.money(200, 8000), 'f', 2));
        extra.setText(QStringLiteral("partPrice"), QString::number(r.money(50, 4000), 'f', 2));
        quotes.add({{"id", recordId(1720000000000, i)},
                    {"customer_name", personName(r)},
                    {"phone", phone(r)},
                    {"quote_date", date(day)},
                    {"valid_until", r.chance(70) ? date(day + 15 * kDayMs) : SqlValue()},
                    {"service", text(r.pick(kIssues)) + QStringLiteral(" onarımı")},
                    {"notes", QStringLiteral("Fiyata işçilik dahildir")},
                    {"status", text(r.pick(kQuoteStatuses))},
                    {"created_date", date(day)},
                    {"extra_fields", sqlJson(extra)}});
    }

    BulkInsert products(db, "products");
    QStringList productNames;
    for (int i = 0; i < c.products; ++i) {
        const double buy = r.money(10, 3000);
        const QString name = text(r.pick(kBrands)) + QLatin1Char(' ') +
                             text(r.pick(kProductNames)) + QLatin1Char(' ') +
                             QString::number(i + 1);
        // Kept by index so each sale can copy the name of the product it points at; the i + 1
        // suffix keeps the names distinct.
        productNames.append(name);
        // sell_price marks buy up by 30% to 99%, rounded to cents: buy 20.00 with a draw of 45
        // gives 20 × 175 = 3500, so 35.00.
        products.add(
            {{"id", recordId(1730000000000, i)},
             {"name", name},
             {"category", text(r.pick(kCategories))},
             {"buy_price", buy},
             {"sell_price", std::round(buy * (130 + r.below(70))) / 100.0},
             {"stock", qint64(r.below(200))},
             {"barcode", QStringLiteral("869") + digitsText(r, 10)},
             {"description", r.chance(50) ? SqlValue(QStringLiteral("Orijinal ürün")) : SqlValue()},
             {"image_path",
              r.chance(10) ? SqlValue(photoPath(r.below(c.photoFiles))) : SqlValue()}});
    }

    BulkInsert sales(db, "sales_transactions");
    for (int i = 0; i < c.salesTransactions; ++i) {
        // Any index below c.products; with the products base it gives the id of an inserted
        // product.
        const int product = r.below(c.products);
        const int quantity = r.below(5) + 1;
        const double buy = r.money(10, 3000);
        // Sale lines draw their own buy price instead of reading the product's; sell is buy plus
        // 50%, rounded to cents.
        const double sell = std::round(buy * 150) / 100.0;
        const double discount = r.chance(20) ? double(r.below(50)) : 0.0;
        const bool kdv = r.chance(60);
        // Worked through: buy 100.00 gives sell 150.00; quantity 2 and discount 10 give net
        // 290.00, tax at 20% of 58.00, and a total of 348.00.
        const double net = sell * quantity - discount;
        const double kdvAmount = kdv ? std::round(net * 20) / 100.0 : 0.0;
        sales.add({{"id", recordId(1740000000000, i)},
                   {"product_id", recordId(1730000000000, product)},
                   {"product_name", productNames[product]},
                   {"quantity", qint64(quantity)},
                   {"buy_price", buy},
                   {"sell_price", sell},
                   {"date", date(pastMs(r))},
                   {"payment_type", text(r.pick(kPayments))},
                   {"discount_amount", discount},
                   {"kdv_applied", sqlFlag(kdv)},
                   {"kdv_rate", kdv ? 20.0 : 0.0},
                   {"kdv_amount", kdvAmount},
                   {"total_with_kdv", net + kdvAmount}});
    }

    BulkInsert deviceTransactions(db, "device_transactions");
    for (int i = 0; i < c.deviceTransactions; ++i) {
        QStringList photos;
        if (r.chance(50))
            photos.append(photoPath(r.below(c.photoFiles)));
        JsonMap extra;
        extra.setText(QStringLiteral("imei"), digitsText(r, 15));
        // Half are purchases and half sales. Half the rows get one photo, and 40% get an email
        // numbered by row, so the emails stay distinct.
        deviceTransactions.add(
            {{"id", recordId(1750000000000, i)},
             {"type", r.chance(50) ? kTradePurchase : kTradeSale},
             {"device_type", text(r.pick(kDeviceTypes))},
             {"brand", text(r.pick(kBrands))},
             {"model", QStringLiteral("M") + QString::number(r.below(90) + 10)},
             {"serial_no", QStringLiteral("SN") + digitsText(r, 10)},
             {"physical_condition", text(r.pick(kConditions))},
             {"price", r.money(500, 40000)},
             {"fault_description", r.chance(30) ? SqlValue(text(r.pick(kIssues))) : SqlValue()},
             {"notes", r.chance(30) ? SqlValue(QStringLiteral("Kutusu ile")) : SqlValue()},
             {"photos", sqlJson(photos)},
             {"customer_name", personName(r)},
             {"customer_tc", digitsText(r, 11)},
             {"customer_phone", phone(r)},
             {"customer_email", r.chance(40)
                                    ? SqlValue(QStringLiteral("musteri%1@ornek.com.tr").arg(i))
                                    : SqlValue()},
             {"customer_address", address(r)},
             {"date", date(pastMs(r))},
             {"extra_fields", sqlJson(extra)}});
    }

    // No expense gets a document path; 30% get a note.
    BulkInsert expenses(db, "expenses");
    for (int i = 0; i < c.expenses; ++i) {
        expenses.add(
            {{"id", recordId(1760000000000, i)},
             {"category", text(r.pick(kExpenseCategories))},
             {"amount", r.money(20, 20000)},
             {"date", date(pastMs(r))},
             {"description", QStringLiteral("Aylık gider")},
             {"document_path", SqlValue()},
             {"note", r.chance(30) ? SqlValue(QStringLiteral("Fatura alındı")) : SqlValue()}});
    }

    BulkInsert personnel(db, "personnel");
    for (int i = 0; i < c.personnel; ++i) {
        // 80% are active; the rest get an end date 200 days after their start.
        const bool active = r.chance(80);
        const qint64 start = pastMs(r);
        personnel.add({{"id", recordId(1770000000000, i)},
                       {"name", personName(r)},
                       {"phone", phone(r)},
                       {"title", text(r.pick(kTitles))},
                       {"photo_path", SqlValue()},
                       {"start_date", date(start)},
                       {"end_date", active ? SqlValue() : date(start + 200 * kDayMs)},
                       {"is_active", sqlFlag(active)}});
    }

    // writeServiceFields runs after the commit, so if it throws, the inserted rows remain.
    transaction.commit();
    writeServiceFields(appDb);
    return c;
}

} // namespace selvano
