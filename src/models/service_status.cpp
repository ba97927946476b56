#include "models/service_status.h"

#include "constants/palette.h"

namespace selvano {

const QList<ServiceStatus>& serviceStatuses() {
    static const QList<ServiceStatus> list = {
        {kServiceStatusReceived, QStringLiteral("Hizmete Alındı"), QStringLiteral("Hizmete Alındı"),
         material::kBlue, QStringLiteral("devices")},
        {QStringLiteral("parca-bekliyor"), QStringLiteral("Parça Bekliyor"),
         QStringLiteral("Parça Bekliyor"), material::kOrange, QStringLiteral("schedule")},
        {QStringLiteral("tamamlandi"), QStringLiteral("Tamamlandı"), QStringLiteral("Tamamlanan"),
         material::kGreen, QStringLiteral("done_all")},
        {QStringLiteral("iptal-edildi"), QStringLiteral("İptal Edildi"),
         QStringLiteral("İptal Edilen"), material::kRed, QStringLiteral("cancel")},
    };
    return list;
}

QString serviceStatusLabel(const QString& key) {
    return statusLabelIn(serviceStatuses(), key);
}

} // namespace selvano
