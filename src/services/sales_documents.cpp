#include "services/sales_documents.h"

#include "constants/palette.h"
#include "services/ean13.h"
#include "utils/app_utils.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace selvano {

namespace {

constexpr double kLabelMarginMm = 2;
const QSizeF kDefaultLabelMm(60, 40);
// The bars may lose height down to this for the name's lines; their width, which the scanner
// needs, never gives way to the name.
constexpr double kMinSymbolHeightMm = 10;
constexpr int kLabelNameLines = 2;

// "2 x 12,50 = 25,00 TL"
QString itemAmounts(const Product& product, int quantity) {
    return QString::number(quantity) + QStringLiteral(" x ") +
           AppUtils::formatAmount(product.sellPrice) + QStringLiteral(" = ") +
           AppUtils::formatAmount(product.sellPrice * quantity) + QStringLiteral(" TL");
}

// The symbol is laid out in modules: a quiet zone of 11 on the left (where the first digit
// is printed), the 95 of the bars, and 7 on the right, so a scanner finds its edges even when
// the label's margins are narrow.
constexpr int kLeftQuietModules = 11;
constexpr int kRightQuietModules = 7;
constexpr int kTotalModules = kLeftQuietModules + Ean13Symbol::kModules + kRightQuietModules;

void paintEan13(QPainter& painter, const QRectF& box, const Ean13Symbol& symbol,
                const ReceiptFont& face, double digitsPt) {
    const QFont font = customBlockFont(face, digitsPt, painter);
    const QFontMetricsF metrics(font, painter.device());
    const double module = box.width() / kTotalModules;
    const double x0 = box.left() + kLeftQuietModules * module;
    const double digitHeight = metrics.capHeight();
    const double barBottom = box.bottom() - digitHeight * 1.25;
    const double guardBottom = box.bottom() - digitHeight / 2;

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < Ean13Symbol::kModules;) {
        if (symbol.modules.at(i) != QLatin1Char('1')) {
            ++i;
            continue;
        }
        int end = i;
        while (end < Ean13Symbol::kModules && symbol.modules.at(end) == QLatin1Char('1'))
            ++end;
        const double bottom = Ean13Symbol::isGuardModule(i) ? guardBottom : barBottom;
        painter.drawRect(
            QRectF(x0 + i * module, box.top(), (end - i) * module, bottom - box.top()));
        i = end;
    }

    painter.setFont(font);
    painter.setPen(Qt::black);
    auto drawDigit = [&](int index, double centreX) {
        const QString digit = symbol.digits.mid(index, 1);
        painter.drawText(QPointF(centreX - metrics.horizontalAdvance(digit) / 2, box.bottom()),
                         digit);
    };
    // The first digit sits in the quiet zone, just left of the start guard.
    drawDigit(0, x0 - 4 * module);
    for (int i = 1; i <= 6; ++i)
        drawDigit(i, x0 + (3 + 7 * (i - 1) + 3.5) * module);
    for (int i = 7; i <= 12; ++i)
        drawDigit(i, x0 + (50 + 7 * (i - 7) + 3.5) * module);
    painter.restore();
}

} // namespace

SalesDocument buildSalesReceipt(const CompanyInfo& company, const QList<Product>& products,
                                const QList<CartLine>& cart, const SaleChoices& choices,
                                double lastSaleTotal, qint64 nowMs) {
    const ReceiptFont regular = loadReceiptFont();
    const ReceiptFont bold = loadReceiptBoldFont();
    const SaleTotals totals = calculateSaleTotals(products, cart, choices);

    RollReceiptBuilder builder(RollReceiptFormat::forCompany(company), regular, bold);
    builder.addCompanyHeader(company);
    for (const CartLine& line : cart)
        if (const Product* p = findProductById(products, line.productId))
            builder.addRow(p->name, itemAmounts(*p, line.quantity), false, 9, mmToPt(3));
    builder.addGap(mmToPt(4));
    builder.addDivider();
    builder.addGap(mmToPt(4));
    for (const SaleAmountRow& row : saleAmountRows(totals, choices)) {
        QColor colour = Qt::black;
        if (row.kind != SaleAmountRow::Kind::Subtotal) {
            builder.addGap(mmToPt(2));
            colour = row.kind == SaleAmountRow::Kind::Discount ? QColor(material::kRed)
                                                               : QColor(material::kBlue);
        }
        builder.addRow(row.caption, row.amount, false, 9, 0, colour);
    }
    builder.addGap(mmToPt(2));
    builder.addDivider();
    builder.addGap(mmToPt(2));
    builder.addRow(choices.kdvEnabled ? QStringLiteral("TOPLAM (KDV Dahil):")
                                      : QStringLiteral("TOPLAM:"),
                   saleMoneyText(lastSaleTotal), true, 10);
    builder.addGap(mmToPt(3));
    builder.addText(QStringLiteral("Ödeme Tipi: ") + choices.paymentType, false, 9);
    builder.addFooter();
    return {builder.build(),
            QStringLiteral("satis_fis_") + QString::number(nowMs) + QStringLiteral(".pdf")};
}

InvalidBarcodeError::InvalidBarcodeError()
    : std::runtime_error(QStringLiteral("geçerli bir EAN-13 kodu değil").toStdString()) {}

QSizeF barcodeLabelSizeMm(const CompanyInfo& company) {
    const double w = company.barcodeWidthMm;
    const double h = company.barcodeHeightMm;
    auto roomy = [](double mm) { return std::isfinite(mm) && mm - 2 * kLabelMarginMm > 0; };
    return roomy(w) && roomy(h) ? QSizeF(w, h) : kDefaultLabelMm;
}

QSizeF barcodeSymbolSizeMm(const QSizeF& labelMm) {
    const double w = labelMm.width() - 8 > 20 ? labelMm.width() - 8 : labelMm.width();
    const double h = labelMm.height() - 16 > 10 ? labelMm.height() - 16 : labelMm.height();
    return {w, h};
}

SalesDocument buildBarcodeLabel(const CompanyInfo& company, const Product& product) {
    std::optional<Ean13Symbol> symbol;
    if (!product.barcode.isEmpty()) {
        symbol = Ean13Symbol::fromBarcode(product.barcode);
        if (!symbol)
            throw InvalidBarcodeError();
    }
    const QSizeF label = barcodeLabelSizeMm(company);
    const ReceiptFont regular = loadReceiptFont();

    RollReceiptFormat format;
    format.widthMm = label.width();
    format.heightMm = label.height();
    format.marginMm = kLabelMarginMm;
    format.fitToPage = true;
    RollReceiptBuilder builder(format, regular, regular);
    using Align = RollReceiptBuilder::Align;
    // The name takes the room the symbol and the code leave: two lines at most, cut with "…".
    builder.addFittedText(product.name.simplified(), false, 9, Align::Center, kLabelNameLines);
    builder.addGap(2);
    if (symbol) {
        const QSizeF size = barcodeSymbolSizeMm(label);
        builder.addCustom(
            mmToPt(size.height()),
            [symbol = *symbol, regular](QPainter& painter, const QRectF& box) {
                paintEan13(painter, box, symbol, regular, 8);
            },
            mmToPt(size.width()), mmToPt(kMinSymbolHeightMm));
    } else {
        builder.addText(QStringLiteral("Barkod yok"), false, 8, Align::Center);
    }
    builder.addGap(2);
    builder.addText(product.barcode, false, 8, Align::Center);
    // Only digits reach the name (or nothing), so it cannot point into another folder.
    return {builder.build(), QStringLiteral("barkod_") + product.barcode + QStringLiteral(".pdf")};
}

} // namespace selvano
