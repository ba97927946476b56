#pragma once

#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace selvano {

class FlowLayout;

struct PhotoListConfig {
    QString objectName = QStringLiteral("photoList");
    QString caption; // bold, above the tiles; empty: none
    int spacing = 8; // between the caption, the tiles and the add button
    QString stripName = QStringLiteral("photoStrip"); // the wrapping row of tiles
    QMargins stripMargins;
    bool hideEmptyStrip = false;
    int tileSize = 80;
    int tileSpacing = 8;
    QString tileName = QStringLiteral("photoThumb_"); // + the photo's index
    QString removeName; // the tiles' remove badges, + the index; empty: unnamed
    bool pathToolTips = false;
    // "Add" is a grey tile after the photos, or an outlined button with addText under them.
    enum class Add { Tile, Button };
    Add add = Add::Tile;
    QString addName = QStringLiteral("addPhotoButton");
    QString addText = QStringLiteral("Fotoğraf Ekle");
    // Copies a picked file into the program's stored files and returns the copy's path;
    // throws when the copy fails.
    std::function<QString(const QString& source)> copy;
    // Gives up a copy this editor made that is not stored (AppProvider::discardUnsavedFile):
    // called for each photo that leaves the list (its remove badge, setPhotos, the editor
    // closed), so a copy no record took is removed; a stored photo is left alone.
    std::function<void(const QString& path)> discard;
    // The message after a pick that copied count photos (count > 0); empty: none. Files the
    // pick refused are named after it (refusedPhotosText), whatever failurePrefix says.
    std::function<QString(int count)> addedMessage;
    // A failed copy ends the pick: the copies made before it stay in the list, the rest is
    // not copied, and the failure is logged; with failurePrefix it is also shown as the
    // prefix + the error.
    std::optional<QString> failurePrefix;
};

// The photos of a record being entered or edited: tiles with a remove badge and a way to add
// more. Adding picks image files through the file-picker seam (several at once; a path that
// is no photo is refused with its reason) and copies each through `copy`, in pick order.
// Removing takes the photo out of the list: a stored photo's file stays where it is, a copy
// made here and not stored goes through `discard`.
class PhotoListEditor : public QWidget {
    Q_OBJECT

public:
    explicit PhotoListEditor(PhotoListConfig config, QWidget* parent = nullptr);
    ~PhotoListEditor() override;

    const QStringList& photos() const { return m_photos; }
    void setPhotos(const QStringList& photos);
    QAbstractButton* addButton() const { return m_add; }

    // What the add button does.
    void pickAndCopy();

signals:
    void photosChanged();

private:
    void refresh();
    void remove(int index);

    PhotoListConfig m_config;
    QStringList m_photos;
    QWidget* m_strip;
    FlowLayout* m_flow;
    QAbstractButton* m_add = nullptr;
};

} // namespace selvano
