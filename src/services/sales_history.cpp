#include "services/sales_history.h"

#include "services/sale_totals.h"
#include "utils/date_text.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace selvano {

namespace {

const QString kUnknownProduct = QStringLiteral("Bilinmeyen Ürün");

QHash<QString, QString> namesById(const QList<Product>& products) {
    QHash<QString, QString> names;
    names.reserve(products.size());
    // The first product of an id wins, as a search through the list would find it.
    for (const Product& p : products)
        if (!names.contains(p.id))
            names.insert(p.id, p.name);
    return names;
}

// The history's money texts: "TL" + two decimals with a comma, like the sales panel.
QString labelled(const QString& caption, double amount) {
    return caption + saleMoneyText(amount);
}

// toMSecsSinceEpoch of a local time asks the system's zone rules each time (about a
// microsecond, seconds over a large shop's lines). Lines come in runs close in time: one
// answer serves the times within an hour of it in the same daylight-saving state, by their
// distance on the local clock, which is the distance in time while the offset stays.
class EpochClock {
public:
    qint64 operator()(const QDateTime& time) {
        if (time.timeSpec() != Qt::LocalTime || !time.isValid())
            return time.toMSecsSinceEpoch();
        const qint64 local =
            time.date().toJulianDay() * kMSecsPerDay + time.time().msecsSinceStartOfDay();
        const bool daylight = time.isDaylightTime();
        if (!m_anchored || daylight != m_daylight || local - m_local > kReach ||
            m_local - local > kReach) {
            m_anchored = true;
            m_daylight = daylight;
            m_local = local;
            m_epoch = time.toMSecsSinceEpoch();
            return m_epoch;
        }
        return m_epoch + (local - m_local);
    }

private:
    static constexpr qint64 kMSecsPerDay = 86'400'000;
    static constexpr qint64 kReach = 3'600'000;
    bool m_anchored = false;
    bool m_daylight = false;
    qint64 m_local = 0;
    qint64 m_epoch = 0;
};

// The lines' times and, unless the list is newest first already, its positions in that
// order (equal dates keep theirs).
struct NewestFirst {
    std::vector<qint64> keys;
    std::vector<qsizetype> order; // empty: as listed

    explicit NewestFirst(const QList<SalesTransaction>& lines) : keys(std::size_t(lines.size())) {
        EpochClock clock;
        bool sorted = true;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            keys[std::size_t(i)] = clock(lines[i].date);
            if (i > 0 && keys[std::size_t(i)] > keys[std::size_t(i - 1)])
                sorted = false;
        }
        if (sorted)
            return;
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
            return keys[std::size_t(a)] > keys[std::size_t(b)];
        });
    }
    qsizetype operator[](qsizetype i) const { return order.empty() ? i : order[std::size_t(i)]; }
};

} // namespace

SaleIndex::SaleIndex(const QList<SalesTransaction>& lines) {
    const qsizetype n = lines.size();
    NewestFirst newest(lines);
    const std::vector<qint64>& keys = newest.keys;
    m_order = std::move(newest.order);
    const auto at = [this](qsizetype i) { return m_order.empty() ? i : m_order[std::size_t(i)]; };
    m_starts.clear();
    m_starts.reserve(std::size_t(n) / 2 + 1);
    for (qsizetype i = 0; i < n; ++i) {
        bool joins = false;
        if (i > 0) {
            const qsizetype before = at(i - 1);
            const qsizetype line = at(i);
            // Whole seconds, cut toward zero: 2,999 ms apart is 2 and joins, 3,000 is not.
            const qint64 seconds = (keys[std::size_t(before)] - keys[std::size_t(line)]) / 1000;
            joins = seconds <= 2 && seconds >= -2 &&
                    lines[before].paymentType == lines[line].paymentType;
        }
        if (!joins)
            m_starts.push_back(i);
    }
    m_starts.push_back(n);
}

QList<SalesTransaction> SaleIndex::sale(const QList<SalesTransaction>& lines, qsizetype i) const {
    QList<SalesTransaction> out;
    const qsizetype first = m_starts[std::size_t(i)];
    const qsizetype end = m_starts[std::size_t(i) + 1];
    out.reserve(end - first);
    for (qsizetype k = first; k < end; ++k)
        out.append(lines[m_order.empty() ? k : m_order[std::size_t(k)]]);
    return out;
}

QList<SalesTransaction> salesNewestFirst(const QList<SalesTransaction>& lines) {
    const SaleIndex index(lines);
    QList<SalesTransaction> sorted;
    sorted.reserve(lines.size());
    for (qsizetype i = 0; i < index.size(); ++i)
        sorted.append(index.sale(lines, i));
    return sorted;
}

QList<QList<SalesTransaction>> groupSales(const QList<SalesTransaction>& lines) {
    const SaleIndex index(lines);
    QList<QList<SalesTransaction>> sales;
    sales.reserve(index.size());
    for (qsizetype i = 0; i < index.size(); ++i)
        sales.append(index.sale(lines, i));
    return sales;
}

QString saleDateText(const QDateTime& date) {
    return formatSaleMoment(date);
}

QString soldProductName(const QList<Product>& products, const QString& productId) {
    const Product* p = findProductById(products, productId);
    return p ? p->name : kUnknownProduct;
}

SaleCardTexts saleCardTexts(const QList<SalesTransaction>& sale, const QList<Product>& products) {
    SaleCardTexts card;
    if (sale.isEmpty())
        return card;
    const SalesTransaction& first = sale.first();
    card.date = saleDateText(first.date);
    card.payment = QStringLiteral("Ödeme: ") + first.paymentType.value_or(QStringLiteral("-"));
    double discount = 0;
    double kdv = 0;
    double total = 0;
    for (const SalesTransaction& line : sale) {
        card.lines.append({line.quantity, soldProductName(products, line.productId),
                           labelled(QStringLiteral("Fiyat: "), line.sellPrice)});
        discount += line.discountAmount;
        kdv += line.kdvAmount;
        total += line.totalWithKdv;
    }
    if (discount != 0)
        card.discount = labelled(QStringLiteral("İskonto: "), discount);
    if (kdv != 0)
        card.kdv = labelled(QStringLiteral("KDV: "), kdv);
    card.total = labelled(QStringLiteral("Toplam Tutar: "), total);
    return card;
}

QList<ProductSales> mostSoldProducts(const QList<SalesTransaction>& lines,
                                     const QList<Product>& products) {
    const QHash<QString, QString> names = namesById(products);
    const NewestFirst newest(lines);
    QList<ProductSales> out;
    QHash<QString, qsizetype> place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SalesTransaction& line = lines[newest[i]];
        auto found = place.find(line.productId);
        if (found == place.end()) {
            found = place.insert(line.productId, out.size());
            out.append({line.productId, names.value(line.productId, kUnknownProduct), 0});
        }
        out[*found].count += line.quantity;
    }
    std::stable_sort(out.begin(), out.end(), [](const ProductSales& a, const ProductSales& b) {
        return a.count > b.count;
    });
    return out;
}

QList<ProductSales> leastSoldProducts(const QList<SalesTransaction>& lines,
                                      const QList<Product>& products) {
    QHash<QString, qint64> counts;
    for (const SalesTransaction& line : lines)
        counts[line.productId] += line.quantity;
    QList<ProductSales> out;
    out.reserve(products.size());
    for (const Product& p : products)
        out.append({p.id, p.name, counts.value(p.id, 0)});
    std::stable_sort(out.begin(), out.end(), [](const ProductSales& a, const ProductSales& b) {
        return a.count < b.count;
    });
    return out;
}

} // namespace selvano
