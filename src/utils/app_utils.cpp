#include "utils/app_utils.h"

#include "utils/app_error.h"

#include <QLocale>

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
    return {0, min, max};
}

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The digits before the comma: plain ("1250") or grouped by points in threes after a first
// group of one to three digits that does not start with 0 ("1.250", "12.345.678"). Any other
// point is one a reader could take for a decimal mark.
NumberProblem readWholePart(QStringView whole, QString& digits) {
    if (!whole.contains(u'.')) {
        for (QChar c : whole)
            if (!isDigit(c))
                return NumberProblem::Unreadable;
        digits = whole.toString();
        return NumberProblem::None;
    }
    const QList<QStringView> groups = whole.split(u'.');
    for (QStringView g : groups)
        for (QChar c : g)
            if (!isDigit(c))
                return NumberProblem::Unreadable;
    const QStringView first = groups.first();
    if (first.isEmpty() || first.size() > 3 || first[0] == u'0')
        return NumberProblem::PointNotGroup;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return NumberProblem::PointNotGroup;
    for (QStringView g : groups)
        digits += g;
    return NumberProblem::None;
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
    const bool negative = t.startsWith(u'-');
    if (negative)
        t = t.mid(1);
    const qsizetype comma = t.indexOf(u',');
    const QStringView whole = comma < 0 ? t : t.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : t.mid(comma + 1);
    QString digits;
    result.problem = readWholePart(whole, digits);
    if (result.problem != NumberProblem::None)
        return result;
    for (QChar c : fraction) {
        if (!isDigit(c)) {
            // A second comma, a point after the comma, a letter, a blank inside.
            result.problem = NumberProblem::Unreadable;
            return result;
        }
    }
    if (digits.isEmpty() && fraction.isEmpty()) {
        result.problem = NumberProblem::Unreadable; // "-", "," alone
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
    else if (!(value <= rule.max))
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

} // namespace

QString numberProblemText(const QString& what, const NumberRule& rule, NumberProblem problem) {
    switch (problem) {
    case NumberProblem::None:
        return {};
    case NumberProblem::PointNotGroup:
        return what + QStringLiteral(" okunamadı: kuruş virgülle, binler noktayla yazılır "
                                     "(1.250,50)");
    case NumberProblem::TooManyDecimals:
        return rule.decimals == 0
                   ? what + QStringLiteral(" tam sayı olmalı")
                   : what + QStringLiteral(" en fazla ") + QString::number(rule.decimals) +
                         QStringLiteral(" ondalık basamak alabilir");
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
    return unreadableAmountText(what);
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
