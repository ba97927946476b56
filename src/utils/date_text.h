#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace selvano {

// The program's date and time texts, each written in one place.

// "dd.MM.yyyy": a day as the program writes it, the year in four digits.
QString dayFormat();
// A day as "05.03.2026"; the empty text for an invalid day.
QString formatDay(const QDate& day);
// The local calendar day of a moment, as formatDay writes it.
QString formatDay(const QDateTime& at);
// The day a text in dayFormat() names; an invalid date for any other text.
QDate parseDay(const QString& text);

// A day with day and month in two digits and the year as it is ("05.03.2026", "05.03.33"):
// the service page's and the search page's dates. The empty text for an invalid day.
QString formatRecordDay(const QDate& day);
// The local calendar day of a record's date, as formatRecordDay writes it.
QString formatRecordDate(const QDateTime& at);

// "d.M.yyyy - H:mm": a sale's moment in the sales history, only the minutes padded.
QString formatSaleMoment(const QDateTime& at);

// "HH:mm": a time of day.
QString timeFormat();
// A time of day as "HH:mm"; the empty text for an invalid time.
QString formatClockTime(const QTime& time);
// The time a stored "H:mm" text names: the hour before the first ":" and the minute after it,
// each a decimal whole number; a piece that is not one (or is missing) reads as 0, and the
// result is clamped to 0–23 and 0–59, so any text gives a valid time.
QTime parseClockTime(const QString& text);

// A day in words with the Turkish locale data, "EEEE, d MMMM yyyy", its first letter in upper
// case ("Çarşamba, 16 Aralık 2026").
QString formatLongDay(const QDate& day);

// "yyyy-MM-dd_HH-mm-ss": a moment inside a file name.
QString formatFileStamp(const QDateTime& at);

} // namespace selvano
