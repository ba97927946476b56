/*
 * Checks the PDFs that buildSalesReceipt and buildBarcodeLabel produce. Receipts are built for
 * small carts of fixed products and checked for page width, the text lines read back in order,
 * amount colours, and whether any words overlap or leave the margins. Labels are built at several
 * sizes and checked for page size, the name lines, the 2 mm margins, the width of the bars, and
 * whether an external scanner reads the code. Checks that read the PDF compile only when
 * SELVANO_HAVE_POPPLER is defined. The scan checks skip when pdftoppm or zbarimg is missing.
 */
#include "builders.h"
#include "pdf_text.h"
#include "services/sales_documents.h"
#include "test_support.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace selvano;
using namespace selvano::test;

namespace {

// The name, phone and address set here are the header lines that receiptRows expects, in the order
// name, phone, address.
CompanyInfo company(double receiptWidthMm = 80) {
    return CompanyInfo().copyWith({.name = QStringLiteral("Öztürk Teknik"),
                                   .address = QStringLiteral("Kadıköy / İstanbul"),
                                   .phone = QStringLiteral("0212 555 44 33"),
                                   .receiptWidthMm = receiptWidthMm});
}

// Only the label size is set, so every other company field keeps its default.
CompanyInfo labelCompany(double w, double h) {
    return CompanyInfo().copyWith({.barcodeWidthMm = w, .barcodeHeightMm = h});
}

// With the default empty barcode, the label has no symbol, which is the case labelWithoutBarcode
// checks.
Product product(const QString& id, const QString& name, double sellPrice,
                const QString& barcode = {}) {
    return selvano::test::product(id, name, {.sellPrice = sellPrice, .barcode = barcode});
}

// The catalogue that receipt() prices carts against, so cart lines refer to these products by the
// ids "1" to "3".
const QList<Product> kProducts{product("1", "Şarj Kablosu", 12.5),
                               product("2", "Ekran Koruyucu", 200),
                               product("3", "Çay Bardağı", 30)};

// The payment type is fixed, so "Ödeme Tipi: Kredi Kartı" is always the last body row in
// receiptRows.
SaleChoices choices(DiscountType type, const QString& text, bool kdv, double rate = 20) {
    SaleChoices c;
    c.discountType = type;
    c.discountText = text;
    c.kdvEnabled = kdv;
    c.kdvRate = rate;
    c.paymentType = QStringLiteral("Kredi Kartı");
    return c;
}

// The sales receipt of a cart, with the grand total as the checkout recorded it.
SalesDocument receipt(const CompanyInfo& info, const QList<CartLine>& cart, const SaleChoices& c) {
    // The total comes from calculateSaleTotals with the same products, cart and choices, so the
    // receipt gets the grand total the checkout would have computed; the fixed number after it
    // reappears in the file name that receiptWidth checks.
    const double total = calculateSaleTotals(kProducts, cart, c).grandTotal;
    return buildSalesReceipt(info, kProducts, cart, c, total, 1767225600123);
}

// Returns an empty string when the program is not on the PATH, which labelScans uses to skip.
QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// A name of 95 letters (and the blanks between its words): longer than two lines of any label.
const QString kLongName =
    QStringLiteral("Paslanmaz Çelik Çift Cidarlı Vakumlu Termos Bardak Kapaklı Sızdırmaz Şişe "
                   "Gümüş Rengi Büyük Boylu Siyah Kulplu");

// The codes a real reader finds on the label: the PDF rendered by pdftoppm at dpi, read by
// zbarimg.
QStringList decodedCodes(const QByteArray& pdf, int dpi = 600) {
    // The directory and everything written into it are removed when the function returns.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("label.pdf"));
    QFile file(pdfPath);
    // Each failure returns one marker string instead of failing here, so the QCOMPARE in
    // labelScans prints the failed step as its mismatch.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {QStringLiteral("<pdf not written>")};
    file.close();
    QProcess render;
    // With -singlefile, pdftoppm writes label.png without a page-number suffix, which is exactly
    // the file handed to zbarimg below.
    render.start(tool(QStringLiteral("pdftoppm")),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdfPath, dir.filePath(QStringLiteral("label"))});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {QStringLiteral("<pdftoppm failed>")};
    QProcess read;
    // --raw prints only the decoded data, one symbol per line, so the list holds one entry per
    // code found and a second symbol would fail the comparison.
    read.start(tool(QStringLiteral("zbarimg")), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                 dir.filePath(QStringLiteral("label.png"))});
    if (!read.waitForFinished(60000))
        return {QStringLiteral("<zbarimg did not finish>")};
    return QString::fromUtf8(read.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The rectangle of everything drawn on the page, in millimetres, from a rendering.
QRectF inkMm(const QImage& page, double dpi) {
    // The bounds start inverted so that the first dark pixel sets all four; right stays -1 on a
    // page with no ink.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        // Each scan line is read as 32-bit QRgb pixels, so the image must be in a 32-bit format.
        const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            // A pixel counts as ink when its gray is below 128, so anti-aliased edges lighter than
            // mid-gray do not widen the box.
            if (qGray(row[x]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A blank page gives a null rectangle.
    if (right < 0)
        return {};
    // At 600 dpi one pixel is 25.4 / 600 ≈ 0.042 mm; the +1 is there because left and right are
    // both inclusive pixel indices.
    const double mm = 25.4 / dpi;
    return QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}

// The width of the bars across the middle of the page, in millimetres.
double barsWidthMm(const QImage& page, double dpi) {
    // Only the middle row is scanned, which crosses the bars between the name above and the code
    // below; the first to the last dark pixel gives the width, gaps included.
    const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(page.height() / 2));
    int left = -1, right = -1;
    for (int x = 0; x < page.width(); ++x) {
        if (qGray(row[x]) < 128) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    // Returns 0 when the middle row has no ink.
    return left < 0 ? 0 : (right - left + 1) * 25.4 / dpi;
}

} // namespace

class TestSalesDocuments : public QObject {
    Q_OBJECT

private slots:
    void receiptWidth_data();
    void receiptWidth();
    void receiptRows_data();
    void receiptRows();
    void receiptAmountColours();
    void receiptWordsKeepApart_data();
    void receiptWordsKeepApart();
    void labelSizes_data();
    void labelSizes();
    void labelScans_data();
    void labelScans();
    void labelWithoutBarcode();
    void labelRefusesWhatIsNoEan13_data();
    void labelRefusesWhatIsNoEan13();
};

// 80 mm is 80 / 25.4 × 72 ≈ 226.77 pt and 58 mm ≈ 164.41 pt; the expected widths are these rounded
// to whole points.
void TestSalesDocuments::receiptWidth_data() {
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("pagePt"); // whole points
    QTest::newRow("80 mm") << 80.0 << 227.0;
    QTest::newRow("58 mm") << 58.0 << 164.0;
}

void TestSalesDocuments::receiptWidth() {
    QFETCH(double, widthMm);
    QFETCH(double, pagePt);
    const SalesDocument doc =
        receipt(company(widthMm), {{"1", 2}}, choices(DiscountType::Percent, {}, false));
    // The file name carries the number that receipt() passes to buildSalesReceipt.
    QCOMPARE(doc.fileName, QStringLiteral("satis_fis_1767225600123.pdf"));
    QCOMPARE(doc.document.pageSizePt.width(), pagePt);
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(doc.document.pdf);
    QVERIFY(pdf.ok());
    // The width read back from the PDF must match too; the margin check below allows 0.5 pt of
    // slack against a 3 mm margin.
    QCOMPARE(pdf.page->pageSizeF().width(), pagePt);
    // Every row stays inside the right margin.
    for (const auto& b : pdf.boxes)
        QVERIFY2(b->boundingBox().right() <= pagePt - mmToPt(3) + 0.5, qPrintable(b->text()));
#endif
}

void TestSalesDocuments::receiptRows_data() {
    QTest::addColumn<QList<CartLine>>("cart");
    QTest::addColumn<int>("type"); // DiscountType
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kdv");
    QTest::addColumn<QStringList>("body"); // the lines between the header and the footer

    // Rows follow the cart's order, not the ids: product 3 is printed before product 1.
    QTest::newRow("cart order, no discount, no KDV")
        << QList<CartLine>{{"3", 1}, {"1", 2}} << int(DiscountType::Percent) << "" << false
        << QStringList{"Çay Bardağı 1 x 30,00 = 30,00 TL", "Şarj Kablosu 2 x 12,50 = 25,00 TL",
                       "Ara Toplam: TL55,00", "TOPLAM: TL55,00", "Ödeme Tipi: Kredi Kartı"};
    // 10% of 200 is 20, so the total is 180.
    QTest::newRow("percent discount without KDV")
        << QList<CartLine>{{"2", 1}} << int(DiscountType::Percent) << "10" << false
        << QStringList{"Ekran Koruyucu 1 x 200,00 = 200,00 TL", "Ara Toplam: TL200,00",
                       "İskonto (10%): -TL20,00", "TOPLAM: TL180,00", "Ödeme Tipi: Kredi Kartı"};
    // 50 off leaves 150, KDV at 20% of 150 is 30, and the total of 180 is the discounted amount
    // plus that KDV.
    QTest::newRow("direct discount and KDV")
        << QList<CartLine>{{"2", 1}} << int(DiscountType::Amount) << "50" << true
        << QStringList{"Ekran Koruyucu 1 x 200,00 = 200,00 TL",
                       "Ara Toplam: TL200,00",
                       "İskonto (TL50): -TL50,00",
                       "KDV (%20): TL30,00",
                       "TOPLAM (KDV Dahil): TL180,00",
                       "Ödeme Tipi: Kredi Kartı"};
    // 250 is more than the 200 subtotal, so no discount row is printed; KDV is 20% of the full
    // 200, giving 40 and a total of 240.
    QTest::newRow("a discount of 0 and a refused one leave no row")
        << QList<CartLine>{{"2", 1}} << int(DiscountType::Amount) << "250" << true
        << QStringList{"Ekran Koruyucu 1 x 200,00 = 200,00 TL", "Ara Toplam: TL200,00",
                       "KDV (%20): TL40,00", "TOPLAM (KDV Dahil): TL240,00",
                       "Ödeme Tipi: Kredi Kartı"};
    // A given text of "0" still prints no discount row.
    QTest::newRow("zero discount")
        << QList<CartLine>{{"2", 1}} << int(DiscountType::Percent) << "0" << false
        << QStringList{"Ekran Koruyucu 1 x 200,00 = 200,00 TL", "Ara Toplam: TL200,00",
                       "TOPLAM: TL200,00", "Ödeme Tipi: Kredi Kartı"};
}

void TestSalesDocuments::receiptRows() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(QList<CartLine>, cart);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, kdv);
    QFETCH(QStringList, body);
    // company() uses its default 80 mm width.
    Pdf pdf(receipt(company(), cart, choices(DiscountType(type), text, kdv)).document.pdf);
    QVERIFY(pdf.ok());
    const QStringList header{"Öztürk Teknik", "0212 555 44 33", "Kadıköy / İstanbul"};
    // A row's label and amount come back as one line, the space between them shortened.
    QStringList lines = pdf.lines();
    for (QString& line : lines)
        line = line.simplified();
    // The whole text is compared, so any extra, missing or reordered line fails.
    QCOMPARE(lines, header + body + QStringList{"BİLGİ FİŞİDİR"});
    // The amounts end at the right margin.
    const auto* total = pdf.boxStartingWith(QStringLiteral("TL"));
    QVERIFY(total);
    // The first text box starting with "TL" must end within 1 pt of the page width minus the 3 mm
    // margin.
    QVERIFY(qAbs(total->boundingBox().right() - (pdf.page->pageSizeF().width() - mmToPt(3))) < 1);
#endif
}

void TestSalesDocuments::receiptAmountColours() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    // The discount amount is red and the KDV amount blue; the other amounts are black.
    Pdf pdf(
        receipt(company(), {{"2", 1}}, choices(DiscountType::Percent, "10", true)).document.pdf);
    QVERIFY(pdf.ok());
    // Rendered at 288 dpi, which is 4 pixels per point, so point boxes scale by 4 onto the image.
    const QImage page = pdf.page->renderToImage(288, 288);
    const double scale = 288.0 / 72;
    // The darkest pixel by gray inside the word's box is taken as its ink colour, because
    // anti-aliased edge pixels are lighter than the fill.
    auto inkOf = [&](const QString& word) {
        const auto* box = pdf.box(word);
        if (!box)
            return QColor();
        const QRect area =
            QRectF(box->boundingBox().topLeft() * scale, box->boundingBox().bottomRight() * scale)
                .toAlignedRect();
        QColor darkest(Qt::white);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(page.pixel(x, y)) < qGray(darkest.rgb()))
                    darkest = page.pixelColor(x, y);
        return darkest;
    };
    const QColor discount = inkOf(QStringLiteral("-TL20,00"));
    // 10% off 200 leaves 180, and KDV at 20% of 180 is 36.
    const QColor kdv = inkOf(QStringLiteral("TL36,00"));
    const QColor subtotal = inkOf(QStringLiteral("TL200,00"));
    // The thresholds leave room for anti-aliasing, which lightens and mixes the rendered colours.
    QVERIFY2(discount.red() > 200 && discount.blue() < 120, qPrintable(discount.name()));
    QVERIFY2(kdv.blue() > 200 && kdv.red() < 120, qPrintable(kdv.name()));
    QVERIFY2(subtotal.red() < 80 && subtotal.blue() < 80, qPrintable(subtotal.name()));
#endif
}

void TestSalesDocuments::receiptWordsKeepApart_data() {
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("quantity");
    // A line total of 1250 × 10 = 12500; each row raises the width of the amounts.
    QTest::newRow("58 mm, four-digit price") << 58.0 << 1250.0 << 10;
    QTest::newRow("58 mm, amounts wider than two thirds") << 58.0 << 12500.0 << 10;
    QTest::newRow("80 mm, large amounts") << 80.0 << 125000.0 << 100;
    // 999999.99 × 1000 is close to a billion, wider than a 58 mm roll can hold beside the name.
    QTest::newRow("58 mm, amounts wider than the roll") << 58.0 << 999999.99 << 1000;
}

// However wide the amounts of a row, no word is drawn over another and every word stays on
// the paper: the name and its amounts share a line while the name keeps a third of it, else
// the amounts go on a line of their own under the name.
void TestSalesDocuments::receiptWordsKeepApart() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(double, widthMm);
    QFETCH(double, price);
    QFETCH(int, quantity);
    // The long first name competes with the amounts for the line; the second product adds a short
    // row.
    const QList<Product> products{product("1", "Powerbank Kablosuz Şarj Ünitesi 10000 mAh", price),
                                  product("2", "Kılıf", 30)};
    const QList<CartLine> cart{{"1", quantity}, {"2", 1}};
    const SaleChoices c = choices(DiscountType::Percent, "10", true);
    const double total = calculateSaleTotals(products, cart, c).grandTotal;
    Pdf pdf(buildSalesReceipt(company(widthMm), products, cart, c, total, 1).document.pdf);
    QVERIFY(pdf.ok());
    const double right = pdf.page->pageSizeF().width() - mmToPt(3);
    // Every pair of boxes is compared once (j > i); an intersection under 0.5 pt in width or
    // height counts as touching, not overlapping.
    for (std::size_t i = 0; i < pdf.boxes.size(); ++i) {
        const QRectF a = pdf.boxes[i]->boundingBox();
        QVERIFY2(a.left() >= mmToPt(3) - 0.5 && a.right() <= right + 0.5,
                 qPrintable(pdf.boxes[i]->text()));
        for (std::size_t j = i + 1; j < pdf.boxes.size(); ++j) {
            const QRectF both = a.intersected(pdf.boxes[j]->boundingBox());
            QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                     qPrintable(pdf.boxes[i]->text() + " / " + pdf.boxes[j]->text()));
        }
    }
    // The amounts are whole: the product's line total reads as one text.
    QVERIFY(pdf.box(AppUtils::formatAmount(price * quantity)));
#endif
}

void TestSalesDocuments::labelSizes_data() {
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("symbolMm");
    QTest::addColumn<bool>("scaled"); // the symbol is wider than the label and had to shrink
    struct Size {
        double w, h;
        QSizeF symbol;
        bool scaled;
    };
    // For each offered size, the symbol is expected 8 mm narrower than the label. For 28×26 the
    // expected symbol is the label size itself, marked as scaled.
    const Size sizes[] = {
        {60, 40, QSizeF(52, 24), false}, {50, 30, QSizeF(42, 14), false},
        {40, 40, QSizeF(32, 24), false}, {40, 25, QSizeF(32, 25), false},
        {40, 30, QSizeF(32, 14), false}, {80, 50, QSizeF(72, 34), false},
        {28, 26, QSizeF(28, 26), true}, // not offered: the symbol alone is wider than the room
    };
    for (const Size& size : sizes) {
        // Row names read, for example, "60×40, short name".
        const QString label = QStringLiteral("%1×%2").arg(size.w).arg(size.h);
        QTest::newRow(qPrintable(label + ", short name"))
            << size.w << size.h << QStringLiteral("Çay Bardağı") << size.symbol << size.scaled;
        QTest::newRow(qPrintable(label + ", 95-letter name"))
            << size.w << size.h << kLongName << size.symbol << size.scaled;
    }
}

void TestSalesDocuments::labelSizes() {
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QString, name);
    QFETCH(QSizeF, symbolMm);
    QFETCH(bool, scaled);
    // The symbol size is checked directly, before any label is built.
    QCOMPARE(barcodeSymbolSizeMm(QSizeF(w, h)), symbolMm);
    const SalesDocument doc =
        buildBarcodeLabel(labelCompany(w, h), product("9", name, 30, "4006381333931"));
    QCOMPARE(doc.fileName, QStringLiteral("barkod_4006381333931.pdf"));
    // Half a millimetre of tolerance, since the page size is stored in points.
    QVERIFY(qAbs(doc.document.pageSizeMm().width() - w) < 0.5);
    QVERIFY(qAbs(doc.document.pageSizeMm().height() - h) < 0.5);
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(doc.document.pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.page->pageSizeF(), doc.document.pageSizePt);
    // The name's lines come first: all of a name that fits, else at most two lines of it, the
    // last one cut with "…"; the code stays the last line, under the bars.
    const QStringList lines = pdf.lines();
    QStringList nameLines;
    for (const QString& line : lines)
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); }))
            nameLines << line;
    QVERIFY(!nameLines.isEmpty());
    QCOMPARE(lines.first(), nameLines.first());
    QVERIFY2(nameLines.size() <= 2, qPrintable(nameLines.join(QLatin1Char('|'))));
    const QString shown = nameLines.join(QLatin1Char(' '));
    if (name == kLongName) {
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        // chopped(1) drops the ellipsis; the shown lines joined by a space must be the start of
        // the name, so no word was skipped.
        QVERIFY2(name.startsWith(shown.chopped(1).trimmed()), qPrintable(shown));
    } else {
        QCOMPARE(shown, name);
    }
    QCOMPARE(lines.last(), QStringLiteral("4006381333931"));
    const double dpi = 600;
    const QImage page = pdf.page->renderToImage(dpi, dpi);
    // Everything lies inside the 2 mm margins.
    const QRectF ink = inkMm(page, dpi);
    // The room is the label minus 2 mm on each side, with 0.1 mm of slack, about two pixels at 600
    // dpi.
    const QRectF room(2, 2, w - 4, h - 4);
    QVERIFY2(room.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink),
             qPrintable(QStringLiteral("%1,%2 %3×%4")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
    // The bars are 95 of the symbol's 113 modules (the rest is quiet zone): at the given size,
    // whatever the name, unless the symbol is wider than the label.
    const double bars = barsWidthMm(page, dpi);
    // For example, the 60×40 symbol is 52 mm wide, so the bars are 52 × 95 / 113 ≈ 43.72 mm and
    // must come within 0.2 mm of that.
    const double full = symbolMm.width() * 95 / 113;
    // For 28×26 the bars must be at least 1 mm narrower than the unscaled width.
    if (scaled)
        QVERIFY2(bars < full - 1, qPrintable(QString::number(bars)));
    else
        QVERIFY2(qAbs(bars - full) < 0.2, qPrintable(QString::number(bars)));
#endif
}

void TestSalesDocuments::labelScans_data() {
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("decoded");
    const QString name = QStringLiteral("Şeker Kavanozu");
    QTest::newRow("13 digits, 60×40")
        << "4006381333931" << 60.0 << 40.0 << name << 600 << "4006381333931";
    // The label adds the check digit 0, so the scanner reads 13 digits, while the file name and
    // the printed code keep the 12 stored ones.
    QTest::newRow("12 digits get their check digit")
        << "978020163361" << 60.0 << 40.0 << name << 600 << "9780201633610";
    QTest::newRow("40×25, the lowest label")
        << "5901234123457" << 40.0 << 25.0 << name << 600 << "5901234123457";
    QTest::newRow("generated code, 50×30")
        << "7657000000009" << 50.0 << 30.0 << name << 600 << "7657000000009";
    // Every size the settings offer, on a 203 dpi thermal printer, with any name.
    const QSizeF offered[] = {{60, 40}, {50, 30}, {40, 40}, {40, 25}, {40, 30}, {80, 50}};
    for (const QSizeF& size : offered) {
        const QString label =
            QStringLiteral("%1×%2 at 203 dpi").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(label + ", short name"))
            << "8690504123453" << size.width() << size.height() << name << 203 << "8690504123453";
        QTest::newRow(qPrintable(label + ", 95-letter name"))
            << "8690504123453" << size.width() << size.height() << kLongName << 203
            << "8690504123453";
    }
}

void TestSalesDocuments::labelScans() {
    QFETCH(QString, barcode);
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QString, name);
    QFETCH(int, dpi);
    QFETCH(QString, decoded);
    // Skipped rather than failed when either external tool is missing.
    if (tool(QStringLiteral("zbarimg")).isEmpty() || tool(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("zbarimg (zbar-tools) or pdftoppm (poppler-utils) is not installed");
    const SalesDocument doc =
        buildBarcodeLabel(labelCompany(w, h), product("9", name, 45, barcode));
    QCOMPARE(doc.fileName, QStringLiteral("barkod_") + barcode + QStringLiteral(".pdf"));
    // Exactly one code must be found, and it must equal the expected decoded value.
    QCOMPARE(decodedCodes(doc.document.pdf, dpi), QStringList{decoded});
#ifdef SELVANO_HAVE_POPPLER
    // The text under the symbol is the barcode as stored; the symbol's digits are the code's.
    Pdf pdf(doc.document.pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines().last(), barcode);
    // codeTop ends as the greatest top edge of any box, which is the line under the bars holding
    // the stored code.
    double codeTop = 0;
    for (const auto& b : pdf.boxes)
        codeTop = std::max(codeTop, b->boundingBox().top());
    QString digits;
    for (const auto& b : pdf.boxes) {
        const QString text = b->text();
        const bool number =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        // Digit-only boxes more than 1 pt above that line are the digits printed with the bars;
        // joined in box order, they must give the decoded code, check digit included.
        if (b->boundingBox().top() < codeTop - 1 && number)
            digits += text;
    }
    QCOMPARE(digits, decoded);
#endif
}

void TestSalesDocuments::labelWithoutBarcode() {
    // Without a barcode, the file name ends in "barkod_" with nothing after it, and the text
    // "Barkod yok" takes the symbol's place.
    const SalesDocument doc = buildBarcodeLabel(labelCompany(60, 40), product("9", "Kalem", 5));
    QCOMPARE(doc.fileName, QStringLiteral("barkod_.pdf"));
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(doc.document.pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines(), (QStringList{"Kalem", "Barkod yok"}));
#endif
}

void TestSalesDocuments::labelRefusesWhatIsNoEan13_data() {
    QTest::addColumn<QString>("barcode");
    QTest::newRow("five digits") << "12345";
    // The code in the first scan row with its last digit changed, so only the check digit is
    // wrong.
    QTest::newRow("wrong check digit") << "4006381333932";
    QTest::newRow("letters") << "ABC4006381333";
    QTest::newRow("a path") << "../../400638133393";
    // Spaces around twelve digits are not trimmed away; the code is refused as it stands.
    QTest::newRow("spaces") << " 400638133393 ";
}

void TestSalesDocuments::labelRefusesWhatIsNoEan13() {
    QFETCH(QString, barcode);
    // Collects the log output written while the label is attempted, checked empty at the end.
    LogCapture log;
    try {
        // Only InvalidBarcodeError is caught; any other exception escapes the test, and returning
        // normally reaches QFAIL.
        buildBarcodeLabel(labelCompany(60, 40), product("9", "Kalem", 5, barcode));
        QFAIL("a label was built");
    } catch (const InvalidBarcodeError& e) {
        // What the stock page shows after its prefix.
        QCOMPARE(QStringLiteral("Barkod yazdırma hatası: ") + errorText(e),
                 QStringLiteral("Barkod yazdırma hatası: geçerli bir EAN-13 kodu değil"));
    }
    QVERIFY(log.lines().isEmpty()); // refused before any font is loaded
}

QTEST_MAIN(TestSalesDocuments)
#include "test_sales_documents.moc"
