#include "services/sales_history.h"

#include "services/sale_totals.h"
#include "utils/date_text.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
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

// A line joins the sale of the line just before it (newest first) at whole seconds apart, cut
// toward zero: 2,999 ms apart is 2 and joins, 3,000 is not.
bool joinsSale(const SalesTransaction& before, qint64 beforeMs, const SalesTransaction& line,
               qint64 lineMs) {
    const qint64 seconds = (beforeMs - lineMs) / 1000;
    return seconds <= 2 && seconds >= -2 && before.paymentType == line.paymentType;
}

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
            joins = joinsSale(lines[before], keys[std::size_t(before)], lines[line],
                              keys[std::size_t(line)]);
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

SaleIndex SaleIndex::withoutSale(const QList<SalesTransaction>& after, qsizetype i) const {
    const std::size_t sale = std::size_t(i);
    const qsizetype first = m_starts[sale];
    const qsizetype end = m_starts[sale + 1];
    const qsizetype taken = end - first;
    SaleIndex out;
    if (!m_order.empty()) {
        // The others keep their order; each position moves down by the lines taken before it.
        std::vector<qsizetype> gone(m_order.begin() + first, m_order.begin() + end);
        std::sort(gone.begin(), gone.end());
        out.m_order.reserve(m_order.size() - std::size_t(taken));
        for (qsizetype k = 0; k < qsizetype(m_order.size()); ++k) {
            if (k >= first && k < end)
                continue;
            const qsizetype at = m_order[std::size_t(k)];
            out.m_order.push_back(at -
                                  (std::lower_bound(gone.begin(), gone.end(), at) - gone.begin()));
        }
    }
    out.m_starts.clear();
    out.m_starts.reserve(m_starts.size() - 1);
    out.m_starts.insert(out.m_starts.end(), m_starts.begin(), m_starts.begin() + i + 1);
    for (std::size_t k = sale + 2; k < m_starts.size(); ++k)
        out.m_starts.push_back(m_starts[k] - taken);
    // The last line of the sale before and the first of the sale after are neighbours now.
    if (i > 0 && i + 1 < size()) {
        const auto at = [&out](qsizetype k) {
            return out.m_order.empty() ? k : out.m_order[std::size_t(k)];
        };
        const SalesTransaction& before = after[at(first - 1)];
        const SalesTransaction& next = after[at(first)];
        if (joinsSale(before, before.date.toMSecsSinceEpoch(), next, next.date.toMSecsSinceEpoch()))
            out.m_starts.erase(out.m_starts.begin() + i);
    }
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

namespace {

// Product ids to their place in a list, for a pass over every line: open addressing over
// views of the lines' own ids (no copy, no QHash node per id), a cheap hash of the units.
class IdPlaces {
public:
    IdPlaces() : m_slots(kInitialSlots) {}

    // The place of id, or fresh (and id entered with it) when it is not there yet.
    qsizetype placeOf(QStringView id, qsizetype fresh) {
        if (2 * (m_used + 1) > qsizetype(m_slots.size()))
            grow();
        Slot& slot = find(id);
        if (slot.place < 0) {
            slot = {id, fresh};
            ++m_used;
        }
        return slot.place;
    }
    // The place of id, or -1.
    qsizetype placeOf(QStringView id) { return find(id).place; }

private:
    static constexpr std::size_t kInitialSlots = 1 << 13;
    struct Slot {
        QStringView id;
        qsizetype place = -1;
    };

    static std::size_t hashOf(QStringView id) {
        std::uint64_t h = 1469598103934665603ULL; // FNV-1a
        for (const QChar c : id)
            h = (h ^ c.unicode()) * 1099511628211ULL;
        return std::size_t(h ^ (h >> 29));
    }
    Slot& find(QStringView id) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hashOf(id) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.place < 0 || slot.id == id)
                return slot;
        }
    }
    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.place >= 0)
                find(slot.id) = slot;
    }

    std::vector<Slot> m_slots;
    qsizetype m_used = 0;
};

} // namespace

ProductTally tallyProducts(const QList<SalesTransaction>& lines, const QList<Product>& products) {
    // Every product that occurs in a line, in order of first occurrence in the list; with its
    // latest sale (the newest time, the first line of that time in the list).
    struct Sold {
        QString productId;
        qint64 count = 0;
        qint64 latest = 0;
        qsizetype latestAt = 0;
    };
    std::vector<Sold> sold;
    IdPlaces places;
    // The state's list is newest first (Qt's own comparison tells, without the zone rules):
    // then a product's first line is its latest sale and no line's time is needed.
    bool newestFirst = true;
    for (qsizetype i = 1; i < lines.size() && newestFirst; ++i)
        newestFirst = !(lines[i - 1].date < lines[i].date);
    EpochClock clock;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SalesTransaction& line = lines[i];
        const qint64 time = newestFirst ? -i : clock(line.date);
        const qsizetype at = places.placeOf(line.productId, qsizetype(sold.size()));
        if (at == qsizetype(sold.size())) {
            sold.push_back({line.productId, 0, time, i});
        } else if (time > sold[std::size_t(at)].latest) {
            sold[std::size_t(at)].latest = time;
            sold[std::size_t(at)].latestAt = i;
        }
        sold[std::size_t(at)].count += line.quantity;
    }

    ProductTally tally;
    const QHash<QString, QString> names = namesById(products);
    // Most sold first; equal counts by their latest sale, newest first.
    std::vector<std::size_t> order(sold.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&sold](std::size_t a, std::size_t b) {
        const Sold& x = sold[a];
        const Sold& y = sold[b];
        if (x.count != y.count)
            return x.count > y.count;
        if (x.latest != y.latest)
            return x.latest > y.latest;
        return x.latestAt < y.latestAt;
    });
    tally.mostSold.reserve(qsizetype(sold.size()));
    for (std::size_t k : order)
        tally.mostSold.append(
            {sold[k].productId, names.value(sold[k].productId, kUnknownProduct), sold[k].count});

    // Every current product, least sold first; equal counts keep the list's order.
    IdPlaces soldPlaces;
    for (std::size_t k = 0; k < sold.size(); ++k)
        soldPlaces.placeOf(sold[k].productId, qsizetype(k));
    tally.leastSold.reserve(products.size());
    for (const Product& p : products) {
        const qsizetype at = soldPlaces.placeOf(p.id);
        tally.leastSold.append({p.id, p.name, at >= 0 ? sold[std::size_t(at)].count : 0});
    }
    std::stable_sort(
        tally.leastSold.begin(), tally.leastSold.end(),
        [](const ProductSales& a, const ProductSales& b) { return a.count < b.count; });
    return tally;
}

QList<ProductSales> mostSoldProducts(const QList<SalesTransaction>& lines,
                                     const QList<Product>& products) {
    return tallyProducts(lines, products).mostSold;
}

QList<ProductSales> leastSoldProducts(const QList<SalesTransaction>& lines,
                                      const QList<Product>& products) {
    return tallyProducts(lines, products).leastSold;
}

} // namespace selvano
