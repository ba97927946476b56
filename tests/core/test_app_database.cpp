#include "database/app_database.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace selvano;
using namespace selvano::test;

namespace {

// "name type notnull default pk" per column, as PRAGMA table_info reports them.
QStringList columnsOf(SQLite::Database& db, const QString& table) {
    QStringList result;
    SQLite::Statement q(db, "PRAGMA table_info(" + table.toStdString() + ")");
    while (q.executeStep()) {
        const auto dflt = q.getColumn("dflt_value");
        result << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(QString::fromStdString(q.getColumn("name").getString()),
                           QString::fromStdString(q.getColumn("type").getString()),
                           QString::number(q.getColumn("notnull").getInt()),
                           dflt.isNull() ? QStringLiteral("-")
                                         : QString::fromStdString(dflt.getString()),
                           QString::number(q.getColumn("pk").getInt()));
    }
    return result;
}

int userVersion(const QString& file) {
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA user_version").getInt();
}

QStringList tableNames(SQLite::Database& db) {
    QStringList names;
    SQLite::Statement q(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                            "LIKE 'sqlite_%' ORDER BY rowid");
    while (q.executeStep())
        names << QString::fromStdString(q.getColumn(0).getString());
    return names;
}

// Builds an old-version file by hand, the way earlier releases left it.
void writeOldFile(const QString& path, int version, const QStringList& statements) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const QString& s : statements)
        db.exec(s.toStdString());
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

const QString kOldDevices = QStringLiteral(
    "CREATE TABLE devices (id TEXT PRIMARY KEY, customer_name TEXT NOT NULL, phone TEXT NOT "
    "NULL, address TEXT, device_type TEXT NOT NULL, brand TEXT NOT NULL, model TEXT NOT NULL, "
    "serial_no TEXT NOT NULL, issue TEXT NOT NULL, photos TEXT, warranty INTEGER NOT NULL "
    "DEFAULT 0, status TEXT NOT NULL DEFAULT 'servise-alindi', date INTEGER NOT NULL, notes "
    "TEXT, extra_fields TEXT)");
const QString kOldExpensesV1 = QStringLiteral(
    "CREATE TABLE expenses (id TEXT PRIMARY KEY, category TEXT NOT NULL, amount REAL NOT NULL, "
    "date INTEGER NOT NULL, description TEXT, document_path TEXT)");
const QString kOldSalesV1 = QStringLiteral(
    "CREATE TABLE sales_transactions (id TEXT PRIMARY KEY, product_id TEXT NOT NULL, "
    "product_name TEXT NOT NULL, quantity INTEGER NOT NULL, buy_price REAL NOT NULL, sell_price "
    "REAL NOT NULL, date INTEGER NOT NULL, payment_type TEXT)");
const QString kOldCompanyV1 = QStringLiteral(
    "CREATE TABLE company_info (id INTEGER PRIMARY KEY DEFAULT 1 CHECK (id = 1), name TEXT NOT "
    "NULL DEFAULT '', logo TEXT, address TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT "
    "'', tax_info TEXT NOT NULL DEFAULT '')");

} // namespace

class TestAppDatabase : public QObject {
    Q_OBJECT

private slots:
    void freshInstallCreatesFoldersSchemaAndSeedRows();
    void freshInstallSchema_data();
    void freshInstallSchema();
    void upgradeFromVersion1();
    void upgradeFromVersion3AddsOnlyMissingColumns();
    void upgradeFromVersion8AddsPersonnel();
    void failedUpgradeStepRollsBackWhole();
    void unreadableFileIsNeverReplaced();
    void reopenRunsOpenCallbackAgain();
    void everyOpenIsDurable();
    void dataFolderRule_data();
    void dataFolderRule();
    void pathGetters();
    void earlierRuleFolderKeptWhileItHoldsTheShop();
};

void TestAppDatabase::freshInstallCreatesFoldersSchemaAndSeedRows() {
    TempDataFolder tmp;
    LogCapture log;
    auto& db = AppDatabase::instance().database();

    for (const char* sub : {"files/images", "files/receipts", "files/documents"})
        QVERIFY2(QFileInfo(tmp.dataFolder() + "/" + sub).isDir(), sub);
    QCOMPARE(userVersion(tmp.dbFile()), 9);
    QCOMPARE(tableNames(db), QStringList({"devices", "appointments", "quotes", "products",
                                          "expenses", "device_transactions", "sales_transactions",
                                          "company_info", "sector_settings", "form_settings",
                                          "product_categories", "templates", "personnel"}));
    QCOMPARE(log.lines(),
             QStringList({"Created database directory: " + tmp.dataFolder(),
                          "Database path: " + tmp.dbFile(), "Creating database tables...",
                          "Database tables created successfully",
                          "Database opened successfully: " + tmp.dbFile()}));

    SQLite::Statement company(db, "SELECT id, name, logo, address, phone, tax_info, kdv_rate, "
                                  "receipt_width_mm, barcode_width_mm, barcode_height_mm FROM "
                                  "company_info");
    QVERIFY(company.executeStep());
    QCOMPARE(company.getColumn(0).getInt(), 1);
    for (int i : {1, 3, 4, 5})
        QCOMPARE(company.getColumn(i).getString(), std::string());
    QVERIFY(company.getColumn(2).isNull());
    QCOMPARE(company.getColumn(6).getDouble(), 20.0);
    QCOMPARE(company.getColumn(7).getDouble(), 80.0);
    QCOMPARE(company.getColumn(8).getDouble(), 60.0);
    QCOMPARE(company.getColumn(9).getDouble(), 40.0);
    QVERIFY(!company.executeStep());

    SQLite::Statement sector(db, "SELECT id, selected_sector, device_types, brands, "
                                 "auto_messages FROM sector_settings");
    QVERIFY(sector.executeStep());
    QCOMPARE(sector.getColumn(0).getInt(), 1);
    QCOMPARE(sector.getColumn(1).getString(), std::string());
    QCOMPARE(sector.getColumn(2).getString(), std::string("[]"));
    QCOMPARE(sector.getColumn(3).getString(), std::string("[]"));
    QCOMPARE(sector.getColumn(4).getString(),
             std::string(R"({"deviceReceived":"","deviceReady":"","deviceDelivered":""})"));
    QVERIFY(!sector.executeStep());

    for (const char* empty : {"devices", "form_settings", "product_categories", "templates"})
        QCOMPARE(db.execAndGet(std::string("SELECT COUNT(*) FROM ") + empty).getInt(), 0);
}

void TestAppDatabase::freshInstallSchema_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("devices") << "devices"
                             << QStringList{
                                    "id TEXT 0 - 1",          "customer_name TEXT 1 - 0",
                                    "phone TEXT 1 - 0",       "address TEXT 0 - 0",
                                    "device_type TEXT 1 - 0", "brand TEXT 1 - 0",
                                    "model TEXT 1 - 0",       "serial_no TEXT 1 - 0",
                                    "issue TEXT 1 - 0",       "photos TEXT 0 - 0",
                                    "warranty INTEGER 1 0 0", "status TEXT 1 'servise-alindi' 0",
                                    "date INTEGER 1 - 0",     "notes TEXT 0 - 0",
                                    "extra_fields TEXT 0 - 0"};
    QTest::newRow("appointments") << "appointments"
                                  << QStringList{"id TEXT 0 - 1",
                                                 "customer_name TEXT 1 - 0",
                                                 "phone TEXT 1 - 0",
                                                 "device_type TEXT 1 - 0",
                                                 "brand TEXT 1 - 0",
                                                 "model TEXT 1 - 0",
                                                 "issue_description TEXT 1 - 0",
                                                 "appointment_date INTEGER 1 - 0",
                                                 "appointment_time TEXT 1 - 0",
                                                 "estimated_duration INTEGER 1 60 0",
                                                 "status TEXT 1 'bekliyor' 0",
                                                 "notes TEXT 0 - 0",
                                                 "created_date INTEGER 1 - 0",
                                                 "extra_fields TEXT 0 - 0"};
    QTest::newRow("quotes") << "quotes"
                            << QStringList{"id TEXT 0 - 1",
                                           "customer_name TEXT 1 - 0",
                                           "phone TEXT 1 - 0",
                                           "quote_date INTEGER 1 - 0",
                                           "valid_until INTEGER 0 - 0",
                                           "service TEXT 0 - 0",
                                           "notes TEXT 0 - 0",
                                           "status TEXT 1 'taslak' 0",
                                           "created_date INTEGER 1 - 0",
                                           "extra_fields TEXT 0 - 0"};
    QTest::newRow("products") << "products"
                              << QStringList{"id TEXT 0 - 1",         "name TEXT 1 - 0",
                                             "category TEXT 1 - 0",   "buy_price REAL 1 - 0",
                                             "sell_price REAL 1 - 0", "stock INTEGER 1 - 0",
                                             "barcode TEXT 1 - 0",    "description TEXT 0 - 0",
                                             "image_path TEXT 0 - 0"};
    QTest::newRow("expenses") << "expenses"
                              << QStringList{"id TEXT 0 - 1",          "category TEXT 1 - 0",
                                             "amount REAL 1 - 0",      "date INTEGER 1 - 0",
                                             "description TEXT 0 - 0", "document_path TEXT 0 - 0",
                                             "note TEXT 0 - 0"};
    QTest::newRow("device_transactions") << "device_transactions"
                                         << QStringList{"id TEXT 0 - 1",
                                                        "type TEXT 1 - 0",
                                                        "device_type TEXT 1 - 0",
                                                        "brand TEXT 1 - 0",
                                                        "model TEXT 1 - 0",
                                                        "serial_no TEXT 1 - 0",
                                                        "physical_condition TEXT 1 - 0",
                                                        "price REAL 1 - 0",
                                                        "fault_description TEXT 0 - 0",
                                                        "notes TEXT 0 - 0",
                                                        "photos TEXT 0 - 0",
                                                        "customer_name TEXT 1 - 0",
                                                        "customer_tc TEXT 1 - 0",
                                                        "customer_phone TEXT 1 - 0",
                                                        "customer_email TEXT 0 - 0",
                                                        "customer_address TEXT 1 - 0",
                                                        "date INTEGER 1 - 0",
                                                        "extra_fields TEXT 0 - 0"};
    QTest::newRow("sales_transactions") << "sales_transactions"
                                        << QStringList{"id TEXT 0 - 1",
                                                       "product_id TEXT 1 - 0",
                                                       "product_name TEXT 1 - 0",
                                                       "quantity INTEGER 1 - 0",
                                                       "buy_price REAL 1 - 0",
                                                       "sell_price REAL 1 - 0",
                                                       "date INTEGER 1 - 0",
                                                       "payment_type TEXT 0 - 0",
                                                       "discount_amount REAL 1 0 0",
                                                       "kdv_applied INTEGER 1 0 0",
                                                       "kdv_rate REAL 1 0 0",
                                                       "kdv_amount REAL 1 0 0",
                                                       "total_with_kdv REAL 1 0 0"};
    QTest::newRow("company_info") << "company_info"
                                  << QStringList{"id INTEGER 0 1 1",
                                                 "name TEXT 1 '' 0",
                                                 "logo TEXT 0 - 0",
                                                 "address TEXT 1 '' 0",
                                                 "phone TEXT 1 '' 0",
                                                 "tax_info TEXT 1 '' 0",
                                                 "kdv_rate REAL 1 20.0 0",
                                                 "receipt_width_mm REAL 1 80.0 0",
                                                 "barcode_width_mm REAL 1 60.0 0",
                                                 "barcode_height_mm REAL 1 40.0 0"};
    QTest::newRow("sector_settings")
        << "sector_settings"
        << QStringList{"id INTEGER 0 1 1", "selected_sector TEXT 1 '' 0",
                       "device_types TEXT 1 '[]' 0", "brands TEXT 1 '[]' 0",
                       "auto_messages TEXT 1 '{}' 0"};
    QTest::newRow("form_settings")
        << "form_settings"
        << QStringList{"id TEXT 0 - 1", "form_type TEXT 1 - 0", "fields TEXT 1 '[]' 0"};
    QTest::newRow("product_categories")
        << "product_categories" << QStringList{"id INTEGER 0 - 1", "category TEXT 1 - 0"};
    QTest::newRow("templates") << "templates"
                               << QStringList{"id INTEGER 0 - 1", "type TEXT 1 - 0",
                                              "status TEXT 1 - 0", "content TEXT 1 - 0"};
    QTest::newRow("personnel") << "personnel"
                               << QStringList{"id TEXT 0 - 1",          "name TEXT 1 - 0",
                                              "phone TEXT 0 - 0",       "title TEXT 0 - 0",
                                              "photo_path TEXT 0 - 0",  "start_date INTEGER 0 - 0",
                                              "end_date INTEGER 0 - 0", "is_active INTEGER 1 1 0"};
}

void TestAppDatabase::freshInstallSchema() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TempDataFolder tmp;
    QCOMPARE(columnsOf(AppDatabase::instance().database(), table), columns);
}

void TestAppDatabase::upgradeFromVersion1() {
    TempDataFolder tmp;
    writeOldFile(tmp.dbFile(), 1,
                 {kOldDevices, kOldExpensesV1, kOldSalesV1, kOldCompanyV1,
                  "INSERT INTO expenses VALUES ('e1', 'Kira', 1500.5, 1000, 'Ocak', NULL)",
                  "INSERT INTO sales_transactions VALUES ('s1', 'p1', 'Kablo', 2, 10, 25, 2000, "
                  "'Nakit')",
                  "INSERT INTO company_info (id, name) VALUES (1, 'Usta Teknik')"});
    LogCapture log;
    auto& db = AppDatabase::instance().database();

    QCOMPARE(userVersion(tmp.dbFile()), 9);
    QCOMPARE(log.lines().mid(1, 12),
             QStringList(
                 {"Added discount_amount column to sales_transactions",
                  "Added note column to expenses", "Added kdv_applied column to sales_transactions",
                  "Added kdv_rate column to sales_transactions",
                  "Added kdv_amount column to sales_transactions",
                  "Added total_with_kdv column to sales_transactions", "Added quotes table",
                  "Added kdv_rate column to company_info",
                  "Added receipt_width_mm column to company_info",
                  "Added barcode_width_mm column to company_info",
                  "Added barcode_height_mm column to company_info", "Added personnel table"}));
    QCOMPARE(log.lines().last(), "Database opened successfully: " + tmp.dbFile());
    QVERIFY(!log.contains("Creating database tables..."));

    SQLite::Statement sale(db, "SELECT product_name, quantity, sell_price, discount_amount, "
                               "kdv_applied, kdv_rate, kdv_amount, total_with_kdv FROM "
                               "sales_transactions");
    QVERIFY(sale.executeStep());
    QCOMPARE(sale.getColumn(0).getString(), std::string("Kablo"));
    QCOMPARE(sale.getColumn(1).getInt(), 2);
    QCOMPARE(sale.getColumn(2).getDouble(), 25.0);
    for (int i = 3; i < 8; ++i)
        QCOMPARE(sale.getColumn(i).getDouble(), 0.0);

    SQLite::Statement expense(db, "SELECT amount, description, note FROM expenses");
    QVERIFY(expense.executeStep());
    QCOMPARE(expense.getColumn(0).getDouble(), 1500.5);
    QCOMPARE(expense.getColumn(1).getString(), std::string("Ocak"));
    QVERIFY(expense.getColumn(2).isNull());

    SQLite::Statement company(db, "SELECT name, kdv_rate, receipt_width_mm, barcode_width_mm, "
                                  "barcode_height_mm FROM company_info");
    QVERIFY(company.executeStep());
    QCOMPARE(company.getColumn(0).getString(), std::string("Usta Teknik"));
    QCOMPARE(company.getColumn(1).getDouble(), 20.0);
    QCOMPARE(company.getColumn(2).getDouble(), 80.0);
    QCOMPARE(company.getColumn(3).getDouble(), 60.0);
    QCOMPARE(company.getColumn(4).getDouble(), 40.0);

    QVERIFY(tableNames(db).contains("quotes"));
    QVERIFY(tableNames(db).contains("personnel"));
}

void TestAppDatabase::upgradeFromVersion3AddsOnlyMissingColumns() {
    TempDataFolder tmp;
    writeOldFile(tmp.dbFile(), 3,
                 {kOldDevices,
                  "CREATE TABLE sales_transactions (id TEXT PRIMARY KEY, product_id TEXT NOT "
                  "NULL, product_name TEXT NOT NULL, quantity INTEGER NOT NULL, buy_price REAL "
                  "NOT NULL, sell_price REAL NOT NULL, date INTEGER NOT NULL, payment_type TEXT, "
                  "discount_amount REAL NOT NULL DEFAULT 0, kdv_rate REAL NOT NULL DEFAULT 0)",
                  "CREATE TABLE quotes (id TEXT PRIMARY KEY, customer_name TEXT NOT NULL, phone "
                  "TEXT NOT NULL, quote_date INTEGER NOT NULL, valid_until INTEGER, service "
                  "TEXT, notes TEXT, status TEXT NOT NULL DEFAULT 'taslak', created_date "
                  "INTEGER NOT NULL, extra_fields TEXT)",
                  kOldCompanyV1,
                  "ALTER TABLE company_info ADD COLUMN kdv_rate REAL NOT NULL DEFAULT 20.0"});
    LogCapture log;
    AppDatabase::instance().database();
    QCOMPARE(
        log.lines().mid(1, log.lines().size() - 2),
        QStringList({"Added kdv_applied column to sales_transactions",
                     "Added kdv_amount column to sales_transactions",
                     "Added total_with_kdv column to sales_transactions",
                     "Added receipt_width_mm column to company_info",
                     "Added barcode_width_mm column to company_info",
                     "Added barcode_height_mm column to company_info", "Added personnel table"}));
}

void TestAppDatabase::upgradeFromVersion8AddsPersonnel() {
    TempDataFolder tmp;
    {
        // A current file with the personnel table removed is what version 8 left.
        AppDatabase::instance().database().exec("DROP TABLE personnel");
        AppDatabase::instance().database().exec("PRAGMA user_version = 8");
        AppDatabase::instance().closeDatabase();
    }
    LogCapture log;
    AppDatabase::instance().database();
    QCOMPARE(log.lines(), QStringList({"Database path: " + tmp.dbFile(), "Added personnel table",
                                       "Database opened successfully: " + tmp.dbFile()}));
    QCOMPARE(userVersion(tmp.dbFile()), 9);
}

void TestAppDatabase::failedUpgradeStepRollsBackWhole() {
    TempDataFolder tmp;
    // No sales_transactions table: the very first step fails after nothing else ran, and the
    // expenses step would have run next.
    writeOldFile(tmp.dbFile(), 1, {kOldDevices, kOldExpensesV1, kOldCompanyV1});
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(std::exception, AppDatabase::instance().database());
        QVERIFY(!AppDatabase::instance().isOpen());
        QVERIFY(log.startingWith("Added").isEmpty());
        QVERIFY(log.startingWith("Database opened successfully").isEmpty());
    }
    QCOMPARE(userVersion(tmp.dbFile()), 1);
    SQLite::Database db(tmp.dbFile().toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(columnsOf(db, "expenses").size(), 6);
    QCOMPARE(tableNames(db), QStringList({"devices", "expenses", "company_info"}));
}

void TestAppDatabase::unreadableFileIsNeverReplaced() {
    TempDataFolder tmp;
    QDir().mkpath(tmp.dataFolder());
    const QByteArray garbage = QByteArray("not a database, but the only copy of it ").repeated(64);
    {
        QFile f(tmp.dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    QVERIFY_THROWS_EXCEPTION(std::exception, AppDatabase::instance().database());
    QFile f(tmp.dbFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), garbage);
}

void TestAppDatabase::reopenRunsOpenCallbackAgain() {
    TempDataFolder tmp;
    AppDatabase::instance().database().exec("DROP TABLE company_info");
    AppDatabase::instance().closeDatabase();
    QVERIFY(!AppDatabase::instance().isOpen());

    LogCapture log;
    auto& db = AppDatabase::instance().database();
    QVERIFY(log.startingWith("Error ensuring").isEmpty());
    QCOMPARE(log.lines().size(), 2); // path and success lines only
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM company_info WHERE id = 1").getInt(), 1);
    QCOMPARE(db.execAndGet("SELECT kdv_rate FROM company_info").getDouble(), 20.0);

    // A company table that lost its size columns gets them back silently.
    db.exec("DROP TABLE company_info");
    db.exec(kOldCompanyV1.toStdString());
    db.exec("INSERT INTO company_info (id, name) VALUES (1, 'Kalan')");
    AppDatabase::instance().closeDatabase();
    log.clear();
    auto& again = AppDatabase::instance().database();
    QCOMPARE(log.lines().size(), 2);
    QCOMPARE(columnsOf(again, "company_info").size(), 10);
    QCOMPARE(again.execAndGet("SELECT name FROM company_info").getString(), std::string("Kalan"));
    QCOMPARE(again.execAndGet("SELECT receipt_width_mm FROM company_info").getDouble(), 80.0);

    // So does a file of an earlier release without the date indexes a batch reads by.
    const auto indexes = [](SQLite::Database& d) {
        QStringList names;
        SQLite::Statement q(d, "SELECT name FROM sqlite_master WHERE type = 'index' AND name "
                               "NOT LIKE 'sqlite_%' ORDER BY name");
        while (q.executeStep())
            names << QString::fromStdString(q.getColumn(0).getString());
        return names;
    };
    const QStringList dateIndexes{"appointments_date", "sales_transactions_date"};
    QCOMPARE(indexes(again), dateIndexes);
    again.exec("DROP INDEX appointments_date");
    again.exec("DROP INDEX sales_transactions_date");
    AppDatabase::instance().closeDatabase();
    log.clear();
    auto& third = AppDatabase::instance().database();
    QCOMPARE(log.lines().size(), 2);
    QCOMPARE(indexes(third), dateIndexes);
    QCOMPARE(userVersion(tmp.dbFile()), 9);
}

// The settings belong to the connection, so a reopen must set them again. EXTRA (3) also
// flushes the folder after the rollback journal is deleted, so a commit survives a power cut.
void TestAppDatabase::everyOpenIsDurable() {
    TempDataFolder tmp;
    for (int open = 0; open < 2; ++open) {
        auto& db = AppDatabase::instance().database();
        QCOMPARE(db.execAndGet("PRAGMA synchronous").getInt(), 3);
        QCOMPARE(db.execAndGet("PRAGMA journal_mode").getString(), std::string("delete"));
        AppDatabase::instance().closeDatabase();
    }
}

void TestAppDatabase::dataFolderRule_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("build folder") << "/home/usta/shop/build/release/selvano"
                                  << "/home/usta/shop/data";
    QTest::newRow("build twice: the last one") << "/srv/build/app/build/x/selvano"
                                               << "/srv/build/app/data";
    // Only a folder named exactly "build" counts, not one whose name holds the word.
    QTest::newRow("rebuild: fourth ancestor") << "/home/usta/rebuild/shop/bin/x64/selvano"
                                              << "/home/usta/data";
    QTest::newRow("mybuilds: fourth ancestor") << "/srv/mybuilds/a/b/c/selvano"
                                               << "/srv/data";
    QTest::newRow("rebuilder near the root") << "/opt/rebuilder/bin/selvano"
                                             << "/data";
    QTest::newRow("build, then a longer name") << "/w/build/rebuild/x/selvano"
                                               << "/w/data";
    QTest::newRow("build at the root") << "/build/x/selvano"
                                       << "/data";
    QTest::newRow("capital Build: fourth ancestor") << "/a/Build/b/c/d/e/selvano"
                                                    << "/a/Build/data";
    QTest::newRow("fourth ancestor") << "/home/usta/apps/shop/bin/x64/selvano"
                                     << "/home/usta/data";
    QTest::newRow("ancestors stop at /") << "/opt/selvano/bin/selvano"
                                         << "/data";
    QTest::newRow("executable in build itself") << "/work/build/selvano"
                                                << "/work/data";
}

void TestAppDatabase::dataFolderRule() {
    QFETCH(QString, executable);
    QFETCH(QString, dataFolder);
    QCOMPARE(AppDatabase::dataFolderForExecutable(executable), dataFolder);
}

void TestAppDatabase::pathGetters() {
    TempDataFolder tmp;
    auto& db = AppDatabase::instance();
    QCOMPARE(db.getDatabasePath(), tmp.dataFolder());
    QCOMPARE(db.getFilesDirectory(), tmp.dataFolder() + "/files");
    QCOMPARE(db.getImagesDirectory(), tmp.dataFolder() + "/files/images");
    QCOMPARE(db.getDocumentsDirectory(), tmp.dataFolder() + "/files/documents");
    QVERIFY(!QFileInfo::exists(tmp.dataFolder())); // paths only, nothing created
    QVERIFY_THROWS_EXCEPTION(std::exception, AppDatabase::dataFolderForExecutable(QString()));
}

// An installation under "mybuilds" kept its shop where the root was cut at the text "build";
// it goes on finding it there, and the rule's own folder wins once it holds a shop.
void TestAppDatabase::earlierRuleFolderKeptWhileItHoldsTheShop() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString earlier = dir.path() + QStringLiteral("/my/data");
    const QString ruled = dir.path() + QStringLiteral("/data");
    auto& db = AppDatabase::instance();
    db.setExecutablePathForTesting(dir.path() + QStringLiteral("/mybuilds/a/b/c/selvano"));
    QCOMPARE(db.getDatabasePath(), ruled); // nothing anywhere yet

    QVERIFY(QDir().mkpath(earlier));
    QFile old(earlier + QStringLiteral("/app.db"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QCOMPARE(db.getDatabasePath(), earlier);
    QCOMPARE(db.getDatabaseFilePath(), earlier + QStringLiteral("/app.db"));

    QVERIFY(QDir().mkpath(ruled));
    QFile current(ruled + QStringLiteral("/app.db"));
    QVERIFY(current.open(QIODevice::WriteOnly));
    current.close();
    QCOMPARE(db.getDatabasePath(), ruled);
    db.setExecutablePathForTesting(QString());
}

QTEST_GUILESS_MAIN(TestAppDatabase)
#include "test_app_database.moc"
