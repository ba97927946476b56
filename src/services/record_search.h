#pragma once

#include "models/appointment.h"
#include "models/device.h"
#include "models/device_transaction.h"
#include "models/quote.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <variant>
#include <vector>

namespace selvano {

// The kinds of hit, in walk order.
enum class SearchType { service, appointment, quote, deviceTransaction };
inline constexpr int kSearchTypeCount = 4;

using SearchRecord = std::variant<Device, Appointment, Quote, DeviceTransaction>;

struct SearchResultItem {
    SearchType type = SearchType::service;
    QString id;
    QString title;
    QString subtitle;
    QDateTime date; // the sort key
    SearchRecord record;
};

// The record texts and the matching rule of the search page.
struct RecordSearch {
    // Case and Turkish letters folded: every letter by its one-to-one lower case (so I and
    // İ both give i, where QString::toLower gives İ an extra combining dot), then ı, ş, ğ,
    // ü, ö and ç to i, s, g, u, o and c. Independent of the locale.
    static QString normalize(QStringView text);
    // The same folding written at out, which has room for text.size() units (folding never
    // lengthens a text) and may be the text's own storage; returns the units written.
    static qsizetype normalizeInto(QStringView text, char16_t* out);
    // The entries whose trimmed text is not empty, untrimmed, joined with one blank each.
    static QString buildSearchText(const QStringList& parts);
    // The text form of every value, in map order, joined with one blank each.
    static QString joinExtraFields(const JsonMap& extraFields);
    // Every word of the query occurs in the record text, after folding both.
    static bool matchesQuery(const QString& recordText, const QString& query);
    // The query's words after trimming and folding; none for a query of blanks.
    static QStringList queryPieces(const QString& query);

    static QString recordText(const Device& device);
    static QString recordText(const Appointment& appointment);
    static QString recordText(const Quote& quote);
    static QString recordText(const DeviceTransaction& transaction);

    static SearchResultItem resultItem(const Device& device);
    static SearchResultItem resultItem(const Appointment& appointment);
    static SearchResultItem resultItem(const Quote& quote);
    static SearchResultItem resultItem(const DeviceTransaction& transaction);
};

namespace detail {
struct SearchCorpus;
}

// The hits of one query, newest first. It keeps the lists it was made from, so it stays
// valid (and unchanged) when the provider reloads them.
class SearchResults {
public:
    SearchResults();

    int size() const { return int(m_hits.size()); }
    bool isEmpty() const { return m_hits.empty(); }

    SearchType type(int i) const { return SearchType(m_hits[std::size_t(i)].type); }
    // The full item with a copy of its record.
    SearchResultItem at(int i) const;
    // The same without copying the record (for drawing a row).
    QString id(int i) const;
    QString title(int i) const;
    QString subtitle(int i) const;
    QDateTime date(int i) const;

    QList<SearchResultItem> toList() const;

private:
    friend class RecordSearchIndex;
    struct Hit {
        unsigned char type;
        int index; // in the kind's list
    };
    std::shared_ptr<const detail::SearchCorpus> m_corpus;
    std::vector<Hit> m_hits;
};

// The folded record texts of the four lists, computed once per list: a list is indexed again
// only when it is no longer the one indexed (the index keeps a shared copy, so any change to
// the provider's list, in place or by replacement, gives it other data).
class RecordSearchIndex {
public:
    RecordSearchIndex();
    ~RecordSearchIndex();
    RecordSearchIndex(const RecordSearchIndex&) = delete;
    RecordSearchIndex& operator=(const RecordSearchIndex&) = delete;

    void update(const QList<Device>& devices, const QList<Appointment>& appointments,
                const QList<Quote>& quotes, const QList<DeviceTransaction>& transactions);

    // Nothing for a query that is empty after trimming; else every record that matches,
    // newest first, hits of equal date in walk order (service jobs, appointments, quotes,
    // device trades, each in list order).
    SearchResults search(const QString& query) const;

    // How many times the texts of a kind have been computed.
    int buildCount(SearchType type) const { return m_buildCounts[std::size_t(type)]; }

private:
    std::shared_ptr<const detail::SearchCorpus> m_corpus;
    std::array<int, kSearchTypeCount> m_buildCounts{};
};

} // namespace selvano
