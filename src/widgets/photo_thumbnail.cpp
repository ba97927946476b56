/*
 * Reads stored pictures upright at a reduced decode size, crops them to fill a square, and caches
 * the result per file state and size for tiles that are built again and again. PhotoThumbnail gets
 * its picture once, in its constructor, either from that cache or asynchronously from the web
 * image loader. It paints the picture in a rounded square, or paints a grey ground with an icon
 * and a caption. PhotoViewer keeps a zoom factor over the fitted scale and a pan offset of the
 * picture's centre, clamped so the picture stays centred while it is smaller than the view and
 * leaves no gap at its side while it is larger. PhotoViewerDialog wraps the viewer with zoom
 * buttons in a popup sized to the parent window, and swaps in a message label when the photo
 * cannot be read.
 */
#include "widgets/photo_thumbnail.h"

#include "database/app_database.h"
#include "platform/web_image_loader.h"
#include "widgets/dialog_opening.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QCache>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace selvano {

namespace {

// Corner radius of the tile's clip in pixels; the focus ring uses one less because it is drawn on
// a one-pixel inset.
constexpr int kRadius = 8;
// Stored pictures as drawn: a page of tiles, the logo and the staff photos at a few sizes.
constexpr qsizetype kPictureCacheBytes = 16 * 1024 * 1024;

// Counts read attempts, successful or not, without a lock.
std::atomic<int> g_decodes{0};

} // namespace

QImage readStoredPicture(const QString& path,
                         const std::function<std::optional<QSize>(QSize full)>& decodeAt) {
    // Empty when the database finds no stored file for the path.
    const QString file = AppDatabase::instance().locateStoredFile(path);
    if (file.isEmpty())
        return {}; // no stored file to read (Qt warns on an empty name)
    QImageReader reader(file);
    reader.setAutoTransform(true);
    if (decodeAt) {
        // An invalid size (one the reader cannot tell before decoding) skips decodeAt, and the
        // picture is decoded whole.
        if (const QSize stored = reader.size(); stored.isValid()) {
            // The reader scales the picture as stored and turns it after: a picture turned by a
            // quarter is asked for with its sides swapped.
            const bool quarter =
                reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
            // For example, a 4000×3000 file stored with a quarter turn is 3000×4000 upright, so
            // decodeAt receives 3000×4000. If it answers 120×160, the reader is given 160×120,
            // which the turn makes 120×160.
            if (const std::optional<QSize> size = decodeAt(quarter ? stored.transposed() : stored))
                reader.setScaledSize(quarter ? size->transposed() : *size);
        }
    }
    // Counted before the read, so a failed decode also counts.
    ++g_decodes;
    return reader.read();
}

int storedPictureDecodes() {
    return g_decodes.load();
}

QImage readPhotoScaled(const QString& path, QSize needed) {
    return readStoredPicture(path, [needed](QSize full) -> std::optional<QSize> {
        // This only shrinks: both sides must exceed needed, otherwise the full picture is decoded.
        // For example, 4000×3000 with needed 160×160 gives about 213×160, just enough to fill the
        // square.
        if (!needed.isEmpty() && full.width() > needed.width() && full.height() > needed.height())
            return full.scaled(needed, Qt::KeepAspectRatioByExpanding);
        return std::nullopt;
    });
}

QImage croppedToFill(const QImage& image, QSize size) {
    // Scaling by expanding makes one side match and the other at least as large, and the copy
    // takes the centred window. For example, 300×200 into 100×100 scales to 150×100 and crops from
    // x 25.
    const QImage scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

QImage storedPictureFilling(const QString& stored, QSize pixels) {
    if (stored.isEmpty() || pixels.isEmpty())
        return {};
    const QString path = AppDatabase::instance().locateStoredFile(stored);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // A new logo or staff photo is stored under the old name: its size or time tells it apart.
    const QChar separator(0x1F);
    // The key combines the resolved path, the requested size, the byte size and the modification
    // time, so a changed file or a new size misses the cache.
    const QString key =
        path + separator + QString::number(pixels.width()) + u'x' +
        QString::number(pixels.height()) + separator + QString::number(info.size()) + separator +
        QString::number(info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch());
    // One cache, shared by every caller and built on first use. QCache owns the inserted images
    // and evicts by the byte cost against the 16 MiB total.
    static QCache<QString, QImage> cache(kPictureCacheBytes); // cost: bytes
    if (const QImage* hit = cache.object(key))
        return *hit;
    const QImage image = readPhotoScaled(stored, pixels);
    if (image.isNull()) {
        // A failed read is cached as a null image of cost 1, so an unreadable file is not decoded
        // again until its size or time changes; the hit path then returns that null.
        cache.insert(key, new QImage(), 1);
        return {};
    }
    const QImage drawn = croppedToFill(image, pixels);
    // The cost is at least 1, so no entry is counted as free.
    cache.insert(key, new QImage(drawn), std::max<qsizetype>(1, drawn.sizeInBytes()));
    return drawn;
}

bool isWebPhoto(const QString& source) {
    return source.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           source.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// --- PhotoThumbnail ---------------------------------------------------------------------------

PhotoThumbnail::PhotoThumbnail(const QString& source, int size, QWidget* parent)
    : ClickableFrame(parent), m_source(source), m_size(std::max(1, size)) {
    setObjectName(QStringLiteral("photoThumbnail"));
    // m_size was clamped to at least 1 in the initialiser, so a zero or negative size still gives
    // a 1×1 tile.
    setFixedSize(m_size, m_size);
    setCursor(Qt::PointingHandCursor);
    setToolTip(source);
    // For example, an 80 tile is decoded and cropped at 160×160.
    const int pixels = m_size * 2; // sharp on a 2× screen too
    if (isWebPhoto(source)) {
        // The QPointer becomes null once the tile is deleted, so an answer that arrives after the
        // tile is gone does nothing.
        QPointer<PhotoThumbnail> alive(this);
        webImageLoader().load(
            QUrl(source), this, [alive, pixels](const std::optional<QImage>& image) {
                if (!alive)
                    return;
                if (image && !image->isNull())
                    alive->showPicture(croppedToFill(*image, QSize(pixels, pixels)));
                else
                    alive->showBroken();
                // loaded is emitted for both outcomes and only for web sources; a stored source is
                // settled before the constructor returns.
                emit alive->loaded();
            });
    } else {
        // An empty source also yields null here, so the tile shows Broken until setPlaceholder
        // turns it to Empty.
        const QImage tile = storedPictureFilling(source, QSize(pixels, pixels));
        if (tile.isNull())
            showBroken();
        else
            showPicture(tile);
    }
}

void PhotoThumbnail::showPicture(const QImage& image) {
    m_picture = image;
    m_state = State::Shown;
    update();
}

void PhotoThumbnail::showBroken() {
    m_picture = QImage();
    m_state = State::Broken;
    update();
}

void PhotoThumbnail::setBrokenCaption(const QStringList& lines) {
    m_caption = lines;
    update();
}

void PhotoThumbnail::setPlaceholder(const QString& iconName, const QStringList& caption) {
    m_placeholderIcon = iconName;
    m_placeholderCaption = caption;
    // Only a tile without a source changes state; an empty icon name keeps the broken-image look.
    if (m_source.isEmpty())
        m_state = iconName.isEmpty() ? State::Broken : State::Empty;
    update();
}

void PhotoThumbnail::setEditMark(bool shown) {
    m_editMark = shown;
    update();
}

void PhotoThumbnail::setKeyboardClickable(bool clickable) {
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void PhotoThumbnail::setRemovable(bool removable) {
    // Deleting a null badge does nothing, so turning removal off twice is fine.
    if (!removable) {
        delete m_badge;
        m_badge = nullptr;
        return;
    }
    if (m_badge)
        return;
    // For example, an 80 tile gets a badge of 20; tiles under 64 get 16, and tiles of 96 or more
    // get 24.
    const int badge = std::clamp(m_size / 4, 16, 24);
    m_badge = new QToolButton(this);
    m_badge->setObjectName(QStringLiteral("photoRemoveBadge"));
    m_badge->setFixedSize(badge, badge);
    // Placed two pixels in from the top and right edges.
    m_badge->move(m_size - badge - 2, 2);
    m_badge->setCursor(Qt::ArrowCursor);
    m_badge->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
            .arg(cssColor(QColor(material::kRed)))
            .arg(badge / 2));
    // An icon 6 pixels smaller than the badge leaves a 3-pixel margin on each side.
    setMaterialIcon(m_badge, QStringLiteral("close"), Qt::white, badge - 6);
    connect(m_badge, &QToolButton::clicked, this, [this] { emit removeRequested(); });
    m_badge->show();
}

void PhotoThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The device pixel ratio lets the icon pixmaps render sharp on high-density screens.
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRectF tile(0, 0, m_size, m_size);
    QPainterPath clip;
    clip.addRoundedRect(tile, kRadius, kRadius);
    // Everything below is clipped to the rounded square, including the square-cornered picture.
    painter.setClipPath(clip);
    if (m_state == State::Shown) {
        // The picture, decoded at twice m_size, is drawn down into the m_size square.
        painter.drawImage(tile, m_picture);
        if (m_editMark) {
            // For example, an 80 tile gets a 20 mark at 56,56; its edit icon is 14, centred by the
            // 3-pixel offset.
            const int mark = std::clamp(m_size / 4, 16, 28);
            const QRectF circle(m_size - mark - 4, m_size - mark - 4, mark, mark);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(scheme::kPrimary));
            painter.drawEllipse(circle);
            painter.drawPixmap(circle.topLeft() + QPointF(3, 3),
                               materialPixmap(QStringLiteral("edit"), Qt::white, mark - 6, dpr));
        }
    } else {
        paintGround(painter, dpr);
    }
    if (hasFocus()) {
        // Clipping is turned off so the rounded clip does not cut the ring's stroke; the one-pixel
        // inset keeps the ring inside the widget.
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(scheme::kPrimary), 2));
        painter.drawRoundedRect(tile.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
    }
}

void PhotoThumbnail::paintGround(QPainter& painter, qreal dpr) {
    const QRectF tile(0, 0, m_size, m_size);
    painter.fillRect(tile, QColor(material::kGrey200));
    // Loading shows only the grey ground, with no icon.
    if (m_state == State::Loading)
        return;
    // The broken-image (or placeholder) icon with its caption lines, centred together.
    const bool empty = m_state == State::Empty;
    // Empty uses the placeholder's icon and caption; Broken uses broken_image and the broken
    // caption.
    const QStringList& caption = empty ? m_placeholderCaption : m_caption;
    const QColor grey(material::kGrey);
    QFont captionFont = font();
    captionFont.setPointSize(10);
    const QFontMetrics metrics(captionFont);
    const int icon = std::clamp(m_size / 3, 16, 40);
    const int captionHeight = int(caption.size()) * metrics.height();
    const int gap = caption.isEmpty() ? 0 : 4;
    double y = (m_size - (icon + gap + captionHeight)) / 2.0;
    painter.drawPixmap(QPointF((m_size - icon) / 2.0, y),
                       materialPixmap(empty ? m_placeholderIcon : QStringLiteral("broken_image"),
                                      grey, icon, dpr));
    y += icon + gap;
    painter.setFont(captionFont);
    painter.setPen(grey);
    for (const QString& line : caption) {
        painter.drawText(QRectF(0, y, m_size, metrics.height()), Qt::AlignCenter, line);
        y += metrics.height();
    }
}

void PhotoThumbnail::focusInEvent(QFocusEvent* event) {
    // Repainting on focus in and out shows or removes the ring that paintEvent draws.
    ClickableFrame::focusInEvent(event);
    update();
}

void PhotoThumbnail::focusOutEvent(QFocusEvent* event) {
    ClickableFrame::focusOutEvent(event);
    update();
}

// --- PhotoViewer ------------------------------------------------------------------------------

PhotoViewer::PhotoViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("photoViewer"));
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
}

void PhotoViewer::setImage(const QImage& image) {
    m_image = image;
    resetView();
}

double PhotoViewer::fittedScale() const {
    // With no image or no size yet the scale is 1, so shownSize is the image's own size times the
    // zoom.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return 1.0;
    // The smaller ratio fits the whole picture. For example, a 2000×1000 image in a 500×400 view
    // gives min(0.25, 0.4) = 0.25, so it is shown at 500×250 at zoom 1.
    return std::min(double(width()) / m_image.width(), double(height()) / m_image.height());
}

QSizeF PhotoViewer::shownSize() const {
    const double scale = fittedScale() * m_zoom;
    return QSizeF(m_image.width() * scale, m_image.height() * scale);
}

void PhotoViewer::clampOffset() {
    // The picture may move only as far as it is larger than the view.
    const QSizeF shown = shownSize();
    // The limit is half the overhang on each side: a picture shown 1000 wide in a 500 view allows
    // x from -250 to 250, and a picture narrower than the view is held at 0.
    const double maxX = std::max(0.0, (shown.width() - width()) / 2.0);
    const double maxY = std::max(0.0, (shown.height() - height()) / 2.0);
    m_offset.setX(std::clamp(m_offset.x(), -maxX, maxX));
    m_offset.setY(std::clamp(m_offset.y(), -maxY, maxY));
}

void PhotoViewer::setZoom(double zoom, std::optional<QPointF> anchor) {
    // NaN or infinite values are ignored; std::clamp would pass a NaN through unchanged.
    if (!std::isfinite(zoom))
        return;
    const double next = std::clamp(zoom, kMinZoom, kMaxZoom);
    // An exact compare, so further steps at a bound change nothing and emit no signal.
    if (next == m_zoom)
        return;
    // The point of the photo under the anchor stays under it.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF at = anchor.value_or(centre) - centre;
    // The vector from the anchor to the picture's centre scales by the zoom ratio. For example,
    // with the anchor 100 right of centre, offset 0 and zoom going from 1 to 2, the offset becomes
    // 100 - 100*2 = -100, so the point under the anchor stays put.
    m_offset = at - (at - m_offset) * (next / m_zoom);
    m_zoom = next;
    // Clamping may still pull the offset back, so at a bound near an edge the anchor can drift.
    clampOffset();
    update();
    emit zoomChanged(m_zoom);
}

void PhotoViewer::zoomIn() {
    setZoom(m_zoom * kStep);
}

void PhotoViewer::zoomOut() {
    setZoom(m_zoom / kStep);
}

void PhotoViewer::resetView() {
    // The signal fires only when the zoom actually moved; the offset resets either way.
    const bool changed = m_zoom != kMinZoom;
    m_zoom = kMinZoom;
    m_offset = {};
    update();
    if (changed)
        emit zoomChanged(m_zoom);
}

void PhotoViewer::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown = shownSize();
    // The picture is centred on the view and shifted by the pan offset.
    const QPointF topLeft(width() / 2.0 + m_offset.x() - shown.width() / 2.0,
                          height() / 2.0 + m_offset.y() - shown.height() / 2.0);
    painter.drawImage(QRectF(topLeft, shown), m_image);
}

void PhotoViewer::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    // One notch of 120 is one kStep, about the cursor position. Finer deltas give fractional
    // steps: 60 gives 1.25^0.5 ≈ 1.118.
    if (steps != 0)
        setZoom(m_zoom * std::pow(kStep, steps / 120.0), event->position());
    event->accept();
}

void PhotoViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only the left button starts a pan, but the release of any button ends it.
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void PhotoViewer::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragFrom) {
        // The offset moves by the delta from the last position, and the clamp then stops the pan
        // at the picture's edge.
        m_offset += event->position() - *m_dragFrom;
        m_dragFrom = event->position();
        clampOffset();
        update();
    }
    event->accept();
}

void PhotoViewer::mouseReleaseEvent(QMouseEvent* event) {
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void PhotoViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size changes the fitted scale and the allowed range, so the offset is pulled back
    // inside it.
    clampOffset();
}

// --- PhotoViewerDialog ------------------------------------------------------------------------

PhotoViewerDialog::PhotoViewerDialog(const QString& source, QWidget* parent,
                                     const QString& missingText)
    : QDialog(parent), m_viewer(new PhotoViewer(this)), m_missing(new QLabel(missingText, this)) {
    setObjectName(QStringLiteral("photoViewerDialog"));
    // A popup closes on a click outside it, and that click does not reach what is behind.
    setWindowFlags(Qt::Popup);
    setStyleSheet(QStringLiteral("QDialog#photoViewerDialog { background: #202020; }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    const QColor light(material::kGrey200);
    auto* zoomOut = makeIconButton(this, QStringLiteral("photoZoomOut"), QStringLiteral("zoom_out"),
                                   light, 24, QStringLiteral("Uzaklaş"));
    auto* zoomIn = makeIconButton(this, QStringLiteral("photoZoomIn"), QStringLiteral("zoom_in"),
                                  light, 24, QStringLiteral("Yakınlaş"));
    auto* fit = makeIconButton(this, QStringLiteral("photoZoomReset"), QStringLiteral("fit_screen"),
                               light, 24, QStringLiteral("Sığdır"));
    auto* close = makeIconButton(this, QStringLiteral("photoViewerClose"), QStringLiteral("close"),
                                 light, 24, QStringLiteral("Kapat"));
    for (QToolButton* b : {zoomOut, zoomIn, fit, close})
        tools->addWidget(b);
    column->addLayout(tools);
    column->addWidget(m_viewer, 1);
    m_missing->setObjectName(QStringLiteral("photoViewerMissing"));
    m_missing->setAlignment(Qt::AlignCenter);
    m_missing->setStyleSheet(QStringLiteral("color: #BDBDBD;"));
    m_missing->hide();
    column->addWidget(m_missing, 1);

    connect(zoomIn, &QToolButton::clicked, m_viewer, &PhotoViewer::zoomIn);
    connect(zoomOut, &QToolButton::clicked, m_viewer, &PhotoViewer::zoomOut);
    connect(fit, &QToolButton::clicked, m_viewer, &PhotoViewer::resetView);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // Most of the window below, so a photo is seen large.
    const QWidget* host = parent ? parent->window() : nullptr;
    QRect area = host ? host->geometry() : QRect();
    // Without a parent window the screen's available area is used; with neither, the dialog gets a
    // fixed 800×600 and is not moved.
    if (area.isEmpty() && screen())
        area = screen()->availableGeometry();
    // For example, a 1200×800 window gives 1080×720, centred on it; the floor of 320×240 applies
    // to very small windows.
    const QSize size = area.isEmpty() ? QSize(800, 600)
                                      : QSize(std::max(320, int(area.width() * 0.9)),
                                              std::max(240, int(area.height() * 0.9)));
    resize(size);
    if (!area.isEmpty())
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));

    if (isWebPhoto(source)) {
        QPointer<PhotoViewerDialog> alive(this);
        // The dialog may be closed before the answer arrives; the QPointer drops the answer in
        // that case.
        webImageLoader().load(QUrl(source), this, [alive](const std::optional<QImage>& image) {
            if (alive)
                alive->showImage(image);
        });
    } else {
        // Read at full size, with no decodeAt and bypassing the tile cache.
        const QImage image = source.isEmpty() ? QImage() : readStoredPicture(source);
        // A null image becomes nullopt, so stored and web sources reach showImage in the same
        // form.
        showImage(image.isNull() ? std::nullopt : std::optional<QImage>(image));
    }
}

void PhotoViewerDialog::showImage(const std::optional<QImage>& image) {
    const bool ok = image && !image->isNull();
    m_viewer->setImage(ok ? *image : QImage());
    // Exactly one of the viewer and the message is visible; isBroken reads this.
    m_viewer->setVisible(ok);
    m_missing->setVisible(!ok);
}

bool PhotoViewerDialog::isBroken() const {
    // isHidden rather than isVisible, so the answer already holds before the dialog is shown.
    return !m_missing->isHidden();
}

PhotoViewerDialog* PhotoViewerDialog::showFor(QWidget* parent, const QString& source,
                                              const QString& missingText) {
    return showDetailWindow(new PhotoViewerDialog(source, parent, missingText));
}

} // namespace selvano
