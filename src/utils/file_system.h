#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace selvano {

// folder + "/" + name, cleaned (one separator between them, no "." or "..").
QString joinPath(const QString& folder, const QString& name);

// What is at the path itself, without following a link there.
enum class PathKind { Missing, Regular, Directory, SymLink, Other };
PathKind pathKind(const QString& path);

// rename(2): replaces the target atomically, which QFile::rename refuses to do. Throws.
void renameOver(const QString& from, const QString& to);

// fsync of a file's bytes, or of a folder's entries (so that a rename, creation or removal in
// it survives a power cut). Throw on failure.
void syncFile(const QString& path);
void syncFolder(const QString& path);

// Writes the bytes to "<path>.tmp", flushes them to disk, renames that over path and flushes
// the folder: a crash leaves the old content or the new, never a part. Throws.
void writeFileDurably(const QString& path, const QByteArray& bytes);

// An exclusive advisory lock (flock) on a file or folder for as long as the object lives. A
// process that dies loses its locks, so a lock tells a running owner from a crashed one. Two
// opens hold separate locks even within one process.
class PathLock {
public:
    // Empty when another holder has the path locked; throws when the path cannot be opened.
    static std::optional<PathLock> tryLock(const QString& path);

    PathLock(PathLock&& other) noexcept;
    PathLock& operator=(PathLock&& other) noexcept;
    PathLock(const PathLock&) = delete;
    PathLock& operator=(const PathLock&) = delete;
    ~PathLock();

private:
    explicit PathLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace selvano
