#pragma once

#include <QString>

namespace selvano {

// The program's own short Turkish month names ("Oca" … "Ara") for months 1 to 12; the empty
// text for any other number. Independent of the locale data.
QString shortMonthName(int month);
// The full month names ("Ocak" … "Aralık") for months 1 to 12; the empty text otherwise.
QString monthName(int month);
// The short weekday names, Monday 1 ("Pzt") to Sunday 7 ("Paz"); the empty text otherwise.
QString shortWeekdayName(int weekday);

} // namespace selvano
