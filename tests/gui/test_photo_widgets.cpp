/*
 * Checks the photo widgets and the stored-picture readers against temporary files and a fake
 * platform that answers web picture requests. Before each test, init builds a fresh folder holding
 * a 400 × 100 bands picture and a junk file, plus a FakePlatform. After each test, cleanup drops
 * the platform first and then the folder. The thumbnail tests go by PhotoThumbnail's state,
 * picture and signals. The viewer tests read PhotoViewer's zoom and offset. The last two tests
 * reach the shared readers directly and count decodes through storedPictureDecodes.
 */
#include "fakes.h"
#include "pictures.h"
#include "test_support.h"
#include "widgets/photo_thumbnail.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Three vertical bands: a red quarter, a green half, a blue quarter.
QImage bands(int width, int height) {
    // Each band's left edge is a quarter step, and the last band is sized to reach the right edge.
    // For width 400, red covers 0–99, green covers 100–299 and blue covers 300–399, so the middle
    // half is the only green.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 4, height, Qt::red);
    p.fillRect(width / 4, 0, width / 2, height, Qt::green);
    p.fillRect(3 * width / 4, 0, width - 3 * (width / 4), height, Qt::blue);
    return image;
}

using State = PhotoThumbnail::State;

// A picture file of a fixed length (a JPEG ends at its end marker; what follows is not read),
// so a picture written anew can keep the old one's size.
void writePadded(const QString& path, const QByteArray& jpeg, qsizetype length = 4096) {
    // Zero bytes after the picture keep the red and green versions at the same length, so the
    // "time" row changes only the modification time.
    QVERIFY(jpeg.size() <= length);
    writeFile(path, jpeg + QByteArray(length - jpeg.size(), '\0'));
}

} // namespace

// Needed so the State enum can be a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PhotoThumbnail::State)

class TestPhotoWidgets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void thumbnailSources_data();
    void thumbnailSources();
    void thumbnailCropsToFill();
    void damagedFileShowsOnceRewritten();
    void brokenCaptionIsDrawn();
    void clickAndRemoveBadge();
    void viewerZoomStaysWithinLimits();
    void viewerPansOnlyWhenLarger();
    void viewerDialogCloses_data();
    void viewerDialogCloses();
    void viewerDialogSources_data();
    void viewerDialogSources();
    void storedPictureIsUpright_data();
    void storedPictureIsUpright();
    void storedPictureDecodedOncePerFile_data();
    void storedPictureDecodedOncePerFile();

private:
    // Each test gets a new folder, fake platform and bands picture path from init.
    std::unique_ptr<StoredPicturesFolder> m_dir;
    std::unique_ptr<FakePlatform> m_platform;
    QString m_photo;
};

void TestPhotoWidgets::init() {
    m_dir = std::make_unique<StoredPicturesFolder>();
    m_platform = std::make_unique<FakePlatform>();
    m_photo = m_dir->filePath(QStringLiteral("bands.png"));
    QVERIFY(bands(400, 100).save(m_photo));
    // A .jpg whose bytes are plain text, for the "not a picture" row; the file is flushed and
    // closed when junk leaves scope.
    QFile junk(m_dir->filePath(QStringLiteral("junk.jpg")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
}

void TestPhotoWidgets::cleanup() {
    // The platform is dropped before the folder it may refer to, which is the reverse of the order
    // init builds them in.
    m_platform.reset();
    m_dir.reset();
}

void TestPhotoWidgets::thumbnailSources_data() {
    QTest::addColumn<QString>("source"); // "@" stands for the temporary folder
    QTest::addColumn<bool>("webAnswers");
    QTest::addColumn<State>("state");
    // How many times the fake platform was asked for a web picture: stored, missing and empty
    // sources must ask none.
    QTest::addColumn<int>("webRequests");
    QTest::newRow("stored file") << "@/bands.png" << false << State::Shown << 0;
    QTest::newRow("missing file") << "@/gone.jpg" << false << State::Broken << 0;
    QTest::newRow("not a picture") << "@/junk.jpg" << false << State::Broken << 0;
    QTest::newRow("empty path") << "" << false << State::Broken << 0;
    QTest::newRow("web photo") << "https://example.com/a.jpg" << true << State::Shown << 1;
    QTest::newRow("web photo, upper-case scheme")
        << "HTTP://example.com/a.jpg" << true << State::Shown << 1;
    QTest::newRow("web photo that fails")
        << "http://example.com/a.jpg" << false << State::Broken << 1;
}

void TestPhotoWidgets::thumbnailSources() {
    QFETCH(QString, source);
    QFETCH(bool, webAnswers);
    QFETCH(State, state);
    QFETCH(int, webRequests);
    source.replace(QStringLiteral("@"), m_dir->path());
    if (webAnswers)
        m_platform->images.reply = bands(90, 30);
    PhotoThumbnail tile(source, 80);
    // The tile is square at the size given, whatever the source and whether it loaded.
    QCOMPARE(tile.size(), QSize(80, 80));
    QCOMPARE(m_platform->images.requested.size(), webRequests);
    if (webRequests > 0) {
        // The web answers later, from the event loop.
        QCOMPARE(tile.state(), State::Loading);
        // The spy can be made after construction because the answer comes only once the event loop
        // runs, which QTRY_COMPARE does while waiting.
        QSignalSpy loaded(&tile, &PhotoThumbnail::loaded);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(m_platform->images.requested.first(), QUrl(source));
    }
    QCOMPARE(tile.state(), state);
    // A picture is held exactly when the state is Shown; Loading and Broken hold none.
    QCOMPARE(tile.picture().isNull(), state != State::Shown);
}

void TestPhotoWidgets::thumbnailCropsToFill() {
    // A wide photo keeps its middle: the tile is all green, the side bands cut off.
    PhotoThumbnail tile(m_photo, 120);
    const QImage picture = tile.picture();
    // The picture is kept at twice the tile's side. The 400 × 100 photo is scaled to fill 240
    // high, giving 960 × 240, with green spanning 240–719. The centred 240-wide crop covers
    // 360–599, so every checked pixel is green.
    QCOMPARE(picture.size(), QSize(240, 240));
    for (const QPoint at : {QPoint(0, 0), QPoint(239, 239), QPoint(120, 120), QPoint(2, 237)})
        QCOMPARE(QColor(picture.pixel(at)).name(), QStringLiteral("#00ff00"));

    // Drawn with rounded corners: the corner pixel is not the photo's green.
    tile.resize(120, 120);
    const QImage drawn = tile.grab().toImage();
    QVERIFY(QColor(drawn.pixel(0, 0)).name() != QStringLiteral("#00ff00"));
    QCOMPARE(QColor(drawn.pixel(60, 60)).name(), QStringLiteral("#00ff00"));
}

// A file that cannot be read is remembered as broken (a page's cells are built again at every
// keystroke); the same path written anew as a picture shows it.
void TestPhotoWidgets::damagedFileShowsOnceRewritten() {
    const QString path = m_dir->filePath(QStringLiteral("damaged.jpg"));
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // Starts like a JPEG but stops short, so decoding fails; the loop checks that a second tile on
    // the same path is still Broken.
    damaged.write("\xFF\xD8 half a camera photo");
    damaged.close();
    for (int i = 0; i < 2; ++i)
        QCOMPARE(PhotoThumbnail(path, 80).state(), State::Broken);
    QVERIFY(QFile::remove(path));
    // The format is named because the file keeps its .jpg suffix while holding PNG bytes.
    QVERIFY(bands(400, 100).save(path, "PNG"));
    PhotoThumbnail repaired(path, 80);
    QCOMPARE(repaired.state(), State::Shown);
    // Pixel (80, 80) is the centre of the 160 × 160 picture, so the rewritten file is what is
    // drawn.
    QCOMPARE(QColor(repaired.picture().pixel(80, 80)).name(), QStringLiteral("#00ff00"));
}

void TestPhotoWidgets::brokenCaptionIsDrawn() {
    PhotoThumbnail plain(m_dir->filePath(QStringLiteral("gone.jpg")), 120);
    PhotoThumbnail captioned(m_dir->filePath(QStringLiteral("gone.jpg")), 120);
    captioned.setBrokenCaption({QStringLiteral("Fotoğraf"), QStringLiteral("bulunamadı")});
    QCOMPARE(captioned.brokenCaption(),
             (QStringList{QStringLiteral("Fotoğraf"), QStringLiteral("bulunamadı")}));
    const QImage a = plain.grab().toImage();
    const QImage b = captioned.grab().toImage();
    // The light grey ground fills the tile; the caption adds grey text in the lower half.
    QCOMPARE(QColor(a.pixel(60, 2)).name(), QStringLiteral("#eeeeee"));
    // Counts pixels darker than grey level 200, so the #eeeeee ground never counts and caption
    // text does.
    auto darkPixelsBelow = [](const QImage& image, int fromY) {
        int n = 0;
        for (int y = fromY; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    ++n;
        return n;
    };
    // The plain tile draws nothing dark in its lower rows, while the captioned one draws text
    // starting above row 90.
    QCOMPARE(darkPixelsBelow(a, 90), 0);
    QVERIFY(darkPixelsBelow(b, 75) > 20);
}

void TestPhotoWidgets::clickAndRemoveBadge() {
    PhotoThumbnail tile(m_photo, 80);
    // There is no badge until the tile is made removable.
    QVERIFY(!tile.removeBadge());
    tile.setRemovable(true);
    QToolButton* badge = tile.removeBadge();
    QVERIFY(badge);
    // At the top right corner.
    QVERIFY(badge->geometry().right() >= 70);
    QVERIFY(badge->geometry().top() <= 4);
    // The tile must be shown for the simulated mouse events to reach it.
    tile.show();
    QSignalSpy clicked(&tile, &PhotoThumbnail::clicked);
    QSignalSpy removed(&tile, &PhotoThumbnail::removeRequested);

    // A click on the badge only asks for removal and does not count as a click on the tile.
    QTest::mouseClick(badge, Qt::LeftButton);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(clicked.size(), 0);

    // (20, 60) is well away from the badge.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(20, 60));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(removed.size(), 1);

    // A press that is dragged off the tile before its release is no click.
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(20, 60));
    // The release lands at x = 200, outside the 80-wide tile.
    QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(200, 60));
    QCOMPARE(clicked.size(), 1);

    // Turning removal off takes the badge away again.
    tile.setRemovable(false);
    QVERIFY(!tile.removeBadge());
}

void TestPhotoWidgets::viewerZoomStaysWithinLimits() {
    PhotoViewer viewer;
    viewer.resize(400, 400);
    viewer.setImage(bands(300, 100));
    QSignalSpy changed(&viewer, &PhotoViewer::zoomChanged);
    QCOMPARE(viewer.zoom(), 1.0);

    // Zooming out from 1.0 is a no-op and emits no zoomChanged.
    viewer.zoomOut(); // already the whole photo
    QCOMPARE(viewer.zoom(), 1.0);
    QCOMPARE(changed.size(), 0);

    viewer.zoomIn();
    QCOMPARE(viewer.zoom(), PhotoViewer::kStep);
    // Thirty steps would pass the limit, so the zoom stops at kMaxZoom.
    for (int i = 0; i < 30; ++i)
        viewer.zoomIn();
    QCOMPARE(viewer.zoom(), PhotoViewer::kMaxZoom);

    // The wheel zooms too: one notch back, one notch forward.
    viewer.show();
    // An angle delta of −120 is one notch back, which divides the zoom by kStep.
    QWheelEvent back(QPointF(200, 200), viewer.mapToGlobal(QPointF(200, 200)), {}, {0, -120},
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewer, &back);
    QCOMPARE(viewer.zoom(), PhotoViewer::kMaxZoom / PhotoViewer::kStep);
    QWheelEvent forward(QPointF(200, 200), viewer.mapToGlobal(QPointF(200, 200)), {}, {0, 120},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewer, &forward);
    QCOMPARE(viewer.zoom(), PhotoViewer::kMaxZoom);

    // setZoom clamps at both ends, infinity included, and with nothing dragged the offset stays at
    // zero.
    viewer.setZoom(qInf());
    QCOMPARE(viewer.zoom(), PhotoViewer::kMaxZoom);
    viewer.setZoom(0.01);
    QCOMPARE(viewer.zoom(), PhotoViewer::kMinZoom);
    QCOMPARE(viewer.offset(), QPointF());
}

void TestPhotoWidgets::viewerPansOnlyWhenLarger() {
    PhotoViewer viewer;
    viewer.resize(400, 400);
    // The 300 × 100 image fitted into 400 × 400 is scaled by 4/3.
    viewer.setImage(bands(300, 100)); // fitted: 400 × 133
    viewer.show();
    // The move event carries the held left button, so the viewer sees a drag between press and
    // release.
    auto drag = [&viewer](QPoint from, QPoint to) {
        QTest::mousePress(&viewer, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), viewer.mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &move);
        QTest::mouseRelease(&viewer, Qt::LeftButton, {}, to);
    };
    drag({200, 200}, {260, 230});
    QCOMPARE(viewer.offset(), QPointF()); // the whole photo is in view: nothing to pan

    viewer.setZoom(4.0); // 1600 × 533: 600 to spare each side, 66.5 above and below
    drag({200, 200}, {260, 230});
    // Once the photo is larger than the view, the offset follows the drag one to one: (+60, +30).
    QCOMPARE(viewer.offset(), QPointF(60, 30));
    drag({1, 1}, {399, 399});
    // From (60, 30), a (+398, +398) drag gives x = 458, within the 600 to spare. The y value of
    // 428 is held at (533.3 − 400) / 2.
    QCOMPARE(viewer.offset().x(), 458.0);
    QCOMPARE(viewer.offset().y(), (1600.0 / 3 - 400) / 2); // held at the lower edge
    drag({399, 1}, {1, 1});
    drag({399, 1}, {1, 1});
    // Two drags of −398 each take x from 458 to −338.
    QCOMPARE(viewer.offset().x(), -338.0);
    for (int i = 0; i < 3; ++i)
        drag({399, 1}, {1, 1});
    // Three more would reach −1532, but x is held at −600.
    QCOMPARE(viewer.offset().x(), -600.0); // held at the right edge

    // Zooming back out brings the photo back into the middle.
    viewer.resetView();
    QCOMPARE(viewer.offset(), QPointF());
    QCOMPARE(viewer.zoom(), 1.0);
}

void TestPhotoWidgets::viewerDialogCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "escape";
    QTest::newRow("click outside") << "outside";
    QTest::newRow("close button") << "button";
}

void TestPhotoWidgets::viewerDialogCloses() {
    QFETCH(QString, how);
    QWidget window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The dialog deletes itself on closing, which nulls the QPointer that QTRY_VERIFY(!dialog)
    // waits on.
    QPointer<PhotoViewerDialog> dialog = PhotoViewerDialog::showFor(&window, m_photo);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isBroken());
    // Most of the window, centred on it.
    QCOMPARE(dialog->size(), QSize(810, 630));

    // The buttons zoom the photo.
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("photoZoomIn")),
                      Qt::LeftButton);
    QCOMPARE(dialog->viewer()->zoom(), PhotoViewer::kStep);
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("photoZoomOut")),
                      Qt::LeftButton);
    QCOMPARE(dialog->viewer()->zoom(), 1.0);
    QVERIFY(dialog->isVisible());

    if (how == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == QLatin1String("outside"))
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(-20, -20));
    else
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("photoViewerClose")),
                          Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // Closing the viewer leaves its parent window open.
    QVERIFY(window.isVisible());
}

void TestPhotoWidgets::viewerDialogSources_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("webAnswers");
    QTest::addColumn<bool>("broken");
    QTest::newRow("stored file") << "@/bands.png" << false << false;
    QTest::newRow("missing file") << "@/gone.jpg" << false << true;
    QTest::newRow("web photo") << "https://example.com/a.jpg" << true << false;
    QTest::newRow("web photo that fails") << "https://example.com/a.jpg" << false << true;
}

void TestPhotoWidgets::viewerDialogSources() {
    QFETCH(QString, source);
    QFETCH(bool, webAnswers);
    QFETCH(bool, broken);
    source.replace(QStringLiteral("@"), m_dir->path());
    if (webAnswers)
        m_platform->images.reply = bands(90, 30);
    PhotoViewerDialog dialog(source);
    // Only web sources load later; until the answer comes, the dialog is not broken and holds no
    // image.
    if (isWebPhoto(source)) {
        QCOMPARE(dialog.isBroken(), false); // still loading
        QCOMPARE(m_platform->images.requested.size(), 1);
        QTRY_VERIFY(dialog.isBroken() || !dialog.viewer()->image().isNull());
    }
    QCOMPARE(dialog.isBroken(), broken);
    QCOMPARE(dialog.viewer()->image().isNull(), broken);
    // The missing-photo label carries the same text for every source.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("photoViewerMissing"))->text(),
             QStringLiteral("Fotoğraf bulunamadı"));
    if (!broken)
        QCOMPARE(dialog.viewer()->image().width(), isWebPhoto(source) ? 90 : 400);
}

void TestPhotoWidgets::storedPictureIsUpright_data() {
    addOrientationRows(true);
}

// A phone photo stored on its side is read upright, and a size asked for is the size of the
// upright picture: a tile of a photo turned by a quarter is not drawn from too few pixels.
void TestPhotoWidgets::storedPictureIsUpright() {
    QFETCH(PhotoOrientation, orientation);
    TempDataFolder data;
    const QString path = data.imagesFolder() + QStringLiteral("/phone.jpg");
    writeFile(path, redOverBlueJpeg(orientation));

    const QImage whole = readStoredPicture(path);
    // The picture is read upright, 30 wide by 40 high, whatever orientation the file was stored
    // with.
    QCOMPARE(whole.size(), QSize(30, 40));
    QVERIFY(showsRedOverBlue(whole));
    const QImage scaled = readPhotoScaled(path, QSize(15, 10));
    // The box is covered at the smallest scale that fills both sides. For 30 × 40 into 15 × 10,
    // the scale is max(0.5, 0.25), which gives 15 × 20.
    QCOMPARE(scaled.size(), QSize(15, 20));
    QVERIFY(showsRedOverBlue(scaled));
    const QImage drawn = storedPictureFilling(path, QSize(12, 12));
    // Filling crops to exactly the size asked.
    QCOMPARE(drawn.size(), QSize(12, 12));
    QVERIFY(showsRedOverBlue(drawn));
}

void TestPhotoWidgets::storedPictureDecodedOncePerFile_data() {
    QTest::addColumn<QString>("change");
    // Decodes expected for the second draw, beyond the one made by the first.
    QTest::addColumn<int>("decodes");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("nothing") << "nothing" << 0 << QColor(Qt::red);
    QTest::newRow("named by the path of another installation")
        << "old path" << 0 << QColor(Qt::red);
    QTest::newRow("drawn at another size") << "size drawn" << 1 << QColor(Qt::red);
    QTest::newRow("written anew, same length, later") << "time" << 1 << QColor(Qt::green);
    QTest::newRow("written anew, same time, longer") << "length" << 1 << QColor(Qt::green);
}

// Drawn again at every change of the state, a stored picture is decoded again only when its
// file changed; a new logo is stored under the old name.
void TestPhotoWidgets::storedPictureDecodedOncePerFile() {
    QFETCH(QString, change);
    QFETCH(int, decodes);
    QFETCH(QColor, shown);
    TempDataFolder data;
    const QString path = data.imagesFolder() + QStringLiteral("/company_logo.jpg");
    // The first version is red and 4096 bytes long, and its modification time is kept for the
    // later rows.
    writePadded(path, plainJpeg(Qt::red));
    const QDateTime written = modified(path);
    QSize drawnAt(20, 20);
    QVERIFY(looksLike(middleColour(storedPictureFilling(path, drawnAt)), Qt::red));
    // Taken after the first draw has decoded the file, so only later decodes count.
    const int before = storedPictureDecodes();

    QString drawnFrom = path;
    if (change == "old path") {
        // A path under another installation's files/images folder is drawn from this folder's file
        // of the same name. The row expects red with no new decode.
        drawnFrom = QStringLiteral("/eski/kurulum/data/files/images/company_logo.jpg");
    } else if (change == "size drawn") {
        drawnAt = QSize(30, 20);
    } else if (change == "time") {
        writePadded(path, plainJpeg(Qt::green));
        // Same length and new colour; only the time moves, by two seconds.
        setModified(path, written.addSecs(2));
    } else if (change == "length") {
        // Longer, with the old time put back, so only the length differs.
        writePadded(path, plainJpeg(Qt::green), 5000);
        setModified(path, written);
    }
    const QImage drawn = storedPictureFilling(drawnFrom, drawnAt);
    QCOMPARE(storedPictureDecodes() - before, decodes);
    QCOMPARE(drawn.size(), drawnAt);
    QVERIFY2(looksLike(middleColour(drawn), shown), qPrintable(middleColour(drawn).name()));
    // Drawn once more, as the next change draws it: from what was kept.
    QCOMPARE(storedPictureFilling(drawnFrom, drawnAt), drawn);
    // The repeated draw returns the same image and adds no decode.
    QCOMPARE(storedPictureDecodes() - before, decodes);
}

QTEST_MAIN(TestPhotoWidgets)
#include "test_photo_widgets.moc"
