#pragma once

#include <QByteArray>
#include <QSize>

namespace selvano {

// EXIF orientations a phone writes when it stores the picture as the sensor saw it.
enum class PhotoOrientation {
    Upright = 1,
    HalfTurn = 3,
    TurnRight = 6, // shown turned a quarter clockwise
    TurnLeft = 8,  // shown turned a quarter anticlockwise
};

// The JPEG with an EXIF block holding only the orientation tag, right after its JFIF header,
// as a phone stores it.
QByteArray withOrientationTag(const QByteArray& jpeg, PhotoOrientation orientation);

// A phone photo of `stored` pixels as the sensor gives them (a sky over a ground, with the
// grain of a camera), JPEG at a phone's quality, with the orientation tag. The same seed
// gives the same bytes.
QByteArray phonePhoto(QSize stored, PhotoOrientation orientation, quint32 seed = 1);

} // namespace selvano
