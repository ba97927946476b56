#include "picture_checks.h"

#include "providers/app_provider.h"
#include "screens/pages/trade/device_trade_detail_dialog.h"
#include "services/trade_receipt.h"
#include "widgets/dialog_opening.h"

#include <QWidget>

namespace selvano::test {

TradePictures tradePictures(AppProvider& provider, const DeviceTransaction& trade) {
    TradePictures shown;
    QWidget window;
    window.resize(1000, 800);
    auto* detail = showDetailWindow(new DeviceTradeDetailDialog(provider, trade, {}, &window));
    for (int i = 0;; ++i) {
        auto* tile = detail->findChild<PhotoThumbnail*>(QStringLiteral("detailPhoto_%1").arg(i));
        if (!tile)
            break;
        shown.tiles << tile->state();
    }
    detail->close();
    const ReceiptDocument receipt = buildDeviceTransactionReceipt(
        provider.companyInfo(), QStringLiteral("FİŞ\n{fotograf1}\n{fotograf2}"), trade, {});
    shown.receiptPictures = int(receipt.pdf.count("/Subtype /Image"));
    return shown;
}

} // namespace selvano::test
