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

InternationalForm internationalForm(qsizetype digitCount, QStringView leadingDigits) {
    InternationalForm form;
    if (digitCount >= 10 && leadingDigits.startsWith(u"00")) {
        form.droppedZeros = 2;
        digitCount -= 2;
        leadingDigits = leadingDigits.mid(2);
    }
    const QChar first = leadingDigits.isEmpty() ? QChar() : leadingDigits.front();
    if (digitCount == 11 && first == u'0') {
        ++form.droppedZeros;
        form.addsCountryCode = true;
    } else if (digitCount == 10 && first == u'5') {
        form.addsCountryCode = true;
    }
    return form;
}

QString chatDigits(const QString& phone) {
    const QString digits = phoneDigits(phone);
    const InternationalForm form = internationalForm(digits.size(), QStringView(digits).left(3));
    if (form.droppedZeros == 0 && !form.addsCountryCode)
        return digits;
    return (form.addsCountryCode ? QStringLiteral("90") : QString()) +
           digits.mid(form.droppedZeros);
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
