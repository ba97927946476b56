#pragma once

#include "models/product.h"
#include "models/sales_transaction.h"
#include "utils/app_utils.h"

#include <QList>
#include <QString>

namespace selvano {

// One product of the cart: ids and quantities only; names and prices are looked up in the
// current product list whenever they are needed, so a price is always the current one.
struct CartLine {
    QString productId;
    int quantity = 1;
};

// The product of that id in the list (the first, as a search finds it); null when none.
const Product* findProductById(const QList<Product>& products, const QString& id);

// The cart of the sales page, in the order each product was first added.
class SaleCart {
public:
    const QList<CartLine>& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    int quantity(const QString& productId) const; // 0 when not in the cart
    bool contains(const QString& productId) const { return quantity(productId) > 0; }

    // A tap on a tile: a new product comes in with 1, one already in the cart is left alone.
    void add(const QString& productId);
    // A scan and the plus button: one more, or a new product with 1. Quantities have no
    // bound but the integer's; they are never compared with the stock.
    void increment(const QString& productId);
    // The minus button: one less; at 1 the product leaves the cart (and goes to the end if it
    // comes back).
    void decrement(const QString& productId);
    void clear() { m_lines.clear(); }

private:
    QList<CartLine> m_lines;
};

enum class DiscountType { Percent, Amount };

// The menu texts "Yüzdelik" and "Direkt Tutar".
QString discountTypeText(DiscountType type);
// What "İskonto Miktarı" takes: a percent from 0 to 100 (no currency mark), or an amount (two
// decimals each).
NumberRule discountRule(DiscountType type);

// What the sale information panel holds besides the cart.
struct SaleChoices {
    DiscountType discountType = DiscountType::Percent;
    QString discountText; // as typed
    bool kdvEnabled = false;
    double kdvRate = 20; // percent: the confirmed rate every figure uses
    QString paymentType = QStringLiteral("Nakit");
};

// Why a typed discount gives none.
enum class DiscountRefusal {
    None,
    Unreadable,      // letters, signs, two commas
    PointNotGroup,   // "1.25.000": a point neither groups thousands nor marks the kuruş
    TooManyDecimals, // "10,555"
    Negative,
    OverHundredPercent,
    OverSubtotal,
};

// The figures of the panel, all from the same cart and choices.
struct SaleTotals {
    int productCount = 0; // different products in the cart
    double subtotal = 0;  // sum of sell price × quantity
    double discountedTotal = 0;
    double discount = 0;        // subtotal − discounted total
    double kdv = 0;             // 0 with KDV off
    double grandTotal = 0;      // discounted total, plus KDV when it is on
    bool discountShown = false; // a typed discount that gives more than 0
    bool kdvShown = false;      // KDV on and more than 0
    DiscountRefusal discountRefusal = DiscountRefusal::None; // a typed discount left out
};

// The discount text read as the user meant it ("1.250,50" is 1250.5) under discountRule.
TypedNumber typedDiscount(const SaleChoices& choices);
// A KDV rate a sale can use: from 0 to 100 percent.
bool isKdvRateReadable(double rate);

// A discount text that is empty, refused by typedDiscount or above the subtotal gives no
// discount at all (discountRefusal says why). Cart lines whose product is gone count for nothing.
SaleTotals calculateSaleTotals(const QList<Product>& products, const QList<CartLine>& cart,
                               const SaleChoices& choices);

// Money on the sales page, its overlay and its receipt: "TL" + the amount with two decimals
// and a decimal comma ("TL108,00"); a discount "-TL10,00"; "Okunamadı" for no finite amount.
QString saleMoneyText(double amount);
QString saleDiscountMoneyText(double amount);
// A product's price on the sales grid and in the stock table: "TL" + the amount rounded half
// away from zero to a whole number ("TL120"; 99.5 gives "TL100", 149.49 "TL149").
QString saleWholeMoneyText(double amount);

// "Ürün Tutarı" for fewer than two products, else "Ara Toplam".
QString subtotalCaption(int productCount);
// "İskonto (10%):" or "İskonto (TL50):", with the discount text as typed.
QString discountCaption(const SaleChoices& choices);
// What the panel says of a typed discount it leaves out ("İskonto uygulanmadı: ..."), with the
// subtotal it may not exceed; empty for DiscountRefusal::None.
QString discountRefusalText(DiscountRefusal refusal, double subtotal);
// "KDV (%20):", the rate with its fraction cut off; "KDV (%Okunamadı):" outside 0 to 100.
QString kdvCaption(double rate);

// The amount rows of the completion overlay and the receipt, before their total row:
// "Ara Toplam:", then the discount and KDV rows when they are shown.
struct SaleAmountRow {
    enum class Kind { Subtotal, Discount, Kdv };
    Kind kind;
    QString caption;
    QString amount;
};
QList<SaleAmountRow> saleAmountRows(const SaleTotals& totals, const SaleChoices& choices);

// What "Satışı Tamamla" stores: every cart product with its stock lowered by the quantity
// (never below 0; selling more than the stock is allowed) and one sale line per product, in
// cart order. Every line carries the same moment; its id is "<ms>_<product id>". A line's
// share of the discount is line amount ÷ subtotal × discount, its KDV is taken on the line
// after that share, and the lines add up to the sale's discount, KDV and grand total. Throws
// AppError when the KDV rate is outside 0 to 100 or a figure of a line is no readable amount
// (isReadableAmount); a product whose stock is kUnreadableStock keeps it.
struct SaleCheckout {
    QList<Product> stockUpdates;
    QList<SalesTransaction> lines;
    SaleTotals totals;
};
SaleCheckout buildSaleCheckout(const QList<Product>& products, const QList<CartLine>& cart,
                               const SaleChoices& choices, qint64 nowMs);

} // namespace selvano
