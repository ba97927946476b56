#pragma once

#include "widgets/clickable_frame.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPainter;
class QToolButton;

namespace selvano {

// True for an "http://" or "https://" address; anything else is a stored file path.
bool isWebPhoto(const QString& source);

// A stored picture (found where AppDatabase::locateStoredFile says) turned upright, decoded at
// the size decodeAt gives for its full upright size, or whole when it gives none or the full
// size is not known; null when it cannot be read.
QImage readStoredPicture(const QString& path,
                         const std::function<std::optional<QSize>(QSize full)>& decodeAt = {});
// How many pictures readStoredPicture has decoded in this process (tests count the decodes a
// change costs).
int storedPictureDecodes();
// A stored photo decoded no larger than
// needed to fill `needed` (stored photos may be large camera pictures); null when it cannot be
// read.
QImage readPhotoScaled(const QString& path, QSize needed);
// The middle of the picture, scaled to fill `size` and cropped to it.
QImage croppedToFill(const QImage& image, QSize size);
// A stored picture as it is drawn: upright, filling `pixels` and cropped to it. Decoded once
// per file (the file the path leads to, its size and modification time) and size, and kept in
// one bounded cache for every place that draws stored pictures, since those are built again at
// every change and a phone photo takes far longer to decode than to draw. Null when it cannot
// be read; that too is kept until the file changes.
QImage storedPictureFilling(const QString& path, QSize pixels);

// A square photo tile: a stored file or a web address (loaded through the web-image seam),
// cropped to fill, with rounded corners. A photo that cannot be read shows a light grey tile
// with a broken-image icon and the optional caption lines under it. A stored file is decoded
// at twice the tile's size at most, so a page of camera photos stays light.
class PhotoThumbnail : public ClickableFrame {
    Q_OBJECT

public:
    // Empty: no source, and a placeholder was set.
    enum class State { Loading, Shown, Broken, Empty };

    PhotoThumbnail(const QString& source, int size, QWidget* parent = nullptr);

    const QString& source() const { return m_source; }
    int tileSize() const { return m_size; }
    State state() const { return m_state; }
    // The cropped picture the tile draws; null unless shown.
    QImage picture() const { return m_picture; }

    // Lines drawn under the broken-image icon, 10 pt grey, centred.
    void setBrokenCaption(const QStringList& lines);
    const QStringList& brokenCaption() const { return m_caption; }
    // For a tile without a source: a light grey tile with this icon and the caption lines
    // under it (state Empty) in place of the broken-image tile.
    void setPlaceholder(const QString& iconName, const QStringList& caption = {});
    // A small red round badge with a white close icon at the top right.
    void setRemovable(bool removable);
    // A small round edit mark at the bottom right while a photo is shown (the tile is clicked
    // to change it).
    void setEditMark(bool shown);
    bool hasEditMark() const { return m_editMark; }
    // A tile that does something when clicked takes Tab focus, shows a ring while it has it,
    // and Space or Enter click it.
    void setKeyboardClickable(bool clickable);
    QToolButton* removeBadge() const { return m_badge; }

    QSize sizeHint() const override { return {m_size, m_size}; }

signals:
    void removeRequested();
    // After a web photo has answered (shown or broken).
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The grey tile with its icon and caption, for every state but Shown.
    void paintGround(QPainter& painter, qreal dpr);
    void showPicture(const QImage& image);
    void showBroken();

    QString m_source;
    int m_size;
    State m_state = State::Loading;
    QImage m_picture;
    QStringList m_caption;
    QString m_placeholderIcon;
    QStringList m_placeholderCaption;
    QToolButton* m_badge = nullptr;
    bool m_editMark = false;
};

// The picture of a photo, fitted into the view: the wheel and the buttons zoom between the
// fitted size and kMaxZoom times it, a drag pans while the picture is larger than the view.
class PhotoViewer : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMinZoom = 1.0; // the whole photo in the view
    static constexpr double kMaxZoom = 8.0;
    static constexpr double kStep = 1.25;

    explicit PhotoViewer(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    double zoom() const { return m_zoom; }
    QPointF offset() const { return m_offset; }
    // Zooms about a point of the view (the centre when none is given).
    void setZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
    void zoomIn();
    void zoomOut();
    void resetView();

signals:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double fittedScale() const;
    QSizeF shownSize() const;
    void clampOffset();

    QImage m_image;
    double m_zoom = kMinZoom;
    QPointF m_offset; // of the picture's centre from the view's centre
    std::optional<QPointF> m_dragFrom;
};

// A photo in a large frameless window over the parent's window; Esc or a click outside it
// closes it.
class PhotoViewerDialog : public QDialog {
    Q_OBJECT

public:
    // missingText is shown in place of a photo that cannot be read.
    PhotoViewerDialog(const QString& source, QWidget* parent = nullptr,
                      const QString& missingText = QStringLiteral("Fotoğraf bulunamadı"));
    // Opens it without waiting; it deletes itself when closed.
    static PhotoViewerDialog*
    showFor(QWidget* parent, const QString& source,
            const QString& missingText = QStringLiteral("Fotoğraf bulunamadı"));

    PhotoViewer* viewer() const { return m_viewer; }
    // True when the photo could not be read (a message shows instead); false while a web
    // photo is still loading.
    bool isBroken() const;

private:
    void showImage(const std::optional<QImage>& image);

    PhotoViewer* m_viewer;
    QLabel* m_missing;
};

} // namespace selvano
