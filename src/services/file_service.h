#pragma once

#include "database/app_database.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

// Copies picked files into the stored-file folders and deletes stored files. Save failures
// are AppErrors with the Turkish message the pages show; nothing is logged.
class FileService {
public:
    static constexpr const char* kCompanyLogoFileName = "company_logo.jpg";

    explicit FileService(AppDatabase& db = AppDatabase::instance());

    // Into the images folder, under `fileName` (a plain name, no folder part) or a generated
    // "image_..." name. A file of the same name is replaced.
    QString saveImage(const QString& sourcePath,
                      const std::optional<QString>& fileName = std::nullopt);
    // The company logo always lands in the same file, so a new logo replaces the old one.
    QString saveCompanyLogo(const QString& sourcePath);
    // PDF and Word files go to the documents folder, anything else to the images folder.
    QString saveFile(const QString& sourcePath);
    QString saveDocument(const QString& sourcePath);

    // Deletes a regular file inside the stored-file tree; any other path (outside the tree,
    // through a symbolic link, a folder) is left alone. Never fails.
    void deleteFile(const QString& path);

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
    // Lower-cased text after the last "." of the file name; "jpg" when there is none.
    static QString extensionFromPath(const QString& path);

private:
    AppDatabase& m_db;
    QRandomGenerator m_random;
};

} // namespace selvano
