#include "platform/save_dialog.h"

#include "platform/seam.h"
#include "utils/app_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace selvano {

namespace {

class NoSaveDialog : public SaveDialog {
public:
    std::optional<QString> save(const SaveRequest&) override { return std::nullopt; }
};

SeamSlot<SaveDialog>& slot() {
    static SeamSlot<SaveDialog> instance;
    return instance;
}

[[noreturn]] void fail(const QString& cause) {
    throw AppError(QStringLiteral("Dosya kaydedilemedi: ") + cause);
}

} // namespace

SaveDialog& saveDialog() {
    static NoSaveDialog fallback;
    return slot().get(fallback);
}

void setSaveDialog(SaveDialog* desktop) {
    slot().setDesktop(desktop);
}

SaveDialog* setSaveDialogForTesting(SaveDialog* replacement) {
    return slot().setTesting(replacement);
}

QString withSaveExtension(const SaveRequest& request, const QString& path) {
    if (request.extensions.isEmpty() || path.isEmpty())
        return path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const QString& extension : request.extensions)
        if (extension.toLower() == suffix)
            return path;
    return path + QLatin1Char('.') + request.extensions.first();
}

void writeSaveContent(const SaveRequest& request, const QString& path) {
    QByteArray content;
    if (request.bytes) {
        content = *request.bytes;
    } else if (!request.sourceFile.isEmpty()) {
        QFile source(request.sourceFile);
        if (!source.open(QIODevice::ReadOnly))
            fail(source.errorString());
        content = source.readAll();
        if (source.error() != QFileDevice::NoError)
            fail(source.errorString());
        // Saving a file over itself would only truncate it.
        if (QFileInfo(request.sourceFile).canonicalFilePath() ==
            QFileInfo(path).canonicalFilePath())
            return;
    } else {
        return;
    }
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        fail(target.errorString());
    if (target.write(content) != content.size())
        fail(target.errorString());
    if (!target.commit())
        fail(target.errorString());
}

} // namespace selvano
