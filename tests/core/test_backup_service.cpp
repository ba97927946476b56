#include "database/app_database.h"
#include "services/backup_service.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <zip.h>

#include <optional>
#include <stdexcept>

using namespace selvano;
using namespace selvano::test;

namespace {

struct ZipEntry {
    enum Type { File, Folder, Link };
    QByteArray name;
    QByteArray data; // a link's target for Link
    Type type = File;
    bool stored = false; // uncompressed, so a test can find and damage the bytes
};

} // namespace

Q_DECLARE_METATYPE(ZipEntry)

namespace {

using Snapshot = QMap<QString, QByteArray>;

// Every entry below root, links not followed: files by content, folders and links by kind.
Snapshot snapshotTree(const QString& root) {
    Snapshot result;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = base.relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            result[name] = "link -> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            result[name] = "<folder>";
        } else {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + info.filePath().toStdString());
            result[name] = file.readAll();
        }
    }
    return result;
}

void writeZip(const QString& path, const QList<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("cannot create the test archive");
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.type == ZipEntry::Folder) {
            index = zip_dir_add(archive, entry.name.constData(), 0);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.constData(), source, 0);
            if (entry.stored)
                zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
            if (entry.type == ZipEntry::Link)
                zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, 0120777u << 16);
        }
        if (index < 0)
            throw std::runtime_error(std::string("cannot add ") + entry.name.constData());
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error(std::string("cannot write the test archive: ") +
                                 zip_strerror(archive));
}

struct ListedEntry {
    QByteArray name; // raw bytes as stored
    QByteArray data;
    int method;
};

QList<ListedEntry> readZip(const QString& path) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        throw std::runtime_error("cannot open " + path.toStdString());
    QList<ListedEntry> result;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat);
        QByteArray data(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (!file || zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            throw std::runtime_error("cannot read an entry of " + path.toStdString());
        zip_fclose(file);
        result.append(
            {QByteArray(zip_get_name(archive, i, ZIP_FL_ENC_RAW)), data, stat.comp_method});
    }
    zip_discard(archive);
    return result;
}

QByteArrayList namesOf(const QList<ListedEntry>& entries) {
    QByteArrayList names;
    for (const auto& entry : entries)
        names << entry.name;
    return names;
}

SQLite::Database& liveDb() {
    return AppDatabase::instance().database();
}

void addCategory(const QString& name) {
    SQLite::Statement insert(liveDb(), "INSERT INTO product_categories (category) VALUES (?)");
    insert.bind(1, name.toStdString());
    insert.exec();
}

QStringList categories(SQLite::Database& db) {
    QStringList result;
    SQLite::Statement query(db, "SELECT category FROM product_categories ORDER BY id");
    while (query.executeStep())
        result << QString::fromStdString(query.getColumn(0).getString());
    return result;
}

QString companyName() {
    return QString::fromStdString(
        liveDb().execAndGet("SELECT name FROM company_info WHERE id = 1").getString());
}

void setCompanyName(const QString& name) {
    SQLite::Statement update(liveDb(), "UPDATE company_info SET name = ? WHERE id = 1");
    update.bind(1, name.toStdString());
    update.exec();
}

// The bytes of a small, healthy database file of the program's schema version.
QByteArray validDatabaseBytes(const QString& folder, const QStringList& categoryNames) {
    const QString path = folder + "/valid.db";
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE product_categories (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "category TEXT NOT NULL UNIQUE)");
        for (const QString& name : categoryNames) {
            SQLite::Statement insert(db, "INSERT INTO product_categories (category) VALUES (?)");
            insert.bind(1, name.toStdString());
            insert.exec();
        }
        db.exec("PRAGMA user_version = 9");
    }
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    return bytes;
}

QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return errorText(e);
    }
    return QString();
}

// Leaves a database file as a crash in the middle of a large write does: half-written, with
// its hot journal beside it (the categories' names end in "!" there).
void leaveAsCrashed(const QString& dbFile) {
    QByteArray crashedDb, hotJournal;
    {
        SQLite::Database writer(dbFile.toStdString(), SQLite::OPEN_READWRITE);
        writer.exec("PRAGMA cache_size = 2");
        writer.exec("BEGIN");
        writer.exec("UPDATE product_categories SET category = category || '!'");
        writer.exec("CREATE TABLE bulk (x BLOB)");
        for (int i = 0; i < 200; ++i)
            writer.exec("INSERT INTO bulk VALUES (randomblob(2000))");
        crashedDb = readFile(dbFile);
        hotJournal = readFile(dbFile + "-journal");
        writer.exec("ROLLBACK");
    }
    writeFile(dbFile, crashedDb);
    writeFile(dbFile + "-journal", hotJournal);
}

// A shop backed up with one set of rows and files, then changed: the backup replaces a file,
// adds two (one in a new folder), and leaves the file added since then alone.
struct BackedUpShop {
    QString backup;
    Snapshot currentFiles;  // the "files" tree now
    Snapshot restoredFiles; // the "files" tree once the backup is restored
};

BackedUpShop backedUpShop(const TempDataFolder& tmp, const QString& outFolder) {
    BackedUpShop shop;
    addCategory("Yedekteki");
    writeFile(tmp.imagesFolder() + "/a.jpg", "backed up a");
    writeFile(tmp.imagesFolder() + "/b.jpg", "backed up b");
    writeFile(tmp.filesFolder() + "/documents/sub/c.pdf", "backed up c");
    shop.backup = outFolder + "/backup.zip";
    BackupService().createBackup(shop.backup);
    shop.restoredFiles = snapshotTree(tmp.filesFolder());

    liveDb().exec("DELETE FROM product_categories");
    addCategory("Güncel");
    writeFile(tmp.imagesFolder() + "/a.jpg", "current a");
    QFile::remove(tmp.imagesFolder() + "/b.jpg");
    QDir(tmp.filesFolder() + "/documents/sub").removeRecursively();
    writeFile(tmp.imagesFolder() + "/current.jpg", "current only");
    AppDatabase::instance().closeDatabase();
    shop.currentFiles = snapshotTree(tmp.filesFolder());
    shop.restoredFiles["images/current.jpg"] = "current only";
    return shop;
}

// The data folder's own entries, a staging folder's random part as "*".
QStringList dataFolderEntries(const TempDataFolder& tmp) {
    QStringList names =
        QDir(tmp.dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (QString& name : names)
        if (name.startsWith(".restore-") || name.startsWith(".backup-"))
            name = name.left(name.indexOf('-') + 1) + "*";
    return names;
}

// What the next start logs after a killed restore.
const QString kPutBackLine = "Restore interrupted: the previous data was put back";
const QString kKeptLine = "Restore interrupted after it finished: the restored data is kept";
const QString kStagedLine = "Removed the staging folder of an unfinished restore (.restore-";

const QString kNotZipError = "Yedekleme dosyası geçerli bir ZIP arşivi değil";
const QString kBadDbError = "Yedekleme dosyasındaki veritabanı bozuk veya geçersiz";
const QString kNotABackupError =
    "Seçilen dosya bir Selvano yedeği değil: içinde programın veritabanı (app.db) yok";

} // namespace

class TestBackupService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void suggestedFileName();
    void backupLayout_data();
    void backupLayout();
    void backupCopiesLiveDatabaseAndLeavesNoTemporaryFiles();
    void backupFailureKeepsExistingTarget_data();
    void backupFailureKeepsExistingTarget();
    void restoreBringsBackRowsAndFiles();
    void hostileOrBrokenArchive_data();
    void hostileOrBrokenArchive();
    void failedReloadPutsOldDataBack_data();
    void failedReloadPutsOldDataBack();
    void resetRemovesDatabaseAndFiles_data();
    void resetRemovesDatabaseAndFiles();
    void killedRestoreLeavesOldOrRestoredData_data();
    void killedRestoreLeavesOldOrRestoredData();
    void undoingRestoreDropsRestoredDatabasesJournal();
    void killedWorkLeavesNoDatabaseCopy_data();
    void killedWorkLeavesNoDatabaseCopy();
    void unusableJournalKeepsEverything_data();
    void unusableJournalKeepsEverything();
};

void TestBackupService::suggestedFileName() {
    QCOMPARE(BackupService::suggestedBackupFileName(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))),
             QString("yedekleme_2026-03-07_09-05-02.zip"));
}

void TestBackupService::backupLayout_data() {
    QTest::addColumn<QStringList>("storedFiles"); // relative to "files"
    QTest::addColumn<QByteArrayList>("expectedEntries");

    QTest::newRow("fresh installation") << QStringList() << QByteArrayList{"app.db"};
    QTest::newRow("nested, depth first by name")
        << QStringList{"images/z.jpg",
                       "images/m/inner.jpg",
                       "images/a.jpg",
                       "documents/fiş.pdf",
                       "top.txt",
                       "images/.hidden",
                       "receipts/empty/deeper/last.txt"}
        << QByteArrayList{"app.db",
                          "files/documents/fiş.pdf",
                          "files/images/.hidden",
                          "files/images/a.jpg",
                          "files/images/m/inner.jpg",
                          "files/images/z.jpg",
                          "files/receipts/empty/deeper/last.txt",
                          "files/top.txt"};
}

void TestBackupService::backupLayout() {
    QFETCH(QStringList, storedFiles);
    QFETCH(QByteArrayList, expectedEntries);
    TempDataFolder tmp;
    liveDb();
    for (const QString& name : storedFiles)
        writeFile(tmp.filesFolder() + "/" + name, "bytes of " + name.toUtf8());
    // Links and empty folders get no entries.
    QDir().mkpath(tmp.filesFolder() + "/images/empty");
    QFile::link(tmp.dbFile(), tmp.imagesFolder() + "/link-to-db");
    QFile::link(tmp.root(), tmp.imagesFolder() + "/link-to-folder");

    QTemporaryDir out;
    const QString target = out.path() + "/backup.zip";
    LogCapture log;
    QCOMPARE(BackupService().createBackup(target), target);
    QCOMPARE(log.lines(), QStringList{"Backup created: " + target});

    const auto entries = readZip(target);
    QCOMPARE(namesOf(entries), expectedEntries);
    for (const auto& entry : entries) {
        QCOMPARE(entry.method, int(ZIP_CM_DEFLATE));
        if (entry.name != "app.db")
            QCOMPARE(entry.data, "bytes of " + entry.name.mid(6));
    }
}

void TestBackupService::backupCopiesLiveDatabaseAndLeavesNoTemporaryFiles() {
    TempDataFolder tmp;
    addCategory("Kılıf");
    addCategory("Şarj");
    setCompanyName("Usta Tamir");
    writeFile(tmp.imagesFolder() + "/photo.jpg", "jpeg");
    const Snapshot dataBefore = snapshotTree(tmp.dataFolder());

    QTemporaryDir out;
    BackupService().createBackup(out.path() + "/b.zip");

    // The live connection stays usable and the data folder is as it was.
    QVERIFY(AppDatabase::instance().isOpen());
    QCOMPARE(snapshotTree(tmp.dataFolder()), dataBefore);
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"b.zip"});

    const auto entries = readZip(out.path() + "/b.zip");
    QCOMPARE(entries.first().name, QByteArray("app.db"));
    writeFile(out.path() + "/copy.db", entries.first().data);
    SQLite::Database copy((out.path() + "/copy.db").toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(copy.execAndGet("PRAGMA quick_check").getString(), std::string("ok"));
    QCOMPARE(copy.execAndGet("PRAGMA user_version").getInt(), AppDatabase::kSchemaVersion);
    QCOMPARE(categories(copy), QStringList({"Kılıf", "Şarj"}));
    QCOMPARE(copy.execAndGet("SELECT name FROM company_info").getString(),
             std::string("Usta Tamir"));
}

void TestBackupService::backupFailureKeepsExistingTarget_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("existing file is replaced") << "none" << QString();
    QTest::newRow("database missing") << "no database"
                                      << "Veritabanı dosyası bulunamadı";
    QTest::newRow("target inside data folder")
        << "inside data"
        << "Yedekleme dosyası veri klasörünün içine kaydedilemez";
    QTest::newRow("target inside files folder")
        << "inside files"
        << "Yedekleme dosyası veri klasörünün içine kaydedilemez";
    QTest::newRow("target is a folder") << "folder"
                                        << "cannot move";
    QTest::newRow("database being written by another connection")
        << "busy"
        << "Veritabanı başka bir işlem tarafından kullanılıyor";
}

void TestBackupService::backupFailureKeepsExistingTarget() {
    QFETCH(QString, failure);
    QFETCH(QString, expectedError);
    TempDataFolder tmp;
    addCategory("Ekran");
    QTemporaryDir out;
    QString target = out.path() + "/backup.zip";
    if (failure == "folder") {
        writeFile(target + "/inside.txt", "kept");
    } else if (failure == "inside data" || failure == "inside files") {
        target = (failure == "inside data" ? tmp.dataFolder() : tmp.imagesFolder()) + "/b.zip";
    } else {
        writeFile(target, "an older backup");
    }
    if (failure == "no database") {
        AppDatabase::instance().closeDatabase();
        QFile::remove(tmp.dbFile());
    }
    // Another program in the middle of a large write: the file on disk is half-written. The
    // write is rolled back when the writer goes, after the checks.
    std::optional<SQLite::Database> writer;
    if (failure == "busy") {
        writer.emplace(tmp.dbFile().toStdString(), SQLite::OPEN_READWRITE);
        writer->exec("PRAGMA cache_size = 2");
        writer->exec("BEGIN");
        writer->exec("CREATE TABLE bulk (x BLOB)");
        for (int i = 0; i < 200; ++i)
            writer->exec("INSERT INTO bulk VALUES (randomblob(2000))");
    }
    const Snapshot rootBefore = snapshotTree(tmp.root());
    const Snapshot outBefore = snapshotTree(out.path());

    LogCapture log;
    const QString error = errorOf([&] { BackupService().createBackup(target); });

    if (expectedError.isEmpty()) {
        QCOMPARE(error, QString());
        QCOMPARE(namesOf(readZip(target)), QByteArrayList{"app.db"});
        QCOMPARE(snapshotTree(out.path()).keys(), outBefore.keys());
        return;
    }
    QVERIFY2(error.startsWith(expectedError), qPrintable(error));
    QCOMPARE(log.lines(), QStringList{"Error creating backup: " + error});
    QCOMPARE(snapshotTree(out.path()), outBefore);
    QCOMPARE(snapshotTree(tmp.root()), rootBefore);
}

void TestBackupService::restoreBringsBackRowsAndFiles() {
    TempDataFolder tmp;
    addCategory("Kılıf");
    addCategory("Batarya");
    setCompanyName("Usta Tamir");
    writeFile(tmp.imagesFolder() + "/a.jpg", "photo a");
    writeFile(tmp.filesFolder() + "/documents/fatura.pdf", "invoice");
    QTemporaryDir out;
    const QString backup = out.path() + "/b.zip";
    BackupService().createBackup(backup);
    const Snapshot atBackup = snapshotTree(tmp.filesFolder());

    // Changes after the backup: rows and files; a file added later stays after the restore.
    liveDb().exec("DELETE FROM product_categories");
    addCategory("Sonradan");
    setCompanyName("Başka");
    writeFile(tmp.imagesFolder() + "/a.jpg", "changed");
    QFile::remove(tmp.filesFolder() + "/documents/fatura.pdf");
    writeFile(tmp.imagesFolder() + "/later.jpg", "added later");
    // The old database as a crash left it: a hot journal beside a half-written file. Left
    // beside the restored file, that journal would be rolled back into it.
    AppDatabase::instance().closeDatabase();
    leaveAsCrashed(tmp.dbFile());

    LogCapture log;
    int reloads = 0;
    BackupService().restoreBackup(backup, [&] {
        ++reloads;
        liveDb();
    });

    QCOMPARE(reloads, 1);
    QCOMPARE(log.lines().last(), QString("Backup restored successfully"));
    QCOMPARE(categories(liveDb()), QStringList({"Kılıf", "Batarya"}));
    QCOMPARE(companyName(), QString("Usta Tamir"));
    Snapshot expected = atBackup;
    expected["images/later.jpg"] = "added later";
    QCOMPARE(snapshotTree(tmp.filesFolder()), expected);
    QCOMPARE(
        QDir(tmp.dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"app.db", "files"}));
}

void TestBackupService::hostileOrBrokenArchive_data() {
    QTest::addColumn<QList<ZipEntry>>("entries"); // "{root}" and "{db}" filled in by the test
    QTest::addColumn<QString>("mangle");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expectedError");        // empty: the restore goes through
    QTest::addColumn<QStringList>("expectedNewFiles"); // relative to the data folder

    const QString none;
    const ZipEntry good{"files/images/good.jpg", "good"};
    const ZipEntry db{"app.db", "{db}"};
    QTest::newRow("parent folder escape")
        << QList<ZipEntry>{db, {"files/../../x", "evil"}, {"files/images/../../../y", "evil"}}
        << none << none << none << QStringList();
    QTest::newRow("absolute names") << QList<ZipEntry>{db,
                                                       {"{root}/abs1", "evil"},
                                                       {"files/{root}/abs2", "evil"},
                                                       {"files//abs3", "evil"}}
                                    << none << none << none << QStringList();
    QTest::newRow("backslashes") << QList<ZipEntry>{db,
                                                    {"files\\..\\..\\x", "evil"},
                                                    {"files/images\\..\\..\\..\\y", "evil"}}
                                 << none << none << none << QStringList();
    QTest::newRow("empty and dot parts") << QList<ZipEntry>{db,
                                                            {"files/", "evil"},
                                                            {"files/images//z", "evil"},
                                                            {"files/./z", "evil"}}
                                         << none << none << none << QStringList();
    QTest::newRow("file through a link entry")
        << QList<ZipEntry>{db,
                           {"files/images/out", "{root}", ZipEntry::Link},
                           {"files/images/out/evil.txt", "evil"},
                           {"files/up", "../..", ZipEntry::Link},
                           {"files/up/x", "evil"}}
        << none << none << none << QStringList();
    QTest::newRow("folder entries skipped, rest restored")
        << QList<ZipEntry>{{"files/images/", "", ZipEntry::Folder},
                           {"files/newfolder/", "", ZipEntry::Folder},
                           good,
                           db}
        << none << none << none << QStringList{"files/images/good.jpg"};
    // Some other archive: nothing of it is a backup of the program.
    QTest::newRow("two photos, no database")
        << QList<ZipEntry>{{"IMG_0001.jpg", "photo"}, {"IMG_0002.jpg", "photo"}} << none << none
        << kNotABackupError << QStringList();
    QTest::newRow("stored files, no database")
        << QList<ZipEntry>{good, {"files/documents/a.pdf", "pdf"}} << none << none
        << kNotABackupError << QStringList();
    QTest::newRow("database in a folder") << QList<ZipEntry>{{"yedek/app.db", "{db}"}, good} << none
                                          << none << kNotABackupError << QStringList();
    QTest::newRow("database entry a folder")
        << QList<ZipEntry>{{"app.db/", "", ZipEntry::Folder}, good} << none << none
        << kNotABackupError << QStringList();
    QTest::newRow("database entry not SQLite")
        << QList<ZipEntry>{good, {"app.db", "this is not a database file at all"}} << none << none
        << kBadDbError << QStringList();
    QTest::newRow("empty database entry")
        << QList<ZipEntry>{{"app.db", ""}, good} << none << none << kBadDbError << QStringList();
    QTest::newRow("truncated archive") << QList<ZipEntry>{{"app.db", "{db}"}, good} << "truncate"
                                       << none << kNotZipError << QStringList();
    QTest::newRow("damaged entry data")
        << QList<ZipEntry>{{"app.db", "{db}"},
                           good,
                           {"files/images/damaged.jpg", "DAMAGE-ME-0123456789", ZipEntry::File,
                            true}}
        << "damage" << none << "Yedekleme dosyası bozuk veya eksik" << QStringList();
    QTest::newRow("not a zip") << QList<ZipEntry>() << "text" << none << kNotZipError
                               << QStringList();
    QTest::newRow("no file") << QList<ZipEntry>() << "missing" << none
                             << "Yedekleme dosyası bulunamadı" << QStringList();
    QTest::newRow("existing link in files points outside")
        << QList<ZipEntry>{{"app.db", "{db}"}, {"files/images/a.jpg", "evil"}} << none
        << "images link"
        << "Veri klasöründe sembolik bağlantı bulunduğu için geri yükleme yapılmadı"
        << QStringList();
}

void TestBackupService::hostileOrBrokenArchive() {
    QFETCH(QList<ZipEntry>, entries);
    QFETCH(QString, mangle);
    QFETCH(QString, setup);
    QFETCH(QString, expectedError);
    QFETCH(QStringList, expectedNewFiles);

    TempDataFolder tmp;
    addCategory("Eski");
    writeFile(tmp.imagesFolder() + "/kept.jpg", "kept");
    if (setup == "images link") {
        QDir(tmp.imagesFolder()).removeRecursively();
        QDir().mkpath(tmp.root() + "/outside");
        QVERIFY(QFile::link(tmp.root() + "/outside", tmp.imagesFolder()));
    }
    const QByteArray dbBytes = validDatabaseBytes(tmp.root(), {"Yedek"});
    for (ZipEntry& entry : entries) {
        entry.name.replace("{root}", tmp.root().toUtf8());
        entry.data.replace("{root}", tmp.root().toUtf8());
        if (entry.data == "{db}")
            entry.data = dbBytes;
    }

    QTemporaryDir out;
    const QString archive = out.path() + "/hostile.zip";
    if (mangle == "text") {
        writeFile(archive, "PK\x03\x04 but then only plain text, no archive here");
    } else if (mangle != "missing") {
        writeZip(archive, entries);
        QByteArray bytes = readFile(archive);
        if (mangle == "truncate")
            bytes.truncate(bytes.size() / 2);
        if (mangle == "damage") {
            const qsizetype at = bytes.indexOf("DAMAGE-ME");
            QVERIFY(at > 0);
            bytes[at + 12] = 'X';
        }
        writeFile(archive, bytes);
    }

    const Snapshot before = snapshotTree(tmp.root());
    LogCapture log;
    int reloads = 0;
    const QString error = errorOf([&] {
        BackupService().restoreBackup(archive, [&] {
            ++reloads;
            liveDb();
        });
    });

    QCOMPARE(error, expectedError);
    Snapshot expected = before;
    for (const QString& name : expectedNewFiles)
        expected["data/" + name] = "good";
    Snapshot after = snapshotTree(tmp.root());
    if (expectedError.isEmpty()) {
        // The database is the archive's now (reopened, so not byte for byte).
        after.remove("data/app.db");
        expected.remove("data/app.db");
    }
    QCOMPARE(after, expected);
    QVERIFY(!QFileInfo::exists("/x") && !QFileInfo::exists("/y"));
    if (expectedError.isEmpty()) {
        QCOMPARE(reloads, 1);
        QCOMPARE(log.startingWith("Error restoring backup: "), QStringList());
        QCOMPARE(log.lines().last(), QString("Backup restored successfully"));
    } else {
        // Refused before the connection was touched.
        QCOMPARE(reloads, 0);
        QVERIFY(AppDatabase::instance().isOpen());
        QCOMPARE(log.lines(), QStringList{"Error restoring backup: " + error});
    }
    QCOMPARE(categories(liveDb()),
             expectedError.isEmpty() ? QStringList{"Yedek"} : QStringList{"Eski"});
}

void TestBackupService::failedReloadPutsOldDataBack_data() {
    QTest::addColumn<bool>("secondReloadFails");
    QTest::newRow("old data reloads") << false;
    QTest::newRow("old data fails to reload too") << true;
}

void TestBackupService::failedReloadPutsOldDataBack() {
    QFETCH(bool, secondReloadFails);
    TempDataFolder tmp;
    addCategory("Yedekteki");
    writeFile(tmp.imagesFolder() + "/a.jpg", "backed up");
    writeFile(tmp.imagesFolder() + "/b.jpg", "backed up");
    QTemporaryDir out;
    const QString backup = out.path() + "/b.zip";
    BackupService().createBackup(backup);

    liveDb().exec("DELETE FROM product_categories");
    addCategory("Güncel");
    writeFile(tmp.imagesFolder() + "/a.jpg", "current");
    QFile::remove(tmp.imagesFolder() + "/b.jpg");
    const Snapshot before = snapshotTree(tmp.root());

    LogCapture log;
    QStringList seen;
    const QString error = errorOf([&] {
        BackupService().restoreBackup(backup, [&] {
            seen << categories(liveDb()).join(",");
            if (seen.size() == 1)
                throw std::runtime_error("load failed");
            if (secondReloadFails)
                throw std::runtime_error("load failed again");
        });
    });

    // The first call saw the restored database, the second the old one put back.
    QCOMPARE(seen, QStringList({"Yedekteki", "Güncel"}));
    QCOMPARE(error, QString("Geri yükleme tamamlanamadı, önceki veriler geri "
                            "getirildi: load failed"));
    QStringList expectedLog;
    if (secondReloadFails)
        expectedLog << "Error restoring backup: load failed again";
    expectedLog << "Error restoring backup: " + error;
    QCOMPARE(log.startingWith("Error restoring backup: "), expectedLog);
    QCOMPARE(log.startingWith("Backup restored"), QStringList());
    AppDatabase::instance().closeDatabase();
    QCOMPARE(snapshotTree(tmp.root()), before);
    QCOMPARE(categories(liveDb()), QStringList{"Güncel"});
}

void TestBackupService::resetRemovesDatabaseAndFiles_data() {
    QTest::addColumn<QString>("link"); // where a link to an outside folder sits
    QTest::newRow("plain") << "";
    QTest::newRow("link inside files") << "files/images/outside";
    QTest::newRow("files itself a link") << "files";
}

void TestBackupService::resetRemovesDatabaseAndFiles() {
    QFETCH(QString, link);
    TempDataFolder tmp;
    addCategory("Silinecek");
    writeFile(tmp.imagesFolder() + "/a.jpg", "photo");
    writeFile(tmp.filesFolder() + "/documents/sub/d.pdf", "doc");
    writeFile(tmp.root() + "/outside/precious.txt", "must stay");
    if (!link.isEmpty()) {
        const QString at = tmp.dataFolder() + "/" + link;
        QDir(at).removeRecursively();
        QVERIFY(QFile::link(tmp.root() + "/outside", at));
    }
    // Idle in rollback-journal mode, SQLite does not look at these until the next write.
    writeFile(tmp.dbFile() + "-journal", "stale");
    writeFile(tmp.dbFile() + "-wal", "stale");
    QVERIFY(AppDatabase::instance().isOpen());

    LogCapture log;
    BackupService().resetFiles();

    QVERIFY(!AppDatabase::instance().isOpen());
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(snapshotTree(tmp.dataFolder()), Snapshot());
    QCOMPARE(readFile(tmp.root() + "/outside/precious.txt"), QByteArray("must stay"));

    // Reopening starts from an empty database and fresh folders.
    liveDb();
    QCOMPARE(categories(liveDb()), QStringList());
    QCOMPARE(liveDb().execAndGet("SELECT kdv_rate FROM company_info").getDouble(), 20.0);
    const Snapshot fresh = snapshotTree(tmp.filesFolder());
    QCOMPARE(fresh.keys(), QStringList({"documents", "images", "receipts"}));
}

void TestBackupService::killedRestoreLeavesOldOrRestoredData_data() {
    QTest::addColumn<QString>("killAt"); // empty: the restore runs to its end
    QTest::addColumn<QStringList>("leftAtKill");
    QTest::addColumn<bool>("restored");     // the next start shows the backup's data
    QTest::addColumn<QString>("startLine"); // how the next start's one line begins

    const QStringList journal{".restore-*", ".restore.journal", "app.db", "files"};
    // The moves: the old database aside, the restored one in, documents/sub/c.pdf in, the old
    // images/a.jpg aside, the restored one in, images/b.jpg in.
    QTest::newRow("after staging")
        << "restore-staged" << QStringList{".restore-*", "app.db", "files"} << false << kStagedLine;
    QTest::newRow("journal written, nothing moved")
        << "restore-journal-written" << journal << false << kPutBackLine;
    QTest::newRow("old database aside, none in its place")
        << "restore-move#1" << QStringList{".restore-*", ".restore.journal", "files"} << false
        << kPutBackLine;
    QTest::newRow("restored database in, no file yet")
        << "restore-move#2" << journal << false << kPutBackLine;
    QTest::newRow("between the two moves of one file")
        << "restore-move#4" << journal << false << kPutBackLine;
    QTest::newRow("every move done, before the reload")
        << "restore-moved" << journal << false << kPutBackLine;
    QTest::newRow("reloaded, not yet kept")
        << "restore-reloaded" << journal << false << kPutBackLine;
    QTest::newRow("kept, old data not yet removed")
        << "restore-committed" << journal << true << kKeptLine;
    QTest::newRow("old data removed, journal not")
        << "restore-staging-removed" << QStringList{".restore.journal", "app.db", "files"} << true
        << kKeptLine;
    QTest::newRow("not killed") << "" << QStringList{"app.db", "files"} << true << "";
}

void TestBackupService::killedRestoreLeavesOldOrRestoredData() {
    QFETCH(QString, killAt);
    QFETCH(QStringList, leftAtKill);
    QFETCH(bool, restored);
    QFETCH(QString, startLine);
    TempDataFolder tmp;
    QTemporaryDir out;
    const BackedUpShop shop = backedUpShop(tmp, out.path());

    QCOMPARE(runStorageWorker(tmp, {"restore", shop.backup}, killAt), !killAt.isEmpty());
    QCOMPARE(dataFolderEntries(tmp), leftAtKill);

    // The next start.
    LogCapture log;
    liveDb();
    QStringList recovery = log.startingWith("Restore interrupted");
    recovery << log.startingWith("Removed");
    if (startLine.isEmpty()) {
        QCOMPARE(recovery, QStringList());
    } else {
        QCOMPARE(recovery.size(), 1);
        QVERIFY2(recovery.first().startsWith(startLine), qPrintable(recovery.first()));
    }
    QCOMPARE(categories(liveDb()), QStringList{restored ? "Yedekteki" : "Güncel"});
    QCOMPARE(snapshotTree(tmp.filesFolder()), restored ? shop.restoredFiles : shop.currentFiles);
    QCOMPARE(dataFolderEntries(tmp), QStringList({"app.db", "files"}));
}

// Killed while the restored database was being written (upgraded, say): the journal beside it
// is the restored file's own, and rolled into the previous file it would damage that.
void TestBackupService::undoingRestoreDropsRestoredDatabasesJournal() {
    TempDataFolder tmp;
    addCategory("Güncel");
    AppDatabase::instance().closeDatabase();
    writeFile(tmp.dataFolder() + "/.restore-t/old/app.db", readFile(tmp.dbFile()));
    writeFile(tmp.dbFile(), validDatabaseBytes(tmp.root(), {"Yedekteki"}));
    leaveAsCrashed(tmp.dbFile());
    writeFile(tmp.dataFolder() + "/.restore.journal",
              R"({"staging":".restore-t","state":"moving","newFolders":[],"moves":[)"
              R"(["app.db",".restore-t/old/app.db"],[".restore-t/new/app.db","app.db"]]})");

    LogCapture log;
    QCOMPARE(categories(liveDb()), QStringList{"Güncel"});
    QCOMPARE(liveDb().execAndGet("PRAGMA quick_check").getString(), std::string("ok"));
    QCOMPARE(log.startingWith("Restore interrupted"), QStringList{kPutBackLine});
    QCOMPARE(dataFolderEntries(tmp), QStringList({"app.db", "files"}));
}

void TestBackupService::killedWorkLeavesNoDatabaseCopy_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("killAt");
    QTest::addColumn<QString>("leftover"); // what the kill leaves in the data folder
    QTest::addColumn<bool>("reset");       // a reset follows; otherwise the next start

    QTest::newRow("backup after its snapshot, next start") << "backup"
                                                           << "backup-snapshot"
                                                           << ".backup-*" << false;
    QTest::newRow("backup after its snapshot, reset") << "backup"
                                                      << "backup-snapshot"
                                                      << ".backup-*" << true;
    QTest::newRow("restore after staging, reset") << "restore"
                                                  << "restore-staged"
                                                  << ".restore-*" << true;
    QTest::newRow("restore between moves, reset") << "restore"
                                                  << "restore-move#4"
                                                  << ".restore-*" << true;
}

void TestBackupService::killedWorkLeavesNoDatabaseCopy() {
    QFETCH(QString, operation);
    QFETCH(QString, killAt);
    QFETCH(QString, leftover);
    QFETCH(bool, reset);
    TempDataFolder tmp;
    QTemporaryDir out;
    const BackedUpShop shop = backedUpShop(tmp, out.path());
    const QString target = out.path() + "/killed.zip";

    QVERIFY(
        runStorageWorker(tmp, {operation, operation == "backup" ? target : shop.backup}, killAt));
    QVERIFY2(dataFolderEntries(tmp).contains(leftover),
             qPrintable(dataFolderEntries(tmp).join(' ')));

    LogCapture log;
    if (reset) {
        BackupService().resetFiles();
        QCOMPARE(snapshotTree(tmp.dataFolder()), Snapshot());
    }
    liveDb();
    QCOMPARE(dataFolderEntries(tmp), QStringList({"app.db", "files"}));
    QCOMPARE(categories(liveDb()), reset ? QStringList() : QStringList{"Güncel"});
    if (operation == "backup") {
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(
            log.startingWith("Removed the database copy of an unfinished backup: .backup-").size(),
            reset ? 0 : 1);
    }
}

void TestBackupService::unusableJournalKeepsEverything_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::newRow("not a journal") << QByteArray("{\"staging\": \".restore-ab");
    QTest::newRow("staging folder outside the data folder")
        << QByteArray(R"({"staging":".restore-x/../../outside","state":"moving",)"
                      R"("newFolders":[],"moves":[]})");
    QTest::newRow("staging folder gone while files had moved")
        << QByteArray(R"({"staging":".restore-gone","state":"moving","newFolders":[],)"
                      R"("moves":[["app.db",".restore-gone/old/app.db"]]})");
}

// A journal that cannot be followed is left for a person to look at: the database does not
// open (so no empty one appears), nothing is deleted, and only a reset clears it away.
void TestBackupService::unusableJournalKeepsEverything() {
    QFETCH(QByteArray, journal);
    TempDataFolder tmp;
    addCategory("Güncel");
    AppDatabase::instance().closeDatabase();
    writeFile(tmp.root() + "/outside/precious.txt", "must stay");
    writeFile(tmp.dataFolder() + "/.restore-x/old/app.db", "kept");
    writeFile(tmp.dataFolder() + "/.restore.journal", journal);
    const Snapshot before = snapshotTree(tmp.root());

    QVERIFY_THROWS_EXCEPTION(std::exception, liveDb());
    QVERIFY(!AppDatabase::instance().isOpen());
    QCOMPARE(snapshotTree(tmp.root()), before);

    BackupService().resetFiles();
    QCOMPARE(snapshotTree(tmp.dataFolder()), Snapshot());
    QCOMPARE(readFile(tmp.root() + "/outside/precious.txt"), QByteArray("must stay"));
    QCOMPARE(categories(liveDb()), QStringList());
}

QTEST_GUILESS_MAIN(TestBackupService)
#include "test_backup_service.moc"
