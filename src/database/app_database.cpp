#include "database/app_database.h"

#include "database/data_folder_recovery.h"
#include "database/stored_files.h"
#include "utils/app_error.h"
#include "utils/file_system.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <utility>

namespace selvano {

namespace {

const char* const kCreateDevices = R"(CREATE TABLE devices (
  id TEXT PRIMARY KEY,
  customer_name TEXT NOT NULL,
  phone TEXT NOT NULL,
  address TEXT,
  device_type TEXT NOT NULL,
  brand TEXT NOT NULL,
  model TEXT NOT NULL,
  serial_no TEXT NOT NULL,
  issue TEXT NOT NULL,
  photos TEXT,
  warranty INTEGER NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'servise-alindi',
  date INTEGER NOT NULL,
  notes TEXT,
  extra_fields TEXT
))";

const char* const kCreateAppointments = R"(CREATE TABLE appointments (
  id TEXT PRIMARY KEY,
  customer_name TEXT NOT NULL,
  phone TEXT NOT NULL,
  device_type TEXT NOT NULL,
  brand TEXT NOT NULL,
  model TEXT NOT NULL,
  issue_description TEXT NOT NULL,
  appointment_date INTEGER NOT NULL,
  appointment_time TEXT NOT NULL,
  estimated_duration INTEGER NOT NULL DEFAULT 60,
  status TEXT NOT NULL DEFAULT 'bekliyor',
  notes TEXT,
  created_date INTEGER NOT NULL,
  extra_fields TEXT
))";

const char* const kCreateQuotes = R"(CREATE TABLE quotes (
  id TEXT PRIMARY KEY,
  customer_name TEXT NOT NULL,
  phone TEXT NOT NULL,
  quote_date INTEGER NOT NULL,
  valid_until INTEGER,
  service TEXT,
  notes TEXT,
  status TEXT NOT NULL DEFAULT 'taslak',
  created_date INTEGER NOT NULL,
  extra_fields TEXT
))";

const char* const kCreateProducts = R"(CREATE TABLE products (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  category TEXT NOT NULL,
  buy_price REAL NOT NULL,
  sell_price REAL NOT NULL,
  stock INTEGER NOT NULL,
  barcode TEXT NOT NULL,
  description TEXT,
  image_path TEXT
))";

const char* const kCreateExpenses = R"(CREATE TABLE expenses (
  id TEXT PRIMARY KEY,
  category TEXT NOT NULL,
  amount REAL NOT NULL,
  date INTEGER NOT NULL,
  description TEXT,
  document_path TEXT,
  note TEXT
))";

const char* const kCreateDeviceTransactions = R"(CREATE TABLE device_transactions (
  id TEXT PRIMARY KEY,
  type TEXT NOT NULL,
  device_type TEXT NOT NULL,
  brand TEXT NOT NULL,
  model TEXT NOT NULL,
  serial_no TEXT NOT NULL,
  physical_condition TEXT NOT NULL,
  price REAL NOT NULL,
  fault_description TEXT,
  notes TEXT,
  photos TEXT,
  customer_name TEXT NOT NULL,
  customer_tc TEXT NOT NULL,
  customer_phone TEXT NOT NULL,
  customer_email TEXT,
  customer_address TEXT NOT NULL,
  date INTEGER NOT NULL,
  extra_fields TEXT
))";

const char* const kCreateSalesTransactions = R"(CREATE TABLE sales_transactions (
  id TEXT PRIMARY KEY,
  product_id TEXT NOT NULL,
  product_name TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  buy_price REAL NOT NULL,
  sell_price REAL NOT NULL,
  date INTEGER NOT NULL,
  payment_type TEXT,
  discount_amount REAL NOT NULL DEFAULT 0,
  kdv_applied INTEGER NOT NULL DEFAULT 0,
  kdv_rate REAL NOT NULL DEFAULT 0,
  kdv_amount REAL NOT NULL DEFAULT 0,
  total_with_kdv REAL NOT NULL DEFAULT 0
))";

const char* const kCompanyInfoColumns = R"( (
  id INTEGER PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  name TEXT NOT NULL DEFAULT '',
  logo TEXT,
  address TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  tax_info TEXT NOT NULL DEFAULT '',
  kdv_rate REAL NOT NULL DEFAULT 20.0,
  receipt_width_mm REAL NOT NULL DEFAULT 80.0,
  barcode_width_mm REAL NOT NULL DEFAULT 60.0,
  barcode_height_mm REAL NOT NULL DEFAULT 40.0
))";

const char* const kCreateSectorSettings = R"(CREATE TABLE sector_settings (
  id INTEGER PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  selected_sector TEXT NOT NULL DEFAULT '',
  device_types TEXT NOT NULL DEFAULT '[]',
  brands TEXT NOT NULL DEFAULT '[]',
  auto_messages TEXT NOT NULL DEFAULT '{}'
))";

const char* const kCreateFormSettings = R"(CREATE TABLE form_settings (
  id TEXT PRIMARY KEY,
  form_type TEXT NOT NULL,
  fields TEXT NOT NULL DEFAULT '[]'
))";

const char* const kCreateProductCategories = R"(CREATE TABLE product_categories (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  category TEXT NOT NULL UNIQUE
))";

const char* const kCreateTemplates = R"(CREATE TABLE templates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT NOT NULL,
  status TEXT NOT NULL,
  content TEXT NOT NULL,
  UNIQUE(type, status)
))";

const char* const kPersonnelColumns = R"( (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  phone TEXT,
  title TEXT,
  photo_path TEXT,
  start_date INTEGER,
  end_date INTEGER,
  is_active INTEGER NOT NULL DEFAULT 1
))";

std::set<std::string> columnNames(SQLite::Database& db, const char* table) {
    std::set<std::string> names;
    // PRAGMA takes no bound parameters; the table names are the program's own constants.
    SQLite::Statement query(db, std::string("PRAGMA table_info(") + table + ")");
    while (query.executeStep())
        names.insert(query.getColumn("name").getString());
    return names;
}

struct ColumnStep {
    const char* column;
    const char* statement;
    const char* log;
};

void addMissingColumns(SQLite::Database& db, const char* table,
                       std::initializer_list<ColumnStep> steps, bool withLog) {
    const auto existing = columnNames(db, table);
    for (const auto& step : steps) {
        if (existing.count(step.column))
            continue;
        db.exec(step.statement);
        if (withLog)
            logLine(QString::fromUtf8(step.log));
    }
}

const std::initializer_list<ColumnStep> kCompanyInfoSizeSteps = {
    {"receipt_width_mm",
     "ALTER TABLE company_info ADD COLUMN receipt_width_mm REAL NOT NULL DEFAULT 80.0",
     "Added receipt_width_mm column to company_info"},
    {"barcode_width_mm",
     "ALTER TABLE company_info ADD COLUMN barcode_width_mm REAL NOT NULL DEFAULT 60.0",
     "Added barcode_width_mm column to company_info"},
    {"barcode_height_mm",
     "ALTER TABLE company_info ADD COLUMN barcode_height_mm REAL NOT NULL DEFAULT 40.0",
     "Added barcode_height_mm column to company_info"},
};

const ColumnStep kCompanyInfoKdvStep = {
    "kdv_rate", "ALTER TABLE company_info ADD COLUMN kdv_rate REAL NOT NULL DEFAULT 20.0",
    "Added kdv_rate column to company_info"};

} // namespace

AppDatabase::AppDatabase() = default;
AppDatabase::~AppDatabase() = default;

AppDatabase& AppDatabase::instance() {
    static AppDatabase db;
    return db;
}

namespace {
thread_local SQLite::Database* t_reader = nullptr;
} // namespace

SQLite::Database& AppDatabase::database() {
    if (t_reader)
        return *t_reader;
    if (!m_db)
        m_db = openDatabase();
    return *m_db;
}

std::unique_ptr<SQLite::Database> AppDatabase::openReader() {
    SQLite::Database& main = database();
    if (!sqlite3_get_autocommit(main.getHandle()))
        return nullptr;
    // One thread uses it: no locking inside SQLite.
    return std::make_unique<SQLite::Database>(main.getFilename(),
                                              SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
}

AppDatabase::ReaderScope::ReaderScope(SQLite::Database& reader) : m_previous(t_reader) {
    t_reader = &reader;
}

AppDatabase::ReaderScope::~ReaderScope() {
    t_reader = m_previous;
}

void AppDatabase::closeDatabase() {
    m_db.reset();
}

void AppDatabase::setExecutablePathForTesting(const QString& path) {
    closeDatabase();
    m_unsaved.reset();
    m_executablePathOverride = path;
}

QString AppDatabase::executablePath() const {
    if (!m_executablePathOverride.isEmpty())
        return m_executablePathOverride;
    QString path;
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return path;
}

QString AppDatabase::dataFolderForExecutable(const QString& executablePath) {
    if (executablePath.isEmpty())
        throw std::runtime_error("the executable's path cannot be read");
    const QString folder = QFileInfo(executablePath).absolutePath();
    if (folder.isEmpty())
        throw std::runtime_error("the executable's folder cannot be read");
    // By folder names, not text: "rebuild" or "mybuilds" is no build folder.
    const QStringList names = QDir::cleanPath(folder).split(QLatin1Char('/'));
    const qsizetype at = names.lastIndexOf(QStringLiteral("build"));
    QString root;
    if (at >= 0) {
        root = names.first(at).join(QLatin1Char('/')) + QLatin1Char('/'); // "/" for "/build"
    } else {
        // By text, not QDir::cdUp, which refuses folders that do not exist.
        root = QDir::cleanPath(folder);
        for (int i = 0; i < 4; ++i) {
            const int slash = root.lastIndexOf(QLatin1Char('/'));
            root = slash <= 0 ? QStringLiteral("/") : root.left(slash); // the parent of "/" is "/"
        }
    }
    if (root.isEmpty())
        throw std::runtime_error("the installation root is empty");
    return joinPath(root, QStringLiteral("data"));
}

namespace {
// The data folder as the root was cut before folder names counted: before the last text
// "build"; empty where there is none.
QString earlierDataFolderForExecutable(const QString& executablePath) {
    const QString folder = QFileInfo(executablePath).absolutePath();
    const int at = folder.lastIndexOf(QStringLiteral("build"));
    if (executablePath.isEmpty() || at < 0)
        return {};
    return joinPath(folder.left(at), QStringLiteral("data"));
}
} // namespace

QString AppDatabase::dataFolder(bool logFailure) const {
    try {
        const QString path = executablePath();
        const QString folder = dataFolderForExecutable(path);
        const QString earlier = earlierDataFolderForExecutable(path);
        // An installation made while the root was cut at the text "build" ("mybuilds" gave
        // "my") keeps finding its shop there until this rule's folder holds one.
        if (!earlier.isEmpty() && earlier != folder &&
            !QFileInfo::exists(joinPath(folder, QStringLiteral("app.db"))) &&
            QFileInfo::exists(joinPath(earlier, QStringLiteral("app.db")))) {
            if (logFailure)
                logLine(QStringLiteral("Using the data folder of the earlier rule: ") + earlier);
            return earlier;
        }
        return folder;
    } catch (const std::exception& e) {
        if (logFailure)
            logLine(QStringLiteral("Error finding project path: ") + errorText(e) +
                    QStringLiteral(", using current directory"));
        return joinPath(QDir::currentPath(), QStringLiteral("data"));
    }
}

UnsavedFiles& AppDatabase::unsavedFiles() {
    // Kept across closeDatabase: a restore reopens the database while this process's copies
    // are still waiting for their rows.
    const QString folder = getDatabasePath();
    if (!m_unsaved || m_unsaved->dataFolder() != folder)
        m_unsaved = std::make_unique<UnsavedFiles>(folder);
    return *m_unsaved;
}

QString AppDatabase::getDatabasePath() const {
    return dataFolder(false);
}
QString AppDatabase::getDatabaseFilePath() const {
    return joinPath(getDatabasePath(), QStringLiteral("app.db"));
}
QString AppDatabase::getFilesDirectory() const {
    return joinPath(getDatabasePath(), QStringLiteral("files"));
}
QString AppDatabase::getImagesDirectory() const {
    return joinPath(getFilesDirectory(), QStringLiteral("images"));
}
QString AppDatabase::getDocumentsDirectory() const {
    return joinPath(getFilesDirectory(), QStringLiteral("documents"));
}
QString AppDatabase::locateStoredFile(const QString& path) const {
    return storedFileToRead(getFilesDirectory(), path);
}

std::unique_ptr<SQLite::Database> AppDatabase::openDatabase() {
    const QString folder = dataFolder(true);
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot create the data folder: " + folder.toStdString());
        logLine(QStringLiteral("Created database directory: ") + folder);
    }
    // A restore or backup that a crash stopped is finished or undone before the file opens.
    recoverDataFolder(folder);
    const QString path = joinPath(folder, QStringLiteral("app.db"));
    logLine(QStringLiteral("Database path: ") + path);

    const QString files = joinPath(folder, QStringLiteral("files"));
    for (const char* sub : {"images", "receipts", "documents"}) {
        const QString sub_path = joinPath(files, QString::fromLatin1(sub));
        if (!QDir().mkpath(sub_path))
            throw std::runtime_error("cannot create the folder: " + sub_path.toStdString());
    }

    // SQLite's memory statistics take one process-wide lock per allocation, which list
    // loads on several threads would wait on; nothing reads them. Only possible before SQLite
    // starts (a no-op afterwards).
    static const int memoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(memoryStatistics);
    // Only the main thread uses this connection (list loads on other threads open readers of
    // their own), so SQLite need not lock it on every call.
    auto db = std::make_unique<SQLite::Database>(
        path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
    // Rollback journal, the database always the one file "app.db" (no -wal/-shm beside it).
    // EXTRA also flushes the folder once the journal is deleted: with FULL, a power cut right
    // after a commit can bring the journal back, and the next open rolls the commit back.
    db->exec("PRAGMA journal_mode = DELETE");
    db->exec("PRAGMA synchronous = EXTRA");

    const int version = db->execAndGet("PRAGMA user_version").getInt();
    if (version != kSchemaVersion) {
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::EXCLUSIVE);
        if (version == 0)
            createTables(*db);
        else if (version < kSchemaVersion)
            upgradeSchema(*db, version);
        db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        transaction.commit();
    }
    ensureCompanyInfoColumns(*db);
    ensureDateIndexes(*db);
    // Copies a crashed run made for rows it never stored, and files it freed but had not
    // deleted yet: only what its list names, and only where no row names it.
    sweepUnsavedFiles(*db, folder);

    logLine(QStringLiteral("Database opened successfully: ") + path);
    return db;
}

void AppDatabase::ensureDateIndexes(SQLite::Database& db) {
    // A batch of writes (a checkout, an appointment series) reads back the rows of the moments
    // it wrote instead of the whole list; made on the first open that lacks them, a no-op
    // after that. The tables and the schema version stay as they are. Only a speed-up: a
    // file of an old release without the table, or an index that cannot be made, opens as it
    // is (the rows are then found by a scan).
    const std::pair<const char*, const char*> indexes[] = {
        {"sales_transactions",
         "CREATE INDEX IF NOT EXISTS sales_transactions_date ON sales_transactions (date)"},
        {"appointments",
         "CREATE INDEX IF NOT EXISTS appointments_date ON appointments (appointment_date)"}};
    for (const auto& [table, statement] : indexes) {
        try {
            SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                        "name = ?");
            query.bind(1, table);
            if (query.executeStep())
                db.exec(statement);
        } catch (const std::exception& e) {
            logLine(
                QStringLiteral("Error creating an index of %1: ").arg(QString::fromLatin1(table)) +
                errorText(e));
        }
    }
}

void AppDatabase::createTables(SQLite::Database& db) {
    logLine(QStringLiteral("Creating database tables..."));
    db.exec(kCreateDevices);
    db.exec(kCreateAppointments);
    db.exec(kCreateQuotes);
    db.exec(kCreateProducts);
    db.exec(kCreateExpenses);
    db.exec(kCreateDeviceTransactions);
    db.exec(kCreateSalesTransactions);
    db.exec(std::string("CREATE TABLE company_info") + kCompanyInfoColumns);
    db.exec(kCreateSectorSettings);
    db.exec(kCreateFormSettings);
    db.exec(kCreateProductCategories);
    db.exec(kCreateTemplates);
    db.exec(std::string("CREATE TABLE personnel") + kPersonnelColumns);

    db.exec("INSERT INTO company_info (id, name, address, phone, tax_info, kdv_rate, "
            "receipt_width_mm, barcode_width_mm, barcode_height_mm) "
            "VALUES (1, '', '', '', '', 20.0, 80.0, 60.0, 40.0)");
    db.exec("INSERT INTO sector_settings (id, selected_sector, device_types, brands, "
            "auto_messages) VALUES (1, '', '[]', '[]', "
            "'{\"deviceReceived\":\"\",\"deviceReady\":\"\",\"deviceDelivered\":\"\"}')");
    logLine(QStringLiteral("Database tables created successfully"));
}

void AppDatabase::upgradeSchema(SQLite::Database& db, int oldVersion) {
    if (oldVersion < 2)
        addMissingColumns(db, "sales_transactions",
                          {{"discount_amount",
                            "ALTER TABLE sales_transactions ADD COLUMN discount_amount REAL NOT "
                            "NULL DEFAULT 0",
                            "Added discount_amount column to sales_transactions"}},
                          true);
    if (oldVersion < 3)
        addMissingColumns(db, "expenses",
                          {{"note", "ALTER TABLE expenses ADD COLUMN note TEXT",
                            "Added note column to expenses"}},
                          true);
    if (oldVersion < 4)
        addMissingColumns(
            db, "sales_transactions",
            {{"kdv_applied",
              "ALTER TABLE sales_transactions ADD COLUMN kdv_applied INTEGER NOT NULL DEFAULT 0",
              "Added kdv_applied column to sales_transactions"},
             {"kdv_rate",
              "ALTER TABLE sales_transactions ADD COLUMN kdv_rate REAL NOT NULL DEFAULT 0",
              "Added kdv_rate column to sales_transactions"},
             {"kdv_amount",
              "ALTER TABLE sales_transactions ADD COLUMN kdv_amount REAL NOT NULL DEFAULT 0",
              "Added kdv_amount column to sales_transactions"},
             {"total_with_kdv",
              "ALTER TABLE sales_transactions ADD COLUMN total_with_kdv REAL NOT NULL DEFAULT 0",
              "Added total_with_kdv column to sales_transactions"}},
            true);
    if (oldVersion < 6) {
        SQLite::Statement query(db, "SELECT name FROM sqlite_master WHERE type = ? AND name = ?");
        query.bind(1, "table");
        query.bind(2, "quotes");
        if (!query.executeStep()) {
            db.exec(kCreateQuotes);
            logLine(QStringLiteral("Added quotes table"));
        }
    }
    if (oldVersion < 7)
        addMissingColumns(db, "company_info", {kCompanyInfoKdvStep}, true);
    if (oldVersion < 8)
        addMissingColumns(db, "company_info", kCompanyInfoSizeSteps, true);
    if (oldVersion < 9) {
        db.exec(std::string("CREATE TABLE IF NOT EXISTS personnel") + kPersonnelColumns);
        logLine(QStringLiteral("Added personnel table"));
    }
}

void AppDatabase::ensureCompanyInfoColumns(SQLite::Database& db) {
    try {
        if (columnNames(db, "company_info").empty()) {
            db.exec(std::string("CREATE TABLE IF NOT EXISTS company_info") + kCompanyInfoColumns);
            db.exec("INSERT OR IGNORE INTO company_info (id, name, address, phone, tax_info) "
                    "VALUES (1, '', '', '', '')");
            return;
        }
        addMissingColumns(db, "company_info", {kCompanyInfoKdvStep}, false);
        addMissingColumns(db, "company_info", kCompanyInfoSizeSteps, false);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error ensuring company_info columns: ") + errorText(e));
    }
}

} // namespace selvano
