#pragma once

#include "utils/file_system.h"

#include <QSet>
#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace selvano {

// The list of copies a running program made that no committed row names yet, one per process
// in the data folder, and the temporary files a copy is written to before its rename (in the
// folder it goes to). A crash can leave both behind.
inline constexpr char kUnsavedFilesTemplate[] = ".unsaved-files-XXXXXX";
inline constexpr char kCopyTemplate[] = ".copy-XXXXXX";

// Where a stored path is found in the data folder whose files folder is filesFolder. Rows keep
// absolute paths, so a backup restored on another computer (or a program folder moved) leaves
// paths into another data folder's files folder: such a path, "<anything>/files/images/a.jpg"
// (or documents, receipts; either separator), leads to the same place in filesFolder. A path
// inside filesFolder, a web address and any other path come back as they are.
QString storedFileLocation(const QString& filesFolder, const QString& path);

// The file to read for a stored path (a picture, a receipt's photo): where storedFileLocation
// finds it, resolved with every link followed; empty unless that is a regular file inside
// filesFolder. Rows may hold anything (a restored or hand-edited database): climbing dots, an
// absolute or relative path elsewhere, a link out of the folder, a text with a NUL in it
// (which the system would cut there) all read as a missing file.
QString storedFileToRead(const QString& filesFolder, const QString& path);

// The rows isStoredFileNamed looks at: all of them, or all but the company's logo (the logo
// file that only the company row names is the one a new logo replaces).
enum class NamingRows { All, AllButCompanyLogo };

// Whether a row of any table that names stored files (product photos, expense documents, the
// photo lists of trades and service jobs, the company logo, staff photos) names the file at
// path; none when the rows cannot be read (logged), and the caller keeps the file. Paths are
// compared as the file they lead to in filesFolder (storedFileLocation, then the folder
// resolved), so two spellings of one path, or another installation's path of it, are one file.
std::optional<bool> isStoredFileNamed(SQLite::Database& db, const QString& filesFolder,
                                      const QString& path, NamingRows rows = NamingRows::All);

// The stored files whose fate is open: copies made for a record not yet stored, and files a
// row change is about to free. Each is written down (flushed to disk) before the copy gets its
// name or the change is written, and crossed out once the row naming it is committed or the
// file is gone. The list lives in a file of its own in the data folder, locked while this
// process runs and removed when nothing is listed; the next open deletes what a crashed
// process's list names unless a row names it (sweepUnsavedFiles). Paths inside the files
// folder only.
class UnsavedFiles {
public:
    explicit UnsavedFiles(QString dataFolder);
    ~UnsavedFiles();
    UnsavedFiles(const UnsavedFiles&) = delete;
    UnsavedFiles& operator=(const UnsavedFiles&) = delete;

    const QString& dataFolder() const { return m_dataFolder; }
    // The path inside the files folder as the list writes it ("images/a.jpg"); none for a
    // path outside it (or one whose folder does not exist).
    std::optional<QString> relativePath(const QString& path) const;

    // Lists the file, on disk before it returns; a copy this program made, or a stored file
    // a change frees. Throws when it cannot be written down.
    enum class Kind { Copy, Freed };
    void add(const QString& path, Kind kind);
    // Crosses it out; the list file goes with the last entry. Never fails.
    void remove(const QString& path);
    bool contains(const QString& path) const;
    // Listed as a copy this program made: no row it stored names it (storing one settles it).
    bool isCopy(const QString& path) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    void append(const QByteArray& line);
    void close();

    QString m_dataFolder;
    QSet<QString> m_entries; // relative paths
    QSet<QString> m_copies;  // those of them that are copies
    QString m_listPath;
    std::optional<PathLock> m_lock;
    int m_fd = -1; // the list, open for appending
};

// At every open, once the tables are there: each list that no running process holds has the
// files it names deleted where no row names them, then goes; each deletion is logged.
void sweepUnsavedFiles(SQLite::Database& db, const QString& dataFolder);

} // namespace selvano
