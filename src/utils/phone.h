#pragma once

#include <QString>
#include <QStringView>

namespace selvano {

// The phone rule of the add forms: a Turkish mobile number (its digits begin with 5) becomes
// "+90" followed by its digits; an empty text, a text that already begins with "+90" and any
// other number stay exactly as typed.
QString normalizePhone(const QString& text);

// The text with every character but the ASCII digits removed.
QString phoneDigits(const QString& text);

// Click-to-chat opens a chat only for the international number. What a phone's digits need
// for it, from how many there are and the first three of them: the international call prefix
// 00 before a country code and number (eight digits or more) goes as a "+" does; then a
// Turkish national number (0 and ten digits) loses its 0 and gets the country code 90, ten
// digits starting with 5 (a mobile number written without its 0) get 90; any other number
// (already 90..., or foreign) stays. The digits dropped are all zeros.
struct InternationalForm {
    int droppedZeros = 0; // leading zeros the international form leaves out
    bool addsCountryCode = false;
};
InternationalForm internationalForm(qsizetype digitCount, QStringView leadingDigits);

// The digits every click-to-chat link uses: the phone's digits in their international form
// ("0557 602 9564", "+90 557 602 95 64" and "0090 557 602 95 64" give "905576029564"). Empty
// without a digit.
QString chatDigits(const QString& phone);

} // namespace selvano
