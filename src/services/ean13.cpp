#include "services/ean13.h"

#include <algorithm>
#include <array>

namespace selvano {

namespace {

constexpr qint64 kDataModulus = 1'000'000'000'000; // 10^12: twelve data digits

bool allAsciiDigits(QStringView text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Left-hand digits in odd parity (L); even parity (G) is the mirror image of R.
constexpr std::array<const char*, 10> kLCodes = {"0001101", "0011001", "0010011", "0111101",
                                                 "0100011", "0110001", "0101111", "0111011",
                                                 "0110111", "0001011"};
constexpr std::array<const char*, 10> kGCodes = {"0100111", "0110011", "0011011", "0100001",
                                                 "0011101", "0111001", "0000101", "0010001",
                                                 "0001001", "0010111"};
constexpr std::array<const char*, 10> kRCodes = {"1110010", "1100110", "1101100", "1000010",
                                                 "1011100", "1001110", "1010000", "1000100",
                                                 "1001000", "1110100"};
// The first digit is not drawn as bars: it picks L or G for each of the six left digits.
constexpr std::array<const char*, 10> kParity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

int digitAt(const QString& digits, int i) {
    return digits.at(i).unicode() - '0';
}

QString modulesOf(const QString& digits) {
    QString out;
    out.reserve(Ean13Symbol::kModules);
    out += QLatin1String("101");
    const char* parity = kParity[size_t(digitAt(digits, 0))];
    for (int i = 1; i <= 6; ++i) {
        const auto& codes = parity[i - 1] == 'L' ? kLCodes : kGCodes;
        out += QLatin1String(codes[size_t(digitAt(digits, i))]);
    }
    out += QLatin1String("01010");
    for (int i = 7; i <= 12; ++i)
        out += QLatin1String(kRCodes[size_t(digitAt(digits, i))]);
    out += QLatin1String("101");
    return out;
}

} // namespace

std::optional<int> calculateEAN13Checksum(QStringView twelveDigits) {
    if (twelveDigits.size() != 12 || !allAsciiDigits(twelveDigits))
        return std::nullopt;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QString generate12Digit(qint64 msSinceEpoch) {
    // The remainder is taken as a non-negative number, so a clock before 1970 still gives
    // digits only.
    const qint64 r = ((msSinceEpoch % kDataModulus) + kDataModulus) % kDataModulus;
    return QString::number(r).rightJustified(12, QLatin1Char('1'), true);
}

QString generateEan13Code(qint64 msSinceEpoch) {
    const QString data = generate12Digit(msSinceEpoch);
    return data + QString::number(*calculateEAN13Checksum(data));
}

std::optional<Ean13Symbol> Ean13Symbol::fromBarcode(const QString& barcode) {
    const std::optional<int> check = calculateEAN13Checksum(QStringView(barcode).left(12));
    if (!check)
        return std::nullopt;
    QString digits;
    if (barcode.size() == 12)
        digits = barcode + QString::number(*check);
    else if (barcode.size() == 13 && digitAt(barcode, 12) == *check)
        digits = barcode;
    else
        return std::nullopt;
    return Ean13Symbol{digits, modulesOf(digits)};
}

bool Ean13Symbol::isGuardModule(int module) {
    return (module >= 0 && module < 3) || (module >= 45 && module < 50) ||
           (module >= 92 && module < kModules);
}

QString barcodeScanKey(const QString& barcode) {
    const QString code = barcode.trimmed();
    if (code.size() == 13 && allAsciiDigits(code) &&
        calculateEAN13Checksum(QStringView(code).left(12)) == digitAt(code, 12))
        return code.left(12);
    return code;
}

bool sameBarcode(const QString& a, const QString& b) {
    return barcodeScanKey(a) == barcodeScanKey(b);
}

std::optional<Product> findProductByScan(const QList<Product>& products, const QString& scan) {
    const QStringView code = QStringView(scan).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    for (const Product& p : products)
        if (QStringView(p.barcode).trimmed() == code)
            return p;
    const QString key = barcodeScanKey(scan);
    for (const Product& p : products)
        if (barcodeScanKey(p.barcode) == key)
            return p;
    return std::nullopt;
}

qsizetype productsWithCode(const QList<Product>& products, const QString& barcode) {
    const QString key = barcodeScanKey(barcode);
    if (key.isEmpty())
        return 0;
    return std::count_if(products.begin(), products.end(),
                         [&](const Product& p) { return barcodeScanKey(p.barcode) == key; });
}

} // namespace selvano
