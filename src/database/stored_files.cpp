#include "database/stored_files.h"

#include "database/database_helper.h"
#include "utils/app_error.h"
#include "utils/file_system.h"
#include "utils/log.h"
#include "utils/step_hook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvano {

namespace {

// Every column that names stored files: a path, or a JSON list of paths.
struct NamingColumn {
    const char* table;
    const char* column;
    bool list;
};
constexpr NamingColumn kNamingColumns[] = {
    {"products", "image_path", false}, {"expenses", "document_path", false},
    {"company_info", "logo", false},   {"personnel", "photo_path", false},
    {"devices", "photos", true},       {"device_transactions", "photos", true},
};

// The file a path leads to in the files folder, as one text: its place found
// (storedFileLocation), its folder resolved (links, dots), then its name. Folders are resolved
// once per call through `folders`.
class FileIdentity {
public:
    explicit FileIdentity(QString filesFolder) : m_filesFolder(std::move(filesFolder)) {}

    QString of(const QString& stored) {
        if (stored.isEmpty())
            return {};
        const QString path = storedFileLocation(m_filesFolder, stored);
        const QFileInfo info(path);
        const QString folder = info.absolutePath();
        auto at = m_folders.constFind(folder);
        if (at == m_folders.cend()) {
            QString resolved = QFileInfo(folder).canonicalFilePath();
            if (resolved.isEmpty())
                resolved = QDir::cleanPath(folder);
            at = m_folders.insert(folder, resolved);
        }
        return *at + QLatin1Char('/') + info.fileName();
    }

private:
    QString m_filesFolder;
    QHash<QString, QString> m_folders;
};

// A piece of the file name that every row naming the file holds as it is, JSON lists
// included: the longest run of printable ASCII that JSON writes unescaped.
QString namePiece(const QString& name) {
    QString best;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool plain = i < name.size() && name[i].unicode() >= 0x20 &&
                           name[i].unicode() < 0x7f && name[i] != QLatin1Char('"') &&
                           name[i] != QLatin1Char('\\');
        if (plain)
            continue;
        if (i - start > best.size())
            best = name.mid(start, i - start);
        start = i + 1;
    }
    return best;
}

// The folders of the files folder that stored paths lead into.
bool isStoredFolderName(const QString& name) {
    return name == QLatin1String("images") || name == QLatin1String("documents") ||
           name == QLatin1String("receipts");
}

} // namespace

QString storedFileLocation(const QString& filesFolder, const QString& path) {
    if (path.isEmpty() || path.contains(QLatin1String("://")))
        return path;
    const QString own = QDir::cleanPath(filesFolder);
    // A Windows installation writes its paths with backslashes.
    const QString cleaned =
        QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (cleaned.startsWith(own + QLatin1Char('/')))
        return path;
    // The last "files" before a stored folder and a name: the one the installation made.
    const QStringList parts = cleaned.split(QLatin1Char('/'));
    for (qsizetype i = parts.size() - 3; i >= 0; --i) {
        if (parts[i] != QLatin1String("files") || !isStoredFolderName(parts[i + 1]))
            continue;
        const QStringList rest = parts.mid(i + 1);
        if (rest.contains(QStringLiteral("..")) || rest.contains(QString()))
            return path;
        return own + QLatin1Char('/') + rest.join(QLatin1Char('/'));
    }
    return path;
}

QString storedFileToRead(const QString& filesFolder, const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    const QString located = storedFileLocation(filesFolder, path);
    // Rows keep absolute paths; a relative one would be read from wherever the program runs.
    if (located.contains(QLatin1String("://")) || !QDir::isAbsolutePath(located))
        return {};
    const QString root = QFileInfo(filesFolder).canonicalFilePath();
    const QFileInfo target(QFileInfo(located).canonicalFilePath());
    const QString resolved = target.filePath();
    if (root.isEmpty() || resolved.isEmpty() || !resolved.startsWith(root + QLatin1Char('/')) ||
        !target.isFile())
        return {};
    return resolved;
}

std::optional<bool> isStoredFileNamed(SQLite::Database& db, const QString& filesFolder,
                                      const QString& path, NamingRows rows) {
    try {
        FileIdentity identity(filesFolder);
        const QString target = identity.of(path);
        const QString name = QFileInfo(target).fileName();
        if (target.isEmpty() || name.isEmpty())
            return false;
        const std::string piece = namePiece(name).toStdString();
        for (const NamingColumn& c : kNamingColumns) {
            if (rows == NamingRows::AllButCompanyLogo &&
                std::string_view(c.table) == "company_info")
                continue;
            // The table and column names are the program's own constants.
            SQLite::Statement query(db, std::string("SELECT ") + c.column + " FROM " + c.table +
                                            " WHERE instr(" + c.column + ", ?) > 0");
            query.bind(1, piece);
            while (query.executeStep()) {
                const QString value = QString::fromStdString(query.getColumn(0).getString());
                if (!c.list) {
                    if (identity.of(value) == target)
                        return true;
                    continue;
                }
                const QStringList paths = DatabaseHelper::jsonToList(value);
                // A list that cannot be read may still name the file.
                if (paths.isEmpty())
                    return true;
                for (const QString& p : paths)
                    if (identity.of(p) == target)
                        return true;
            }
        }
        return false;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error finding the records that name a stored file: ") + path +
                QStringLiteral(": ") + errorText(e));
        return std::nullopt;
    }
}

// The list -------------------------------------------------------------------------------------

UnsavedFiles::UnsavedFiles(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

UnsavedFiles::~UnsavedFiles() {
    // What is still listed stays on disk for the next start.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QString> UnsavedFiles::relativePath(const QString& path) const {
    const QString files =
        QFileInfo(joinPath(m_dataFolder, QStringLiteral("files"))).canonicalFilePath();
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (files.isEmpty() || path.isEmpty() || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return std::nullopt;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder == files)
        return name;
    if (folder.startsWith(files + QLatin1Char('/')))
        return folder.mid(files.size() + 1) + QLatin1Char('/') + name;
    return std::nullopt;
}

bool UnsavedFiles::contains(const QString& path) const {
    if (m_entries.isEmpty())
        return false;
    const std::optional<QString> relative = relativePath(path);
    return relative && m_entries.contains(*relative);
}

bool UnsavedFiles::isCopy(const QString& path) const {
    if (m_copies.isEmpty())
        return false;
    const std::optional<QString> relative = relativePath(path);
    return relative && m_copies.contains(*relative);
}

void UnsavedFiles::add(const QString& path, Kind kind) {
    const std::optional<QString> relative = relativePath(path);
    if (!relative)
        throw std::runtime_error("not a path inside the stored files: " + path.toStdString());
    if (!m_entries.contains(*relative)) {
        reachedStep("unsaved-add");
        append('+' + QUrl::toPercentEncoding(*relative) + '\n');
        m_entries.insert(*relative);
    }
    if (kind == Kind::Copy)
        m_copies.insert(*relative);
    else
        m_copies.remove(*relative);
}

void UnsavedFiles::remove(const QString& path) {
    try {
        const std::optional<QString> relative = relativePath(path);
        if (!relative || !m_entries.remove(*relative))
            return;
        m_copies.remove(*relative);
        reachedStep("unsaved-remove");
        if (m_entries.isEmpty())
            close();
        else
            append('-' + QUrl::toPercentEncoding(*relative) + '\n');
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error updating the list of unsaved files: ") + errorText(e));
    }
}

void UnsavedFiles::append(const QByteArray& line) {
    if (m_fd < 0) {
        // A new list, locked before anything is written to it: another window's start
        // leaves a locked list alone. It may have taken this one before the lock: then the
        // name leads to another file (or none), and a new one is made.
        for (int attempt = 0; m_fd < 0; ++attempt) {
            if (attempt == 3)
                throw std::runtime_error("cannot make the list of unsaved files");
            QTemporaryFile file(joinPath(m_dataFolder, QString::fromLatin1(kUnsavedFilesTemplate)));
            file.setAutoRemove(false);
            if (!file.open())
                throw std::runtime_error(
                    QStringLiteral("cannot make the list of unsaved files in %1: %2")
                        .arg(m_dataFolder, file.errorString())
                        .toStdString());
            const QString listPath = file.fileName();
            file.close();
            std::optional<PathLock> lock = PathLock::tryLock(listPath);
            const int fd =
                ::open(QFile::encodeName(listPath).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            struct stat opened {};
            struct stat named {};
            if (lock && fd >= 0 && ::fstat(fd, &opened) == 0 &&
                ::stat(QFile::encodeName(listPath).constData(), &named) == 0 &&
                opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
                m_fd = fd;
                m_listPath = listPath;
                m_lock = std::move(lock);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
        syncFolder(m_dataFolder);
    }
    if (::write(m_fd, line.constData(), std::size_t(line.size())) != line.size() ||
        ::fdatasync(m_fd) != 0)
        throw std::runtime_error("cannot write the list of unsaved files: " +
                                 m_listPath.toStdString());
}

void UnsavedFiles::close() {
    if (m_fd < 0)
        return;
    // Removed while still locked, so no other start reads it half gone.
    QFile::remove(m_listPath);
    ::close(m_fd);
    m_fd = -1;
    m_lock.reset();
    m_listPath.clear();
}

// The sweep at open --------------------------------------------------------------------------

namespace {

// What a list still names: its complete lines, each "+" entry not crossed out by a later "-".
QStringList listedPaths(const QByteArray& bytes) {
    QStringList listed;
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0;
         start = end + 1, end = bytes.indexOf('\n', start)) {
        const QByteArray line = bytes.mid(start, end - start);
        if (line.size() < 2)
            continue;
        const QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(1)));
        if (line[0] == '+' && !listed.contains(relative))
            listed << relative;
        else if (line[0] == '-')
            listed.removeAll(relative);
    }
    return listed;
}

// A listed file that may be deleted: a regular file inside the files folder, no link.
std::optional<QString> listedFile(const QString& filesFolder, const QString& relative) {
    const QString path = joinPath(filesFolder, relative);
    const QString files = QFileInfo(filesFolder).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (files.isEmpty() || folder.isEmpty() ||
        (folder != files && !folder.startsWith(files + QLatin1Char('/'))))
        return std::nullopt;
    const QString resolved = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    if (pathKind(resolved) != PathKind::Regular)
        return std::nullopt;
    return resolved;
}

} // namespace

void sweepUnsavedFiles(SQLite::Database& db, const QString& dataFolder) {
    const QString pattern = QString::fromLatin1(kUnsavedFilesTemplate)
                                .replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    const QStringList lists =
        QDir(dataFolder)
            .entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    const QString filesFolder = joinPath(dataFolder, QStringLiteral("files"));
    for (const QString& name : lists) {
        const QString listPath = joinPath(dataFolder, name);
        if (pathKind(listPath) != PathKind::Regular)
            continue; // a link of such a name is not ours
        try {
            const auto lock = PathLock::tryLock(listPath);
            if (!lock)
                continue; // its program is still running
            QFile list(listPath);
            if (!list.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + listPath.toStdString() + ": " +
                                         list.errorString().toStdString());
            const QStringList listed = listedPaths(list.readAll());
            list.close();
            for (const QString& relative : listed) {
                const std::optional<QString> file = listedFile(filesFolder, relative);
                if (!file || isStoredFileNamed(db, filesFolder, *file).value_or(true))
                    continue;
                if (!QFile::remove(*file)) {
                    logLine(QStringLiteral("Error removing a copy no record names: ") + *file);
                    continue;
                }
                logLine(QStringLiteral("Removed a stored file that no record names, left by an "
                                       "unfinished change: ") +
                        relative);
            }
            if (!QFile::remove(listPath))
                throw std::runtime_error("cannot delete " + listPath.toStdString());
        } catch (const std::exception& e) {
            logLine(QStringLiteral("Error removing what an unfinished change left: ") +
                    errorText(e));
        }
    }
}

} // namespace selvano
