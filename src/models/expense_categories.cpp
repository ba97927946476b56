#include "models/expense_categories.h"

namespace selvano {

const QStringList& expenseCategories() {
    static const QStringList list = {QStringLiteral("Kira"),        QStringLiteral("Elektrik"),
                                     QStringLiteral("Su"),          QStringLiteral("İnternet"),
                                     QStringLiteral("Telefon"),     QStringLiteral("Maaş"),
                                     QStringLiteral("Parça Alımı"), QStringLiteral("Araç"),
                                     QStringLiteral("Sigorta"),     QStringLiteral("Diğer")};
    return list;
}

} // namespace selvano
