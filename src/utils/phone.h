#pragma once

#include <QString>

namespace selvano {

// The phone rule of the add forms: a Turkish mobile number (its digits begin with 5) becomes
// "+90" followed by its digits; an empty text, a text that already begins with "+90" and any
// other number stay exactly as typed.
QString normalizePhone(const QString& text);

// The text with every character but the ASCII digits removed.
QString phoneDigits(const QString& text);

} // namespace selvano
