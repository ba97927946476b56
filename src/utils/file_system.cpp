#include "utils/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace selvano {

namespace {

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// error is errno, read before the text is built (which may change errno).
[[noreturn]] void fail(int error, const QString& what) {
    throw std::runtime_error(
        (what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))).toStdString());
}

void syncPath(const QString& path, int flags) {
    const int fd = ::open(nativePath(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        fail(errno, QStringLiteral("cannot open %1").arg(path));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        fail(error, QStringLiteral("cannot flush %1 to disk").arg(path));
}

} // namespace

QString joinPath(const QString& folder, const QString& name) {
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

PathKind pathKind(const QString& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(nativePath(path).toStdString(), ec);
    if (ec || !std::filesystem::exists(status))
        return PathKind::Missing;
    if (std::filesystem::is_symlink(status))
        return PathKind::SymLink;
    if (std::filesystem::is_directory(status))
        return PathKind::Directory;
    if (std::filesystem::is_regular_file(status))
        return PathKind::Regular;
    return PathKind::Other;
}

void renameOver(const QString& from, const QString& to) {
    if (std::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        fail(errno, QStringLiteral("cannot move %1 to %2").arg(from, to));
}

void syncFile(const QString& path) {
    syncPath(path, O_RDONLY);
}

void syncFolder(const QString& path) {
    syncPath(path, O_RDONLY | O_DIRECTORY);
}

void writeFileDurably(const QString& path, const QByteArray& bytes) {
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()).toStdString());
    if (::fsync(file.handle()) != 0)
        fail(errno, QStringLiteral("cannot flush %1 to disk").arg(temporary));
    file.close();
    renameOver(temporary, path);
    syncFolder(QFileInfo(path).absolutePath());
}

std::optional<PathLock> PathLock::tryLock(const QString& path) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno, QStringLiteral("cannot open %1").arg(path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return std::nullopt;
        fail(error, QStringLiteral("cannot lock %1").arg(path));
    }
    return PathLock(fd);
}

PathLock::PathLock(PathLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

PathLock& PathLock::operator=(PathLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

PathLock::~PathLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

} // namespace selvano
