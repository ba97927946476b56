/*
 * Builds the test tables of typed numbers: two lists of TypedNumberCase, one for money inputs and
 * one for whole-number inputs, each row either the value a text must read as or the refusal it
 * must raise, plus a QTest data function for the fee and cost pair of edit dialogs. The lists are
 * built once and returned by reference; their refusal texts keep "%1" for the input's caption,
 * which TypedNumberCase::refusalFor fills in, while the fee and cost rows carry the caption
 * already filled.
 */
#include "typed_amounts.h"

#include <QTest>

namespace selvano::test {

namespace {

// A row that must be read: the value is set and the refusal left empty, which is how a reading row
// is told from a refused one.
TypedNumberCase read(const char* name, const QString& text, double value) {
    return {name, text, value, {}};
}
// A row that must be refused: no value, and the refusal text the input shows.
TypedNumberCase refused(const char* name, const QString& text, const QString& refusal) {
    return {name, text, std::nullopt, refusal};
}

} // namespace

const QList<TypedNumberCase>& typedAmountCases() {
    // These texts are used only while the static list below is first built; later calls skip its
    // initializer.
    const QString unreadable = QStringLiteral("%1 geçerli bir sayı olmalı (örnek: 1.250,50)");
    const QString point =
        QStringLiteral("%1 okunamadı: nokta binleri üçerli ayırır (örnek: 1.250,50)");
    const QString largest = QStringLiteral("%1 en fazla 1.000.000.000.000 olabilir");
    const QString negative = QStringLiteral("%1 negatif olamaz");
    // Built on the first call and kept for the program's run. The table fixes how points are read:
    // a point before exactly three digits groups thousands ("12.345" is 12345), before one or two
    // digits it is the decimal mark ("12.50" is 12.5), and "1.250.50" reads 1250.5; a comma is the
    // decimal mark, so "12,345" is refused as three decimals. A minus sign is refused as negative
    // even on 400 digits, ahead of the size limit.
    static const QList<TypedNumberCase> cases{
        read("thousands and kuruş", "1.250,50", 1250.5),
        read("a thousands point alone", "2.500", 2500),
        read("12.345", "12.345", 12345),
        read("a million in points", "1.000.000", 1e6),
        read("millions and kuruş", "1.234.567,89", 1234567.89),
        read("decimal comma", "1250,50", 1250.5),
        read("decimal point", "1250.50", 1250.5),
        read("a point and two decimals", "12.50", 12.5),
        read("a point and one decimal", "1250.5", 1250.5),
        read("1.25", "1.25", 1.25),
        read("a point at the end", "5.", 5),
        read("a point first", ".5", 0.5),
        read("thousands point, then a decimal point", "1.250.50", 1250.5),
        read("plain", "42", 42),
        read("blanks around", " 7,5 ", 7.5),
        read("comma first", ",5", 0.5),
        read("comma last", "12,", 12),
        read("zero", "0", 0),
        read("minus zero is zero", "-0", 0),
        read("the largest amount", "1.000.000.000.000", 1e12),
        read("a lira sign before", "₺1.250", 1250),
        read("TL after", "1.250 TL", 1250),
        read("a lira sign after a decimal point", "12.50₺", 12.5),
        read("TL before, no blank", "TL1250,50", 1250.5),
        read("a blank grouping thousands", "1 250", 1250),
        read("blanks grouping thousands", " 1 250,50 ", 1250.5),
        read("no-break blanks grouping", QStringLiteral("1\u00A0250\u00A0000"), 1250000),
        read("a lira sign and blanks", "₺ 1 250,50", 1250.5),
        refused("groups of two", "1.25.000", point),
        refused("a group starting with 0", "0.500", point),
        refused("a first group of four", "1250.500", point),
        refused("four digits after a point", "1.2500", point),
        refused("two commas", "12,345,6", unreadable),
        refused("a point after the comma", "1,250.50", unreadable),
        refused("a blank between two numbers", "12 50", unreadable),
        refused("blanks and points mixed", "1.250 000", unreadable),
        refused("three decimals", "12,345",
                "%1 en fazla 2 ondalık basamak alabilir (örnek: 1.250,50)"),
        refused("minus", "-12,5", negative),
        refused("minus after the lira sign", "₺-12,50", negative),
        refused("exponent", "1e400", unreadable),
        refused("nan", "nan", unreadable),
        refused("inf", "inf", unreadable),
        refused("letters", "abc", unreadable),
        refused("two currency marks", "₺50 TL", unreadable),
        refused("a lira sign alone", "₺", unreadable),
        refused("plus", "+5", unreadable),
        refused("non-ASCII digits", "١٢", unreadable),
        refused("blanks only", "   ", unreadable),
        refused("past the largest amount", "1.000.000.000.001", largest),
        refused("400 digits", "1" + QString(400, u'0'), largest),
        refused("minus 400 digits", "-1" + QString(400, u'0'), negative),
    };
    return cases;
}

// The same rules for whole numbers: a thousands point or blank is read, a point with nothing after
// it too ("30." is 30), and a decimal mark followed by digits is refused as not whole.
const QList<TypedNumberCase>& typedWholeNumberCases() {
    const QString unreadable = QStringLiteral("%1 geçerli bir sayı olmalı (örnek: 1.250)");
    const QString notWhole = QStringLiteral("%1 tam sayı olmalı (örnek: 12)");
    // "1.25.000" keeps the point refusal, with a whole-number example in its text, rather than the
    // not-whole one.
    static const QList<TypedNumberCase> cases{
        read("plain", "90", 90),
        read("a thousands point", "1.000", 1000),
        read("a blank grouping thousands", "1 000", 1000),
        read("a point at the end", "30.", 30),
        read("blanks around", " 12 ", 12),
        refused("a decimal point", "12.5", notWhole),
        refused("a point and two decimals", "12.50", notWhole),
        refused("a decimal comma", "1,5", notWhole),
        refused("groups of two", "1.25.000",
                "%1 okunamadı: nokta binleri üçerli ayırır (örnek: 1.250)"),
        refused("a blank between two numbers", "12 50", unreadable),
        refused("a lira sign", "₺12", unreadable),
        refused("letters", "abc", unreadable),
        refused("exponent", "1e3", unreadable),
    };
    return cases;
}

// Declares the columns and rows of a QTest data table, so it must be called from a test's _data
// function.
void addFeeAndCostRows() {
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("partPrice");
    QTest::addColumn<QString>("refusal"); // empty: stored
    // storedFee and storedCost are the texts the saved row holds, with two decimals and a point:
    // "1250,50" is kept as "1250.50" and "75" as "75.00"; both stay empty when the row is refused.
    QTest::addColumn<QString>("storedFee");
    QTest::addColumn<QString>("storedCost");
    QTest::newRow("decimal comma") << "1250,50"
                                   << "75"
                                   << ""
                                   << "1250.50"
                                   << "75.00";
    QTest::newRow("thousands point") << "1.250,50"
                                     << "0"
                                     << ""
                                     << "1250.50"
                                     << "0.00";
    // Two empty inputs are not refused and store empty texts, not zero.
    QTest::newRow("both empty") << ""
                                << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("decimal point in the fee") << "1250.50"
                                              << "75"
                                              << ""
                                              << "1250.50"
                                              << "75.00";
    // Refused rows give the refusal with the caption already filled, "Ücret" for the fee and
    // "Gider" for the cost.
    QTest::newRow("a point that reads as no amount")
        << "1.25.000"
        << "75"
        << "Ücret okunamadı: nokta binleri üçerli ayırır (örnek: 1.250,50)"
        << ""
        << "";
    QTest::newRow("letters in the fee") << "12a"
                                        << "75"
                                        << "Ücret geçerli bir sayı olmalı (örnek: 1.250,50)"
                                        << ""
                                        << "";
    QTest::newRow("blanks in the fee") << " "
                                       << "75"
                                       << "Ücret geçerli bir sayı olmalı (örnek: 1.250,50)"
                                       << ""
                                       << "";
    QTest::newRow("not a finite number") << "inf"
                                         << "75"
                                         << "Ücret geçerli bir sayı olmalı (örnek: 1.250,50)"
                                         << ""
                                         << "";
    // A valid fee does not save the row when the cost is refused.
    QTest::newRow("two commas in the cost") << "100"
                                            << "1,250,75"
                                            << "Gider geçerli bir sayı olmalı (örnek: 1.250,50)"
                                            << ""
                                            << "";
}

} // namespace selvano::test
