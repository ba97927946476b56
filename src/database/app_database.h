#pragma once

#include <QString>

#include <SQLiteCpp/Database.h>

#include <memory>

namespace selvano {

class UnsavedFiles;

// The one database connection of the process and the data folder it lives in.
class AppDatabase {
public:
    static constexpr int kSchemaVersion = 9;

    static AppDatabase& instance();

    // The open connection; opens (creating or migrating the file) on first use and after
    // closeDatabase, each time first finishing what a killed restore or backup left in the
    // data folder (recoverDataFolder). A failed open throws and leaves no connection, so the
    // next use retries.
    // On a thread inside a ReaderScope: that scope's connection instead.
    SQLite::Database& database();
    void closeDatabase();
    bool isOpen() const { return m_db != nullptr; }

    // A read-only connection of its own to the open database file, for loading lists on
    // other threads; null while the program's connection is inside a transaction (another
    // connection would not see its writes yet). Opens the program's connection first.
    std::unique_ptr<SQLite::Database> openReader();

    // While alive, database() on the thread that made it gives `reader`: a list load on a
    // worker thread reads through its own connection and never touches the program's.
    class ReaderScope {
    public:
        explicit ReaderScope(SQLite::Database& reader);
        ~ReaderScope();
        ReaderScope(const ReaderScope&) = delete;
        ReaderScope& operator=(const ReaderScope&) = delete;

    private:
        SQLite::Database* m_previous;
    };

    // Paths only: nothing is created or tested.
    QString getDatabasePath() const; // the data folder, not the file
    QString getDatabaseFilePath() const;
    QString getFilesDirectory() const;
    QString getImagesDirectory() const;
    QString getDocumentsDirectory() const;
    // The file every read of a stored path opens (storedFileToRead): another installation's
    // path into its files folder leads to the same place in this one; a path that does not
    // resolve, links followed, to a file inside this files folder gives the empty path, which
    // reads as a missing file.
    QString locateStoredFile(const QString& path) const;

    // The stored files of this process whose fate is open (copies not yet named by a stored
    // row, files a change is about to free), kept for the data folder in use.
    UnsavedFiles& unsavedFiles();

    // The data-folder rule for one executable path; throws when the path gives no folder.
    static QString dataFolderForExecutable(const QString& executablePath);

    // Test seam: pretend the executable lives at this path (empty: the real one). Closes any
    // open connection. The program itself never calls it.
    void setExecutablePathForTesting(const QString& path);

private:
    AppDatabase();
    ~AppDatabase();
    QString executablePath() const;
    QString dataFolder(bool logFailure) const;

    std::unique_ptr<SQLite::Database> openDatabase();
    void createTables(SQLite::Database& db);
    void upgradeSchema(SQLite::Database& db, int oldVersion);
    void ensureCompanyInfoColumns(SQLite::Database& db);
    void ensureDateIndexes(SQLite::Database& db);

    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<UnsavedFiles> m_unsaved;
    QString m_executablePathOverride;
};

} // namespace selvano
