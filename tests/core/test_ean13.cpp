#include "builders.h"
#include "services/ean13.h"

#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// In name order, as the state keeps them (binary: capitals, then "açacak").
const QList<Product> kShelf = {
    product("1", "Bardak", {.barcode = "ABC-12"}),
    product("2", "Defter", {.barcode = "123456789012"}),
    product("3", "Kalem", {.barcode = " 4006381333931 "}),
    product("4", "Kutu", {.barcode = "978020163361"}),
    product("5", "Silgi", {.barcode = "5901234123457"}),
    product("6", "Zil", {.barcode = "5901234123457"}),
    product("7", "açacak", {.barcode = "1234567890128"}),
};

// A module string written as the symbol's parts (guards, then one seven-module code a digit).
QString modules(const QStringList& parts) {
    return parts.join(QString());
}

} // namespace

class TestEan13 : public QObject {
    Q_OBJECT

private slots:
    void checkDigit_data();
    void checkDigit();
    void generator_data();
    void generator();
    void symbolInput_data();
    void symbolInput();
    void barPattern_data();
    void barPattern();
    void guards();
    void scanner_data();
    void scanner();
};

void TestEan13::checkDigit_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("digit"); // -1: not twelve digits
    // Codes printed on real packaging and in the GS1 and ISBN literature.
    QTest::newRow("stabilo pen 4006381333931") << "400638133393" << 1;
    QTest::newRow("gs1 example 5901234123457") << "590123412345" << 7;
    QTest::newRow("isbn 9780201633610, check 0") << "978020163361" << 0;
    QTest::newRow("upc as ean 0012345678905") << "001234567890" << 5;
    QTest::newRow("1234567890128") << "123456789012" << 8;
    QTest::newRow("eleven digits") << "40063813339" << -1;
    QTest::newRow("thirteen digits") << "4006381333931" << -1;
    QTest::newRow("a letter") << "40063813339X" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestEan13::checkDigit() {
    QFETCH(QString, data);
    QFETCH(int, digit);
    QCOMPARE(calculateEAN13Checksum(data), digit < 0 ? std::nullopt : std::optional<int>(digit));
}

void TestEan13::generator_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("code");
    QTest::newRow("december 2025") << qint64(1765700000000) << "765700000000"
                                   << "7657000000009";
    QTest::newRow("remainder 12345 padded with ones") << qint64(12345) << "111111112345"
                                                      << "1111111123454";
    QTest::newRow("remainder 0") << qint64(1000000000000) << "111111111110"
                                 << "1111111111109";
    QTest::newRow("november 2023") << qint64(1700000000000) << "700000000000"
                                   << "7000000000003";
    QTest::newRow("any millisecond") << qint64(1765700123456) << "765700123456"
                                     << "7657001234564";
    QTest::newRow("clock before 1970") << qint64(-1) << "999999999999"
                                       << "9999999999994";
}

void TestEan13::generator() {
    QFETCH(qint64, ms);
    QFETCH(QString, data);
    QFETCH(QString, code);
    QCOMPARE(generate12Digit(ms), data);
    QCOMPARE(generateEan13Code(ms), code);
}

void TestEan13::symbolInput_data() {
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("digits"); // empty: refused
    QTest::newRow("12 digits get the check digit") << "400638133393"
                                                   << "4006381333931";
    QTest::newRow("12 digits, check digit 0") << "978020163361"
                                              << "9780201633610";
    QTest::newRow("13 digits, right check digit") << "4006381333931"
                                                  << "4006381333931";
    QTest::newRow("13 digits, wrong check digit") << "4006381333932"
                                                  << "";
    QTest::newRow("letters") << "40063813339A"
                             << "";
    QTest::newRow("five digits") << "12345"
                                 << "";
    QTest::newRow("eleven digits") << "40063813339"
                                   << "";
    QTest::newRow("fourteen digits") << "40063813339310"
                                     << "";
    QTest::newRow("space in front") << " 400638133393"
                                    << "";
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣") << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEan13::symbolInput() {
    QFETCH(QString, barcode);
    QFETCH(QString, digits);
    const std::optional<Ean13Symbol> symbol = Ean13Symbol::fromBarcode(barcode);
    QCOMPARE(symbol.has_value(), !digits.isEmpty());
    if (symbol) {
        QCOMPARE(symbol->digits, digits);
        QCOMPARE(symbol->modules.size(), qsizetype(Ean13Symbol::kModules));
    }
}

void TestEan13::barPattern_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("modules");
    // First digit 1: left digits in L L G L G G.
    QTest::newRow("1234567890128") << "1234567890128"
                                   << modules({"101", "0010011", "0111101", "0011101", "0110001",
                                               "0000101", "0010001", "01010", "1001000", "1110100",
                                               "1110010", "1100110", "1101100", "1001000", "101"});
    // First digit 4: L G L L G G.
    QTest::newRow("4006381333931") << "4006381333931"
                                   << modules({"101", "0001101", "0100111", "0101111", "0111101",
                                               "0001001", "0110011", "01010", "1000010", "1000010",
                                               "1000010", "1110100", "1000010", "1100110", "101"});
    // First digit 0: all six in L, as a UPC-A symbol.
    QTest::newRow("0012345678905") << "0012345678905"
                                   << modules({"101", "0001101", "0011001", "0010011", "0111101",
                                               "0100011", "0110001", "01010", "1010000", "1000100",
                                               "1001000", "1110100", "1110010", "1001110", "101"});
}

void TestEan13::barPattern() {
    QFETCH(QString, code);
    QFETCH(QString, modules);
    QCOMPARE(modules.size(), qsizetype(Ean13Symbol::kModules));
    const auto symbol = Ean13Symbol::fromBarcode(code);
    QVERIFY(symbol);
    QCOMPARE(symbol->modules, modules);
    // A twelve-digit barcode draws the same symbol as its thirteen-digit form.
    QCOMPARE(Ean13Symbol::fromBarcode(code.left(12))->modules, modules);
}

void TestEan13::guards() {
    QList<int> guard;
    for (int i = -1; i <= Ean13Symbol::kModules; ++i)
        if (Ean13Symbol::isGuardModule(i))
            guard << i;
    QCOMPARE(guard, (QList<int>{0, 1, 2, 45, 46, 47, 48, 49, 92, 93, 94}));
}

void TestEan13::scanner_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("found"); // product name; empty: none
    QTest::addColumn<int>("sharing");   // products of the shelf with the scan's code
    QTest::newRow("spaces around the scan") << "  5901234123457\t"
                                            << "Silgi" << 2;
    QTest::newRow("spaces around the stored code") << "4006381333931"
                                                   << "Kalem" << 1;
    QTest::newRow("two products, first by name") << "5901234123457"
                                                 << "Silgi" << 2;
    QTest::newRow("case-sensitive: same case") << "ABC-12"
                                               << "Bardak" << 1;
    QTest::newRow("case-sensitive: other case") << "abc-12"
                                                << "" << 0;
    QTest::newRow("unknown") << "8690000000000"
                             << "" << 0;
    QTest::newRow("part of a code") << "59012341"
                                    << "" << 0;
    QTest::newRow("blank") << "   "
                           << "" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
    QTest::newRow("label of a 12-digit code") << "9780201633610"
                                              << "Kutu" << 1;
    QTest::newRow("12-digit code, wrong check digit") << "9780201633611"
                                                      << "" << 0;
    QTest::newRow("an exact match beats the fallback") << "1234567890128"
                                                       << "açacak" << 2;
    QTest::newRow("12 digits typed as stored") << "123456789012"
                                               << "Defter" << 2;
    // The stock page takes a code and its first twelve digits for one: so does the scanner.
    QTest::newRow("the twelve digits of a stored thirteen") << "590123412345"
                                                            << "Silgi" << 2;
    QTest::newRow("the twelve digits of a stored thirteen with blanks") << " 400638133393 "
                                                                        << "Kalem" << 1;
}

void TestEan13::scanner() {
    QFETCH(QString, scan);
    QFETCH(QString, found);
    QFETCH(int, sharing);
    const std::optional<Product> p = findProductByScan(kShelf, scan);
    QCOMPARE(p ? p->name : QString(), found);
    QCOMPARE(productsWithCode(kShelf, scan), qsizetype(sharing));
    // The code the scan found is the same code as the scan, whichever way each is written.
    if (p)
        QVERIFY(sameBarcode(p->barcode, scan));
}

QTEST_GUILESS_MAIN(TestEan13)
#include "test_ean13.moc"
