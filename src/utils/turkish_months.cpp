#include "utils/turkish_months.h"

#include <QStringList>

namespace selvano {

QString shortMonthName(int month) {
    static const QStringList names = {
        QStringLiteral("Oca"), QStringLiteral("Şub"), QStringLiteral("Mar"), QStringLiteral("Nis"),
        QStringLiteral("May"), QStringLiteral("Haz"), QStringLiteral("Tem"), QStringLiteral("Ağu"),
        QStringLiteral("Eyl"), QStringLiteral("Eki"), QStringLiteral("Kas"), QStringLiteral("Ara")};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString monthName(int month) {
    static const QStringList names = {
        QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
        QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
        QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
        QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString shortWeekdayName(int weekday) {
    static const QStringList names = {
        QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"), QStringLiteral("Per"),
        QStringLiteral("Cum"), QStringLiteral("Cmt"), QStringLiteral("Paz")};
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

} // namespace selvano
