#include "services/appointment_booking.h"
#include "services/sale_totals.h"
#include "services/stock_entry.h"
#include "typed_amounts.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/phone.h"
#include "widgets/input_filters.h"

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

using namespace selvano;
using namespace selvano::test;

Q_DECLARE_METATYPE(std::optional<double>)

class TestPhoneAndAmounts : public QObject {
    Q_OBJECT

private slots:
    void normalizesPhone_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("mobile without code") << "5321234567"
                                             << "+905321234567";
        QTest::newRow("already +90") << "+905321234567"
                                     << "+905321234567";
        QTest::newRow("+90 followed by anything") << "+90 0212"
                                                  << "+90 0212";
        QTest::newRow("leading zero stays") << "05321234567"
                                            << "05321234567";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("first keystroke") << "5"
                                         << "+905";
        QTest::newRow("separators dropped for a mobile") << "532 123-45 67"
                                                         << "+905321234567";
        QTest::newRow("other country stays") << "+4915112345"
                                             << "+4915112345";
        QTest::newRow("plus then mobile digits") << "+5321"
                                                 << "+905321";
        QTest::newRow("no digits stays") << "abc"
                                         << "abc";
        QTest::newRow("non-ASCII digits are no digits") << "٥٣٢"
                                                        << "٥٣٢";
    }
    void normalizesPhone() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(normalizePhone(typed), stored);
        // The rule is stable: a second run (at save) changes nothing more.
        QCOMPARE(normalizePhone(normalizePhone(typed)), stored);
    }

    // The digits a click-to-chat link and the campaign's customer key use.
    void keepsPhoneDigits_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("digits");
        QTest::newRow("digits only") << "05321234567"
                                     << "05321234567";
        QTest::newRow("country code") << "+905321234567"
                                      << "905321234567";
        QTest::newRow("blanks and dashes") << "0532 123-45 67"
                                           << "05321234567";
        QTest::newRow("a letter in the middle") << "0532x1"
                                                << "05321";
        QTest::newRow("ends in a blank") << "0532 "
                                         << "0532";
        QTest::newRow("no digit") << "yok"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-ASCII digits are no digits") << "٥٣٢1"
                                                        << "1";
    }
    void keepsPhoneDigits() {
        QFETCH(QString, phone);
        QFETCH(QString, digits);
        QCOMPARE(phoneDigits(phone), digits);
    }

    // The international digits every click-to-chat link and the campaign's customer key use.
    void givesChatDigits_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("digits");
        QTest::newRow("national mobile in groups") << "0557 602 9564"
                                                   << "905576029564";
        QTest::newRow("national, no blanks") << "05321112233"
                                             << "905321112233";
        QTest::newRow("national landline") << "0212 555 44 33"
                                           << "902125554433";
        QTest::newRow("mobile without its 0") << "532 111 22 33"
                                              << "905321112233";
        QTest::newRow("with +90") << "+90 532 111 22 33"
                                  << "905321112233";
        QTest::newRow("with 90") << "90 (532) 111-22-33"
                                 << "905321112233";
        QTest::newRow("ten digits not starting with 5") << "2125554433"
                                                        << "2125554433";
        QTest::newRow("0 and nine digits") << "0532 111 22 3"
                                           << "0532111223";
        QTest::newRow("0 and eleven digits") << "0532 111 22 334"
                                             << "053211122334";
        QTest::newRow("short number") << "0532 111"
                                      << "0532111";
        QTest::newRow("foreign") << "+49 30 1234567"
                                 << "49301234567";
        QTest::newRow("00 90, no blanks") << "00905321234567"
                                          << "905321234567";
        QTest::newRow("00 90 in groups") << "0090 532 123 45 67"
                                         << "905321234567";
        QTest::newRow("00 before a mobile without 90") << "00 532 123 45 67"
                                                       << "905321234567";
        QTest::newRow("00 before a foreign number") << "0049 30 1234567"
                                                    << "49301234567";
        QTest::newRow("00 before a short number") << "00 532 111"
                                                  << "00532111";
        QTest::newRow("letters only") << "yok"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void givesChatDigits() {
        QFETCH(QString, phone);
        QFETCH(QString, digits);
        QCOMPARE(chatDigits(phone), digits);
        QCOMPARE(chatDigits(chatDigits(phone)), digits); // the international form stays
    }

    // An "HH:mm" text as the time pickers and the appointment order read it: an unreadable
    // piece is 0, hour and minute clamped, anything after a second colon ignored.
    void readsClockTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("plain") << "09:30" << QTime(9, 30);
        QTest::newRow("one-digit hour") << "9:05" << QTime(9, 5);
        QTest::newRow("blanks around") << " 10 : 15 " << QTime(10, 15);
        QTest::newRow("hour only") << "14" << QTime(14, 0);
        QTest::newRow("empty") << "" << QTime(0, 0);
        QTest::newRow("unreadable minute") << "11:ab" << QTime(11, 0);
        QTest::newRow("clamped") << "25:75" << QTime(23, 59);
        QTest::newRow("negative") << "-3:-1" << QTime(0, 0);
        QTest::newRow("seconds ignored") << "08:45:59" << QTime(8, 45);
        QTest::newRow("colon first") << ":40" << QTime(0, 40);
    }
    void readsClockTime() {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QCOMPARE(parseClockTime(text), time);
    }

    // The one reading rule of every amount, quantity and duration input: what a Turkish user
    // means, or refused with its reason; never another number.
    void readsTypedNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kind"); // "money", "percent", "minutes" or "stock"
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("refusal"); // for what = "Tutar"; empty when read
        const auto none = std::optional<double>();
        // Money: the table every amount input of the program is driven with too.
        for (const TypedNumberCase& c : typedAmountCases())
            QTest::newRow(c.name.constData())
                << c.text << "money" << c.value << c.refusalFor(QStringLiteral("Tutar"));
        QTest::newRow("empty") << ""
                               << "money" << none
                               << "Tutar geçerli bir sayı olmalı (örnek: 1.250,50)";
        QTest::newRow("percent") << "12,5"
                                 << "percent" << std::optional(12.5) << "";
        QTest::newRow("percent above 100") << "100,01"
                                           << "percent" << none << "Tutar en fazla 100 olabilir";
        QTest::newRow("percent with a decimal point") << "12.5"
                                                      << "percent" << std::optional(12.5) << "";
        QTest::newRow("percent with a point at the end") << "5."
                                                         << "percent" << std::optional(5.0) << "";
        QTest::newRow("percent with a lira sign")
            << "₺5"
            << "percent" << none << "Tutar geçerli bir sayı olmalı (örnek: 12,50)";
        QTest::newRow("percent, three decimals")
            << "12,345"
            << "percent" << none << "Tutar en fazla 2 ondalık basamak alabilir (örnek: 12,50)";
        QTest::newRow("minutes") << "90"
                                 << "minutes" << std::optional(90.0) << "";
        QTest::newRow("a day of minutes") << "1.440"
                                          << "minutes" << std::optional(1440.0) << "";
        QTest::newRow("no minutes") << "0"
                                    << "minutes" << none << "Tutar en az 1 olmalı";
        QTest::newRow("too many minutes") << "123456"
                                          << "minutes" << none << "Tutar en fazla 1.440 olabilir";
        QTest::newRow("thirty digits of minutes")
            << QString(30, u'9') << "minutes" << none << "Tutar en fazla 1.440 olabilir";
        QTest::newRow("half a minute") << "1,5"
                                       << "minutes" << none << "Tutar tam sayı olmalı (örnek: 12)";
        QTest::newRow("minutes with a decimal point")
            << "12.50"
            << "minutes" << none << "Tutar tam sayı olmalı (örnek: 12)";
        QTest::newRow("minutes with a point at the end") << "45."
                                                         << "minutes" << std::optional(45.0) << "";
        QTest::newRow("a stock of a thousand") << "1.000"
                                               << "stock" << std::optional(1000.0) << "";
        QTest::newRow("a stock below 0") << "-5"
                                         << "stock" << none << "Tutar negatif olamaz";
        QTest::newRow("a stock past an int")
            << "2147483648"
            << "stock" << none << "Tutar en fazla 2.147.483.647 olabilir";
    }
    void readsTypedNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, kind);
        QFETCH(std::optional<double>, value);
        QFETCH(QString, refusal);
        const NumberRule rule = kind == "percent"   ? discountRule(DiscountType::Percent)
                                : kind == "minutes" ? wholeNumberRule(1, 1440)
                                : kind == "stock"   ? wholeNumberRule(0, 2147483647)
                                                    : NumberRule{};
        // A Turkish or German system writes a decimal comma; reading must not follow it.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const TypedNumber read = readTypedNumber(typed, rule);
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(previous);
        QCOMPARE(read.ok(), value.has_value());
        if (value) {
            QCOMPARE(read.value, *value);
            QVERIFY(!std::signbit(read.value));
        }
        QCOMPARE(numberProblemText(QStringLiteral("Tutar"), rule, read.problem), refusal);
        if (kind != "money")
            return;
        // A record's amount text is stored in the standard form the reports read back.
        if (value) {
            const QString stored = storedAmountText(typed, QStringLiteral("Tutar"));
            QCOMPARE(parseFiniteDecimal(stored), value);
            QCOMPARE(stored, QString::number(*value, 'f', 2));
        } else if (!typed.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AppError, storedAmountText(typed, QStringLiteral("Tutar")));
        }
    }

    // Every rule an input reads by has a finite limit: a text of 309 digits, past the largest
    // double, is too large, never infinite.
    void nothingReadsAsInfinite_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("programRule"); // one the program's inputs use
        QTest::newRow("money") << "money" << true;
        QTest::newRow("percent discount") << "percent discount" << true;
        QTest::newRow("amount discount") << "amount discount" << true;
        QTest::newRow("stock") << "stock" << true;
        QTest::newRow("stock to add") << "stock to add" << true;
        QTest::newRow("minutes") << "minutes" << true;
        QTest::newRow("a rule without a limit") << "no limit" << false;
    }
    void nothingReadsAsInfinite() {
        QFETCH(QString, kind);
        QFETCH(bool, programRule);
        const NumberRule rule =
            kind == "percent discount"  ? discountRule(DiscountType::Percent)
            : kind == "amount discount" ? discountRule(DiscountType::Amount)
            : kind == "stock"           ? stockRule()
            : kind == "stock to add"    ? stockAdditionRule()
            : kind == "minutes"         ? appointmentDurationRule()
            : kind == "no limit" ? NumberRule{0, 0, std::numeric_limits<double>::infinity(), false}
                                 : NumberRule{};
        if (programRule)
            QVERIFY(std::isfinite(rule.max));
        const QString digits(309, u'9');
        const TypedNumber read = readTypedNumber(digits, rule);
        QCOMPARE(read.ok(), false);
        QCOMPARE(int(read.problem), int(NumberProblem::AboveMax));
        QCOMPARE(int(readTypedNumber("-" + digits, rule).problem), int(NumberProblem::BelowMin));
    }

    // What an edit dialog presets reads back as the same amount when saved unchanged, also
    // for an amount stored as text by older versions ("1250,5", "12.5").
    void presetsReadBack_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<std::optional<double>>("saved"); // none: refused until changed
        QTest::newRow("standard form") << "1250.50"
                                       << "1250,50" << std::optional(1250.5);
        QTest::newRow("older point form") << "12.5"
                                          << "12,5" << std::optional(12.5);
        QTest::newRow("older comma form") << "1250,5"
                                          << "1250,5" << std::optional(1250.5);
        QTest::newRow("whole") << "1500"
                               << "1500" << std::optional(1500.0);
        QTest::newRow("three decimals are kept") << "0.125"
                                                 << "0,125" << std::optional<double>();
        QTest::newRow("empty") << ""
                               << "" << std::optional<double>();
        QTest::newRow("unreadable stays as stored") << "1.250,50"
                                                    << "1.250,50" << std::optional(1250.5);
        QTest::newRow("letters") << "abc"
                                 << "abc" << std::optional<double>();
        QTest::newRow("past the largest amount") << "1e308"
                                                 << "1e308" << std::optional<double>();
    }
    void presetsReadBack() {
        QFETCH(QString, stored);
        QFETCH(QString, preset);
        QFETCH(std::optional<double>, saved);
        QCOMPARE(presetAmountText(stored), preset);
        const TypedNumber read = readTypedNumber(preset);
        QCOMPARE(read.ok(), saved.has_value());
        if (saved)
            QCOMPARE(read.value, *saved);
    }

    // Stored amounts as the program shows them; what cannot be read never shows as a number.
    void showsStoredAmounts() {
        // A number an edit dialog presets reads back as itself.
        QCOMPARE(presetAmountText(1500.0), QStringLiteral("1500,00"));
        QCOMPARE(presetAmountText(1250.5), QStringLiteral("1250,50"));
        QCOMPARE(presetAmountText(0.125), QStringLiteral("0,125"));
        QCOMPARE(presetAmountText(1e308), QStringLiteral("1e+308"));
        QCOMPARE(readTypedNumber(presetAmountText(1234567.89)).value, 1234567.89);
        QCOMPARE(AppUtils::formatStoredCurrency(1250.5), QStringLiteral("₺1250,50"));
        QCOMPARE(AppUtils::formatStoredCurrency(-12.5), QStringLiteral("₺-12,50"));
        QCOMPARE(AppUtils::formatStoredCurrency(1e308), QStringLiteral("Okunamadı"));
        QCOMPARE(AppUtils::formatStoredCurrency(qInf()), QStringLiteral("Okunamadı"));
        QCOMPARE(AppUtils::formatCurrency(qInf()), QStringLiteral("Okunamadı"));
        QCOMPARE(AppUtils::formatCurrency(qQNaN()), QStringLiteral("Okunamadı"));
        QCOMPARE(AppUtils::formatStoredCurrency(QStringLiteral("1250.50")),
                 QStringLiteral("₺1250,50"));
        QCOMPARE(AppUtils::formatStoredCurrency(QStringLiteral("abc")),
                 QStringLiteral("Okunamadı"));
        QCOMPARE(shownAmountText(QStringLiteral("1250.50")), QStringLiteral("1250,50"));
        QCOMPARE(shownAmountText(QStringLiteral("750,5")), QStringLiteral("750,5"));
        QCOMPARE(shownAmountText(QStringLiteral("1500")), QStringLiteral("1500"));
        QCOMPARE(shownAmountText(QStringLiteral("1e308")), QStringLiteral("1e308"));
        QCOMPARE(shownAmountText(QString()), QString());
        QCOMPARE(shownAmountText(QStringLiteral("abc")), QStringLiteral("abc"));
    }

    void filtersPhoneCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("caretBefore");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("digits and plus") << "+90532"
                                         << "+90532" << 6 << 6;
        QTest::newRow("letters and blanks dropped") << "0 532-abc1"
                                                    << "05321" << 10 << 5;
        QTest::newRow("caret moves with what was dropped before it") << "a1b2"
                                                                     << "12" << 2 << 1;
    }
    void filtersPhoneCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, caretBefore);
        QFETCH(int, caretAfter);
        CharacterFilterValidator validator(isPhoneCharacter);
        QString text = typed;
        int pos = caretBefore;
        validator.validate(text, pos);
        QCOMPARE(text, kept);
        QCOMPARE(pos, caretAfter);
    }

    void parsesOnlyFiniteDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("decimal") << "1500.75" << std::optional<double>(1500.75);
        QTest::newRow("integer") << "42" << std::optional<double>(42);
        QTest::newRow("surrounding blanks") << " 7.5 " << std::optional<double>(7.5);
        QTest::newRow("decimal comma") << "1250,50" << std::optional<double>(1250.5);
        QTest::newRow("decimal point") << "1250.50" << std::optional<double>(1250.5);
        QTest::newRow("comma, three decimals") << "12,345" << std::optional<double>(12.345);
        QTest::newRow("comma with blanks") << " 7,5 " << std::optional<double>(7.5);
        QTest::newRow("both marks") << "1.250,50" << std::optional<double>();
        QTest::newRow("two commas") << "1,250,50" << std::optional<double>();
        QTest::newRow("abc") << "abc" << std::optional<double>();
        QTest::newRow("nan") << "nan" << std::optional<double>();
        QTest::newRow("NaN") << "NaN" << std::optional<double>();
        QTest::newRow("inf") << "inf" << std::optional<double>();
        QTest::newRow("-infinity") << "-infinity" << std::optional<double>();
        QTest::newRow("overflow") << "1e400" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("words") << "on iki" << std::optional<double>();
    }
    void parsesOnlyFiniteDecimals() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        // A Turkish or German system writes a decimal comma; parsing must not follow it.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const auto parsed = parseFiniteDecimal(text);
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(previous);
        QCOMPARE(parsed.has_value(), value.has_value());
        if (value)
            QCOMPARE(*parsed, *value);
    }
};

QTEST_GUILESS_MAIN(TestPhoneAndAmounts)
#include "test_phone_and_amounts.moc"
