#include "constants/app_constants.h"

namespace selvano {

const QList<Sector>& sectors() {
    static const QList<Sector> list = {
        {QStringLiteral("Elektronik")},
        {QStringLiteral("Beyaz Eşya")},
        {QStringLiteral("Isıtma – Soğutma – Havalandırma")},
        {QStringLiteral("Araçlar ve Ulaşım")},
        {QStringLiteral("Küçük Ev Aletleri")},
        {QStringLiteral("Ofis Ekipmanları")},
        {QStringLiteral("Endüstriyel Makine")},
        {QStringLiteral("Tıbbi Cihazlar")},
        {QStringLiteral("Güvenlik Sistemleri")},
        {QStringLiteral("Bahçe – Tarım Ekipmanları")},
        {QStringLiteral("Su Arıtma – Havuz")},
        {QStringLiteral("Asansör – Mekanik Sistem")},
        {QStringLiteral("Isı – Ses – Yalıtım")},
        {QStringLiteral("Fotoğrafçılık – Görüntüleme")},
        {QStringLiteral("Özel Ekipmanlar")},
    };
    return list;
}

} // namespace selvano
