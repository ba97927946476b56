#include "services/record_search.h"

#include <QChar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace selvano {

namespace {

// Case step, then the Turkish letters, for the first 384 code points (Latin-1 and Latin
// Extended-A hold every letter the table names); beyond them only the case step applies.
constexpr char16_t kFoldTableSize = 0x180;

const std::array<char16_t, kFoldTableSize>& foldTable() {
    static const std::array<char16_t, kFoldTableSize> table = [] {
        static constexpr std::pair<char16_t, char16_t> kTurkish[] = {
            {u'ı', u'i'}, {u'İ', u'i'}, {u'ş', u's'}, {u'ğ', u'g'},
            {u'ü', u'u'}, {u'ö', u'o'}, {u'ç', u'c'},
        };
        std::array<char16_t, kFoldTableSize> t{};
        for (char16_t c = 0; c < kFoldTableSize; ++c) {
            // QChar::toLower is the one-to-one mapping; it may leave İ alone, which the
            // Turkish step below then takes to i.
            char16_t lower = char16_t(QChar::toLower(char32_t(c)));
            for (const auto& [from, to] : kTurkish)
                if (lower == from)
                    lower = to;
            t[c] = lower;
        }
        return t;
    }();
    return table;
}

QString optionalText(const std::optional<QString>& text) {
    return text.value_or(QString());
}

qint64 sortKey(const QDateTime& date) {
    // A record without a valid date sorts after every dated one.
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

const QDateTime& dateOf(const Device& d) {
    return d.date;
}
const QDateTime& dateOf(const Appointment& a) {
    return a.appointmentDate;
}
const QDateTime& dateOf(const Quote& q) {
    return q.quoteDate;
}
const QDateTime& dateOf(const DeviceTransaction& t) {
    return t.date;
}

const QString& titleOf(const Device& d) {
    return d.customerName;
}
const QString& titleOf(const Appointment& a) {
    return a.customerName;
}
const QString& titleOf(const Quote& q) {
    return q.customerName;
}
const QString& titleOf(const DeviceTransaction& t) {
    return t.customerName;
}

const QString kDot = QStringLiteral(" • ");
QString subtitleOf(const Device& d) {
    return d.phone + kDot + d.issue;
}
QString subtitleOf(const Appointment& a) {
    return a.phone + kDot + a.issueDescription;
}
QString subtitleOf(const Quote& q) {
    return q.phone + kDot + q.service;
}
QString subtitleOf(const DeviceTransaction& t) {
    return t.customerPhone + kDot + t.deviceType;
}

constexpr SearchType typeOf(const Device*) {
    return SearchType::service;
}
constexpr SearchType typeOf(const Appointment*) {
    return SearchType::appointment;
}
constexpr SearchType typeOf(const Quote*) {
    return SearchType::quote;
}
constexpr SearchType typeOf(const DeviceTransaction*) {
    return SearchType::deviceTransaction;
}

// The first place at or after from where needle occurs in haystack, or -1. Folded record
// texts run to millions of units: candidates are the places whose first and last units match
// the needle's, eight places a step, and only they are compared whole.
qsizetype findText(QStringView haystack, QStringView needle, qsizetype from) {
    const qsizetype m = needle.size();
    const qsizetype n = haystack.size();
#if defined(__SSE2__)
    if (m >= 2) {
        const char16_t* h = haystack.utf16();
        const char16_t* w = needle.utf16();
        const __m128i first = _mm_set1_epi16(short(w[0]));
        const __m128i last = _mm_set1_epi16(short(w[m - 1]));
        const std::size_t middle = std::size_t(m - 2) * sizeof(char16_t);
        qsizetype i = from;
        for (; i + m - 1 + 8 <= n; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
            while (mask) {
                const qsizetype at = i + qsizetype(__builtin_ctz(mask) / 2);
                if (std::memcmp(h + at + 1, w + 1, middle) == 0)
                    return at;
                mask &= mask - 1;
                mask &= mask - 1; // two bits a unit
            }
        }
        for (; i + m <= n; ++i)
            if (h[i] == w[0] && std::memcmp(h + i + 1, w + 1, std::size_t(m - 1) * 2) == 0)
                return i;
        return -1;
    }
#endif
    return haystack.indexOf(needle, from);
}

template <class T> SearchResultItem makeItem(const T& record) {
    SearchResultItem item;
    item.type = typeOf(static_cast<const T*>(nullptr));
    item.id = record.id;
    item.title = titleOf(record);
    item.subtitle = subtitleOf(record);
    item.date = dateOf(record);
    item.record = record;
    return item;
}

} // namespace

namespace detail {

// One kind's folded texts laid end to end in date order (newest first, equal dates in list
// order), each closed by a line break. Query words never hold white space, so a match never
// runs from one record into the next, and one scan of the whole text serves all records.
struct TextIndex {
    QString buffer;
    std::vector<qsizetype> starts; // of each record's text, plus the end
    std::vector<int> listIndex;    // position in date order -> index in the list
    std::vector<qint64> keys;      // per position

    template <class T> void build(const QList<T>& list) {
        const int n = int(list.size());
        const std::size_t count = list.size();
        std::vector<qint64> byIndex(count);
        for (int i = 0; i < n; ++i)
            byIndex[std::size_t(i)] = sortKey(dateOf(list[i]));
        listIndex.resize(count);
        std::iota(listIndex.begin(), listIndex.end(), 0);
        // The provider's lists come newest first already and are taken as they are.
        const auto newer = [&byIndex](int a, int b) {
            return byIndex[std::size_t(a)] > byIndex[std::size_t(b)];
        };
        if (!std::is_sorted(listIndex.begin(), listIndex.end(), newer))
            std::stable_sort(listIndex.begin(), listIndex.end(), newer);
        std::vector<QString> texts(count);
        qsizetype total = 0;
        for (int i = 0; i < n; ++i) {
            texts[std::size_t(i)] = RecordSearch::normalize(RecordSearch::recordText(list[i]));
            total += texts[std::size_t(i)].size() + 1;
        }
        buffer.reserve(total);
        starts.reserve(count + 1);
        keys.reserve(count);
        for (int index : listIndex) {
            starts.push_back(buffer.size());
            keys.push_back(byIndex[std::size_t(index)]);
            buffer += texts[std::size_t(index)];
            buffer += QLatin1Char('\n');
        }
        starts.push_back(buffer.size());
    }

    // Positions (ascending, so newest first) whose text holds every piece.
    std::vector<int> matching(const QStringList& pieces) const {
        std::vector<int> out;
        if (pieces.isEmpty() || buffer.isEmpty())
            return out;
        // Scan for the longest word: it is the rarest as a rule and lets the fastest search
        // skip the most; the others are checked in the few texts it hits.
        qsizetype lead = 0;
        for (qsizetype i = 1; i < pieces.size(); ++i)
            if (pieces[i].size() > pieces[lead].size())
                lead = i;
        QList<QStringView> others;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            if (i != lead)
                others << QStringView(pieces[i]);
        const QStringView haystack(buffer);
        const QStringView needle(pieces[lead]);
        // Hits come in ascending order, so the record that holds one is found by walking
        // forward (plain pointers: this loop runs once per hit, up to once per record).
        const qsizetype* start = starts.data();
        int position = 0;
        qsizetype from = 0;
        while (from < haystack.size()) {
            const qsizetype hit = findText(haystack, needle, from);
            if (hit < 0)
                break;
            while (start[position + 1] <= hit)
                ++position;
            from = start[position + 1];
            if (!others.isEmpty()) {
                const QStringView text = haystack.sliced(start[position], from - start[position]);
                bool all = true;
                for (const QStringView& other : std::as_const(others))
                    if (!text.contains(other)) {
                        all = false;
                        break;
                    }
                if (!all)
                    continue;
            }
            out.push_back(position);
        }
        return out;
    }
};

template <class T> struct KindIndex {
    QList<T> list; // shared with the list it was built from
    TextIndex text;

    // The same data: no change can have happened while the copy shares it.
    bool indexes(const QList<T>& other) const {
        return list.size() == other.size() && list.constData() == other.constData();
    }
};

struct SearchCorpus {
    std::shared_ptr<const KindIndex<Device>> devices = std::make_shared<KindIndex<Device>>();
    std::shared_ptr<const KindIndex<Appointment>> appointments =
        std::make_shared<KindIndex<Appointment>>();
    std::shared_ptr<const KindIndex<Quote>> quotes = std::make_shared<KindIndex<Quote>>();
    std::shared_ptr<const KindIndex<DeviceTransaction>> transactions =
        std::make_shared<KindIndex<DeviceTransaction>>();

    const TextIndex& text(int type) const {
        switch (SearchType(type)) {
        case SearchType::service:
            return devices->text;
        case SearchType::appointment:
            return appointments->text;
        case SearchType::quote:
            return quotes->text;
        case SearchType::deviceTransaction:
            break;
        }
        return transactions->text;
    }

    template <class F> decltype(auto) visit(int type, int index, F&& f) const {
        switch (SearchType(type)) {
        case SearchType::service:
            return f(devices->list[index]);
        case SearchType::appointment:
            return f(appointments->list[index]);
        case SearchType::quote:
            return f(quotes->list[index]);
        case SearchType::deviceTransaction:
            break;
        }
        return f(transactions->list[index]);
    }
};

} // namespace detail

// ---- RecordSearch

QString RecordSearch::normalize(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(normalizeInto(text, reinterpret_cast<char16_t*>(out.data())));
    return out;
}

qsizetype RecordSearch::normalizeInto(QStringView text, char16_t* dst) {
    // Plain pointers: this runs over every character of every record once per reload.
    const char16_t* table = foldTable().data();
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Most text is ASCII: a block of it folds by arithmetic, which the compiler vectorises.
        constexpr qsizetype kBlock = 16;
        while (i + kBlock <= n) {
            char16_t any = 0;
            for (qsizetype k = 0; k < kBlock; ++k)
                any |= src[i + k];
            if (any >= 0x80)
                break;
            for (qsizetype k = 0; k < kBlock; ++k) {
                const char16_t c = src[i + k];
                dst[written + k] = char16_t(c + (char16_t(c - u'A') < 26 ? 32 : 0));
            }
            i += kBlock;
            written += kBlock;
        }
        if (i >= n)
            break;
        const char16_t c = src[i];
        if (c < kFoldTableSize) {
            dst[written++] = table[c];
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, src[i + 1]));
            if (QChar::requiresSurrogates(lower)) {
                dst[written++] = QChar::highSurrogate(lower);
                dst[written++] = QChar::lowSurrogate(lower);
            } else {
                dst[written++] = char16_t(lower);
            }
            ++i;
        } else {
            const char32_t lower = QChar::toLower(char32_t(c));
            // A letter of the basic plane keeps to it; keep the unit should that ever fail.
            dst[written++] = QChar::requiresSurrogates(lower) ? c : char16_t(lower);
        }
    }
    return written;
}

QString RecordSearch::buildSearchText(const QStringList& parts) {
    QString out;
    for (const QString& part : parts) {
        if (QStringView(part).trimmed().isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += part;
    }
    return out;
}

QString RecordSearch::joinExtraFields(const JsonMap& extraFields) {
    QString out;
    bool first = true;
    for (const auto& [key, value] : extraFields.json().items()) {
        if (!first)
            out += QLatin1Char(' ');
        first = false;
        // A stored null is a missing value, not the word "null".
        if (!value.is_null())
            out += jsonValueText(value);
    }
    return out;
}

QStringList RecordSearch::queryPieces(const QString& query) {
    const QString folded = normalize(QStringView(query).trimmed());
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded[i].isSpace();
        if (space && start >= 0) {
            pieces << folded.mid(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return pieces;
}

bool RecordSearch::matchesQuery(const QString& recordText, const QString& query) {
    const QStringList pieces = queryPieces(query);
    if (pieces.isEmpty())
        return true;
    const QString text = normalize(recordText);
    for (const QString& piece : pieces)
        if (!text.contains(piece))
            return false;
    return true;
}

QString RecordSearch::recordText(const Device& d) {
    return buildSearchText({d.customerName, d.phone, optionalText(d.address), d.deviceType, d.brand,
                            d.model, d.serialNo, d.issue, d.notes.join(QLatin1Char(' ')),
                            joinExtraFields(d.extraFields)});
}

QString RecordSearch::recordText(const Appointment& a) {
    return buildSearchText(
        {a.customerName, a.phone, a.issueDescription, a.notes, joinExtraFields(a.extraFields)});
}

QString RecordSearch::recordText(const Quote& q) {
    return buildSearchText(
        {q.customerName, q.phone, q.service, q.notes, joinExtraFields(q.extraFields)});
}

QString RecordSearch::recordText(const DeviceTransaction& t) {
    return buildSearchText({t.customerName, t.customerPhone, t.customerTc, t.customerAddress,
                            t.serialNo, optionalText(t.notes), t.physicalCondition, t.deviceType,
                            t.brand, t.model, joinExtraFields(t.extraFields)});
}

SearchResultItem RecordSearch::resultItem(const Device& d) {
    return makeItem(d);
}
SearchResultItem RecordSearch::resultItem(const Appointment& a) {
    return makeItem(a);
}
SearchResultItem RecordSearch::resultItem(const Quote& q) {
    return makeItem(q);
}
SearchResultItem RecordSearch::resultItem(const DeviceTransaction& t) {
    return makeItem(t);
}

// ---- SearchResults

SearchResults::SearchResults() : m_corpus(std::make_shared<detail::SearchCorpus>()) {}

SearchResultItem SearchResults::at(int i) const {
    const Hit& hit = m_hits[std::size_t(i)];
    return m_corpus->visit(hit.type, hit.index,
                           [](const auto& record) { return RecordSearch::resultItem(record); });
}

QString SearchResults::id(int i) const {
    const Hit& hit = m_hits[std::size_t(i)];
    return m_corpus->visit(hit.type, hit.index, [](const auto& r) { return r.id; });
}

QString SearchResults::title(int i) const {
    const Hit& hit = m_hits[std::size_t(i)];
    return m_corpus->visit(hit.type, hit.index, [](const auto& r) { return titleOf(r); });
}

QString SearchResults::subtitle(int i) const {
    const Hit& hit = m_hits[std::size_t(i)];
    return m_corpus->visit(hit.type, hit.index, [](const auto& r) { return subtitleOf(r); });
}

QDateTime SearchResults::date(int i) const {
    const Hit& hit = m_hits[std::size_t(i)];
    return m_corpus->visit(hit.type, hit.index, [](const auto& r) { return dateOf(r); });
}

QList<SearchResultItem> SearchResults::toList() const {
    QList<SearchResultItem> out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

// ---- RecordSearchIndex

RecordSearchIndex::RecordSearchIndex() : m_corpus(std::make_shared<detail::SearchCorpus>()) {}

RecordSearchIndex::~RecordSearchIndex() = default;

namespace {

template <class T>
bool refresh(std::shared_ptr<const detail::KindIndex<T>>& kind, const QList<T>& list) {
    if (kind->indexes(list))
        return false;
    auto fresh = std::make_shared<detail::KindIndex<T>>();
    fresh->list = list;
    fresh->text.build(fresh->list);
    kind = std::move(fresh);
    return true;
}

} // namespace

void RecordSearchIndex::update(const QList<Device>& devices, const QList<Appointment>& appointments,
                               const QList<Quote>& quotes,
                               const QList<DeviceTransaction>& transactions) {
    // Results handed out earlier keep the corpus they were made from.
    auto corpus = std::make_shared<detail::SearchCorpus>(*m_corpus);
    bool changed = false;
    auto count = [&](bool rebuilt, SearchType type) {
        if (rebuilt) {
            ++m_buildCounts[std::size_t(type)];
            changed = true;
        }
    };
    count(refresh(corpus->devices, devices), SearchType::service);
    count(refresh(corpus->appointments, appointments), SearchType::appointment);
    count(refresh(corpus->quotes, quotes), SearchType::quote);
    count(refresh(corpus->transactions, transactions), SearchType::deviceTransaction);
    if (changed)
        m_corpus = std::move(corpus);
}

SearchResults RecordSearchIndex::search(const QString& query) const {
    SearchResults results;
    results.m_corpus = m_corpus;
    const QStringList pieces = RecordSearch::queryPieces(query);
    if (pieces.isEmpty())
        return results;

    std::array<std::vector<int>, kSearchTypeCount> positions;
    std::size_t total = 0;
    for (int type = 0; type < kSearchTypeCount; ++type) {
        positions[std::size_t(type)] = m_corpus->text(type).matching(pieces);
        total += positions[std::size_t(type)].size();
    }
    // Each kind's hits are already newest first: merge them, the earlier kind first on a tie.
    // Plain pointers again: this loop runs once per hit.
    struct Run {
        const int* next;
        const int* end;
        const qint64* keys;
        const int* listIndex;
    };
    std::array<Run, kSearchTypeCount> runs;
    for (int type = 0; type < kSearchTypeCount; ++type) {
        const auto& own = positions[std::size_t(type)];
        const detail::TextIndex& text = m_corpus->text(type);
        runs[std::size_t(type)] = {own.data(), own.data() + own.size(), text.keys.data(),
                                   text.listIndex.data()};
    }
    results.m_hits.resize(total);
    SearchResults::Hit* out = results.m_hits.data();
    Run* run = runs.data();
    for (;;) {
        int best = -1;
        qint64 bestKey = 0;
        for (int type = 0; type < kSearchTypeCount; ++type) {
            if (run[type].next == run[type].end)
                continue;
            const qint64 key = run[type].keys[*run[type].next];
            if (best < 0 || key > bestKey) {
                best = type;
                bestKey = key;
            }
        }
        if (best < 0)
            break;
        *out++ = {static_cast<unsigned char>(best), run[best].listIndex[*run[best].next++]};
    }
    return results;
}

} // namespace selvano
