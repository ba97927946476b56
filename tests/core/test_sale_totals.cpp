/*
 * Checks the sale money rules. calculateSaleTotals turns products, cart lines and SaleChoices
 * (discount kind and typed text, KDV switch and rate) into SaleTotals, whose figures and shown
 * flags feed the panel texts and saleAmountRows. buildSaleCheckout turns the same input into one
 * SalesTransaction per sold line plus stock updates, or throws AppError, and SaleCart keeps the
 * cart itself. Carts are written as "price" or "price*quantity" strings and become products p0, p1
 * and so on. Each slot builds its own data, so no state passes between rows.
 */
#include "builders.h"
#include "models/stock_level.h"
#include "services/sale_totals.h"
#include "utils/app_error.h"

#include <QtTest>

#include <cmath>

using namespace selvano;

namespace {

// Every field gets a distinct value derived from the id, so checkoutStock can tell whether each
// one is carried into the stock update.
Product product(const QString& id, double sellPrice, int stock = 10, double buyPrice = 0) {
    return selvano::test::product(
        id, QStringLiteral("Ürün ") + id,
        {.category = QStringLiteral("Aksesuar"),
         .buyPrice = buyPrice,
         .sellPrice = sellPrice,
         .stock = stock,
         .barcode = QStringLiteral("869") + id,
         .imagePath = QStringLiteral("/foto/") + id + QStringLiteral(".jpg"),
         .description = QStringLiteral("açıklama")});
}

// "price" or "price*quantity" per product, ids p0, p1, ... in cart order.
struct Cart {
    QList<Product> products;
    QList<CartLine> lines;
};
Cart cartOf(const QStringList& items) {
    Cart c;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringList parts = items[i].split(QLatin1Char('*'));
        const QString id = QStringLiteral("p") + QString::number(i);
        c.products.append(product(id, parts[0].toDouble()));
        c.lines.append({id, parts.size() > 1 ? parts[1].toInt() : 1});
    }
    return c;
}

// Any type other than "direct" means a percent discount. A rate of 0 or less switches KDV off but
// still stores 20 as the rate, so kdvRate 0 in a row means off, never a 0 % rate.
SaleChoices choices(const QString& type, const QString& text, double kdvRate) {
    SaleChoices c;
    c.discountType = type == QLatin1String("direct") ? DiscountType::Amount : DiscountType::Percent;
    c.discountText = text;
    c.kdvEnabled = kdvRate > 0;
    c.kdvRate = kdvRate > 0 ? kdvRate : 20;
    return c;
}

// Twelve significant digits print 0.125 and 12.625 in full yet hide binary noise: 0.1 + 0.2,
// stored as 0.30000000000000004, prints as 0.3.
QString number(double v) {
    return QString::number(v, 'g', 12);
}

} // namespace

// Only calculation is tested here; each slot with a _data twin runs once per row.
class TestSaleTotals : public QObject {
    Q_OBJECT

private slots:
    void panel_data();
    void panel();
    void refusedDiscount_data();
    void refusedDiscount();
    void amountRows_data();
    void amountRows();
    void checkoutLines_data();
    void checkoutLines();
    void checkoutStock();
    void checkoutRefusesWhatIsNoAmount_data();
    void checkoutRefusesWhatIsNoAmount();
    void unreadableStockStaysAsStored();
    void cart_data();
    void cart();
};

// Money text is "TL" then the amount with a comma and two decimals. The two-product caption
// appears only with two or more products in the cart, and a product bought twice counts once. KDV
// applies after the discount: 100 − 10 = 90, 20 % of 90 = 18, total 108.
void TestSaleTotals::panel_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("type"); // "percent" or "direct"
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("kdvRate"); // 0: KDV off
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("discount"); // the "İndirim:" row; empty when not shown
    QTest::addColumn<QString>("kdv");      // caption and amount; empty when not shown
    QTest::addColumn<QString>("total");

    QTest::newRow("percent 10, KDV 20") << QStringList{"100"} << "percent"
                                        << "10" << 20.0 << "Ürün Tutarı"
                                        << "TL100,00"
                                        << "-TL10,00"
                                        << "KDV (%20): TL18,00"
                                        << "TL108,00";
    // A full discount leaves nothing to tax, so the KDV row is hidden even with KDV on.
    QTest::newRow("percent 100 with KDV") << QStringList{"100"} << "percent"
                                          << "100" << 20.0 << "Ürün Tutarı"
                                          << "TL100,00"
                                          << "-TL100,00"
                                          << ""
                                          << "TL0,00";
    // A refused discount shows no row and leaves the total at the subtotal; the refusal reasons
    // themselves are checked in refusedDiscount.
    QTest::newRow("percent 100,5 is no discount") << QStringList{"100"} << "percent"
                                                  << "100,5" << 0.0 << "Ürün Tutarı"
                                                  << "TL100,00"
                                                  << ""
                                                  << ""
                                                  << "TL100,00";
    QTest::newRow("direct equal to the subtotal") << QStringList{"30", "70"} << "direct"
                                                  << "100" << 0.0 << "Ara Toplam"
                                                  << "TL100,00"
                                                  << "-TL100,00"
                                                  << ""
                                                  << "TL0,00";
    QTest::newRow("direct 100,01 is no discount") << QStringList{"30", "70"} << "direct"
                                                  << "100,01" << 0.0 << "Ara Toplam"
                                                  << "TL100,00"
                                                  << ""
                                                  << ""
                                                  << "TL100,00";
    QTest::newRow("direct 10, KDV 20") << QStringList{"30", "70"} << "direct"
                                       << "10" << 20.0 << "Ara Toplam"
                                       << "TL100,00"
                                       << "-TL10,00"
                                       << "KDV (%20): TL18,00"
                                       << "TL108,00";
    // A trailing comma with no digits after it reads as the whole number 5.
    QTest::newRow("5 and a comma counts as 5") << QStringList{"100"} << "percent"
                                               << "5," << 0.0 << "Ürün Tutarı"
                                               << "TL100,00"
                                               << "-TL5,00"
                                               << ""
                                               << "TL95,00";
    // 12.50 × 1 % = 0.125, exactly half a kuruş, shown as 0,13, for a total of 12,63.
    QTest::newRow("tie: KDV 1 % on 12,50 rounds away from zero") << QStringList{"12.5"} << "percent"
                                                                 << "" << 1.0 << "Ürün Tutarı"
                                                                 << "TL12,50"
                                                                 << ""
                                                                 << "KDV (%1): TL0,13"
                                                                 << "TL12,63";
    QTest::newRow("KDV off") << QStringList{"100"} << "percent"
                             << "" << 0.0 << "Ürün Tutarı"
                             << "TL100,00"
                             << ""
                             << ""
                             << "TL100,00";
    QTest::newRow("text that is no number") << QStringList{"100"} << "percent"
                                            << "on" << 0.0 << "Ürün Tutarı"
                                            << "TL100,00"
                                            << ""
                                            << ""
                                            << "TL100,00";
    // This text is as unreadable as any other word, so no discount, yet KDV still applies: 20 % of
    // 100 = 20.
    QTest::newRow("not a number either") << QStringList{"100"} << "percent"
                                         << "nan" << 20.0 << "Ürün Tutarı"
                                         << "TL100,00"
                                         << ""
                                         << "KDV (%20): TL20,00"
                                         << "TL120,00";
    // A point before one or two digits at the end is the decimal point, as a keypad types it.
    QTest::newRow("a point before one digit") << QStringList{"100"} << "percent"
                                              << "5.5" << 0.0 << "Ürün Tutarı"
                                              << "TL100,00"
                                              << "-TL5,50"
                                              << ""
                                              << "TL94,50";
    // A trailing point reads the same as a trailing comma: 5 %.
    QTest::newRow("a point at the end") << QStringList{"100"} << "percent"
                                        << "5." << 0.0 << "Ürün Tutarı"
                                        << "TL100,00"
                                        << "-TL5,00"
                                        << ""
                                        << "TL95,00";
    QTest::newRow("direct, a decimal point") << QStringList{"30", "70"} << "direct"
                                             << "12.5" << 0.0 << "Ara Toplam"
                                             << "TL100,00"
                                             << "-TL12,50"
                                             << ""
                                             << "TL87,50";
    // A point that neither groups thousands nor marks the kuruş gives no discount at all.
    QTest::newRow("a point before four digits") << QStringList{"100"} << "percent"
                                                << "5.5000" << 0.0 << "Ürün Tutarı"
                                                << "TL100,00"
                                                << ""
                                                << ""
                                                << "TL100,00";
    // Dots group thousands in threes and the comma marks kuruş, so the text reads 1250.50 and 2000
    // − 1250.50 = 749.50.
    QTest::newRow("thousands and kuruş") << QStringList{"2000"} << "direct"
                                         << "1.250,50" << 0.0 << "Ürün Tutarı"
                                         << "TL2000,00"
                                         << "-TL1250,50"
                                         << ""
                                         << "TL749,50";
    // A negative amount is refused, so no row and the full total.
    QTest::newRow("negative") << QStringList{"100"} << "direct"
                              << "-5" << 0.0 << "Ürün Tutarı"
                              << "TL100,00"
                              << ""
                              << ""
                              << "TL100,00";
    QTest::newRow("zero shows no discount row") << QStringList{"100"} << "percent"
                                                << "0" << 0.0 << "Ürün Tutarı"
                                                << "TL100,00"
                                                << ""
                                                << ""
                                                << "TL100,00";
    QTest::newRow("one product twice") << QStringList{"12.5*2"} << "percent"
                                       << "" << 0.0 << "Ürün Tutarı"
                                       << "TL25,00"
                                       << ""
                                       << ""
                                       << "TL25,00";
    // An empty cart has a zero subtotal, so neither the discount of 5 nor KDV 20 shows a row.
    QTest::newRow("empty cart") << QStringList{} << "direct"
                                << "5" << 20.0 << "Ürün Tutarı"
                                << "TL0,00"
                                << ""
                                << ""
                                << "TL0,00";
}

void TestSaleTotals::panel() {
    QFETCH(QStringList, items);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(double, kdvRate);
    QFETCH(QString, caption);
    QFETCH(QString, subtotal);
    QFETCH(QString, discount);
    QFETCH(QString, kdv);
    QFETCH(QString, total);

    const Cart cart = cartOf(items);
    const SaleChoices c = choices(type, text, kdvRate);
    const SaleTotals t = calculateSaleTotals(cart.products, cart.lines, c);
    QCOMPARE(subtotalCaption(t.productCount), caption);
    QCOMPARE(saleMoneyText(t.subtotal), subtotal);
    // Texts for rows the panel hides are compared as empty strings.
    QCOMPARE(t.discountShown ? saleDiscountMoneyText(t.discount) : QString(), discount);
    QCOMPARE(t.kdvShown ? kdvCaption(c.kdvRate) + QLatin1Char(' ') + saleMoneyText(t.kdv)
                        : QString(),
             kdv);
    QCOMPARE(saleMoneyText(t.grandTotal), total);
    // The discount always equals the subtotal less the discounted total, which makes it 0 when
    // refused or when nothing was typed.
    QCOMPARE(t.discount, t.subtotal - t.discountedTotal);
}

// Every discount that is left out says why; one that applies, or none typed, says nothing.
void TestSaleTotals::refusedDiscount_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("why");
    // Adds one row; the refusal enum is stored as int and compared as int in refusedDiscount.
    const auto row = [](const char* name, const char* type, const char* text,
                        DiscountRefusal refusal, const QString& why) {
        QTest::newRow(name) << QString(type) << QString(text) << int(refusal) << why;
    };
    // Whitespace only counts as nothing typed, not as unreadable text.
    row("none typed", "percent", "  ", DiscountRefusal::None, {});
    row("applied", "direct", "100", DiscountRefusal::None, {});
    row("unreadable", "percent", "on", DiscountRefusal::Unreadable,
        "İskonto uygulanmadı: tutar okunamadı (örnek: 12,50)");
    // A lira sign is accepted before an amount but makes a percent unreadable, as the two sign
    // rows show.
    row("a lira sign on a percent", "percent", "₺5", DiscountRefusal::Unreadable,
        "İskonto uygulanmadı: tutar okunamadı (örnek: 12,50)");
    row("three decimals", "direct", "10,555", DiscountRefusal::TooManyDecimals,
        "İskonto uygulanmadı: en fazla 2 ondalık basamak alabilir (örnek: 12,50)");
    row("negative", "direct", "-5", DiscountRefusal::Negative, "İskonto uygulanmadı: eksi olamaz");
    // Dots must split thousands into groups of three; "1.25.00" has a two-digit group and gets its
    // own reason.
    row("a point that groups nothing", "direct", "1.25.00", DiscountRefusal::PointNotGroup,
        "İskonto uygulanmadı: nokta binleri üçerli ayırır (örnek: 1.250,50)");
    row("a lira sign on an amount", "direct", "₺12.50", DiscountRefusal::None, {});
    row("above 100 %", "percent", "100,5", DiscountRefusal::OverHundredPercent,
        "İskonto uygulanmadı: yüzde 100'den fazla olamaz");
    // The reason quotes the subtotal, 30 + 70 = 100, which is why discountRefusalText is given the
    // subtotal along with the refusal.
    row("a cent above the subtotal", "direct", "100,01", DiscountRefusal::OverSubtotal,
        "İskonto uygulanmadı: ara toplamdan (TL100,00) fazla olamaz");
}

void TestSaleTotals::refusedDiscount() {
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(int, refusal);
    QFETCH(QString, why);
    // KDV is off here, so a refused discount must leave the grand total at exactly the 100
    // subtotal.
    const Cart cart = cartOf({"30", "70"});
    const SaleTotals t = calculateSaleTotals(cart.products, cart.lines, choices(type, text, 0));
    QCOMPARE(int(t.discountRefusal), refusal);
    QCOMPARE(discountRefusalText(t.discountRefusal, t.subtotal), why);
    if (t.discountRefusal != DiscountRefusal::None)
        QCOMPARE(t.grandTotal, 100.0);
}

// The cart is one product at 50 × 4 = 200. The discount caption repeats the text as typed,
// "TL50,5", while the amount is formatted as −TL50,50. The KDV caption drops the rate's fraction,
// showing %18 for 18.9, yet the amount uses the full rate: (200 − 50.5) × 18.9 % = 28.2555, so
// 28,26.
void TestSaleTotals::amountRows_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("kdvRate");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nothing to add") << "percent"
                                    << "" << 0.0 << QStringList{"Ara Toplam: TL200,00"};
    QTest::newRow("percent as typed")
        << "percent"
        << "10" << 0.0 << QStringList{"Ara Toplam: TL200,00", "İskonto (10%): -TL20,00"};
    QTest::newRow("direct as typed, KDV with its fraction cut off")
        << "direct"
        << "50,5" << 18.9
        << QStringList{"Ara Toplam: TL200,00", "İskonto (TL50,5): -TL50,50", "KDV (%18): TL28,26"};
    // 250 exceeds the 200 subtotal, so the discount row is dropped and KDV is taken on the whole
    // 200: 40.
    QTest::newRow("refused discount, KDV only")
        << "direct"
        << "250" << 20.0 << QStringList{"Ara Toplam: TL200,00", "KDV (%20): TL40,00"};
}

void TestSaleTotals::amountRows() {
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(double, kdvRate);
    QFETCH(QStringList, rows);
    const Cart cart = cartOf({"50*4"});
    const SaleChoices c = choices(type, text, kdvRate);
    QStringList shown;
    for (const SaleAmountRow& row :
         saleAmountRows(calculateSaleTotals(cart.products, cart.lines, c), c))
        shown << row.caption + QLatin1Char(' ') + row.amount;
    QCOMPARE(shown, rows);
}

// A discount is shared in proportion to line value: 10 over 30 and 70 gives 3 and 7, then 20 % KDV
// of 27 is 5.4, total 32.4. Per-line KDV stays unrounded, 0.125 on 12.50 at 1 %, while the panel
// shows 0,13. A line with KDV off stores rate 0.
void TestSaleTotals::checkoutLines_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("kdvRate");
    // id, quantity, sell price, discount share, KDV applied, rate, KDV, line total
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("direct 10 over 30 and 70, KDV 20")
        << QStringList{"30", "70"} << "direct"
        << "10" << 20.0
        << QStringList{"1767225600000_p0 1 30 3 true 20 5.4 32.4",
                       "1767225600000_p1 1 70 7 true 20 12.6 75.6"};
    QTest::newRow("percent 10 with quantities, KDV off")
        << QStringList{"12.5*2", "75*1"} << "percent"
        << "10" << 0.0
        << QStringList{"1767225600000_p0 2 12.5 2.5 false 0 0 22.5",
                       "1767225600000_p1 1 75 7.5 false 0 0 67.5"};
    QTest::newRow("no discount, KDV 1")
        << QStringList{"12.5"} << "percent"
        << "" << 1.0 << QStringList{"1767225600000_p0 1 12.5 0 true 1 0.125 12.625"};
    QTest::newRow("refused discount gives no share")
        << QStringList{"30", "70"} << "direct"
        << "100,01" << 0.0
        << QStringList{"1767225600000_p0 1 30 0 false 0 0 30",
                       "1767225600000_p1 1 70 0 false 0 0 70"};
    // A zero subtotal gives each line a zero share and zero KDV, even with 50 % off.
    QTest::newRow("free products share nothing")
        << QStringList{"0"} << "percent"
        << "50" << 20.0 << QStringList{"1767225600000_p0 1 0 0 true 20 0 0"};
}

void TestSaleTotals::checkoutLines() {
    QFETCH(QStringList, items);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(double, kdvRate);
    QFETCH(QStringList, lines);

    // A fixed clock value, so each line id is this number, an underscore and the product id.
    const qint64 now = 1767225600000; // 2026-01-01 03:00 in Istanbul
    Cart cart = cartOf(items);
    SaleChoices c = choices(type, text, kdvRate);
    c.paymentType = QStringLiteral("Kredi Kartı");
    // The payment type is set after choices because the helper leaves it unset; every line must
    // carry it.
    const SaleCheckout checkout = buildSaleCheckout(cart.products, cart.lines, c, now);

    QStringList shown;
    double discount = 0, kdv = 0, total = 0;
    for (qsizetype i = 0; i < checkout.lines.size(); ++i) {
        const SalesTransaction& t = checkout.lines[i];
        // Line i is compared with product i because lines follow cart order, which here is also
        // product order.
        const Product& p = cart.products[i];
        shown << QStringList{t.id,
                             QString::number(t.quantity),
                             number(t.sellPrice),
                             number(t.discountAmount),
                             t.kdvApplied ? "true" : "false",
                             number(t.kdvRate),
                             number(t.kdvAmount),
                             number(t.totalWithKdv)}
                     .join(QLatin1Char(' '));
        // The product as it is at the sale, one moment and one payment type for all lines.
        QCOMPARE(t.productId, p.id);
        QCOMPARE(t.productName, p.name);
        QCOMPARE(t.buyPrice, p.buyPrice);
        QCOMPARE(t.date.toMSecsSinceEpoch(), now);
        // The sale moment is kept in local time, not UTC.
        QCOMPARE(t.date.timeSpec(), Qt::LocalTime);
        QCOMPARE(t.paymentType, std::optional<QString>(QStringLiteral("Kredi Kartı")));
        discount += t.discountAmount;
        kdv += t.kdvAmount;
        total += t.totalWithKdv;
    }
    QCOMPARE(shown, lines);
    // The lines add up to the panel's figures.
    QCOMPARE(discount + 1, checkout.totals.discount + 1);
    QCOMPARE(kdv + 1, checkout.totals.kdv + 1);
    QCOMPARE(total + 1, checkout.totals.grandTotal + 1);
}

// Stock arithmetic: b 2 − 5 and d −3 − 1 both clamp to 0, a 12 − 1 = 11, c 7 − 7 = 0. The
// "missing" line names no stored product, so it yields neither a sale nor an update, and "gone" is
// not in the cart, so it is untouched.
void TestSaleTotals::checkoutStock() {
    QList<Product> products{product("a", 10, 12), product("b", 20, 2), product("c", 5, 7),
                            product("d", 1, -3), product("gone", 1, 1)};
    const QList<CartLine> cart{{"b", 5}, {"a", 1}, {"d", 1}, {"missing", 2}, {"c", 7}};
    const SaleCheckout checkout =
        buildSaleCheckout(products, cart, SaleChoices(), QDateTime::currentMSecsSinceEpoch());

    // Cart order; selling past the stock leaves 0, never less; a product that is gone is
    // neither restocked nor sold.
    QStringList stocks;
    for (const Product& p : checkout.stockUpdates)
        stocks << p.id + QLatin1Char('=') + QString::number(p.stock);
    QCOMPARE(stocks, (QStringList{"b=0", "a=11", "d=0", "c=0"}));
    QStringList sold;
    for (const SalesTransaction& t : checkout.lines)
        sold << t.productId + QLatin1Char('x') + QString::number(t.quantity);
    QCOMPARE(sold, (QStringList{"bx5", "ax1", "dx1", "cx7"}));
    // Every other field of a product stays as stored.
    Product expected = products[0];
    expected.stock = 11;
    // Index 1 is product a, second in cart order after b.
    const Product& a = checkout.stockUpdates[1];
    QCOMPARE((QStringList{a.id, a.name, a.category, number(a.buyPrice), number(a.sellPrice),
                          a.barcode, *a.description, *a.imagePath}),
             (QStringList{expected.id, expected.name, expected.category, number(expected.buyPrice),
                          number(expected.sellPrice), expected.barcode, *expected.description,
                          *expected.imagePath}));
}

// A sale that would store infinity or an impossible amount is refused whole, with a message.
void TestSaleTotals::checkoutRefusesWhatIsNoAmount_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<double>("kdvRate");  // 0: KDV off
    QTest::addColumn<QString>("refusal"); // empty: the checkout is built
    const QString rate = QStringLiteral("Kayıtlı KDV oranı okunamadı; bir oran seçip onaylayın");
    const QString amount =
        QStringLiteral("Ürün p0 için tutar hesaplanamadı: fiyatı okunamadı veya tutar çok büyük");
    // Rates above 100 or not finite get the rate message, while exactly 100 builds. An amount gets
    // the amount message when it is too large: 1e308 itself, 6e11 × 2 = 1.2e12, and 9e11 plus 20 %
    // KDV = 1.08e12.
    QTest::newRow("a rate of 1e308") << QStringList{"100"} << 1e308 << rate;
    QTest::newRow("an infinite rate") << QStringList{"100"} << qInf() << rate;
    QTest::newRow("a rate past 100") << QStringList{"100"} << 100.5 << rate;
    QTest::newRow("a rate of 100") << QStringList{"100"} << 100.0 << "";
    QTest::newRow("a price of 1e308") << QStringList{"1e308"} << 0.0 << amount;
    QTest::newRow("a quantity past the largest amount") << QStringList{"6e11*2"} << 0.0 << amount;
    QTest::newRow("KDV past the largest amount") << QStringList{"9e11"} << 20.0 << amount;
}

void TestSaleTotals::checkoutRefusesWhatIsNoAmount() {
    QFETCH(QStringList, items);
    QFETCH(double, kdvRate);
    QFETCH(QString, refusal);
    const Cart cart = cartOf(items);
    // KDV is set directly afterwards because choices would turn a rate of 0 into 20 with KDV off;
    // here every rate must reach the checkout as given.
    SaleChoices c = choices(QStringLiteral("percent"), QString(), 0);
    c.kdvEnabled = kdvRate != 0;
    c.kdvRate = kdvRate;
    QString thrown;
    try {
        // A checkout that is built must hold only finite amounts; the clock value 1 is enough
        // since no id is checked.
        const SaleCheckout checkout = buildSaleCheckout(cart.products, cart.lines, c, 1);
        for (const SalesTransaction& t : checkout.lines)
            QVERIFY(std::isfinite(t.kdvAmount) && std::isfinite(t.totalWithKdv));
    } catch (const AppError& e) {
        thrown = e.message();
    }
    // An empty expected refusal means no AppError may be thrown.
    QCOMPARE(thrown, refusal);
}

// A stock that could not be read (kUnreadableStock) is not written over by a sale.
void TestSaleTotals::unreadableStockStaysAsStored() {
    // p0 at 10 gets an unreadable stock, while p1 at 20 keeps the helper's stock of 10. Both are
    // sold, but only p1 gets an update: 10 − 1 = 9.
    Cart cart = cartOf({"10", "20"});
    cart.products[0].stock = kUnreadableStock;
    const SaleCheckout checkout = buildSaleCheckout(
        cart.products, cart.lines, choices(QStringLiteral("percent"), QString(), 0), 1);
    QCOMPARE(checkout.lines.size(), 2);
    QCOMPARE(checkout.stockUpdates.size(), 1);
    QCOMPARE(checkout.stockUpdates.first().id, QStringLiteral("p1"));
    QCOMPARE(checkout.stockUpdates.first().stock, 9);
}

// add puts a product in once and ignores repeats. increment adds an absent product at 1 and raises
// it after that. decrement at 1 removes the line, so a later add puts it back at the end, and
// decrement of an unknown id does nothing.
void TestSaleTotals::cart_data() {
    QTest::addColumn<QStringList>("steps"); // "add x", "plus x", "minus x"
    QTest::addColumn<QString>("cart");      // "id:quantity" in cart order
    QTest::newRow("a tap adds once") << QStringList{"add a", "add a", "add b"} << "a:1 b:1";
    QTest::newRow("plus raises, scans add") << QStringList{"plus a", "plus a", "plus a"} << "a:3";
    QTest::newRow("minus at 1 removes") << QStringList{"add a", "add b", "minus a"} << "b:1";
    QTest::newRow("back in at the end")
        << QStringList{"add a", "add b", "minus a", "add a"} << "b:1 a:1";
    QTest::newRow("minus above 1 lowers") << QStringList{"plus a", "plus a", "minus a"} << "a:1";
    QTest::newRow("minus of a stranger") << QStringList{"add a", "minus z"} << "a:1";
}

void TestSaleTotals::cart() {
    QFETCH(QStringList, steps);
    QFETCH(QString, cart);
    SaleCart c;
    for (const QString& step : steps) {
        // The first word is the operation and the rest is the product id.
        const QString op = step.section(QLatin1Char(' '), 0, 0);
        const QString id = step.section(QLatin1Char(' '), 1);
        // Any word other than add or plus is taken as a decrement.
        if (op == QLatin1String("add"))
            c.add(id);
        else if (op == QLatin1String("plus"))
            c.increment(id);
        else
            c.decrement(id);
    }
    QStringList shown;
    for (const CartLine& line : c.lines())
        shown << line.productId + QLatin1Char(':') + QString::number(line.quantity);
    QCOMPARE(shown.join(QLatin1Char(' ')), cart);
    // isEmpty must agree with the listed lines, including the case where every line was removed.
    QCOMPARE(c.isEmpty(), cart.isEmpty());
}

// Only calculations run here, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestSaleTotals)
#include "test_sale_totals.moc"
