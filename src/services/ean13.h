#pragma once

#include "models/product.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace selvano {

// EAN-13 product codes: the stock page generates them, the sales page scans them and the
// barcode label draws them. One implementation for all three, so a printed label always
// scans back to its product.

// The GS1 check digit of twelve ASCII digits (weights 1, 3, 1, ... from the left); none for
// any other text.
std::optional<int> calculateEAN13Checksum(QStringView twelveDigits);

// The twelve data digits made from a clock value: the milliseconds modulo 10^12 in decimal,
// padded on the left with "1" to twelve characters.
QString generate12Digit(qint64 msSinceEpoch);

// A new product code: generate12Digit followed by its check digit (thirteen digits).
QString generateEan13Code(qint64 msSinceEpoch);

// What an EAN-13 symbol can be drawn from, and how.
struct Ean13Symbol {
    static constexpr int kModules = 95;

    QString digits;  // the thirteen digits the symbol encodes, check digit last
    QString modules; // kModules characters left to right, '1' dark and '0' light

    // Twelve ASCII digits get their check digit; thirteen only when the last one is the check
    // digit of the first twelve. Anything else (other lengths, spaces, letters, other
    // scripts' digits) cannot be drawn: none.
    static std::optional<Ean13Symbol> fromBarcode(const QString& barcode);

    // The start, centre and end guards, which are drawn longer than the data bars.
    static bool isGuardModule(int module);
};

// What a scan matches a barcode by: the trimmed text, and for thirteen digits with the right
// check digit the first twelve (the label of a twelve-digit code adds its check digit). Two
// products with one key cannot be told apart at the scanner. Empty for a blank barcode.
QString barcodeScanKey(const QString& barcode);
// Whether two barcodes are one code by barcodeScanKey (blanks around, or a thirteenth check
// digit, make no other code); two blank ones are the same.
bool sameBarcode(const QString& a, const QString& b);

// The scanner's product: the first product of the list (the state keeps it in name order)
// whose barcode, trimmed, equals the scanned text, trimmed, exactly and case-sensitively; when
// none does, the first whose barcode is the same code (sameBarcode: a thirteen-digit code and
// its first twelve digits, either way round), the rule the stock page refuses a taken code by.
// None for blank text or no match.
std::optional<Product> findProductByScan(const QList<Product>& products, const QString& scan);
// How many products of the list carry the same code as barcode (sameBarcode); 0 for a blank
// one. More than one only in a file from before a code was refused to a second product.
qsizetype productsWithCode(const QList<Product>& products, const QString& barcode);

} // namespace selvano
