#include "platform/file_picker.h"

#include "platform/seam.h"

#include <QFileInfo>

namespace selvano {

namespace {

class NoFilePicker : public FilePicker {
public:
    QStringList pick(const FilePickRequest&) override { return {}; }
};

SeamSlot<FilePicker>& slot() {
    static SeamSlot<FilePicker> instance;
    return instance;
}

} // namespace

const QStringList& imageExtensions() {
    static const QStringList list = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("bmp"),  QStringLiteral("webp")};
    return list;
}

bool matchesFilePick(const FilePickRequest& request, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!request.extensions.isEmpty()) {
        for (const QString& extension : request.extensions)
            if (extension.toLower() == suffix)
                return true;
        return false;
    }
    if (request.kind == FileKind::Image)
        return imageExtensions().contains(suffix);
    return true;
}

FilePicker& filePicker() {
    static NoFilePicker fallback;
    return slot().get(fallback);
}

void setFilePicker(FilePicker* desktop) {
    slot().setDesktop(desktop);
}

FilePicker* setFilePickerForTesting(FilePicker* replacement) {
    return slot().setTesting(replacement);
}

std::optional<QString> pickOneFile(FileKind kind, const QStringList& extensions,
                                   const QString& title) {
    const QStringList paths = filePicker().pick({kind, extensions, false, title});
    if (paths.isEmpty() || paths.first().isEmpty())
        return std::nullopt;
    return paths.first();
}

QStringList pickFiles(FileKind kind, const QStringList& extensions, const QString& title) {
    return filePicker().pick({kind, extensions, true, title});
}

} // namespace selvano
