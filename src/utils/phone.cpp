#include "utils/phone.h"

#include <algorithm>

namespace selvano {

QString phoneDigits(const QString& text) {
    // Runs over every phone of the campaign lists at each reload: no copy when the text is
    // digits already, else one allocation.
    const char16_t* src = QStringView(text).utf16();
    const qsizetype n = text.size();
    qsizetype firstOther = 0;
    while (firstOther < n && src[firstOther] >= u'0' && src[firstOther] <= u'9')
        ++firstOther;
    if (firstOther == n)
        return text;
    QString digits(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(digits.data());
    qsizetype written = firstOther;
    std::copy(src, src + firstOther, dst);
    for (qsizetype i = firstOther + 1; i < n; ++i)
        if (src[i] >= u'0' && src[i] <= u'9')
            dst[written++] = src[i];
    digits.truncate(written);
    return digits;
}

InternationalForm internationalForm(qsizetype digitCount, QChar firstDigit) {
    if (digitCount == 11 && firstDigit == u'0')
        return {.dropsNationalZero = true, .addsCountryCode = true};
    if (digitCount == 10 && firstDigit == u'5')
        return {.addsCountryCode = true};
    return {};
}

QString chatDigits(const QString& phone) {
    const QString digits = phoneDigits(phone);
    if (digits.isEmpty())
        return digits;
    const InternationalForm form = internationalForm(digits.size(), digits.front());
    if (!form.addsCountryCode)
        return digits;
    return QStringLiteral("90") + digits.mid(form.dropsNationalZero ? 1 : 0);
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
