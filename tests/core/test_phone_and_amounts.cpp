#include "utils/date_text.h"
#include "utils/phone.h"
#include "widgets/input_filters.h"

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <optional>

using namespace selvano;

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

    void keepsLeadingAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "150"
                               << "150";
        QTest::newRow("two decimals") << "150.25"
                                      << "150.25";
        QTest::newRow("third decimal dropped") << "150.255"
                                               << "150.25";
        QTest::newRow("second point dropped") << "150.2.5"
                                              << "150.2";
        QTest::newRow("point at the end kept") << "150."
                                               << "150.";
        QTest::newRow("letter at the end dropped") << "150a"
                                                   << "150";
        QTest::newRow("grouped: the second mark and the rest dropped") << "1.250,75"
                                                                       << "1.25";
        QTest::newRow("decimal comma") << "1250,50"
                                       << "1250,50";
        QTest::newRow("third decimal after a comma dropped") << "12,345"
                                                             << "12,34";
        QTest::newRow("second comma dropped") << "12,5,0"
                                              << "12,5";
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("nan") << "nan"
                             << "";
        QTest::newRow("no leading digit") << ".5"
                                          << "";
        QTest::newRow("sign refused") << "-5"
                                      << "";
        QTest::newRow("blank first") << " 5"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-ASCII digits") << "١٢"
                                          << "";
    }
    void keepsLeadingAmount() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(leadingAmount(typed), kept);

        AmountValidator validator;
        QString text = typed;
        int pos = int(text.size());
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
        QCOMPARE(text, kept);
        QVERIFY(pos <= text.size());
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
