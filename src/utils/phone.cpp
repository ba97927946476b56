#include "utils/phone.h"

namespace selvano {

QString phoneDigits(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

QString normalizePhone(const QString& text) {
    if (text.isEmpty() || text.startsWith(QStringLiteral("+90")))
        return text;
    const QString digits = phoneDigits(text);
    if (digits.isEmpty() || digits.front() != u'5')
        return text;
    return QStringLiteral("+90") + digits;
}

} // namespace selvano
