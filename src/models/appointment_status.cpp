#include "models/appointment_status.h"

#include "constants/palette.h"

namespace selvano {

const QList<RecordStatus>& appointmentStatuses() {
    static const QList<RecordStatus> list = {
        {kAppointmentStatusReceived, QStringLiteral("Kayıt Alındı"), QStringLiteral("Kayıt Alındı"),
         material::kBlue, QStringLiteral("receipt")},
        {QStringLiteral("ertelendi"), QStringLiteral("Ertelendi"), QStringLiteral("Ertelendi"),
         material::kOrange, QStringLiteral("schedule")},
        {QStringLiteral("iptal-edildi"), QStringLiteral("İptal Edildi"),
         QStringLiteral("İptal Edilen"), material::kRed, QStringLiteral("cancel")},
        {QStringLiteral("tamamlandi"), QStringLiteral("Tamamlandı"), QStringLiteral("Tamamlanan"),
         material::kGreen, QStringLiteral("done_all")},
    };
    return list;
}

const QStringList& appointmentCardOrder() {
    static const QStringList keys = {kAppointmentStatusReceived, QStringLiteral("ertelendi"),
                                     QStringLiteral("tamamlandi"), QStringLiteral("iptal-edildi")};
    return keys;
}

QString appointmentStatusLabel(const QString& key) {
    return statusLabelIn(appointmentStatuses(), key);
}

QColor appointmentStatusColor(const QString& key) {
    return statusColorIn(appointmentStatuses(), key, material::kGrey);
}

} // namespace selvano
