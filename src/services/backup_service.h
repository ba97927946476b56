#pragma once

#include "database/app_database.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace selvano {

// Writes the database and the stored files into one ZIP file, puts such a ZIP back over the
// data folder, and wipes the data folder for a fresh start. The in-memory state belongs to the
// caller, which passes in what has to happen after the files change.
//
// The archive holds "app.db" first, then one deflated entry "files/<relative path>" per regular
// file of the "files" folder, depth first, each folder listed by name.
class BackupService {
public:
    explicit BackupService(AppDatabase& db = AppDatabase::instance());

    // "yedekleme_yyyy-MM-dd_HH-mm-ss.zip" for the given local time.
    static QString suggestedBackupFileName(const QDateTime& now);

    // Writes the backup to targetPath (replacing a file there only once the new archive is
    // complete) and returns targetPath. Logs "Backup created: " or "Error creating backup: ".
    QString createBackup(const QString& targetPath);

    // Checks the whole archive and stages it before anything changes; then closes the
    // connection, writes down the moves (see RestoreJournal), moves the staged files in and
    // the replaced ones aside, and calls reopenAndReload (empty: just reopen the database).
    // When that throws, the previous database and files are put back, reopenAndReload runs
    // once more for them, and the restore throws. A crash at any point leaves the previous
    // data or the restored data, whole, to the next open. Logs "Backup restored
    // successfully" or "Error restoring backup: ".
    void restoreBackup(const QString& backupPath, const std::function<void()>& reopenAndReload);

    // Closes the connection and deletes what unfinished restores and backups left, "app.db"
    // (with its journal files) and the whole "files" tree. The caller reopens the database
    // and resets its state. Logs nothing.
    void resetFiles();

private:
    AppDatabase& m_db;
};

} // namespace selvano
