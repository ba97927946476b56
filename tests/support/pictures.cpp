#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>
#include <QtTest>

#include <stdexcept>

namespace selvano::test {

namespace {

QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 95))
        throw std::runtime_error("the test picture could not be written");
    return bytes;
}

} // namespace

void addOrientationRows(bool upright) {
    QTest::addColumn<PhotoOrientation>("orientation");
    if (upright)
        QTest::newRow("no turn") << PhotoOrientation::Upright;
    QTest::newRow("a quarter right") << PhotoOrientation::TurnRight;
    QTest::newRow("a quarter left") << PhotoOrientation::TurnLeft;
    QTest::newRow("half a turn") << PhotoOrientation::HalfTurn;
}

QByteArray redOverBlueJpeg(PhotoOrientation orientation) {
    QImage upright(30, 40, QImage::Format_RGB32);
    upright.fill(Qt::blue);
    QPainter(&upright).fillRect(0, 0, 30, 20, Qt::red);
    // Stored turned back the way the tag turns it to show.
    int turn = 0;
    switch (orientation) {
    case PhotoOrientation::Upright:
        break;
    case PhotoOrientation::HalfTurn:
        turn = 180;
        break;
    case PhotoOrientation::TurnRight:
        turn = -90;
        break;
    case PhotoOrientation::TurnLeft:
        turn = 90;
        break;
    }
    return withOrientationTag(jpegOf(upright.transformed(QTransform().rotate(turn))), orientation);
}

QByteArray plainJpeg(QColor colour, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return jpegOf(image);
}

void setModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(time, QFileDevice::FileModificationTime))
        throw std::runtime_error("the test picture's time could not be set");
}

QDateTime modified(const QString& path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

bool showsRedOverBlue(const QImage& drawn) {
    const int w = drawn.width();
    const int h = drawn.height();
    for (const int x : {w / 4, 3 * w / 4}) {
        if (!looksLike(drawn.pixelColor(x, h / 4), Qt::red) ||
            !looksLike(drawn.pixelColor(x, 3 * h / 4), Qt::blue))
            return false;
    }
    return true;
}

bool looksLike(const QColor& seen, const QColor& meant) {
    return qAbs(seen.red() - meant.red()) < 60 && qAbs(seen.green() - meant.green()) < 60 &&
           qAbs(seen.blue() - meant.blue()) < 60;
}

QColor middleColour(const QImage& drawn) {
    return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
}

} // namespace selvano::test
