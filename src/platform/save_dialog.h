#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

struct SaveRequest {
    QString title;
    QString suggestedName;
    // Extensions without the dot; the first is added to a chosen name that has none of them.
    QStringList extensions;
    // What the dialog writes to the chosen path: these bytes, else a copy of sourceFile, else
    // nothing (the caller writes the file itself, e.g. a backup).
    std::optional<QByteArray> bytes;
    QString sourceFile;
};

// The system's save dialog.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // The chosen path after the content was written; nothing when cancelled.
    // Throws AppError when the content could not be written.
    virtual std::optional<QString> save(const SaveRequest& request) = 0;
};

SaveDialog& saveDialog();
void setSaveDialog(SaveDialog* desktop);
SaveDialog* setSaveDialogForTesting(SaveDialog* replacement);

// The chosen name with the request's first extension when it carries none of them.
QString withSaveExtension(const SaveRequest& request, const QString& path);
// Writes the request's content to path through a temporary file and an atomic rename.
// Throws AppError ("Dosya kaydedilemedi: " + cause) on any failure.
void writeSaveContent(const SaveRequest& request, const QString& path);

} // namespace selvano
