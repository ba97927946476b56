#pragma once

#include "widgets/theme.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace selvano {

class PhotoThumbnail;

// What one pick of photos gave.
struct PickedPhotos {
    QStringList copies;             // the stored copies, in pick order
    std::optional<QString> failure; // the error text of a failed pick or copy
    QStringList refused;            // "name (reason)" of each picked path that is no photo
};

// Picks image files through the file-picker seam (several when multiple) and copies each
// photo through copy, in pick order. A picked path that is no photo (missing, a folder, not a
// picture: FileService::photoRefusal) is refused with its reason and logged ("Picked photo
// refused: "); the others are still copied. A failed copy, or a file that cannot be read, ends
// the pick: the copies made before it are kept, the rest is not copied, and the failure is
// logged ("Error copying photo: "). Never throws.
PickedPhotos pickAndCopyPhotos(const std::function<QString(const QString& source)>& copy,
                               bool multiple);
// "Fotoğraf alınmadı: " and the refused names with their reasons.
QString refusedPhotosText(const QStringList& refused);

struct PhotoPickerConfig {
    QString objectName = QStringLiteral("photoPicker");
    int tileSize = 80;
    QString tileName = QStringLiteral("photoTile");
    // The grey tile while there is no photo: its icon and the caption lines under it.
    QString emptyIcon = QStringLiteral("photo_camera");
    QStringList emptyCaption;
    bool editMark = false; // a small edit mark on the photo
    // Buttons in a column beside the tile; an empty text: no such button. The remove button
    // shows only while there is a photo.
    QString pickText;
    QString pickName = QStringLiteral("pickPhotoButton");
    QString pickIcon = QStringLiteral("photo_library");
    QColor pickColor = QColor(material::kBlue);
    QString removeText;
    QString removeName = QStringLiteral("removePhotoButton");
    QString removeIcon = QStringLiteral("delete");
    QColor removeColor = QColor(material::kRed);
    // Copies a picked file into the program's stored files and returns the copy's path;
    // throws when the copy fails.
    std::function<QString(const QString& source)> copy;
    // Gives up a copy this picker made that is not stored (AppProvider::discardUnsavedFile):
    // called with the path it shows whenever that goes (a new pick, remove, a new path, the
    // picker closed), so a copy no record took is removed; a stored photo is left alone.
    std::function<void(const QString& path)> discard;
    QString pickedMessage; // after a photo was copied; empty: none
    // After "remove", in the neutral colour (nothing is stored yet); empty: none.
    QString removedMessage;
    // A failed pick or copy shows this + the error; the photo shown before stays. A refused
    // file shows this + its name and reason (refusedPhotosText without one).
    QString failurePrefix;
};

// One photo of a record being entered or edited: a square tile (the photo cropped to fill, or
// a grey tile with an icon) that picks a new photo when clicked, with optional pick and remove
// buttons beside it. A pick copies the file at once; removing only empties the path (a stored
// photo is not touched: the record decides when its old photo goes). A copy it made that is
// given up goes through `discard`.
class PhotoPicker : public QWidget {
    Q_OBJECT

public:
    explicit PhotoPicker(PhotoPickerConfig config, QWidget* parent = nullptr);
    ~PhotoPicker() override;

    // The stored copy shown; empty for none.
    const QString& path() const { return m_path; }
    void setPath(const QString& path);
    PhotoThumbnail* tile() const { return m_tile; }
    QPushButton* pickButton() const { return m_pickButton; }
    QPushButton* removeButton() const { return m_removeButton; }

    // What the tile and the pick button do.
    void pick();
    // What the remove button does.
    void remove();

signals:
    // The path changed through a pick or a removal (not through setPath).
    void pathChanged();

private:
    void refresh();
    // The shown path becomes path; the one before is discarded.
    void replacePath(const QString& path);

    PhotoPickerConfig m_config;
    QString m_path;
    QWidget* m_tileHolder;
    PhotoThumbnail* m_tile = nullptr;
    QPushButton* m_pickButton = nullptr;
    QPushButton* m_removeButton = nullptr;
};

} // namespace selvano
