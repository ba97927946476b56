#pragma once

#include "models/device_transaction.h"
#include "widgets/photo_thumbnail.h"

#include <QList>

namespace selvano {
class AppProvider;
}

namespace selvano::test {

// How a trade's stored photos are drawn: the tiles of its detail dialog (over a window of its
// own) and the pictures on its receipt, whose template names both photos.
struct TradePictures {
    QList<PhotoThumbnail::State> tiles;
    int receiptPictures = 0;
};
TradePictures tradePictures(AppProvider& provider, const DeviceTransaction& trade);

} // namespace selvano::test
