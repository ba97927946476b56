#include "services/file_service.h"

#include "database/stored_files.h"
#include "platform/file_opener.h"
#include "platform/file_picker.h"
#include "utils/app_error.h"
#include "utils/file_system.h"
#include "utils/log.h"
#include "utils/step_hook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QTemporaryFile>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace selvano {

namespace {

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// A given name must stay inside the target folder.
void checkPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        fail(QStringLiteral("Invalid file name: ") + name);
}

// Copies through a temporary file in the target folder and renames it into place, so a
// failed copy never leaves a half-written file under the final name (nor damages the old one).
// The temporary file is locked while it is written (a start meanwhile leaves it alone), and the
// copy is listed as unsaved before the rename gives it its name.
QString copyInto(const QString& sourcePath, const QString& folder, const QString& name,
                 UnsavedFiles& unsaved) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open ") + sourcePath + QStringLiteral(": ") +
             source.errorString());

    QTemporaryFile temp(folder + QLatin1Char('/') + QString::fromLatin1(kCopyTemplate));
    if (!temp.open())
        fail(QStringLiteral("Cannot create a file in ") + folder + QStringLiteral(": ") +
             temp.errorString());
    const std::optional<PathLock> writing = PathLock::tryLock(temp.fileName());
    reachedStep("copy-write");
    // A stored copy is data, never a program: whatever the source's mode, no executable bit.
    if (!temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("Cannot set the permissions of ") + temp.fileName() +
             QStringLiteral(": ") + temp.errorString());

    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            fail(QStringLiteral("Cannot read ") + sourcePath + QStringLiteral(": ") +
                 source.errorString());
        if (n == 0)
            break;
        if (temp.write(buffer.constData(), n) != n)
            fail(QStringLiteral("Cannot write ") + temp.fileName() + QStringLiteral(": ") +
                 temp.errorString());
    }
    if (!temp.flush())
        fail(QStringLiteral("Cannot write ") + temp.fileName() + QStringLiteral(": ") +
             temp.errorString());
#ifdef Q_OS_UNIX
    ::fsync(temp.handle());
#endif
    temp.close();

    const QString destination = QDir(folder).filePath(name);
    const bool listedBefore = unsaved.contains(destination); // a logo picked again
    unsaved.add(destination, UnsavedFiles::Kind::Copy);
    reachedStep("copy-rename");
    std::error_code error;
    std::filesystem::rename(fsPath(temp.fileName()), fsPath(destination), error);
    if (error) {
        if (!listedBefore)
            unsaved.remove(destination);
        fail(QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") +
             QString::fromStdString(error.message()));
    }
    temp.setAutoRemove(false);
    reachedStep("copy-done");
    return destination;
}

// What a picked path is, when it is not a file: the Turkish reason, or none for a file.
std::optional<QString> notAFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("dosya bulunamadı");
    if (info.isDir())
        return QStringLiteral("bir klasör seçildi, dosya değil");
    if (!info.isFile())
        return QStringLiteral("bu bir dosya değil");
    return std::nullopt;
}

// Where a stored path leads, judged by text and by what is on disk: the folder part is resolved,
// a link as the last part is judged as a link, not followed.
struct StoredPath {
    enum class State { Inside, Empty, Outside, Link, Missing, NotFile };
    State state = State::Empty;
    QString path; // resolved; set when Inside
};

StoredPath resolveStored(const QString& filesDirectory, const QString& stored) {
    using State = StoredPath::State;
    if (stored.isEmpty())
        return {State::Empty, {}};
    // The system would cut such a text at the NUL: it names no file of the folder.
    if (stored.contains(QChar(0)))
        return {State::Outside, {}};
    const QString root = QFileInfo(filesDirectory).canonicalFilePath();
    // Another installation's path is judged at its place in this one.
    const QFileInfo target(storedFileLocation(filesDirectory, stored));
    const QString name = target.fileName();
    if (root.isEmpty())
        return {State::Missing, {}};
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {State::NotFile, {}};
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return {QFileInfo::exists(target.absolutePath()) ? State::Outside : State::Missing, {}};
    if (folder != root && !folder.startsWith(root + QLatin1Char('/')))
        return {State::Outside, {}};
    const QString resolved = folder + QLatin1Char('/') + name;
    const QFileInfo candidate(resolved);
    if (candidate.isSymLink())
        return {State::Link, {}};
    if (!candidate.exists())
        return {State::Missing, {}};
    if (!candidate.isFile())
        return {State::NotFile, {}};
    return {State::Inside, resolved};
}

} // namespace

FileService::FileService(AppDatabase& db)
    : m_db(db), m_random(QRandomGenerator::securelySeeded()) {}

QString FileService::saveImage(const QString& sourcePath, const std::optional<QString>& fileName) {
    try {
        const QString folder = m_db.getImagesDirectory();
        if (fileName)
            checkPlainFileName(*fileName);
        const QString name =
            fileName ? *fileName : generateFileName(QStringLiteral("image"), sourcePath);
        return copyInto(sourcePath, folder, name, m_db.unsavedFiles());
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Resim kaydedilemedi: ") + errorText(e));
    }
}

QString FileService::saveCompanyLogo(const QString& sourcePath) {
    // The usual name is taken when a row other than the company's names that file (a restored
    // or imported shop's product photo, say): writing over it would change that row's picture.
    // Rows that cannot be read may name it too.
    std::optional<QString> name = QString::fromLatin1(kCompanyLogoFileName);
    try {
        const QString usual = QDir(m_db.getImagesDirectory()).filePath(*name);
        if (isStoredFileNamed(m_db.database(), m_db.getFilesDirectory(), usual,
                              NamingRows::AllButCompanyLogo)
                .value_or(true))
            name = generateFileNameWithExtension(QStringLiteral("company_logo"),
                                                 QStringLiteral("jpg"));
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Resim kaydedilemedi: ") + errorText(e));
    }
    return saveImage(sourcePath, name);
}

QString FileService::saveFile(const QString& sourcePath) {
    try {
        // A name without an extension would be stored as ".jpg" and never open as what it is.
        const std::optional<QString> extension = documentExtension(sourcePath);
        if (!extension)
            throw AppError(QStringLiteral("dosyanın türü anlaşılamadı"));
        if (*extension == QLatin1String("pdf") || *extension == QLatin1String("doc") ||
            *extension == QLatin1String("docx"))
            return saveDocumentAs(sourcePath, *extension);
        return copyInto(sourcePath, m_db.getImagesDirectory(),
                        generateFileNameWithExtension(QStringLiteral("file"), *extension),
                        m_db.unsavedFiles());
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Dosya kaydedilemedi: ") + errorText(e));
    }
}

QString FileService::saveDocument(const QString& sourcePath) {
    return saveDocumentAs(sourcePath, extensionFromPath(sourcePath));
}

QString FileService::saveDocumentAs(const QString& sourcePath, const QString& extension) {
    try {
        return copyInto(sourcePath, m_db.getDocumentsDirectory(),
                        generateFileNameWithExtension(QStringLiteral("document"), extension),
                        m_db.unsavedFiles());
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Belge kaydedilemedi: ") + errorText(e));
    }
}

void FileService::deleteFile(const QString& path) {
    // Paths come from stored records, and a restored or hand-edited database must not be
    // able to point this at the user's other files. Rows may share a file (a restored or
    // imported shop): it goes only when none names it.
    try {
        const QString files = m_db.getFilesDirectory();
        const StoredPath stored = resolveStored(files, path);
        // When the rows cannot be read, only a copy this program made and never stored goes.
        if (stored.state == StoredPath::State::Inside &&
            !isStoredFileNamed(m_db.database(), files, stored.path)
                 .value_or(!m_db.unsavedFiles().isCopy(stored.path))) {
            reachedStep("file-delete");
            QFile::remove(stored.path);
        }
    } catch (...) {
        // Deleting a stored file is best effort: the record operation has already happened.
    }
    m_db.unsavedFiles().remove(storedFileLocation(m_db.getFilesDirectory(), path));
}

void FileService::settle(const QStringList& paths) {
    UnsavedFiles& unsaved = m_db.unsavedFiles();
    if (unsaved.isEmpty())
        return;
    for (const QString& path : paths)
        unsaved.remove(path);
}

void FileService::discardUnsaved(const QString& path) {
    if (!path.isEmpty() && m_db.unsavedFiles().contains(path))
        deleteFile(path);
}

void FileService::markFreeable(const QString& path) {
    try {
        const StoredPath stored = resolveStored(m_db.getFilesDirectory(), path);
        if (stored.state == StoredPath::State::Inside)
            m_db.unsavedFiles().add(stored.path, UnsavedFiles::Kind::Freed);
    } catch (const std::exception& e) {
        // Only a crash before the deletion would then leave the file behind.
        logLine(QStringLiteral("Error listing a file a change frees: ") + path +
                QStringLiteral(": ") + errorText(e));
    }
}

std::optional<QString> FileService::photoRefusal(const QString& sourcePath) {
    if (std::optional<QString> reason = notAFile(sourcePath))
        return reason;
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Fotoğraf okunamadı: ") + file.errorString());
    const QByteArray head = file.peek(64);
    if (head.isEmpty()) {
        if (file.error() != QFileDevice::NoError)
            throw AppError(QStringLiteral("Fotoğraf okunamadı: ") + file.errorString());
        return QStringLiteral("dosya boş");
    }
    // By content, whatever the name says: a renamed text file is no photo.
    QImageReader reader(&file);
    if (!reader.canRead())
        return QStringLiteral("bir resim dosyası değil");
    return std::nullopt;
}

std::optional<QString> FileService::documentRefusal(const QString& sourcePath) {
    if (std::optional<QString> reason = notAFile(sourcePath))
        return reason;
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString own = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (!own.isEmpty() && !openableExtensions().contains(own))
        return QStringLiteral("bu dosya türü eklenemez (.") + own + QLatin1Char(')');
    if (!documentExtension(sourcePath))
        return QStringLiteral("dosyanın türü anlaşılamadı");
    return std::nullopt;
}

std::optional<QString> FileService::documentExtension(const QString& sourcePath) {
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot < name.size() - 1)
        return name.mid(dot + 1).toLower();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(sourcePath, QMimeDatabase::MatchContent);
    QStringList suffixes = type.suffixes();
    suffixes.prepend(type.preferredSuffix());
    for (const QString& suffix : std::as_const(suffixes))
        if (openableExtensions().contains(suffix.toLower()))
            return suffix.toLower();
    return std::nullopt;
}

const QStringList& FileService::documentExtensions() {
    static const QStringList list = {
        QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"),
        QStringLiteral("odt"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("ods"), QStringLiteral("txt"), QStringLiteral("csv")};
    return list;
}

const QStringList& FileService::openableExtensions() {
    static const QStringList list = documentExtensions() + imageExtensions();
    return list;
}

std::optional<QString> FileService::openRefusal(const QString& path) const {
    // A restored database can hold any path: only the program's own copies are opened, and
    // never a kind the system would run.
    const StoredPath stored = resolveStored(m_db.getFilesDirectory(), path);
    switch (stored.state) {
    case StoredPath::State::Inside:
        break;
    case StoredPath::State::Empty:
        return QStringLiteral("dosya yolu boş");
    case StoredPath::State::Outside:
        return QStringLiteral("dosya programın kayıtlı dosyaları arasında değil");
    case StoredPath::State::Link:
        return QStringLiteral("dosya bir bağlantı, gerçek bir dosya değil");
    case StoredPath::State::Missing:
        return QStringLiteral("dosya bulunamadı");
    case StoredPath::State::NotFile:
        return QStringLiteral("bu bir dosya değil");
    }
    const QString name = QFileInfo(stored.path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (!openableExtensions().contains(extension))
        return extension.isEmpty()
                   ? QStringLiteral("dosya türü bilinmiyor")
                   : QStringLiteral("bu dosya türü açılmaz (.") + extension + QLatin1Char(')');
    return std::nullopt;
}

std::optional<QString> FileService::openStoredFile(const QString& path) const {
    if (std::optional<QString> refusal = openRefusal(path))
        return refusal;
    // The resolved path: the folder the check saw, not one a link in the stored text names.
    if (!fileOpener().open(resolveStored(m_db.getFilesDirectory(), path).path))
        return QStringLiteral("sistem dosyayı açamadı");
    return std::nullopt;
}

QString FileService::generateFileName(const QString& prefix, const QString& sourcePath) {
    return generateFileNameWithExtension(prefix, extensionFromPath(sourcePath));
}

QString FileService::generateFileNameWithExtension(const QString& prefix,
                                                   const QString& extension) {
    const qint64 milliseconds = QDateTime::currentMSecsSinceEpoch();
    const quint32 number = m_random.bounded(10000u);
    return prefix + QLatin1Char('_') + QString::number(milliseconds) + QLatin1Char('_') +
           QString::number(number) + QLatin1Char('.') + extension;
}

QString FileService::extensionFromPath(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return QStringLiteral("jpg");
    return name.mid(dot + 1).toLower();
}

} // namespace selvano
