#include "phone_photo.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <stdexcept>

namespace selvano {

namespace {

void appendBigEndian(QByteArray& bytes, quint32 value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

} // namespace

QByteArray withOrientationTag(const QByteArray& jpeg, PhotoOrientation orientation) {
    if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8)
        throw std::invalid_argument("not a JPEG");
    // A big-endian TIFF header and one directory of one entry: 0x0112, a SHORT, one value.
    QByteArray exif("Exif\0\0MM\0\x2A", 10);
    appendBigEndian(exif, 8, 4);      // the directory's offset
    appendBigEndian(exif, 1, 2);      // its entries
    appendBigEndian(exif, 0x0112, 2); // orientation
    appendBigEndian(exif, 3, 2);      // SHORT
    appendBigEndian(exif, 1, 4);      // one value, kept in the entry
    appendBigEndian(exif, quint32(orientation), 2);
    appendBigEndian(exif, 0, 2);
    appendBigEndian(exif, 0, 4); // no further directory
    QByteArray segment("\xFF\xE1", 2);
    appendBigEndian(segment, quint32(exif.size() + 2), 2);
    segment += exif;
    // After the JFIF header where there is one.
    qsizetype at = 2;
    if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0 && jpeg.size() >= 6)
        at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return jpeg.left(at) + segment + jpeg.mid(at);
}

QByteArray phonePhoto(QSize stored, PhotoOrientation orientation, quint32 seed) {
    QImage image(stored, QImage::Format_RGB32);
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool sky = y < image.height() / 2;
        const int shade = 255 * y / std::max(1, image.height());
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u; // grain
            const int grain = int(state >> 27) - 16;
            const int tint = 64 * x / std::max(1, image.width());
            line[x] =
                sky ? qRgb(std::clamp(90 + tint + grain, 0, 255), std::clamp(150 + grain, 0, 255),
                           std::clamp(255 - shade / 4 + grain, 0, 255))
                    : qRgb(std::clamp(120 + grain, 0, 255), std::clamp(100 + tint + grain, 0, 255),
                           std::clamp(60 + grain, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 92))
        throw std::runtime_error("the photo could not be written as a JPEG");
    return withOrientationTag(jpeg, orientation);
}

} // namespace selvano
