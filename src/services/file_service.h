#pragma once

#include "database/app_database.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

// Copies picked files into the stored-file folders and deletes stored files. Save failures
// are AppErrors with the Turkish message the pages show; nothing is logged.
//
// A copy is listed as unsaved (AppDatabase::unsavedFiles) before it gets its name, until the
// row naming it is stored (settle) or it is given up (discardUnsaved); a crash in between
// leaves it to the next start, which deletes it unless a row names it. A file is deleted only
// where no row of any table names it, so rows that share a file keep it.
class FileService {
public:
    static constexpr const char* kCompanyLogoFileName = "company_logo.jpg";

    explicit FileService(AppDatabase& db = AppDatabase::instance());

    // Into the images folder, under `fileName` (a plain name, no folder part) or a generated
    // "image_..." name. A file of the same name is replaced.
    QString saveImage(const QString& sourcePath,
                      const std::optional<QString>& fileName = std::nullopt);
    // The company logo lands in "company_logo.jpg", so a new logo replaces the old one; when a
    // row other than the company's names that file (or the rows cannot be read), in a
    // "company_logo_..." file of its own instead. The caller deletes a logo file it replaced.
    QString saveCompanyLogo(const QString& sourcePath);
    // PDF and Word files go to the documents folder, anything else to the images folder. A
    // name without an extension keeps the kind of its content (documentExtension); one whose
    // kind cannot be told is refused.
    QString saveFile(const QString& sourcePath);
    QString saveDocument(const QString& sourcePath);

    // Deletes a regular file inside the stored-file tree that no stored row names; any other
    // path (outside the tree, through a symbolic link, a folder) is left alone. Never fails.
    void deleteFile(const QString& path);
    // The rows naming these paths are stored: copies among them are no longer unsaved.
    void settle(const QStringList& paths);
    // A copy this program made and no row took (a cancelled form, a photo picked again):
    // deleted unless a row names it. Any other path is left alone. Never fails.
    void discardUnsaved(const QString& path);
    // A stored file a row change is about to leave unnamed: listed before the change is
    // written, so the next start deletes it if a crash comes before deleteFile. Never fails.
    void markFreeable(const QString& path);

    // Why a picked file cannot become a photo, in Turkish; none when it can: a file whose
    // content is a picture this program can show. Throws when the file cannot be read.
    static std::optional<QString> photoRefusal(const QString& sourcePath);
    // Why a picked file cannot become a record's document; none when it can: a file of a
    // kind that opens later (openableExtensions), by its extension or, without one, its content.
    static std::optional<QString> documentRefusal(const QString& sourcePath);
    // The kind a document is stored as: the extension of its name, or the kind its content
    // shows when the name has none; none when neither tells an openable kind.
    static std::optional<QString> documentExtension(const QString& sourcePath);

    // The document kinds a stored file may be opened as, lower case ("pdf", "docx", "csv", ...).
    static const QStringList& documentExtensions();
    // Those and the image kinds (platform/file_picker imageExtensions): nothing that runs.
    static const QStringList& openableExtensions();
    // Why a stored file may not be handed to the system's opener; none when it may: it must be
    // a regular file inside the stored-file tree (its folder resolved, no link as its last
    // part) of an openable kind. The reason is Turkish, for "Dosya açılamadı: " + reason.
    std::optional<QString> openRefusal(const QString& path) const;
    // Opens the file with the system's default application (platform/file_opener) when
    // openRefusal allows it. None when it was opened, else the reason it was not.
    std::optional<QString> openStoredFile(const QString& path) const;

    // prefix + "_" + milliseconds + "_" + 0..9999 + "." + extension
    QString generateFileName(const QString& prefix, const QString& sourcePath);
    QString generateFileNameWithExtension(const QString& prefix, const QString& extension);
    // Lower-cased text after the last "." of the file name; "jpg" when there is none.
    static QString extensionFromPath(const QString& path);

private:
    QString saveDocumentAs(const QString& sourcePath, const QString& extension);

    AppDatabase& m_db;
    QRandomGenerator m_random;
};

} // namespace selvano
