#pragma once

#include "phone_photo.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMetaType>

Q_DECLARE_METATYPE(selvano::PhotoOrientation)

namespace selvano::test {

// The "orientation" column of a _data table, a row for each turn a phone's tag may ask for
// (and one for a picture stored upright when asked).
void addOrientationRows(bool upright = false);

// A small JPEG that is red over blue once turned as its orientation tag says (stored as the
// sensor saw it: on its side for a quarter turn), upright 30 × 40, in one colour per half.
QByteArray redOverBlueJpeg(PhotoOrientation orientation);
// A plain JPEG of one colour; `side` sets its size, so a file written anew can differ in it.
QByteArray plainJpeg(QColor colour, int side = 16);

// The file's modification time set, or read.
void setModified(const QString& path, const QDateTime& time);
QDateTime modified(const QString& path);

// Whether the picture shows red over blue across its middle: its four quarter points (clear of
// a round clip's edge) red above and blue below.
bool showsRedOverBlue(const QImage& drawn);
// The colour at the middle of the picture.
QColor middleColour(const QImage& drawn);
// Whether a colour drawn from a JPEG is the one meant (each channel within 60).
bool looksLike(const QColor& seen, const QColor& meant);

} // namespace selvano::test
