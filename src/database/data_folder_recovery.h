#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvano {

// Work files that a restore or a backup keeps inside the data folder while it runs (the
// templates of QTemporaryDir / QTemporaryFile). A crash can leave them behind.
inline constexpr char kRestoreStagingTemplate[] = ".restore-XXXXXX";
inline constexpr char kBackupSnapshotTemplate[] = ".backup-XXXXXX.db";

// The moves of one restore, written down and flushed before the first of them, so that the
// next open can undo a restore that a crash stopped half-way, or tidy up after one that had
// finished. Paths are relative to the data folder.
struct RestoreJournal {
    enum class State {
        Moving,   // files are moving: a crash means the previous data goes back
        Restored, // every move done, checked and reloaded: the restored data stays
    };
    struct Move {
        QString from;
        QString to;
    };

    QString staging;        // the staging folder's name in the data folder
    QStringList newFolders; // folders the moves need, in the order they are made
    std::vector<Move> moves;
    State state = State::Moving;

    // Where the journal lives in the data folder.
    static QString path(const QString& dataFolder);
    // Empty when there is none; throws when one is there but cannot be read.
    static std::optional<RestoreJournal> read(const QString& dataFolder);
    // Writes this journal over the previous one, flushed to disk (a crash keeps either).
    void write(const QString& dataFolder) const;
    static void remove(const QString& dataFolder);

    // Moves every moved file back where it came from (the restored database's own journal
    // files removed first) and removes the new folders that are empty. Whatever point a crash
    // stopped the moves at, or a previous roll-back, running it again is safe. Throws when a
    // file cannot be moved back.
    void rollBack(const QString& dataFolder) const;
    // Flushes every folder the moves changed.
    void syncFolders(const QString& dataFolder) const;
};

// Runs before every open of the database. Finishes what a killed restore left (its moves
// undone unless it had finished), then removes the staging folders of restores, the
// snapshots of backups and the temporary files of copies into the stored files that no
// running restore, backup, copy or process holds, logging what it found.
// Throws only when moved files cannot be put back: the database must not open then.
void recoverDataFolder(const QString& dataFolder);

// For the reset, before the data goes: the journal and every staging folder, snapshot and
// list of unsaved copies that no running process holds. Throws when one cannot be removed.
void removeWorkFiles(const QString& dataFolder);

} // namespace selvano
