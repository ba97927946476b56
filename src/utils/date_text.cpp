#include "utils/date_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace selvano {

QString dayFormat() {
    return QStringLiteral("dd.MM.yyyy");
}

QString formatDay(const QDate& day) {
    return day.toString(dayFormat());
}

QString formatDay(const QDateTime& at) {
    return at.toLocalTime().date().toString(dayFormat());
}

QDate parseDay(const QString& text) {
    return QDate::fromString(text, dayFormat());
}

QString formatRecordDay(const QDate& day) {
    if (!day.isValid())
        return {};
    return QStringLiteral("%1.%2.%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year());
}

QString formatRecordDate(const QDateTime& at) {
    return formatRecordDay(at.toLocalTime().date());
}

QString timeFormat() {
    return QStringLiteral("HH:mm");
}

QString formatClockTime(const QTime& time) {
    return time.isValid() ? time.toString(timeFormat()) : QString();
}

QTime parseClockTime(const QString& text) {
    // Views, not a split: the appointment list reads the time of every record at each redraw.
    const QStringView all(text);
    const qsizetype colon = all.indexOf(QLatin1Char(':'));
    const QStringView hours = colon < 0 ? all : all.left(colon);
    QStringView minutes;
    if (colon >= 0) {
        minutes = all.mid(colon + 1);
        if (const qsizetype next = minutes.indexOf(QLatin1Char(':')); next >= 0)
            minutes = minutes.left(next);
    }
    const auto piece = [](QStringView digits, int maximum) {
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok, 10);
        return ok ? int(std::clamp<qlonglong>(value, 0, maximum)) : 0;
    };
    return QTime(piece(hours, 23), piece(minutes, 59));
}

QString formatLongDay(const QDate& day) {
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString text = turkish.toString(day, QStringLiteral("dddd, d MMMM yyyy"));
    return text.isEmpty() ? text : turkish.toUpper(text.left(1)) + text.mid(1);
}

QString formatFileStamp(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QString formatSaleMoment(const QDateTime& at) {
    return at.toString(QStringLiteral("d.M.yyyy - H:mm"));
}

} // namespace selvano
