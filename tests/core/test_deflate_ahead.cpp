#include "services/deflate_ahead.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <stdexcept>
#include <vector>

using namespace selvano;
using namespace selvano::test;

namespace {

struct Entry {
    QByteArray name;
    QString path;
};

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// The files of a shop's backup, in the kinds that deflate differently: empty, one byte, text
// that shrinks a lot, random bytes that do not shrink (photos), larger than the bound ahead,
// a Turkish name, another mode and an older time.
std::vector<Entry> makeFiles(const QString& root) {
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "Müşteri " + QByteArray::number(i) + " Şarj aleti, ekran değişimi\n";
    const std::vector<std::pair<QByteArray, QByteArray>> files = {
        {"app.db", text + randomBytes(50000) + text},
        {"files/documents/fiş.pdf", "%PDF-1.4 fiş"},
        {"files/images/empty.jpg", QByteArray()},
        {"files/images/one.jpg", "x"},
        {"files/images/photo.jpg", randomBytes(300000)},
        {"files/images/text.txt", text},
        {"files/receipts/old.txt", "an old receipt"},
    };
    std::vector<Entry> entries;
    for (const auto& [name, bytes] : files) {
        const QString path = root + QLatin1Char('/') + QString::fromUtf8(name);
        writeFile(path, bytes);
        entries.push_back({name, path});
    }
    QFile::setPermissions(root + "/files/images/one.jpg", QFile::ReadOwner | QFile::WriteOwner);
    QFile old(root + "/files/receipts/old.txt");
    if (!old.open(QIODevice::ReadWrite) ||
        !old.setFileTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)),
                         QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot date the old receipt");
    return entries;
}

zip_t* createArchive(const QString& path) {
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("cannot create " + path.toStdString());
    return archive;
}

void addEntry(zip_t* archive, const QByteArray& name, zip_source_t* source) {
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
        throw std::runtime_error("cannot add " + name.toStdString());
}

zip_source_t* fileSource(zip_t* archive, const QString& path) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, 0);
    if (!source)
        throw std::runtime_error("cannot read " + path.toStdString());
    return source;
}

// What libzip writes when it deflates each file itself.
void writeWithLibzip(const QString& target, const std::vector<Entry>& entries) {
    zip_t* archive = createArchive(target);
    for (const Entry& entry : entries)
        addEntry(archive, entry.name, fileSource(archive, entry.path));
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + target.toStdString());
}

// The same entries, each deflated ahead and copied as it is. False when zip_close failed.
// Without sizesKnown every file is taken as empty: its stream outgrows its first buffer.
bool writeDeflatedAhead(const QString& target, const std::vector<Entry>& entries,
                        std::uint64_t aheadBytes, int threads, bool sizesKnown = true) {
    zip_t* archive = createArchive(target);
    std::vector<zip_source_t*> files;
    std::vector<DeflateAhead::File> ahead;
    for (const Entry& entry : entries) {
        files.push_back(fileSource(archive, entry.path));
        ahead.push_back({QFile::encodeName(entry.path).toStdString(),
                         sizesKnown ? std::uint64_t(QFileInfo(entry.path).size()) : 0});
    }
    DeflateAhead deflater(std::move(ahead), aheadBytes, threads);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        zip_source_t* source = deflatedFileSource(archive, deflater, i, files[i]);
        zip_source_free(files[i]);
        if (!source)
            throw std::runtime_error("no deflated source");
        addEntry(archive, entries[i].name, source);
    }
    if (zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}

QByteArray entryData(zip_t* archive, zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(archive, index, 0, &stat);
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        throw std::runtime_error("cannot open an entry");
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // The CRC is checked as the end is read.
    const bool whole = read == zip_int64_t(stat.size) && zip_fclose(file) == 0;
    if (!whole)
        throw std::runtime_error("an entry does not read back");
    return data;
}

} // namespace

class TestDeflateAhead : public QObject {
    Q_OBJECT

private slots:
    // The archive is byte for byte the one libzip writes when it deflates the files itself
    // (headers, times, attributes, level bits and streams), however many threads deflate and
    // however little may wait ahead; and it reads back as the files.
    void sameArchiveAsLibzip_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("aheadBytes");
        QTest::addColumn<bool>("sizesKnown");
        QTest::newRow("one thread, one file at a time") << 1 << qint64(0) << true;
        QTest::newRow("four threads, 1 KB ahead") << 4 << qint64(1024) << true;
        QTest::newRow("eight threads, 32 MB ahead") << 8 << qint64(32 << 20) << true;
        QTest::newRow("files larger than listed") << 4 << qint64(1024) << false;
    }
    void sameArchiveAsLibzip() {
        QFETCH(int, threads);
        QFETCH(qint64, aheadBytes);
        QFETCH(bool, sizesKnown);
        QTemporaryDir dir;
        const std::vector<Entry> entries = makeFiles(dir.filePath("data"));
        writeWithLibzip(dir.filePath("libzip.zip"), entries);
        QVERIFY(writeDeflatedAhead(dir.filePath("ahead.zip"), entries, std::uint64_t(aheadBytes),
                                   threads, sizesKnown));
        QCOMPARE(readFile(dir.filePath("ahead.zip")), readFile(dir.filePath("libzip.zip")));

        int code = 0;
        zip_t* archive =
            zip_open(QFile::encodeName(dir.filePath("ahead.zip")).constData(), ZIP_RDONLY, &code);
        QVERIFY(archive);
        QCOMPARE(zip_get_num_entries(archive, 0), zip_int64_t(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            zip_stat_t stat;
            zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat);
            QCOMPARE(QByteArray(stat.name), entries[i].name);
            QCOMPARE(int(stat.comp_method), int(ZIP_CM_DEFLATE));
            QCOMPARE(entryData(archive, i), readFile(entries[i].path));
        }
        zip_discard(archive);
    }

    // A file that cannot be read when its turn comes fails the archive: nothing is written
    // as if it were whole.
    void unreadableFileFailsTheArchive() {
        QTemporaryDir dir;
        const std::vector<Entry> entries = makeFiles(dir.filePath("data"));
        const QString target = dir.filePath("ahead.zip");
        zip_t* archive = createArchive(target);
        std::vector<zip_source_t*> files;
        std::vector<DeflateAhead::File> ahead;
        for (const Entry& entry : entries) {
            files.push_back(fileSource(archive, entry.path));
            ahead.push_back({QFile::encodeName(entry.path).toStdString(), 1});
        }
        // Gone after it was listed, before it is read.
        QVERIFY(QFile::remove(entries[4].path));
        DeflateAhead deflater(std::move(ahead), 1 << 20, 4);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            zip_source_t* source = deflatedFileSource(archive, deflater, i, files[i]);
            zip_source_free(files[i]);
            QVERIFY(source);
            addEntry(archive, entries[i].name, source);
        }
        QVERIFY(zip_close(archive) != 0);
        zip_discard(archive);
        QVERIFY(!QFileInfo::exists(target));

        const DeflatedFile missing = deflateFile(entries[4].path.toStdString());
        QVERIFY(!missing.error.empty());
    }
};

QTEST_GUILESS_MAIN(TestDeflateAhead)
#include "test_deflate_ahead.moc"
