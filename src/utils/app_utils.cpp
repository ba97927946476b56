#include "utils/app_utils.h"

#include "utils/app_error.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvano {

QString AppUtils::formatCurrency(double amount) {
    if (!std::isfinite(amount))
        return unreadableValueText();
    return QStringLiteral("₺") + formatAmount(amount);
}

QString AppUtils::formatStoredCurrency(double amount) {
    return isReadableAmount(amount) ? formatCurrency(amount) : unreadableValueText();
}

QString AppUtils::formatStoredCurrency(const QString& stored) {
    const std::optional<double> value = parseFiniteDecimal(stored);
    return value ? formatStoredCurrency(*value) : unreadableValueText();
}

QString AppUtils::formatAmount(double amount) {
    if (!std::isfinite(amount))
        return unreadableValueText();
    if (std::fabs(amount) >= 1e21)
        return QString::number(amount, 'g', QLocale::FloatingPointShortest);
    // Rounds the exact binary value half away from zero, independent of the C locale.
    return QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool isReadableAmount(double amount) {
    return std::isfinite(amount) && std::fabs(amount) <= kMaxAmount;
}

QString unreadableValueText() {
    return QStringLiteral("Okunamadı");
}

QString presetAmountText(double amount) {
    if (!isReadableAmount(amount))
        return QString::number(amount, 'g', QLocale::FloatingPointShortest);
    QString text = QString::number(amount, 'f', 2);
    if (text.toDouble() != amount)
        text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString presetAmountText(const QString& stored) {
    return shownAmountText(stored);
}

std::optional<double> parseFiniteDecimal(const QString& text) {
    QString number = text.trimmed();
    const qsizetype commas = number.count(QLatin1Char(','));
    if (commas > 1 || (commas == 1 && number.contains(QLatin1Char('.'))))
        return std::nullopt;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QString::toDouble always reads the C form (a point, no grouping), whatever the locale.
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

NumberRule wholeNumberRule(double min, double max) {
    return {0, min, max, false};
}

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A blank between groups of thousands: a space, and the no-break spaces a copied amount brings.
bool isGroupBlank(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool allDigits(QStringView text) {
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

// The digits before the decimal mark: plain ("1250"), or grouped in threes by points or by
// blanks (one of the two) after a first group of one to three digits that does not start with
// 0 ("1.250", "12.345.678", "1 250"). A point anywhere else is no thousands point; a blank
// anywhere else stands between two numbers.
NumberProblem readWholePart(QStringView whole, QString& digits) {
    const bool points = whole.contains(u'.');
    const bool blanks = std::any_of(whole.begin(), whole.end(), isGroupBlank);
    if (!points && !blanks) {
        if (!allDigits(whole))
            return NumberProblem::Unreadable;
        digits = whole.toString();
        return NumberProblem::None;
    }
    if (points && blanks)
        return NumberProblem::Unreadable;
    const NumberProblem misplaced =
        points ? NumberProblem::PointNotGroup : NumberProblem::Unreadable;
    QList<QStringView> groups;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || whole[i] == u'.' || isGroupBlank(whole[i])) {
            groups << whole.mid(from, i - from);
            from = i + 1;
        }
    }
    for (QStringView g : groups)
        if (!allDigits(g))
            return NumberProblem::Unreadable;
    const QStringView first = groups.first();
    if (first.isEmpty() || first.size() > 3 || first[0] == u'0')
        return misplaced;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return misplaced;
    for (QStringView g : groups)
        digits += g;
    return NumberProblem::None;
}

// A currency mark a shop writes around an amount: "₺" or "TL" (in any case).
qsizetype currencyMarkAtStart(QStringView t) {
    if (t.startsWith(u'₺'))
        return 1;
    return t.startsWith(u"TL", Qt::CaseInsensitive) ? 2 : 0;
}
qsizetype currencyMarkAtEnd(QStringView t) {
    if (t.endsWith(u'₺'))
        return 1;
    return t.endsWith(u"TL", Qt::CaseInsensitive) ? 2 : 0;
}

} // namespace

TypedNumber readTypedNumber(const QString& text, const NumberRule& rule) {
    TypedNumber result;
    if (text.isEmpty())
        return result;
    result.problem = NumberProblem::Unreadable; // blanks only, as "Zorunlu alan" lets pass
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return result;
    // "-₺12,50", "₺-12,50", "12,50 TL": one mark, before or after, blanks between it and the
    // number; the minus stands at the very start or right after a mark in front.
    bool negative = t.startsWith(u'-');
    if (negative)
        t = t.mid(1);
    bool marked = false;
    if (const qsizetype mark = rule.currency ? currencyMarkAtStart(t) : 0) {
        t = t.mid(mark).trimmed();
        marked = true;
        if (!negative && t.startsWith(u'-')) {
            negative = true;
            t = t.mid(1);
        }
    }
    if (const qsizetype mark = rule.currency && !marked ? currencyMarkAtEnd(t) : 0)
        t = t.left(t.size() - mark).trimmed();

    // The decimal mark: a comma; without one, a last point with at most two digits after it
    // ("12.50", "1250.5", "5."), since a point before three digits groups thousands.
    qsizetype mark = t.indexOf(u',');
    if (mark >= 0 && t.indexOf(u',', mark + 1) >= 0)
        return result; // "12,345,6" is two numbers
    if (mark < 0) {
        const qsizetype point = t.lastIndexOf(u'.');
        if (point >= 0 && t.size() - point - 1 <= 2 && allDigits(t.mid(point + 1)))
            mark = point;
    }
    const QStringView whole = mark < 0 ? t : t.left(mark);
    const QStringView fraction = mark < 0 ? QStringView() : t.mid(mark + 1);
    QString digits;
    result.problem = readWholePart(whole, digits);
    if (result.problem != NumberProblem::None)
        return result;
    if (!allDigits(fraction)) {
        // A point or a blank after the comma, a letter.
        result.problem = NumberProblem::Unreadable;
        return result;
    }
    if (digits.isEmpty() && fraction.isEmpty()) {
        result.problem = NumberProblem::Unreadable; // "-", ",", "." alone
        return result;
    }
    if (fraction.size() > rule.decimals) {
        result.problem = NumberProblem::TooManyDecimals;
        return result;
    }
    const QString standard = (digits.isEmpty() ? QStringLiteral("0") : digits) + QLatin1Char('.') +
                             fraction.toString() + QLatin1Char('0');
    bool ok = false;
    double value = standard.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = std::numeric_limits<double>::infinity(); // digits beyond any maximum
    value = negative ? -value : value;
    value += 0.0; // "-0" is 0
    if (value < rule.min)
        result.problem = NumberProblem::BelowMin;
    else if (!(value <= rule.max) || !std::isfinite(value)) // nothing typed reads as infinite
        result.problem = NumberProblem::AboveMax;
    else {
        result.problem = NumberProblem::None;
        result.value = value;
    }
    return result;
}

namespace {

// A limit as a Turkish user reads it: "1.000.000.000.000", "1.440".
QString limitText(double limit) {
    QString digits = QString::number(std::fabs(limit), 'f', 0);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return (limit < 0 ? QStringLiteral("-") : QString()) + digits;
}

// How to write a number the rule takes, after a refusal of how it was written. A whole number
// refused for its decimals is shown one with no point in it.
QString exampleText(const NumberRule& rule, NumberProblem problem) {
    QString example;
    if (rule.decimals == 0)
        example = rule.max >= 1250 && problem != NumberProblem::TooManyDecimals
                      ? QStringLiteral("1.250")
                      : QStringLiteral("12");
    else
        example = rule.max >= 1250.5 ? QStringLiteral("1.250,50") : QStringLiteral("12,50");
    return QStringLiteral(" (örnek: ") + example + QLatin1Char(')');
}

} // namespace

QString numberProblemText(const QString& what, const NumberRule& rule, NumberProblem problem) {
    switch (problem) {
    case NumberProblem::None:
        return {};
    case NumberProblem::PointNotGroup:
        return what + QStringLiteral(" okunamadı: nokta binleri üçerli ayırır") +
               exampleText(rule, problem);
    case NumberProblem::TooManyDecimals:
        return (rule.decimals == 0
                    ? what + QStringLiteral(" tam sayı olmalı")
                    : what + QStringLiteral(" en fazla ") + QString::number(rule.decimals) +
                          QStringLiteral(" ondalık basamak alabilir")) +
               exampleText(rule, problem);
    case NumberProblem::BelowMin:
        return rule.min == 0 ? what + QStringLiteral(" negatif olamaz")
                             : what + QStringLiteral(" en az ") + limitText(rule.min) +
                                   QStringLiteral(" olmalı");
    case NumberProblem::AboveMax:
        return what + QStringLiteral(" en fazla ") + limitText(rule.max) +
               QStringLiteral(" olabilir");
    case NumberProblem::Empty:
    case NumberProblem::Unreadable:
        break;
    }
    return unreadableAmountText(what) + exampleText(rule, problem);
}

double requireAmount(const QString& text, const QString& what) {
    return requireNumber(text, what, NumberRule());
}

double requireNumber(const QString& text, const QString& what, const NumberRule& rule) {
    const TypedNumber typed = readTypedNumber(text, rule);
    if (!typed.ok())
        throw AppError(numberProblemText(what, rule, typed.problem));
    return typed.value;
}

QString storedAmountText(const QString& typed, const QString& what) {
    if (typed.isEmpty())
        return {};
    return QString::number(requireAmount(typed, what), 'f', 2);
}

QString shownAmountText(const QString& stored) {
    const std::optional<double> value = parseFiniteDecimal(stored);
    if (!value || !isReadableAmount(*value))
        return stored;
    // Its own digits, so an older "1500" still reads "1500".
    return stored.trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString unreadableAmountText(const QString& what) {
    return what + QStringLiteral(" geçerli bir sayı olmalı");
}

} // namespace selvano
