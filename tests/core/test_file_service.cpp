#include "database/app_database.h"
#include "fakes.h"
#include "services/file_service.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// Every entry, hidden ones included, so a left-over temporary file shows up.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString documentsFolder(const TempDataFolder& tmp) {
    return tmp.filesFolder() + "/documents";
}

} // namespace

class TestFileService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void extensionFromPath_data();
    void extensionFromPath();
    void savedCopies_data();
    void savedCopies();
    void givenNameReplacesFile();
    void failures_data();
    void failures();
    void deleteFileConfinement_data();
    void deleteFileConfinement();
    void openStoredFile_data();
    void openStoredFile();
};

void TestFileService::extensionFromPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("upper case") << "/home/u/Photo.JPG"
                                << "jpg";
    QTest::newRow("last dot counts") << "/x/archive.tar.GZ"
                                     << "gz";
    QTest::newRow("no dot") << "/x/scan"
                            << "jpg";
    QTest::newRow("dotted folder") << "/x/v1.2/scan"
                                   << "jpg";
    QTest::newRow("trailing dot") << "/x/scan."
                                  << "jpg";
    QTest::newRow("empty") << ""
                           << "jpg";
    QTest::newRow("plain name") << "a.Png"
                                << "png";
}

void TestFileService::extensionFromPath() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(FileService::extensionFromPath(path), extension);
}

void TestFileService::savedCopies_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("source"); // relative to a source folder
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("extension");
    QTest::newRow("image upper-case JPG") << "image"
                                          << "Photo.JPG"
                                          << "images"
                                          << "image"
                                          << "jpg";
    QTest::newRow("image without extension") << "image"
                                             << "v1.2/scan"
                                             << "images"
                                             << "image"
                                             << "jpg";
    QTest::newRow("image trailing dot") << "image"
                                        << "scan."
                                        << "images"
                                        << "image"
                                        << "jpg";
    QTest::newRow("file PDF") << "file"
                              << "Fatura.PDF"
                              << "documents"
                              << "document"
                              << "pdf";
    QTest::newRow("file doc") << "file"
                              << "a.doc"
                              << "documents"
                              << "document"
                              << "doc";
    QTest::newRow("file docx") << "file"
                               << "a.docx"
                               << "documents"
                               << "document"
                               << "docx";
    QTest::newRow("file png") << "file"
                              << "fiş.png"
                              << "images"
                              << "file"
                              << "png";
    QTest::newRow("file txt") << "file"
                              << "not.txt"
                              << "images"
                              << "file"
                              << "txt";
    QTest::newRow("document png") << "document"
                                  << "x.png"
                                  << "documents"
                                  << "document"
                                  << "png";
}

void TestFileService::savedCopies() {
    QFETCH(QString, method);
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, prefix);
    QFETCH(QString, extension);
    TempDataFolder tmp;
    AppDatabase::instance().database();
    const QString sourcePath = tmp.root() + "/picked/" + source;
    const QByteArray content("içerik\n\0binary", 15);
    writeFile(sourcePath, content);
    // A picked program keeps no executable bit in its stored copy.
    QVERIFY(QFile::setPermissions(
        sourcePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    FileService service;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString saved = method == "image"  ? service.saveImage(sourcePath)
                          : method == "file" ? service.saveFile(sourcePath)
                                             : service.saveDocument(sourcePath);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QString target = tmp.filesFolder() + "/" + folder;
    QCOMPARE(QFileInfo(saved).absolutePath(), target);
    const QRegularExpression form("^" + prefix + R"(_(\d+)_(0|[1-9]\d{0,3})\.)" + extension + "$");
    const auto match = form.match(QFileInfo(saved).fileName());
    QVERIFY2(match.hasMatch(), qPrintable(saved));
    const qint64 millis = match.captured(1).toLongLong();
    QVERIFY(millis >= before && millis <= after);
    QCOMPARE(readFile(saved), content);
    const QFileDevice::Permissions executable =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    QCOMPARE(QFileInfo(saved).permissions() & executable, QFileDevice::Permissions());
    QCOMPARE(entries(target), QStringList{QFileInfo(saved).fileName()});
    const QString other = folder == "images" ? documentsFolder(tmp) : tmp.imagesFolder();
    QCOMPARE(entries(other), QStringList());
    QCOMPARE(readFile(sourcePath), content);
}

void TestFileService::givenNameReplacesFile() {
    TempDataFolder tmp;
    AppDatabase::instance().database();
    writeFile(tmp.root() + "/a.png", "first");
    writeFile(tmp.root() + "/b.jpeg", "second");
    FileService service;
    const QString logo = tmp.imagesFolder() + "/company_logo.jpg";
    QCOMPARE(service.saveCompanyLogo(tmp.root() + "/a.png"), logo);
    QCOMPARE(service.saveCompanyLogo(tmp.root() + "/b.jpeg"), logo);
    QCOMPARE(readFile(logo), QByteArray("second"));
    // Re-saving the stored logo onto itself keeps its content.
    QCOMPARE(service.saveCompanyLogo(logo), logo);
    QCOMPARE(readFile(logo), QByteArray("second"));
    QCOMPARE(service.saveImage(tmp.root() + "/a.png", QString("personnel_42")),
             tmp.imagesFolder() + "/personnel_42");
    QCOMPARE(entries(tmp.imagesFolder()), QStringList({"company_logo.jpg", "personnel_42"}));
}

void TestFileService::failures_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("source");  // relative to the temporary root
    QTest::addColumn<QString>("name");    // given name for "image-named"
    QTest::addColumn<QString>("message"); // the start of the message; {root} is replaced
    const QString missing = "Cannot open {root}/gone";
    QTest::newRow("image missing source")
        << "image"
        << "gone.png" << QString() << "Resim kaydedilemedi: " + missing + ".png: ";
    QTest::newRow("logo missing source")
        << "logo"
        << "gone.png" << QString() << "Resim kaydedilemedi: " + missing + ".png: ";
    QTest::newRow("logo from a folder") << "logo"
                                        << "folder" << QString() << "Resim kaydedilemedi: ";
    QTest::newRow("file missing picture")
        << "file"
        << "gone.png" << QString() << "Dosya kaydedilemedi: " + missing + ".png: ";
    QTest::newRow("file missing PDF")
        << "file"
        << "gone.pdf" << QString()
        << "Dosya kaydedilemedi: Belge kaydedilemedi: " + missing + ".pdf: ";
    QTest::newRow("document missing")
        << "document"
        << "gone.doc" << QString() << "Belge kaydedilemedi: " + missing + ".doc: ";
    for (const char* bad : {"../evil.jpg", "sub/evil.jpg", "sub\\evil.jpg", "..", ".", ""})
        QTest::newRow(qPrintable(QString("name '%1'").arg(bad)))
            << "image-named"
            << "a.png" << QString(bad) << "Resim kaydedilemedi: Invalid file name: " + QString(bad);
}

void TestFileService::failures() {
    QFETCH(QString, call);
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, message);
    TempDataFolder tmp;
    AppDatabase::instance().database();
    writeFile(tmp.root() + "/a.png", "new");
    QDir().mkpath(tmp.root() + "/folder");
    const QString logo = tmp.imagesFolder() + "/company_logo.jpg";
    writeFile(logo, "old");
    message.replace("{root}", tmp.root());

    FileService service;
    const QString sourcePath = tmp.root() + "/" + source;
    QString caught;
    try {
        if (call == "image")
            service.saveImage(sourcePath);
        else if (call == "logo")
            service.saveCompanyLogo(sourcePath);
        else if (call == "file")
            service.saveFile(sourcePath);
        else if (call == "document")
            service.saveDocument(sourcePath);
        else
            service.saveImage(sourcePath, name);
    } catch (const AppError& e) {
        caught = e.message();
    }
    QVERIFY2(caught.startsWith(message) && caught.size() >= message.size(), qPrintable(caught));
    // Nothing half-written, the old file untouched, nothing written beside the folders.
    QCOMPARE(entries(tmp.imagesFolder()), QStringList{"company_logo.jpg"});
    QCOMPARE(readFile(logo), QByteArray("old"));
    QCOMPARE(entries(documentsFolder(tmp)), QStringList());
    QCOMPARE(entries(tmp.filesFolder()), QStringList({"documents", "images", "receipts"}));
    QCOMPARE(entries(tmp.dataFolder()), QStringList({"app.db", "files"}));
}

void TestFileService::deleteFileConfinement_data() {
    QTest::addColumn<QString>("target");  // {images}, {files}, {data}, {outside} are replaced
    QTest::addColumn<QString>("deleted"); // the watched entry that must be gone, or none
    QTest::newRow("photo") << "{images}/a.jpg"
                           << "images/a.jpg";
    QTest::newRow("document") << "{files}/documents/d.pdf"
                              << "documents/d.pdf";
    QTest::newRow("directly in files") << "{files}/top.txt"
                                       << "top.txt";
    QTest::newRow("dot segment inside") << "{images}/./a.jpg"
                                        << "images/a.jpg";
    QTest::newRow("outside the data folder") << "{outside}/victim.txt" << QString();
    QTest::newRow("database file") << "{data}/app.db" << QString();
    QTest::newRow("climbing out") << "{images}/../../app.db" << QString();
    QTest::newRow("climbing out and back") << "{images}/../../../outside/victim.txt" << QString();
    QTest::newRow("link to an outside file") << "{images}/link-out" << QString();
    QTest::newRow("through a linked folder") << "{images}/dir-link/victim.txt" << QString();
    QTest::newRow("a folder") << "{images}/sub" << QString();
    QTest::newRow("files root") << "{files}" << QString();
    QTest::newRow("missing file") << "{images}/missing.jpg" << QString();
    QTest::newRow("empty path") << "" << QString();
}

void TestFileService::deleteFileConfinement() {
    QFETCH(QString, target);
    QFETCH(QString, deleted);
    TempDataFolder tmp;
    AppDatabase::instance().database();
    const QString outside = tmp.root() + "/outside";
    writeFile(outside + "/victim.txt", "user data");
    writeFile(tmp.imagesFolder() + "/a.jpg", "a");
    writeFile(documentsFolder(tmp) + "/d.pdf", "d");
    writeFile(tmp.filesFolder() + "/top.txt", "t");
    QDir().mkpath(tmp.imagesFolder() + "/sub");
    QVERIFY(QFile::link(outside + "/victim.txt", tmp.imagesFolder() + "/link-out"));
    QVERIFY(QFile::link(outside, tmp.imagesFolder() + "/dir-link"));

    const QMap<QString, QString> watched{{"images/a.jpg", tmp.imagesFolder() + "/a.jpg"},
                                         {"documents/d.pdf", documentsFolder(tmp) + "/d.pdf"},
                                         {"top.txt", tmp.filesFolder() + "/top.txt"},
                                         {"victim", outside + "/victim.txt"},
                                         {"app.db", tmp.dbFile()},
                                         {"link-out", tmp.imagesFolder() + "/link-out"},
                                         {"dir-link", tmp.imagesFolder() + "/dir-link"},
                                         {"sub", tmp.imagesFolder() + "/sub"}};
    target.replace("{images}", tmp.imagesFolder())
        .replace("{files}", tmp.filesFolder())
        .replace("{data}", tmp.dataFolder())
        .replace("{outside}", outside);

    FileService().deleteFile(target);

    QStringList gone;
    for (auto it = watched.begin(); it != watched.end(); ++it) {
        const QFileInfo info(it.value());
        if (!info.exists() && !info.isSymLink())
            gone << it.key();
    }
    QCOMPARE(gone, deleted.isEmpty() ? QStringList() : QStringList{deleted});
    QCOMPARE(readFile(outside + "/victim.txt"), QByteArray("user data"));
}

void TestFileService::openStoredFile_data() {
    QTest::addColumn<QString>("target"); // {images}, {documents}, {files}, {data}, {outside}
    QTest::addColumn<bool>("openerAnswer");
    QTest::addColumn<QString>("opened"); // what reaches the opener; empty: nothing
    QTest::addColumn<QString>("refusal");
    QTest::newRow("document") << "{documents}/invoice.pdf" << true << "{documents}/invoice.pdf"
                              << QString();
    QTest::newRow("upper-case picture")
        << "{images}/RECEIPT.JPG" << true << "{images}/RECEIPT.JPG" << QString();
    QTest::newRow("spreadsheet") << "{documents}/list.xlsx" << true << "{documents}/list.xlsx"
                                 << QString();
    QTest::newRow("dot segment inside")
        << "{images}/./../documents/invoice.pdf" << true << "{documents}/invoice.pdf" << QString();
    QTest::newRow("opener fails") << "{documents}/invoice.pdf" << false << "{documents}/invoice.pdf"
                                  << "sistem dosyayı açamadı";
    QTest::newRow("outside the data folder") << "{outside}/victim.pdf" << true << QString()
                                             << "dosya programın kayıtlı dosyaları arasında değil";
    QTest::newRow("the database") << "{data}/app.db" << true << QString()
                                  << "dosya programın kayıtlı dosyaları arasında değil";
    QTest::newRow("climbing out") << "{images}/../../../outside/victim.pdf" << true << QString()
                                  << "dosya programın kayıtlı dosyaları arasında değil";
    QTest::newRow("link pointing out") << "{documents}/link.pdf" << true << QString()
                                       << "dosya bir bağlantı, gerçek bir dosya değil";
    QTest::newRow("through a linked folder") << "{images}/dir-link/victim.pdf" << true << QString()
                                             << "dosya programın kayıtlı dosyaları arasında değil";
    QTest::newRow("program inside files")
        << "{images}/run.sh" << true << QString() << "bu dosya türü açılmaz (.sh)";
    QTest::newRow("desktop entry")
        << "{documents}/x.desktop" << true << QString() << "bu dosya türü açılmaz (.desktop)";
    QTest::newRow("no extension") << "{documents}/README" << true << QString()
                                  << "dosya türü bilinmiyor";
    QTest::newRow("a folder") << "{images}/sub.pdf" << true << QString() << "bu bir dosya değil";
    QTest::newRow("missing") << "{documents}/gone.pdf" << true << QString() << "dosya bulunamadı";
    QTest::newRow("empty") << "" << true << QString() << "dosya yolu boş";
}

void TestFileService::openStoredFile() {
    QFETCH(QString, target);
    QFETCH(bool, openerAnswer);
    QFETCH(QString, opened);
    QFETCH(QString, refusal);
    TempDataFolder tmp;
    AppDatabase::instance().database();
    const QString outside = tmp.root() + "/outside";
    writeFile(outside + "/victim.pdf", "user data");
    writeFile(documentsFolder(tmp) + "/invoice.pdf", "pdf");
    writeFile(documentsFolder(tmp) + "/list.xlsx", "xlsx");
    writeFile(documentsFolder(tmp) + "/README", "text");
    writeFile(documentsFolder(tmp) + "/x.desktop", "[Desktop Entry]");
    writeFile(tmp.imagesFolder() + "/RECEIPT.JPG", "jpg");
    writeFile(tmp.imagesFolder() + "/run.sh", "#!/bin/sh");
    QDir().mkpath(tmp.imagesFolder() + "/sub.pdf");
    QVERIFY(QFile::link(outside + "/victim.pdf", documentsFolder(tmp) + "/link.pdf"));
    QVERIFY(QFile::link(outside, tmp.imagesFolder() + "/dir-link"));
    auto place = [&](QString path) {
        return path.replace("{images}", tmp.imagesFolder())
            .replace("{documents}", documentsFolder(tmp))
            .replace("{files}", tmp.filesFolder())
            .replace("{data}", tmp.dataFolder())
            .replace("{outside}", outside);
    };

    FakeFileOpener opener;
    opener.answer = openerAnswer;
    FileOpener* previous = setFileOpenerForTesting(&opener);
    const std::optional<QString> result = FileService().openStoredFile(place(target));
    setFileOpenerForTesting(previous);

    QCOMPARE(result.value_or(QString()), refusal);
    const QStringList expected = opened.isEmpty()
                                     ? QStringList()
                                     : QStringList{QFileInfo(place(opened)).canonicalFilePath()};
    QCOMPARE(opener.opened, expected);
}

QTEST_GUILESS_MAIN(TestFileService)
#include "test_file_service.moc"
