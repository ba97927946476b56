#pragma once

#include "models/product.h"
#include "models/sales_transaction.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

namespace selvano {

// No sale is stored as such: the checkout writes one line per product, and the history finds
// the sales again from their lines.

// The lines newest first; lines of equal date keep the order they came in (the state's
// list, which holds one checkout's lines in cart order).
QList<SalesTransaction> salesNewestFirst(const QList<SalesTransaction>& lines);

// The sales, newest first. Going through the lines newest first, a line joins the sale of the
// line just before it when their dates are less than three whole seconds apart and their
// payment types are the same; so one checkout is always one sale, and a chain of lines each
// less than three seconds after the previous one is one sale however long it is.
QList<QList<SalesTransaction>> groupSales(const QList<SalesTransaction>& lines);

// The sales of a list of lines worked out once, as positions: a page of the history copies only
// the lines it shows. Valid for the list it was made from (the same data, unchanged).
class SaleIndex {
public:
    SaleIndex() = default;
    explicit SaleIndex(const QList<SalesTransaction>& lines);

    qsizetype size() const { return qsizetype(m_starts.size()) - 1; }
    // Sale i (newest first) of the lines the index was made from.
    QList<SalesTransaction> sale(const QList<SalesTransaction>& lines, qsizetype i) const;
    // The lines were newest first as listed: sale i is the run of lines from saleStart(i) up
    // to saleStart(i + 1) in the list itself.
    bool inListOrder() const { return m_order.empty(); }
    qsizetype saleStart(qsizetype i) const { return m_starts[std::size_t(i)]; }

    // The index of the lines less sale i's, as an index made afresh from them would group
    // them: after is the list this index was made from with that sale's lines taken out and
    // the others left in their order. The sales either side may join into one.
    SaleIndex withoutSale(const QList<SalesTransaction>& after, qsizetype i) const;

private:
    std::vector<qsizetype> m_order;     // newest first -> position in the list; empty: as listed
    std::vector<qsizetype> m_starts{0}; // of each sale in that order, plus the end
};

// "9.3.2025 - 7:05": day, month and hour without a leading zero.
QString saleDateText(const QDateTime& date);

// The product's current name, or "Bilinmeyen Ürün" when no product has that id.
QString soldProductName(const QList<Product>& products, const QString& productId);

// The texts of one sale card.
struct SaleCardTexts {
    struct Line {
        int quantity = 0;
        QString name;  // current name or "Bilinmeyen Ürün"
        QString price; // "Fiyat: TL12,50", the unit price
    };
    QString date;    // of the sale's first (newest) line
    QString payment; // "Ödeme: Nakit"; "Ödeme: -" for lines stored without one
    QList<Line> lines;
    QString discount; // "İskonto: TL3,00", empty when the sale has none
    QString kdv;      // "KDV: TL5,40", empty when the sale has none
    QString total;    // "Toplam Tutar: TL108,00"
};
SaleCardTexts saleCardTexts(const QList<SalesTransaction>& sale, const QList<Product>& products);

// A product with the quantity sold of it over every line.
struct ProductSales {
    QString productId;
    QString name; // current name or "Bilinmeyen Ürün"
    qint64 count = 0;
};

// Every product that occurs in a line, deleted ones included, most sold first; equal counts
// keep the order of their latest sale, newest first.
QList<ProductSales> mostSoldProducts(const QList<SalesTransaction>& lines,
                                     const QList<Product>& products);
// Every current product, never-sold ones with 0, least sold first; equal counts keep the
// product list's name order.
QList<ProductSales> leastSoldProducts(const QList<SalesTransaction>& lines,
                                      const QList<Product>& products);
// Both lists from one pass over the lines.
struct ProductTally {
    QList<ProductSales> mostSold;
    QList<ProductSales> leastSold;
};
ProductTally tallyProducts(const QList<SalesTransaction>& lines, const QList<Product>& products);

} // namespace selvano
