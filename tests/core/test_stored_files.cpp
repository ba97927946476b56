#include "builders.h"
#include "database/app_database.h"
#include "database/stored_files.h"
#include "providers/app_provider.h"
#include "services/file_service.h"
#include "test_support.h"
#include "utils/file_system.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <SQLiteCpp/Statement.h>

#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

const QDateTime kDay(QDate(2026, 5, 4), QTime(10, 0));

Product productWith(const QString& id, const QString& name, const std::optional<QString>& photo) {
    return product(id, name,
                   {.category = QStringLiteral("Kılıf"),
                    .barcode = QStringLiteral("86900000") + id,
                    .imagePath = photo});
}

// Every file under the folder, hidden ones too, relative to it and sorted.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The paths the rows of the crash fixture name, read straight from the tables.
QStringList namedPaths() {
    QStringList named;
    SQLite::Database& db = AppDatabase::instance().database();
    for (const char* sql : {"SELECT image_path FROM products WHERE image_path IS NOT NULL",
                            "SELECT document_path FROM expenses WHERE document_path IS NOT NULL"}) {
        SQLite::Statement query(db, sql);
        while (query.executeStep())
            named << QString::fromStdString(query.getColumn(0).getString());
    }
    return named;
}

} // namespace

class TestStoredFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void storedFileLocation_data();
    void storedFileLocation();
    void onlyFilesInsideAreRead_data();
    void onlyFilesInsideAreRead();
    void fileStaysWhileAnotherRowNamesIt_data();
    void fileStaysWhileAnotherRowNamesIt();
    void copyIsUnsavedUntilARowNamesIt();
    void openRemovesOnlyWhatACrashedRunListed();
    void killedChangeLeavesNoUnnamedFile_data();
    void killedChangeLeavesNoUnnamedFile();
};

// Rows of another installation (a backup restored on a new computer, a moved program) name
// their files by that installation's paths: each is found at its place in this files folder.
void TestStoredFiles::storedFileLocation_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // "=" for the path as it is
    const QString here = "/new/shop/data/files";
    QTest::newRow("this installation's") << here + "/images/a.jpg"
                                         << "=";
    QTest::newRow("another installation's photo")
        << "/home/eski/Selvano/data/files/images/image_1_2.jpg" << here + "/images/image_1_2.jpg";
    QTest::newRow("another installation's document")
        << "/media/usb/data/files/documents/document_1_2.pdf"
        << here + "/documents/document_1_2.pdf";
    QTest::newRow("a Windows installation's")
        << "C:\\Users\\Usta\\Selvano\\data\\files\\images\\company_logo.jpg"
        << here + "/images/company_logo.jpg";
    QTest::newRow("a folder called files above the installation")
        << "/home/files/Selvano/data/files/receipts/r.pdf" << here + "/receipts/r.pdf";
    QTest::newRow("in a subfolder of a stored folder")
        << "/old/data/files/images/alt/b.jpg" << here + "/images/alt/b.jpg";
    QTest::newRow("dots that climb out stay out") << "/old/data/files/images/../../../../etc/passwd"
                                                  << "=";
    QTest::newRow("outside any files folder") << "/home/usta/Resimler/a.jpg"
                                              << "=";
    QTest::newRow("a files folder without a stored folder") << "/etc/files/passwd"
                                                            << "=";
    QTest::newRow("a stored folder's name only") << "/old/data/files/images"
                                                 << "=";
    QTest::newRow("web address") << "https://example.com/data/files/images/a.jpg"
                                 << "=";
    QTest::newRow("empty") << ""
                           << "=";
}

void TestStoredFiles::storedFileLocation() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(selvano::storedFileLocation("/new/shop/data/files", path),
             expected == "=" ? path : expected);
}

// A row may name any path (a restored backup, a database edited by hand): a stored file is read
// only where it resolves, links followed, to a file inside this files folder; anything else is
// a missing file, and the file service never opens it either.
void TestStoredFiles::onlyFilesInsideAreRead_data() {
    QTest::addColumn<QString>("path");     // {files}, {data} and {outside} are replaced
    QTest::addColumn<QString>("expected"); // the file read, empty for none
    const QString nul(QChar(0));
    QTest::newRow("this installation's") << "{files}/images/a.png"
                                         << "{files}/images/a.png";
    QTest::newRow("another installation's") << "/eski/bilgisayar/data/files/images/a.png"
                                            << "{files}/images/a.png";
    QTest::newRow("a Windows installation's") << "C:\\Selvano\\data\\files\\images\\a.png"
                                              << "{files}/images/a.png";
    QTest::newRow("dots that stay inside") << "{files}/images/../images/./a.png"
                                           << "{files}/images/a.png";
    QTest::newRow("a link to a file inside") << "{files}/images/ayni.png"
                                             << "{files}/images/a.png";

    QTest::newRow("climbing out, relative") << "../../../../../../etc/passwd"
                                            << "";
    QTest::newRow("relative to the program") << "images/a.png"
                                             << "";
    QTest::newRow("absolute, elsewhere") << "{outside}/gizli.png"
                                         << "";
    QTest::newRow("the database file") << "{data}/app.db"
                                       << "";
    QTest::newRow("beside the files folder") << "{data}/gizli.png"
                                             << "";
    QTest::newRow("climbing out of this files folder") << "{files}/images/../../gizli.png"
                                                       << "";
    QTest::newRow("climbing out of another installation's")
        << "{outside}/eski/data/files/../../../gizli.png"
        << "";
    QTest::newRow("climbing out of another installation's images")
        << "{outside}/eski/data/files/images/../../../../gizli.png"
        << "";
    QTest::newRow("a link pointing out") << "{files}/images/link.png"
                                         << "";
    QTest::newRow("a link to a link pointing out") << "{files}/images/link2.png"
                                                   << "";
    QTest::newRow("through a linked folder pointing out") << "{files}/images/klasor/gizli.png"
                                                          << "";
    QTest::newRow("another installation's path to a link out") << "/eski/data/files/images/link.png"
                                                               << "";
    QTest::newRow("cut at NUL after an outside file")
        << "{outside}/gizli.png" + nul + "/files/images/a.png"
        << "";
    QTest::newRow("cut at NUL after an inside file") << "{files}/images/a.png" + nul + ".jpg"
                                                     << "";
    QTest::newRow("NUL then dots") << "{files}/images/a.png" + nul + "/../../../gizli.png"
                                   << "";
    QTest::newRow("the files folder") << "{files}"
                                      << "";
    QTest::newRow("a folder inside") << "{files}/images"
                                     << "";
    QTest::newRow("missing inside") << "{files}/images/yok.png"
                                    << "";
    QTest::newRow("web address") << "https://example.com/files/images/a.png"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStoredFiles::onlyFilesInsideAreRead() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    TempDataFolder tmp;
    AppDatabase::instance().database(); // makes the folders
    QTemporaryDir outside;
    writeFile(outside.path() + "/gizli.png", "user's own picture");
    QVERIFY(QDir().mkpath(outside.path() + "/eski/data/files/images"));
    writeFile(tmp.dataFolder() + "/gizli.png", "not a stored file");
    writeFile(tmp.imagesFolder() + "/a.png", "stored picture");
    QVERIFY(QFile::link(tmp.imagesFolder() + "/a.png", tmp.imagesFolder() + "/ayni.png"));
    QVERIFY(QFile::link(outside.path() + "/gizli.png", tmp.imagesFolder() + "/link.png"));
    QVERIFY(QFile::link(tmp.imagesFolder() + "/link.png", tmp.imagesFolder() + "/link2.png"));
    QVERIFY(QFile::link(outside.path(), tmp.imagesFolder() + "/klasor"));
    auto filled = [&](QString text) {
        return text.replace("{files}", tmp.filesFolder())
            .replace("{data}", tmp.dataFolder())
            .replace("{outside}", outside.path());
    };
    path = filled(path);
    QCOMPARE(AppDatabase::instance().locateStoredFile(path), filled(expected));
    if (expected.isEmpty())
        QVERIFY(FileService().openRefusal(path).has_value());
}

// A shop whose rows share photo files (a restored backup, an imported shop): a change that
// frees a file in one row deletes it only when no row of any table names it any more.
void TestStoredFiles::fileStaysWhileAnotherRowNamesIt_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("sharer"); // the other row naming the file, or "none"
    QTest::addColumn<bool>("kept");
    for (const char* change : {"product photo replaced", "product deleted", "trade deleted",
                               "expense deleted", "logo removed"})
        QTest::newRow(qPrintable(QString(change) + ", no other row")) << change << "none" << false;
    for (const char* sharer :
         {"product", "trade photos", "service job photos", "expense document", "company logo",
          "staff photo", "product, path spelled another way",
          "product, another installation's path", "trade photos, a Windows installation's path"})
        QTest::newRow(qPrintable(QString("product photo replaced, also named by: ") + sharer))
            << "product photo replaced" << sharer << true;
    QTest::newRow("product deleted, also named by: trade photos") << "product deleted"
                                                                  << "trade photos" << true;
    QTest::newRow("trade deleted, also named by: product") << "trade deleted"
                                                           << "product" << true;
    QTest::newRow("expense deleted, also named by: service job photos")
        << "expense deleted"
        << "service job photos" << true;
    QTest::newRow("logo removed, also named by: product") << "logo removed"
                                                          << "product" << true;
}

void TestStoredFiles::fileStaysWhileAnotherRowNamesIt() {
    QFETCH(QString, change);
    QFETCH(QString, sharer);
    QFETCH(bool, kept);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const QString shared = tmp.imagesFolder() + "/image_shared.jpg";
    writeFile(shared, "photo");
    const QString other = tmp.imagesFolder() + "/image_other.jpg";
    writeFile(other, "other");

    // The row the change is made to.
    if (change.startsWith("product"))
        provider->addProduct(productWith("1", "Kılıf", shared));
    else if (change == "trade deleted")
        provider->addDeviceTransaction(trade("t1", "Ali", kDay, {.photos = {shared}}));
    else if (change == "expense deleted")
        provider->addExpense(expense("e1", "Kira", kDay, {.amount = 5, .document = shared}));
    else
        provider->updateCompanyInfo(CompanyInfo().copyWith({.logo = shared}));

    // The other row naming the same file.
    if (sharer == "product") {
        provider->addProduct(productWith("2", "Kapak", shared));
    } else if (sharer == "product, path spelled another way") {
        provider->addProduct(productWith("2", "Kapak", tmp.imagesFolder() + "/./image_shared.jpg"));
    } else if (sharer == "product, another installation's path") {
        provider->addProduct(
            productWith("2", "Kapak", "/eski/bilgisayar/data/files/images/image_shared.jpg"));
    } else if (sharer == "trade photos, a Windows installation's path") {
        provider->addDeviceTransaction(
            trade("t2", "Veli", kDay,
                  {.photos = {other, "C:\\Selvano\\data\\files\\images\\image_shared.jpg"}}));
    } else if (sharer == "trade photos") {
        provider->addDeviceTransaction(trade("t2", "Veli", kDay, {.photos = {other, shared}}));
    } else if (sharer == "service job photos") {
        Device d = job("d1", "Ayşe", kDay);
        d.photos = {shared};
        provider->addDevice(d);
    } else if (sharer == "expense document") {
        provider->addExpense(expense("e2", "Kira", kDay, {.amount = 1, .document = shared}));
    } else if (sharer == "company logo") {
        provider->updateCompanyInfo(CompanyInfo().copyWith({.logo = shared}));
    } else if (sharer == "staff photo") {
        Personnel person;
        person.id = "s1";
        person.name = "Usta";
        person.photoPath = shared;
        provider->addPersonnel(person);
    }
    QVERIFY(QFileInfo::exists(shared));

    if (change == "product photo replaced")
        provider->updateProduct(productWith("1", "Kılıf", other));
    else if (change == "product deleted")
        provider->deleteProduct("1");
    else if (change == "trade deleted")
        provider->deleteDeviceTransaction("t1");
    else if (change == "expense deleted")
        provider->deleteExpense("e1");
    else {
        // As the settings page removes the logo: the row first, then its file.
        provider->updateStoredCompanyInfo(
            [](const CompanyInfo& stored) { return stored.copyWith({.logo = QString()}); });
        provider->deleteStoredFile(shared);
    }
    QCOMPARE(QFileInfo::exists(shared), kept);
    QVERIFY(QFileInfo::exists(other)); // still named by the changed row or untouched
    // Nothing left listed: the list of unsaved files is gone.
    QCOMPARE(entriesOf(tmp.dataFolder()), (QStringList{"app.db", "files"}));
}

// A copy counts as unsaved from the copy until a stored row names it: given up, it goes;
// another start meanwhile (a second window, a restore's reopen) leaves it alone.
void TestStoredFiles::copyIsUnsavedUntilARowNamesIt() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const QString source = tmp.root() + "/picked.png";
    writeFile(source, "picture");
    const auto lists = [&] {
        return QDir(tmp.dataFolder()).entryList({".unsaved-files-*"}, QDir::Files | QDir::Hidden);
    };

    const QString stored = provider->saveImageFile(source);
    QCOMPARE(lists().size(), 1);
    provider->addProduct(productWith("1", "Kılıf", stored));
    QCOMPARE(lists(), QStringList());
    // A stored photo is not given up by a form that closes over it.
    provider->discardUnsavedFile(stored);
    QVERIFY(QFileInfo::exists(stored));

    const QString dropped = provider->saveImageFile(source);
    const QString kept = provider->saveStoredFile(source);
    QCOMPARE(lists().size(), 1);
    // The program opens the database again (a restore, a second window's start): this
    // running program's copies are not a crashed run's.
    AppDatabase::instance().closeDatabase();
    AppDatabase::instance().database();
    QVERIFY(QFileInfo::exists(dropped));
    QVERIFY(QFileInfo::exists(kept));

    provider->discardUnsavedFile(dropped);
    QVERIFY(!QFileInfo::exists(dropped));
    QCOMPARE(lists().size(), 1);
    provider->addExpense(expense("e1", "Kira", kDay, {.amount = 5, .document = kept}));
    QCOMPARE(lists(), QStringList());
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(filesUnder(tmp.filesFolder()),
             (QStringList{"images/" + QFileInfo(kept).fileName(),
                          "images/" + QFileInfo(stored).fileName()}));
}

// What a crashed run listed is deleted at the next open where no row names it, and only
// that: a file that merely looks unused stays, and so does what a running program holds.
void TestStoredFiles::openRemovesOnlyWhatACrashedRunListed() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const QString images = tmp.imagesFolder();
    const QString documents = tmp.filesFolder() + "/documents";
    for (const QString& path :
         {images + "/copied.jpg", images + "/named.jpg", images + "/crossed.jpg",
          documents + "/freed.pdf", images + "/unlisted.jpg", images + "/held.jpg"})
        writeFile(path, "x");
    writeFile(tmp.root() + "/outside.jpg", "user data");
    provider->addProduct(productWith("1", "Kılıf", images + "/named.jpg"));
    // The temporary files of copies: one a crash left, one a copy in progress holds.
    writeFile(images + "/.copy-AbC123", "half");
    writeFile(documents + "/.copy-XyZ789", "half");
    writeFile(images + "/.copy-Held01", "being written");
    const auto copyLock = PathLock::tryLock(images + "/.copy-Held01");
    QVERIFY(copyLock);
    {
        // A run that crashed: its list stays behind, unlocked.
        UnsavedFiles crashed(tmp.dataFolder());
        crashed.add(images + "/copied.jpg", UnsavedFiles::Kind::Copy);
        crashed.add(images + "/named.jpg", UnsavedFiles::Kind::Freed);
        crashed.add(images + "/crossed.jpg", UnsavedFiles::Kind::Copy);
        crashed.add(documents + "/freed.pdf", UnsavedFiles::Kind::Freed);
        crashed.add(images + "/gone.jpg", UnsavedFiles::Kind::Copy);
        crashed.remove(images + "/crossed.jpg");
    }
    // A program still running holds its list.
    UnsavedFiles running(tmp.dataFolder());
    running.add(images + "/held.jpg", UnsavedFiles::Kind::Copy);
    QCOMPARE(
        QDir(tmp.dataFolder()).entryList({".unsaved-files-*"}, QDir::Files | QDir::Hidden).size(),
        2);

    LogCapture log;
    AppDatabase::instance().closeDatabase();
    AppDatabase::instance().database();
    QCOMPARE(filesUnder(tmp.filesFolder()),
             (QStringList{"images/.copy-Held01", "images/crossed.jpg", "images/held.jpg",
                          "images/named.jpg", "images/unlisted.jpg"}));
    QCOMPARE(readFile(tmp.root() + "/outside.jpg"), QByteArray("user data"));
    QStringList removed = log.startingWith("Removed ");
    removed.sort();
    QCOMPARE(
        removed,
        (QStringList{"Removed a stored file that no record names, left by an unfinished change: "
                     "documents/freed.pdf",
                     "Removed a stored file that no record names, left by an unfinished change: "
                     "images/copied.jpg",
                     "Removed an unfinished copy of a picked file: documents/.copy-XyZ789",
                     "Removed an unfinished copy of a picked file: images/.copy-AbC123"}));
    // The crashed run's list is gone, the running one's stays.
    QCOMPARE(
        QDir(tmp.dataFolder()).entryList({".unsaved-files-*"}, QDir::Files | QDir::Hidden).size(),
        1);
    QVERIFY(running.contains(images + "/held.jpg"));
}

namespace {

// The shop of the crash tests: one product with its photo, and the picked file.
struct CrashShop {
    QString oldPhoto;
    QString picked;
    QStringList operation;
};

CrashShop crashShop(const TempDataFolder& tmp, const QString& change) {
    CrashShop shop{tmp.imagesFolder() + "/old.jpg",
                   tmp.root() + (change == "photo" ? "/picked.png" : "/picked.pdf"),
                   {}};
    {
        auto provider = loadedProvider();
        writeFile(shop.oldPhoto, "old");
        writeFile(shop.picked, "%PDF-1.4 picked");
        provider->addProduct(productWith("1", "Kılıf", shop.oldPhoto));
    }
    AppDatabase::instance().closeDatabase();
    shop.operation = change == "photo" ? QStringList{"photo", "1", shop.picked}
                                       : QStringList{"expense", shop.picked};
    return shop;
}

} // namespace

// Killed at every write of a photo replacement and of an expense with a document, the next
// start leaves no file that no row names, and every file a row names is there.
void TestStoredFiles::killedChangeLeavesNoUnnamedFile_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("killAt");
    for (const QString change : {"photo", "expense"}) {
        // Every step a whole run reaches is a place to be killed.
        QStringList steps;
        try {
            TempDataFolder tmp;
            steps = storageWorkerSteps(tmp, crashShop(tmp, change).operation);
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
        if (steps.isEmpty())
            QTest::newRow(qPrintable(change + ": no step reached")) << change << QString();
        for (const QString& step : steps)
            QTest::newRow(qPrintable(change + " killed at " + step)) << change << step;
    }
}

void TestStoredFiles::killedChangeLeavesNoUnnamedFile() {
    QFETCH(QString, change);
    QFETCH(QString, killAt);
    QVERIFY2(!killAt.isEmpty(), "the worker reached no step");
    TempDataFolder tmp;
    const CrashShop shop = crashShop(tmp, change);
    QVERIFY(runStorageWorker(tmp, shop.operation, killAt));

    // The next start.
    AppDatabase::instance().database();
    QStringList named;
    for (const QString& path : namedPaths()) {
        QVERIFY2(QFileInfo::exists(path), qPrintable("a row names a missing file: " + path));
        named << QDir(tmp.filesFolder()).relativeFilePath(path);
    }
    named.sort();
    QCOMPARE(filesUnder(tmp.filesFolder()), named);
    QCOMPARE(entriesOf(tmp.dataFolder()), (QStringList{"app.db", "files"}));
}

QTEST_MAIN(TestStoredFiles)
#include "test_stored_files.moc"
