#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

enum class FileKind { Any, Image };

struct FilePickRequest {
    FileKind kind = FileKind::Any;
    // Extensions without the dot ("zip", "pdf"); when given they decide the filter, not kind.
    QStringList extensions;
    bool multiple = false;
    QString title;
};

// Whether a path fits the request's filter (compared without regard to case).
bool matchesFilePick(const FilePickRequest& request, const QString& path);
// The extensions of the image kind, lower case.
const QStringList& imageExtensions();

// The system's file picker for opening files.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The chosen paths; empty when cancelled.
    virtual QStringList pick(const FilePickRequest& request) = 0;
};

FilePicker& filePicker();
void setFilePicker(FilePicker* desktop);
FilePicker* setFilePickerForTesting(FilePicker* replacement);

// One file; nothing when cancelled.
std::optional<QString> pickOneFile(FileKind kind, const QStringList& extensions = {},
                                   const QString& title = {});
// Several files; empty when cancelled.
QStringList pickFiles(FileKind kind, const QStringList& extensions = {}, const QString& title = {});

} // namespace selvano
