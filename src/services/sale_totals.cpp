#include "services/sale_totals.h"

#include "models/stock_level.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvano {

namespace {

double lineAmount(const Product& product, int quantity) {
    return product.sellPrice * quantity;
}

// The subtotal after the discount; an unusable discount leaves it whole, and refused says why.
double discountedTotal(double subtotal, const SaleChoices& choices, DiscountRefusal& refused) {
    const TypedNumber typed = typedDiscount(choices);
    const bool percent = choices.discountType == DiscountType::Percent;
    switch (typed.problem) {
    case NumberProblem::None:
    case NumberProblem::Empty:
        refused = DiscountRefusal::None;
        break;
    case NumberProblem::PointNotGroup:
        refused = DiscountRefusal::PointNotGroup;
        break;
    case NumberProblem::TooManyDecimals:
        refused = DiscountRefusal::TooManyDecimals;
        break;
    case NumberProblem::BelowMin:
        refused = DiscountRefusal::Negative;
        break;
    case NumberProblem::AboveMax:
        refused = percent ? DiscountRefusal::OverHundredPercent : DiscountRefusal::OverSubtotal;
        break;
    case NumberProblem::Unreadable:
        refused = DiscountRefusal::Unreadable;
        break;
    }
    if (!typed.ok())
        return subtotal;
    const double a = typed.value;
    if (!percent && a > subtotal) {
        refused = DiscountRefusal::OverSubtotal;
        return subtotal;
    }
    return percent ? subtotal * (1 - a / 100) : subtotal - a;
}

} // namespace

const Product* findProductById(const QList<Product>& products, const QString& id) {
    for (const Product& p : products)
        if (p.id == id)
            return &p;
    return nullptr;
}

int SaleCart::quantity(const QString& productId) const {
    for (const CartLine& line : m_lines)
        if (line.productId == productId)
            return line.quantity;
    return 0;
}

void SaleCart::add(const QString& productId) {
    if (!contains(productId))
        m_lines.append({productId, 1});
}

void SaleCart::increment(const QString& productId) {
    for (CartLine& line : m_lines) {
        if (line.productId == productId) {
            if (line.quantity < std::numeric_limits<int>::max())
                ++line.quantity;
            return;
        }
    }
    m_lines.append({productId, 1});
}

void SaleCart::decrement(const QString& productId) {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].productId == productId) {
            if (m_lines[i].quantity > 1)
                --m_lines[i].quantity;
            else
                m_lines.removeAt(i);
            return;
        }
    }
}

bool isKdvRateReadable(double rate) {
    return rate >= 0 && rate <= 100;
}

TypedNumber typedDiscount(const SaleChoices& choices) {
    // Blanks alone in the discount input are no discount, not an unreadable one.
    return readTypedNumber(choices.discountText.trimmed(), discountRule(choices.discountType));
}

NumberRule discountRule(DiscountType type) {
    return type == DiscountType::Percent ? NumberRule{2, 0, 100, false} : NumberRule{};
}

QString discountTypeText(DiscountType type) {
    return type == DiscountType::Percent ? QStringLiteral("Yüzdelik")
                                         : QStringLiteral("Direkt Tutar");
}

SaleTotals calculateSaleTotals(const QList<Product>& products, const QList<CartLine>& cart,
                               const SaleChoices& choices) {
    SaleTotals t;
    t.productCount = int(cart.size());
    for (const CartLine& line : cart)
        if (const Product* p = findProductById(products, line.productId))
            t.subtotal += lineAmount(*p, line.quantity);
    t.discountedTotal = discountedTotal(t.subtotal, choices, t.discountRefusal);
    t.discount = t.subtotal - t.discountedTotal;
    t.kdv = choices.kdvEnabled ? t.discountedTotal * choices.kdvRate / 100 : 0.0;
    t.grandTotal = choices.kdvEnabled ? t.discountedTotal + t.kdv : t.discountedTotal;
    t.discountShown = !choices.discountText.isEmpty() && t.discount > 0;
    t.kdvShown = choices.kdvEnabled && t.kdv > 0;
    return t;
}

QString saleMoneyText(double amount) {
    if (!std::isfinite(amount))
        return unreadableValueText();
    return QStringLiteral("TL") + AppUtils::formatAmount(amount);
}

QString saleDiscountMoneyText(double amount) {
    if (!std::isfinite(amount))
        return unreadableValueText();
    return QStringLiteral("-TL") + AppUtils::formatAmount(amount);
}

QString saleWholeMoneyText(double amount) {
    if (!isReadableAmount(amount))
        return unreadableValueText();
    // + 0.0 turns the -0 of a small negative amount into 0.
    return QStringLiteral("TL") + QString::number(std::round(amount) + 0.0, 'f', 0);
}

QString subtotalCaption(int productCount) {
    return productCount < 2 ? QStringLiteral("Ürün Tutarı") : QStringLiteral("Ara Toplam");
}

QString discountCaption(const SaleChoices& choices) {
    const QString amount = choices.discountType == DiscountType::Percent
                               ? choices.discountText + QLatin1Char('%')
                               : QStringLiteral("TL") + choices.discountText;
    return QStringLiteral("İskonto (") + amount + QStringLiteral("):");
}

QString discountRefusalText(DiscountRefusal refusal, double subtotal) {
    const QString prefix = QStringLiteral("İskonto uygulanmadı: ");
    switch (refusal) {
    case DiscountRefusal::None:
        break;
    case DiscountRefusal::Unreadable:
        return prefix + QStringLiteral("tutar okunamadı (örnek: 12,50)");
    case DiscountRefusal::PointNotGroup:
        return prefix + QStringLiteral("nokta binleri üçerli ayırır (örnek: 1.250,50)");
    case DiscountRefusal::TooManyDecimals:
        return prefix + QStringLiteral("en fazla 2 ondalık basamak alabilir (örnek: 12,50)");
    case DiscountRefusal::Negative:
        return prefix + QStringLiteral("eksi olamaz");
    case DiscountRefusal::OverHundredPercent:
        return prefix + QStringLiteral("yüzde 100'den fazla olamaz");
    case DiscountRefusal::OverSubtotal:
        return prefix + QStringLiteral("ara toplamdan (") + saleMoneyText(subtotal) +
               QStringLiteral(") fazla olamaz");
    }
    return {};
}

QString kdvCaption(double rate) {
    const double whole = std::trunc(rate);
    const QString digits =
        isKdvRateReadable(rate) ? QString::number(whole, 'f', 0) : unreadableValueText();
    return QStringLiteral("KDV (%") + digits + QStringLiteral("):");
}

QList<SaleAmountRow> saleAmountRows(const SaleTotals& totals, const SaleChoices& choices) {
    QList<SaleAmountRow> rows{{SaleAmountRow::Kind::Subtotal, QStringLiteral("Ara Toplam:"),
                               saleMoneyText(totals.subtotal)}};
    if (totals.discountShown)
        rows.append({SaleAmountRow::Kind::Discount, discountCaption(choices),
                     saleDiscountMoneyText(totals.discount)});
    if (totals.kdvShown)
        rows.append(
            {SaleAmountRow::Kind::Kdv, kdvCaption(choices.kdvRate), saleMoneyText(totals.kdv)});
    return rows;
}

SaleCheckout buildSaleCheckout(const QList<Product>& products, const QList<CartLine>& cart,
                               const SaleChoices& choices, qint64 nowMs) {
    SaleCheckout out;
    // A stored rate of 1e308 would store infinity as the sale's KDV and total.
    if (choices.kdvEnabled && !isKdvRateReadable(choices.kdvRate))
        throw AppError(QStringLiteral("Kayıtlı KDV oranı okunamadı; bir oran seçip onaylayın"));
    out.totals = calculateSaleTotals(products, cart, choices);
    const double s = out.totals.subtotal;
    const double d = out.totals.discount;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(nowMs);
    const QString idPrefix = QString::number(nowMs) + QLatin1Char('_');
    for (const CartLine& line : cart) {
        const Product* p = findProductById(products, line.productId);
        if (!p)
            continue;
        // In 64 bits: a stock read from an old file and a huge quantity cannot overflow.
        const qint64 left = std::max<qint64>(0, qint64(p->stock) - line.quantity);
        // A stock that could not be read stays as it is stored, never made 0.
        if (p->stock != kUnreadableStock)
            out.stockUpdates.append(p->copyWith({.stock = int(left)}));

        const double amount = lineAmount(*p, line.quantity);
        SalesTransaction t;
        t.id = idPrefix + p->id;
        t.productId = p->id;
        t.productName = p->name;
        t.quantity = line.quantity;
        t.buyPrice = p->buyPrice;
        t.sellPrice = p->sellPrice;
        t.date = date;
        t.paymentType = choices.paymentType;
        t.discountAmount = s > 0 && d > 0 ? amount / s * d : 0.0;
        t.kdvApplied = choices.kdvEnabled;
        t.kdvRate = choices.kdvEnabled ? choices.kdvRate : 0.0;
        t.kdvAmount =
            choices.kdvEnabled ? choices.kdvRate / 100 * (amount - t.discountAmount) : 0.0;
        t.totalWithKdv = amount - t.discountAmount + t.kdvAmount;
        // Nothing that is no amount is stored: a price of 1e308 times a quantity, say.
        for (const double figure :
             {t.buyPrice, t.sellPrice, amount, t.discountAmount, t.kdvAmount, t.totalWithKdv})
            if (!isReadableAmount(figure))
                throw AppError(p->name +
                               QStringLiteral(" için tutar hesaplanamadı: fiyatı okunamadı veya "
                                              "tutar çok büyük"));
        out.lines.append(t);
    }
    return out;
}

} // namespace selvano
