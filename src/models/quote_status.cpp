#include "models/quote_status.h"

#include "constants/palette.h"

namespace selvano {

const QList<RecordStatus>& quoteStatuses() {
    static const QList<RecordStatus> list = {
        {kQuoteStatusOffered, QStringLiteral("Teklif Verildi"), QStringLiteral("Teklif Verildi"),
         material::kBlue, QStringLiteral("send")},
        {QStringLiteral("onaylandi"), QStringLiteral("Onaylandı"), QStringLiteral("Onaylandı"),
         material::kOrange, QStringLiteral("check_circle")},
        {QStringLiteral("tamamlandi"), QStringLiteral("Tamamlandı"), QStringLiteral("Tamamlandı"),
         material::kGreen, QStringLiteral("done_all")},
        {QStringLiteral("reddedildi"), QStringLiteral("Reddedildi"), QStringLiteral("Reddedildi"),
         material::kRed, QStringLiteral("cancel")},
    };
    return list;
}

QString quoteStatusLabel(const QString& key) {
    // A quote stored without a status reads as "taslak"; it and "gonderildi" look offered.
    if (key == QStringLiteral("taslak") || key == QStringLiteral("gonderildi"))
        return statusLabelIn(quoteStatuses(), kQuoteStatusOffered);
    return statusLabelIn(quoteStatuses(), key);
}

QColor quoteStatusColor(const QString& key) {
    return statusColorIn(quoteStatuses(), key, material::kGrey);
}

} // namespace selvano
