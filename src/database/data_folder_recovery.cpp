#include "database/data_folder_recovery.h"

#include "database/stored_files.h"
#include "utils/app_error.h"
#include "utils/file_system.h"
#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <stdexcept>

namespace selvano {

namespace {

const QString kJournalName = QStringLiteral(".restore.journal");
const QString kDatabaseName = QStringLiteral("app.db");
const char* const kDatabaseJournalSuffixes[] = {"-journal", "-wal", "-shm"};

QString stagingPrefix() {
    const QString pattern = QString::fromLatin1(kRestoreStagingTemplate);
    return pattern.left(pattern.indexOf(QLatin1Char('X')));
}

// Only a folder directly in the data folder may be named: recovery deletes it.
bool isStagingName(const QString& name) {
    return name.startsWith(stagingPrefix()) && name.size() > stagingPrefix().size() &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

std::runtime_error unreadableJournal(const QString& path) {
    return std::runtime_error(
        QStringLiteral("the journal of an interrupted restore cannot be read: %1; the files "
                       "are left as they are")
            .arg(path)
            .toStdString());
}

QString stateName(RestoreJournal::State state) {
    return state == RestoreJournal::State::Restored ? QStringLiteral("restored")
                                                    : QStringLiteral("moving");
}

// True while a running restore or backup (of this process or another) holds the path.
bool isHeld(const QString& path) {
    return pathKind(path) != PathKind::Missing && !PathLock::tryLock(path);
}

enum class Sweep { AtOpen, ForReset };

// Staging folders, backup snapshots and a half-written journal, except the staging folder
// named keep. At an open each removal is logged and a failure only logged; the reset fails.
void removeLeftovers(const QString& dataFolder, const QString& keep, Sweep mode) {
    const QString journalTemporary = kJournalName + QStringLiteral(".tmp");
    const QString snapshot = QString::fromLatin1(kBackupSnapshotTemplate)
                                 .replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    const QStringList names = QDir(dataFolder)
                                  .entryList({stagingPrefix() + QLatin1Char('*'), snapshot,
                                              snapshot + QStringLiteral("-*"), journalTemporary},
                                             QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QString& name : names) {
        if (name == keep)
            continue;
        const QString path = joinPath(dataFolder, name);
        const bool staging = name.startsWith(stagingPrefix());
        // A link or anything else of such a name is not ours.
        if (pathKind(path) != (staging ? PathKind::Directory : PathKind::Regular))
            continue;
        try {
            const auto lock = PathLock::tryLock(path);
            if (!lock)
                continue; // its restore or backup is still running
            if (!(staging ? QDir(path).removeRecursively() : QFile::remove(path)))
                throw std::runtime_error("cannot delete " + path.toStdString());
        } catch (const std::exception& e) {
            if (mode == Sweep::ForReset)
                throw;
            logLine(QStringLiteral("Error removing what an unfinished restore or backup left: ") +
                    errorText(e));
            continue;
        }
        if (mode == Sweep::ForReset || name == journalTemporary)
            continue;
        logLine(staging
                    ? QStringLiteral("Removed the staging folder of an unfinished restore (") +
                          name + QStringLiteral("): the previous data is kept")
                    : QStringLiteral("Removed the database copy of an unfinished backup: ") + name);
    }
}

// The temporary files of copies into the stored files that a crash stopped before their
// rename (in the files folder and the folders in it), unless a running copy holds one.
void removeUnfinishedCopies(const QString& dataFolder) {
    const QString files = joinPath(dataFolder, QStringLiteral("files"));
    if (pathKind(files) != PathKind::Directory)
        return;
    const QString pattern =
        QString::fromLatin1(kCopyTemplate).replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;
    QStringList folders{QString()};
    for (const QString& sub : QDir(files).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (pathKind(joinPath(files, sub)) == PathKind::Directory)
            folders << sub;
    for (const QString& folder : folders) {
        for (const QString& name : QDir(joinPath(files, folder)).entryList({pattern}, filters)) {
            const QString relative = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
            const QString path = joinPath(files, relative);
            if (pathKind(path) != PathKind::Regular)
                continue;
            try {
                const auto lock = PathLock::tryLock(path);
                if (!lock)
                    continue; // being written right now
                if (!QFile::remove(path))
                    throw std::runtime_error("cannot delete " + path.toStdString());
            } catch (const std::exception& e) {
                logLine(QStringLiteral("Error removing an unfinished copy: ") + errorText(e));
                continue;
            }
            logLine(QStringLiteral("Removed an unfinished copy of a picked file: ") + relative);
        }
    }
}

// Undoes or tidies up the restore the journal describes, unless it is still running.
void finishRestore(const QString& dataFolder, const RestoreJournal& journal) {
    const QString staging = joinPath(dataFolder, journal.staging);
    std::optional<PathLock> lock;
    if (pathKind(staging) == PathKind::Directory) {
        lock = PathLock::tryLock(staging);
        if (!lock)
            return;
    } else if (journal.state == RestoreJournal::State::Moving) {
        // The previous files were in there: guessing now could lose them.
        throw std::runtime_error("the staging folder of an interrupted restore is missing: " +
                                 staging.toStdString());
    }

    if (journal.state == RestoreJournal::State::Moving) {
        try {
            journal.rollBack(dataFolder);
        } catch (const std::exception& e) {
            throw std::runtime_error("cannot put back the files of an interrupted restore: " +
                                     std::string(e.what()));
        }
        // Without its journal the staging folder holds nothing needed any more.
        RestoreJournal::remove(dataFolder);
        logLine(QStringLiteral("Restore interrupted: the previous data was put back"));
    } else {
        logLine(QStringLiteral("Restore interrupted after it finished: the restored data is kept"));
    }
    if (lock && !QDir(staging).removeRecursively()) {
        // The next open tries again.
        logLine(QStringLiteral("Error removing what an unfinished restore or backup left: "
                               "cannot delete ") +
                staging);
        return;
    }
    if (journal.state == RestoreJournal::State::Restored)
        RestoreJournal::remove(dataFolder);
}

} // namespace

QString RestoreJournal::path(const QString& dataFolder) {
    return joinPath(dataFolder, kJournalName);
}

std::optional<RestoreJournal> RestoreJournal::read(const QString& dataFolder) {
    const QString file = path(dataFolder);
    if (pathKind(file) == PathKind::Missing)
        return std::nullopt;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw unreadableJournal(file);
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
    const QJsonObject root = document.object();

    RestoreJournal journal;
    journal.staging = root.value(QStringLiteral("staging")).toString();
    const QString state = root.value(QStringLiteral("state")).toString();
    if (!isStagingName(journal.staging) ||
        (state != stateName(State::Moving) && state != stateName(State::Restored)))
        throw unreadableJournal(file);
    journal.state = state == stateName(State::Restored) ? State::Restored : State::Moving;
    for (const QJsonValue& folder : root.value(QStringLiteral("newFolders")).toArray()) {
        if (!folder.isString())
            throw unreadableJournal(file);
        journal.newFolders << folder.toString();
    }
    for (const QJsonValue& value : root.value(QStringLiteral("moves")).toArray()) {
        const QJsonArray pair = value.toArray();
        if (pair.size() != 2 || !pair[0].isString() || !pair[1].isString())
            throw unreadableJournal(file);
        journal.moves.push_back({pair[0].toString(), pair[1].toString()});
    }
    return journal;
}

void RestoreJournal::write(const QString& dataFolder) const {
    QJsonArray folders;
    for (const QString& folder : newFolders)
        folders.append(folder);
    QJsonArray pairs;
    for (const Move& move : moves)
        pairs.append(QJsonArray{move.from, move.to});
    const QJsonObject root{{QStringLiteral("staging"), staging},
                           {QStringLiteral("state"), stateName(state)},
                           {QStringLiteral("newFolders"), folders},
                           {QStringLiteral("moves"), pairs}};
    writeFileDurably(path(dataFolder), QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void RestoreJournal::remove(const QString& dataFolder) {
    const QString file = path(dataFolder);
    if (pathKind(file) != PathKind::Missing && !QFile::remove(file))
        throw std::runtime_error("cannot delete " + file.toStdString());
    syncFolder(dataFolder);
}

void RestoreJournal::rollBack(const QString& dataFolder) const {
    const auto at = [&dataFolder](const QString& relative) {
        return joinPath(dataFolder, relative);
    };
    const auto done = [&at](const Move& move) {
        return pathKind(at(move.from)) == PathKind::Missing &&
               pathKind(at(move.to)) != PathKind::Missing;
    };
    // Once the restored database is in place, the journal files beside it are its own (the
    // previous ones went aside first), and would damage the previous file coming back.
    for (const Move& move : moves) {
        if (move.to != kDatabaseName || !done(move))
            continue;
        for (const char* suffix : kDatabaseJournalSuffixes) {
            const QString file = at(kDatabaseName + QLatin1String(suffix));
            if (pathKind(file) != PathKind::Missing && !QFile::remove(file))
                throw std::runtime_error("cannot delete " + file.toStdString());
        }
    }
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        if (!done(*move))
            continue;
        const QString folder = QFileInfo(at(move->from)).absolutePath();
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot create the folder " + folder.toStdString());
        renameOver(at(move->to), at(move->from));
    }
    for (auto folder = newFolders.crbegin(); folder != newFolders.crend(); ++folder)
        QDir().rmdir(at(*folder)); // only when empty
    syncFolders(dataFolder);
}

void RestoreJournal::syncFolders(const QString& dataFolder) const {
    QSet<QString> folders{dataFolder};
    const auto addParent = [&](const QString& relative) {
        folders.insert(QFileInfo(joinPath(dataFolder, relative)).absolutePath());
    };
    for (const Move& move : moves) {
        addParent(move.from);
        addParent(move.to);
    }
    for (const QString& folder : newFolders)
        addParent(folder);
    for (const QString& folder : folders)
        if (pathKind(folder) == PathKind::Directory)
            syncFolder(folder);
}

void recoverDataFolder(const QString& dataFolder) {
    if (pathKind(dataFolder) != PathKind::Directory)
        return;
    QString keep;
    if (const auto journal = RestoreJournal::read(dataFolder)) {
        keep = journal->staging;
        finishRestore(dataFolder, *journal);
    }
    removeLeftovers(dataFolder, keep, Sweep::AtOpen);
    removeUnfinishedCopies(dataFolder);
}

void removeWorkFiles(const QString& dataFolder) {
    if (pathKind(dataFolder) != PathKind::Directory)
        return;
    QString keep;
    // The journal goes first: without it a staging folder is only a leftover.
    if (pathKind(RestoreJournal::path(dataFolder)) != PathKind::Missing) {
        std::optional<RestoreJournal> journal;
        try {
            journal = RestoreJournal::read(dataFolder);
        } catch (const std::exception&) {
            // Unreadable: it goes with the rest.
        }
        if (journal && isHeld(joinPath(dataFolder, journal->staging)))
            keep = journal->staging; // another window is restoring right now
        else
            RestoreJournal::remove(dataFolder);
    }
    removeLeftovers(dataFolder, keep, Sweep::ForReset);
    // The lists of unsaved copies of crashed runs: the copies go with the files folder.
    const QString lists = QString::fromLatin1(kUnsavedFilesTemplate)
                              .replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    for (const QString& name :
         QDir(dataFolder)
             .entryList({lists}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive)) {
        const QString path = joinPath(dataFolder, name);
        if (pathKind(path) != PathKind::Regular || isHeld(path))
            continue;
        if (!QFile::remove(path))
            throw std::runtime_error("cannot delete " + path.toStdString());
    }
}

} // namespace selvano
