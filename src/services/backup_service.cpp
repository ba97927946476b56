#include "services/backup_service.h"

#include "database/data_folder_recovery.h"
#include "services/deflate_ahead.h"
#include "utils/app_error.h"
#include "utils/date_text.h"
#include "utils/file_system.h"
#include "utils/log.h"
#include "utils/step_hook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

namespace selvano {

namespace {

const QString kDatabaseName = QStringLiteral("app.db");
const QString kFilesPrefix = QStringLiteral("files/");
const char* const kDatabaseSuffixes[] = {"", "-journal", "-wal", "-shm"};

// The user-facing texts.
const QString kNoDatabase = QStringLiteral("Veritabanı dosyası bulunamadı");
const QString kArchiveFailed = QStringLiteral("Yedekleme dosyası oluşturulamadı");
const QString kNoBackupFile = QStringLiteral("Yedekleme dosyası bulunamadı");
const QString kTargetInsideData =
    QStringLiteral("Yedekleme dosyası veri klasörünün içine kaydedilemez");
const QString kDatabaseBusy =
    QStringLiteral("Veritabanı başka bir işlem tarafından kullanılıyor, yedekleme yapılamadı");
const QString kNotZip = QStringLiteral("Yedekleme dosyası geçerli bir ZIP arşivi değil");
const QString kDamagedArchive = QStringLiteral("Yedekleme dosyası bozuk veya eksik");
const QString kBadDatabase =
    QStringLiteral("Yedekleme dosyasındaki veritabanı bozuk veya geçersiz");
const QString kNotABackup =
    QStringLiteral("Seçilen dosya bir Selvano yedeği değil: içinde programın veritabanı (app.db) "
                   "yok");
const QString kSymlinkInData =
    QStringLiteral("Veri klasöründe sembolik bağlantı bulunduğu için geri yükleme yapılmadı");
const QString kPathConflict =
    QStringLiteral("Yedekteki bir dosya veri klasöründeki bir klasörle çakışıyor");
const QString kRestoreRolledBack =
    QStringLiteral("Geri yükleme tamamlanamadı, önceki veriler geri getirildi: ");
const QString kRestoreIncomplete = QStringLiteral(
    "Geri yükleme tamamlanamadı, önceki veriler program yeniden açıldığında geri getirilecek: ");
const QString kRestoreUnfinished =
    QStringLiteral("Önceki bir geri yükleme henüz bitmedi; programı yeniden başlatıp deneyin");

std::string fsPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A named point of a backup or restore ("backup-snapshot", "restore-staged", "restore-move"
// after each move, ...), for the crash tests' hook.
void reached(const char* step) {
    reachedStep(step);
}

std::runtime_error fileError(const QString& what) {
    return std::runtime_error(what.toStdString());
}

QString canonicalOrClean(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isInsideFolder(const QString& filePath, const QString& folder) {
    const QString parent = canonicalOrClean(QFileInfo(filePath).absolutePath());
    const QString root = canonicalOrClean(folder);
    return parent == root || parent.startsWith(root + QLatin1Char('/'));
}

// Reserves a fresh name; the file stays (empty) and is removed when the object goes, unless
// autoRemove is switched off. Closed at once so that only SQLite or libzip hold it open.
std::unique_ptr<QTemporaryFile> reserveTemporaryFile(const QString& pattern) {
    auto file = std::make_unique<QTemporaryFile>(pattern);
    if (!file->open())
        throw fileError(QStringLiteral("cannot create a temporary file %1: %2")
                            .arg(pattern, file->errorString()));
    file->close();
    return file;
}

// --- Writing -------------------------------------------------------------------------------

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

QString zipErrorText(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// A consistent copy through SQLite's backup API: pages are read under SQLite's own locks,
// so a half-written transaction never reaches the archive.
void copyLiveDatabase(SQLite::Database& source, const QString& copyPath) {
    SQLite::Database copy(copyPath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A throw-away file needs no crash safety: no journal, no flush of its own (the archive
    // made from it is flushed before it counts).
    copy.exec("PRAGMA journal_mode = OFF");
    copy.exec("PRAGMA synchronous = OFF");
    SQLite::Backup backup(copy, source);
    const int rc = backup.executeStep(-1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw AppError(kDatabaseBusy);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("the database copy did not finish: ") +
                                 sqlite3_errstr(rc));
}

// The entries of an archive in their order: the name and the file it is made of.
struct ArchiveEntry {
    QString name;
    QString path;
};

// Fail here with the reason rather than later inside zip_close without one.
void probeReadable(const QString& path) {
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("cannot read %1: %2").arg(path, probe.errorString()));
}

// Depth first, each folder by name; links and special files are left out.
void listFolder(std::vector<ArchiveEntry>& entries, const QString& folder, const QString& prefix) {
    const QDir dir(folder);
    if (!dir.isReadable())
        throw fileError(QStringLiteral("cannot list %1").arg(folder));
    const QFileInfoList found = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : found) {
        const QString path = entry.filePath();
        const QString name = prefix + QLatin1Char('/') + entry.fileName();
        switch (pathKind(path)) {
        case PathKind::Regular:
            probeReadable(path);
            entries.push_back({name, path});
            break;
        case PathKind::Directory:
            listFolder(entries, path, name);
            break;
        default:
            break;
        }
    }
}

// libzip writes a file it deflates itself with ZIP64 sizes from this size on; such a file is
// left to it, so its entry stays as it would be.
bool deflatedByLibzip(zip_uint64_t size) {
    return size + (size + 16383) / 16384 * 5 + 6 > 0xffffffffu;
}

// Every entry deflated and written. libzip copies the streams deflated ahead on several threads
// with the settings of its own deflate, so the archive is the one it would write itself, made
// in a fraction of the time.
void writeEntries(zip_t* archive, const std::vector<ArchiveEntry>& entries) {
    std::vector<zip_source_t*> fileSources;
    std::vector<DeflateAhead::File> ahead;
    std::vector<std::ptrdiff_t> aheadIndex; // per entry, -1: deflated by libzip
    const auto freeSources = [&fileSources] {
        for (zip_source_t*& source : fileSources) {
            if (source)
                zip_source_free(source);
            source = nullptr;
        }
    };
    for (const ArchiveEntry& entry : entries) {
        zip_source_t* source = zip_source_file(archive, fsPath(entry.path).c_str(), 0, 0);
        if (!source) {
            freeSources();
            throw fileError(
                QStringLiteral("cannot read %1: %2").arg(entry.path, zipErrorText(archive)));
        }
        fileSources.push_back(source);
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool sized = zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
        if (sized && !deflatedByLibzip(stat.size)) {
            aheadIndex.push_back(std::ptrdiff_t(ahead.size()));
            ahead.push_back({fsPath(entry.path), stat.size});
        } else {
            aheadIndex.push_back(-1);
        }
    }
    // Enough to keep every thread busy while libzip writes; far below a shop's photos.
    constexpr std::uint64_t kAheadBytes = 16u << 20;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    DeflateAhead deflater(std::move(ahead), kAheadBytes, threads);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        zip_source_t* source = fileSources[i];
        if (aheadIndex[i] >= 0) {
            zip_source_t* deflated =
                deflatedFileSource(archive, deflater, std::size_t(aheadIndex[i]), source);
            if (!deflated) {
                freeSources();
                throw fileError(QStringLiteral("cannot read %1: %2")
                                    .arg(entries[i].path, zipErrorText(archive)));
            }
            zip_source_free(source);
            source = deflated;
        }
        fileSources[i] = nullptr; // the archive's from here on
        const QString& name = entries[i].name;
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            freeSources();
            throw fileError(QStringLiteral("cannot add %1: %2").arg(name, zipErrorText(archive)));
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     0) != 0) {
            freeSources();
            throw fileError(
                QStringLiteral("cannot compress %1: %2").arg(name, zipErrorText(archive)));
        }
    }
    if (zip_close(archive) != 0)
        throw AppError(kArchiveFailed);
}

// --- Reading -------------------------------------------------------------------------------

enum class EntryType { Regular, Directory, SymLink, Other };

EntryType entryType(zip_t* archive, zip_uint64_t index, const QString& name) {
    if (name.endsWith(QLatin1Char('/')))
        return EntryType::Directory;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        throw AppError(kDamagedArchive);
    if (system == ZIP_OPSYS_UNIX) {
        const zip_uint32_t type = (attributes >> 16) & 0170000;
        if (type == 0120000)
            return EntryType::SymLink;
        if (type == 0040000)
            return EntryType::Directory;
        if (type != 0 && type != 0100000)
            return EntryType::Other;
    } else if (system == ZIP_OPSYS_DOS) {
        if (attributes & 0x10) // directory
            return EntryType::Directory;
        if (attributes & 0x400) // reparse point: a link on Windows
            return EntryType::SymLink;
    }
    return EntryType::Regular;
}

// A path that stays below the folder it is joined to, written only with "/".
bool isSafeRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

ZipHandle openArchive(const QString& path) {
    if (QFileInfo(path).size() == 0)
        throw AppError(kNotZip);
    int code = 0;
    zip_t* archive = zip_open(fsPath(path).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        if (code == ZIP_ER_NOZIP)
            throw AppError(kNotZip);
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_MEMORY)
            throw fileError(QStringLiteral("cannot read %1: %2").arg(path, zipErrorText(code)));
        throw AppError(kDamagedArchive);
    }
    return ZipHandle(archive); // only read: discarding writes nothing
}

// Streams one entry into a file; libzip checks size and CRC as the end is read.
void extractEntry(zip_t* archive, zip_uint64_t index, const QString& destination) {
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        throw fileError(QStringLiteral("cannot create the folder of %1").arg(destination));
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fileError(QStringLiteral("cannot write %1: %2").arg(destination, out.errorString()));

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        throw AppError(kDamagedArchive);
    std::unique_ptr<zip_file_t, ZipFileClose> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        throw AppError(kDamagedArchive);

    std::vector<char> buffer(1 << 16);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            throw AppError(kDamagedArchive);
        if (n == 0)
            break;
        if (out.write(buffer.data(), n) != n)
            throw fileError(
                QStringLiteral("cannot write %1: %2").arg(destination, out.errorString()));
        total += static_cast<zip_uint64_t>(n);
    }
    if ((stat.valid & ZIP_STAT_SIZE) && total != stat.size)
        throw AppError(kDamagedArchive);
    if (zip_fclose(entry.release()) != 0)
        throw AppError(kDamagedArchive);
    // On disk before it replaces anything: the previous copy is deleted once the restore ends.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw fileError(QStringLiteral("cannot write %1: %2").arg(destination, out.errorString()));
    out.close();
}

void checkDatabaseFile(const QString& path) {
    bool ok = false;
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement check(db, "PRAGMA quick_check");
        QStringList results;
        while (check.executeStep())
            results << QString::fromStdString(check.getColumn(0).getString());
        // A file of ours always carries a schema version; an empty one would pass as "ok".
        ok = results == QStringList{QStringLiteral("ok")} &&
             db.execAndGet("PRAGMA user_version").getInt() >= 1;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        throw AppError(kBadDatabase);
}

// What a checked archive will put in place, staged under the staging folder.
struct RestorePlan {
    bool hasDatabase = false;
    QStringList files; // paths relative to "files", in archive order, each once
};

RestorePlan stageArchive(zip_t* archive, const QString& stagingFolder) {
    struct Accepted {
        zip_uint64_t index;
        QString rest; // empty for "app.db"
    };
    std::vector<Accepted> accepted;
    QStringList links;

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        throw AppError(kDamagedArchive);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = zip_get_name(archive, i, 0);
        if (!raw)
            throw AppError(kDamagedArchive);
        const QString name = QString::fromUtf8(raw);
        const EntryType type = entryType(archive, i, name);
        if (name == kDatabaseName) {
            if (type == EntryType::Regular)
                accepted.push_back({i, QString()});
            continue;
        }
        if (!name.startsWith(kFilesPrefix))
            continue;
        const QString rest = name.mid(kFilesPrefix.size());
        if (type == EntryType::SymLink) {
            links << rest;
            continue;
        }
        if (type == EntryType::Regular && isSafeRelativePath(rest))
            accepted.push_back({i, rest});
    }

    // Without the database it is some other archive (photos, documents): writing its files
    // into the data folder would change the shop and restore nothing.
    if (std::none_of(accepted.begin(), accepted.end(),
                     [](const Accepted& entry) { return entry.rest.isEmpty(); }))
        throw AppError(kNotABackup);

    // A naive extractor would write a file below a link entry through that link.
    auto belowLink = [&links](const QString& rest) {
        for (const QString& link : links)
            if (!link.isEmpty() && rest.startsWith(link + QLatin1Char('/')))
                return true;
        return false;
    };

    RestorePlan plan;
    QSet<QString> seen;
    for (const Accepted& entry : accepted) {
        if (entry.rest.isEmpty()) {
            extractEntry(archive, entry.index, joinPath(stagingFolder, kDatabaseName));
            plan.hasDatabase = true;
            continue;
        }
        if (belowLink(entry.rest))
            continue;
        // A later entry of the same name wins, as it would when written in order.
        extractEntry(archive, entry.index, joinPath(stagingFolder, kFilesPrefix + entry.rest));
        if (!seen.contains(entry.rest)) {
            seen.insert(entry.rest);
            plan.files << entry.rest;
        }
    }
    return plan;
}

// Refuses, before anything moves, a destination that would be written through a link or
// that a folder occupies.
void checkDestinations(const QString& dataFolder, const RestorePlan& plan) {
    if (plan.hasDatabase) {
        for (const char* suffix : kDatabaseSuffixes) {
            const PathKind kind =
                pathKind(joinPath(dataFolder, kDatabaseName + QLatin1String(suffix)));
            if (kind == PathKind::SymLink)
                throw AppError(kSymlinkInData);
            if (kind == PathKind::Directory || kind == PathKind::Other)
                throw AppError(kPathConflict);
        }
    }
    QSet<QString> checkedFolders;
    for (const QString& rest : plan.files) {
        const QStringList parts = (QStringLiteral("files/") + rest).split(QLatin1Char('/'));
        QString path = dataFolder;
        for (int i = 0; i < parts.size(); ++i) {
            path += QLatin1Char('/') + parts[i];
            const bool last = i == parts.size() - 1;
            if (!last && checkedFolders.contains(path))
                continue;
            const PathKind kind = pathKind(path);
            if (kind == PathKind::Missing)
                break;
            if (kind == PathKind::SymLink)
                throw AppError(kSymlinkInData);
            if (last ? kind != PathKind::Regular : kind != PathKind::Directory)
                throw AppError(kPathConflict);
            if (!last)
                checkedFolders.insert(path);
        }
    }
}

// The moves that put a staged archive in place, in order: the previous database (with its
// journal files) and every file the archive replaces go aside into the staging folder's "old",
// the staged ones come in. Creates the folders of "old" that the moves need.
RestoreJournal planMoves(const QString& dataFolder, const QString& stagingName,
                         const RestorePlan& plan) {
    RestoreJournal journal;
    journal.staging = stagingName;
    const QString incoming = stagingName + QStringLiteral("/new/");
    const QString previous = stagingName + QStringLiteral("/old/");
    const auto setAside = [&](const QString& name) {
        const QString aside = previous + name;
        const QString folder = QFileInfo(joinPath(dataFolder, aside)).absolutePath();
        if (!QDir().mkpath(folder))
            throw fileError(QStringLiteral("cannot create the folder %1").arg(folder));
        journal.moves.push_back({name, aside});
    };
    if (plan.hasDatabase) {
        // Left beside the restored file, a hot journal of the old one would be rolled back
        // into it.
        for (const char* suffix : kDatabaseSuffixes) {
            const QString name = kDatabaseName + QLatin1String(suffix);
            if (pathKind(joinPath(dataFolder, name)) != PathKind::Missing)
                setAside(name);
        }
        journal.moves.push_back({incoming + kDatabaseName, kDatabaseName});
    }
    for (const QString& rest : plan.files) {
        const QString name = kFilesPrefix + rest;
        QString folder;
        for (const QString& part : QFileInfo(name).path().split(QLatin1Char('/'))) {
            folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + part;
            if (pathKind(joinPath(dataFolder, folder)) == PathKind::Missing &&
                !journal.newFolders.contains(folder))
                journal.newFolders << folder;
        }
        if (pathKind(joinPath(dataFolder, name)) == PathKind::Regular)
            setAside(name);
        journal.moves.push_back({incoming + name, name});
    }
    return journal;
}

} // namespace

BackupService::BackupService(AppDatabase& db) : m_db(db) {}

QString BackupService::suggestedBackupFileName(const QDateTime& now) {
    return QStringLiteral("yedekleme_") + formatFileStamp(now) + QStringLiteral(".zip");
}

QString BackupService::createBackup(const QString& targetPath) {
    try {
        const QString dataFolder = m_db.getDatabasePath();
        const QString databaseFile = joinPath(dataFolder, kDatabaseName);
        if (pathKind(databaseFile) != PathKind::Regular)
            throw AppError(kNoDatabase);
        // Such a backup would land in the next backup and be overwritten by the next restore.
        if (isInsideFolder(targetPath, dataFolder))
            throw AppError(kTargetInsideData);

        // Opened before the snapshot exists: an open removes the snapshots no backup holds.
        SQLite::Database& live = m_db.database();
        const auto snapshot =
            reserveTemporaryFile(joinPath(dataFolder, QLatin1String(kBackupSnapshotTemplate)));
        // Held while the backup runs; after a crash the next open or a reset removes it.
        const auto held = PathLock::tryLock(snapshot->fileName());
        copyLiveDatabase(live, snapshot->fileName());
        reached("backup-snapshot");

        // Built beside the target and renamed over it only when complete, so an older backup
        // of the same name survives a failure.
        const QFileInfo target(targetPath);
        const auto partial = reserveTemporaryFile(target.absolutePath() + QStringLiteral("/.") +
                                                  target.fileName() + QStringLiteral(".XXXXXX"));
        int code = 0;
        ZipHandle archive(
            zip_open(fsPath(partial->fileName()).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
        if (!archive)
            throw fileError(
                QStringLiteral("cannot write %1: %2").arg(partial->fileName(), zipErrorText(code)));
        std::vector<ArchiveEntry> entries{{kDatabaseName, snapshot->fileName()}};
        probeReadable(snapshot->fileName());
        const QString filesFolder = joinPath(dataFolder, QStringLiteral("files"));
        if (pathKind(filesFolder) == PathKind::Directory)
            listFolder(entries, filesFolder, QStringLiteral("files"));
        writeEntries(archive.get(), entries);
        archive.release();
        if (QFileInfo(partial->fileName()).size() <= 0)
            throw AppError(kArchiveFailed);

        // On disk before it replaces an older backup, and its name too before "created".
        syncFile(partial->fileName());
        renameOver(partial->fileName(), targetPath);
        partial->setAutoRemove(false);
        syncFolder(target.absolutePath());
        logLine(QStringLiteral("Backup created: ") + targetPath);
        return targetPath;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error creating backup: ") + errorText(e));
        throw;
    }
}

void BackupService::restoreBackup(const QString& backupPath,
                                  const std::function<void()>& reopenAndReload) {
    try {
        if (!QFileInfo(backupPath).isFile())
            throw AppError(kNoBackupFile);
        const auto archive = openArchive(backupPath);

        const QString dataFolder = m_db.getDatabasePath();
        if (!QDir().mkpath(dataFolder))
            throw fileError(QStringLiteral("cannot create the data folder %1").arg(dataFolder));
        // Its moves may still have to be undone by the next open.
        if (pathKind(RestoreJournal::path(dataFolder)) != PathKind::Missing)
            throw AppError(kRestoreUnfinished);
        // Inside the data folder: the moves stay on one file system and cannot half-copy.
        QTemporaryDir staging(joinPath(dataFolder, QLatin1String(kRestoreStagingTemplate)));
        if (!staging.isValid())
            throw fileError(QStringLiteral("cannot create a staging folder in %1: %2")
                                .arg(dataFolder, staging.errorString()));
        // Held until the restore ends: an open meanwhile (the reload's, or another window's
        // start) leaves the journal and the staging folder alone.
        std::optional<PathLock> held = PathLock::tryLock(staging.path());

        const RestorePlan plan =
            stageArchive(archive.get(), joinPath(staging.path(), QStringLiteral("new")));
        if (plan.hasDatabase)
            checkDatabaseFile(joinPath(staging.path(), QStringLiteral("new/") + kDatabaseName));
        checkDestinations(dataFolder, plan);
        RestoreJournal journal = planMoves(dataFolder, QFileInfo(staging.path()).fileName(), plan);
        reached("restore-staged");

        m_db.closeDatabase();
        auto reopen = [&] {
            if (reopenAndReload)
                reopenAndReload();
            else
                m_db.database();
        };
        try {
            // On disk before the first move: from here a crash is undone by the next open.
            journal.write(dataFolder);
            reached("restore-journal-written");
            for (const QString& folder : journal.newFolders)
                if (!QDir().mkdir(joinPath(dataFolder, folder)))
                    throw fileError(QStringLiteral("cannot create the folder %1")
                                        .arg(joinPath(dataFolder, folder)));
            for (const RestoreJournal::Move& move : journal.moves) {
                renameOver(joinPath(dataFolder, move.from), joinPath(dataFolder, move.to));
                reached("restore-move");
            }
            reached("restore-moved");
            reopen();
            reached("restore-reloaded");
            // The restored data is kept from here on, even after a crash.
            journal.syncFolders(dataFolder);
            journal.state = RestoreJournal::State::Restored;
            journal.write(dataFolder);
        } catch (...) {
            const QString cause = currentErrorText();
            m_db.closeDatabase();
            try {
                journal.rollBack(dataFolder);
                RestoreJournal::remove(dataFolder);
            } catch (...) {
                // Journal and staging stay: the next open tries again before it opens the file.
                logLine(QStringLiteral("Error restoring backup: ") + currentErrorText());
                staging.setAutoRemove(false);
                throw AppError(kRestoreIncomplete + cause);
            }
            staging.remove();
            held.reset();
            try {
                reopen();
            } catch (...) {
                logLine(QStringLiteral("Error restoring backup: ") + currentErrorText());
            }
            throw AppError(kRestoreRolledBack + cause);
        }
        reached("restore-committed");
        // The previous data goes first; the journal last, so a crash in between still knows
        // the restore had finished. A failure here is left to the next open.
        if (!staging.remove()) {
            staging.setAutoRemove(false);
            logLine(QStringLiteral("Error removing the restore's staging folder ") +
                    staging.path());
        } else {
            reached("restore-staging-removed");
            try {
                RestoreJournal::remove(dataFolder);
            } catch (const std::exception& e) {
                logLine(QStringLiteral("Error removing the restore journal: ") + errorText(e));
            }
        }
        logLine(QStringLiteral("Backup restored successfully"));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error restoring backup: ") + errorText(e));
        throw;
    }
}

void BackupService::resetFiles() {
    m_db.closeDatabase();
    const QString dataFolder = m_db.getDatabasePath();
    // The copies that unfinished restores and backups left are old data too.
    removeWorkFiles(dataFolder);
    for (const char* suffix : kDatabaseSuffixes) {
        const QString path = joinPath(dataFolder, kDatabaseName + QLatin1String(suffix));
        if (pathKind(path) != PathKind::Missing && !QFile::remove(path))
            throw fileError(QStringLiteral("cannot delete %1").arg(path));
    }
    const QString filesFolder = joinPath(dataFolder, QStringLiteral("files"));
    switch (pathKind(filesFolder)) {
    case PathKind::Missing:
        break;
    case PathKind::Directory:
        // Links inside are removed, not followed.
        if (!QDir(filesFolder).removeRecursively())
            throw fileError(QStringLiteral("cannot delete %1").arg(filesFolder));
        break;
    default:
        // A link named "files" goes; what it points to stays.
        if (!QFile::remove(filesFolder))
            throw fileError(QStringLiteral("cannot delete %1").arg(filesFolder));
        break;
    }
    if (pathKind(dataFolder) == PathKind::Directory)
        syncFolder(dataFolder);
}

} // namespace selvano
