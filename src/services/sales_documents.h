#pragma once

#include "models/company_info.h"
#include "models/product.h"
#include "services/roll_receipt.h"
#include "services/sale_totals.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <stdexcept>

namespace selvano {

// A finished document and the name the save dialog proposes for it.
struct SalesDocument {
    ReceiptDocument document;
    QString fileName;
};

// The receipt of the sale just completed, on roll paper as wide as the company's receipt
// width: the company header, one row per cart product in cart order ("2 x 12,50 = 25,00 TL"),
// "Ara Toplam:", the discount and KDV rows when they apply, the total ("TOPLAM (KDV Dahil):"
// with KDV on, else "TOPLAM:") with the recorded lastSaleTotal, "Ödeme Tipi: ..." and the
// footer. File "satis_fis_<nowMs>.pdf". Throws when the document cannot be written.
SalesDocument buildSalesReceipt(const CompanyInfo& company, const QList<Product>& products,
                                const QList<CartLine>& cart, const SaleChoices& choices,
                                double lastSaleTotal, qint64 nowMs);

// A barcode that cannot be drawn as EAN-13. Its text is what the page shows after its
// "Barkod yazdırma hatası: " prefix.
class InvalidBarcodeError : public std::runtime_error {
public:
    InvalidBarcodeError();
};

// The label page: the company's label size, or 60 × 40 mm when the stored size leaves no
// room inside the 2 mm margins.
QSizeF barcodeLabelSizeMm(const CompanyInfo& company);
// The symbol on a label of that size: 8 mm narrower than the label when that leaves more
// than 20 mm, else as wide; 16 mm lower when that leaves more than 10 mm, else as high.
QSizeF barcodeSymbolSizeMm(const QSizeF& labelMm);

// One product's label: on a page of barcodeLabelSizeMm with 2 mm margins, a centred column of
// the name (9 pt), the EAN-13 symbol with its digits under the bars (8 pt), and the barcode
// as stored (8 pt); "Barkod yok" in place of the symbol for an empty barcode. The symbol keeps
// its width (what a scanner reads) whatever the name; the name takes the room left, at most
// two lines, cut with "…", for which the bars may give up height down to 10 mm (the name
// loses its second line first). Only a column that still does not fit is scaled down as a
// whole (a symbol wider than the label). File "barkod_<barcode>.pdf".
// Throws InvalidBarcodeError, before anything is drawn, for a barcode the symbol cannot
// encode (see Ean13Symbol::fromBarcode).
SalesDocument buildBarcodeLabel(const CompanyInfo& company, const Product& product);

} // namespace selvano
