#include "services/campaign_recipients.h"

#include "services/click_to_chat.h"
#include "services/record_search.h"
#include "utils/phone.h"

#include <QStringMatcher>

#include <algorithm>
#include <vector>

namespace selvano {

QString CampaignRecipient::rowText() const {
    return name + QStringLiteral(" (") + phone + QStringLiteral(")");
}

QString recipientCategoryKey(RecipientCategory category) {
    switch (category) {
    case RecipientCategory::All:
        return QStringLiteral("all");
    case RecipientCategory::Service:
        return QStringLiteral("service");
    case RecipientCategory::Appointment:
        return QStringLiteral("appointment");
    case RecipientCategory::Transaction:
        return QStringLiteral("transaction");
    case RecipientCategory::Quote:
        break;
    }
    return QStringLiteral("quote");
}

std::optional<RecipientCategory> recipientCategoryFromKey(const QString& key) {
    for (RecipientCategory c : kRecipientCategories)
        if (recipientCategoryKey(c) == key)
            return c;
    return std::nullopt;
}

namespace {

// Ends each recipient's text in the folded search texts; a query never holds it.
constexpr QChar kRecordEnd = QChar(0x1E);

// Appends the customers of the lists that no earlier record named. Runs over every record of
// four lists at each reload: a number of up to 17 digits is told apart by its value and length
// packed into one integer (no text made or hashed for a customer met before); only a longer one
// is kept as its digits.
class RecipientCollector {
public:
    // With fold, the search texts of the recipients are folded as they are met (their text is
    // at hand then), as RecipientSearch folds them.
    RecipientCollector(qsizetype expected, bool fold) : m_fold(fold) {
        m_seen.reserve(expected);
        m_out.reserve(expected);
        if (m_fold) {
            m_folded.reserve(expected * 32);
            m_ends.reserve(size_t(expected));
        }
    }

    void add(const QString& name, const QString& phone) {
        const char16_t* text = QStringView(phone).utf16();
        const qsizetype length = phone.size();
        quint64 value = 0;
        int digits = 0;
        char16_t leading[3] = {};
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = text[i];
            if (c >= u'0' && c <= u'9') {
                if (digits < 3)
                    leading[digits] = c;
                if (value < kPackLimit) // past it the number has too many digits to pack
                    value = value * 10 + quint64(c - u'0');
                ++digits;
            }
        }
        if (digits == 0)
            return;
        // Told apart by the digits the link uses, so "0532 000 00 00" and "+90 532 000 00 00"
        // are one customer: the zeros it drops add nothing to the value, the 90 goes before it.
        const InternationalForm form =
            internationalForm(digits, QStringView(leading, std::min(digits, 3)));
        digits -= form.droppedZeros;
        if (form.addsCountryCode) {
            value += 90 * power10(digits);
            digits += 2;
        }
        QString id;
        if (digits <= kPackedDigits) {
            if (!m_seen.insert(value << 5 | quint64(digits)))
                return;
            id = chatDigits(phone);
        } else {
            id = chatDigits(phone);
            const qsizetype before = m_seenLong.size();
            m_seenLong.insert(id);
            if (m_seenLong.size() == before)
                return;
        }
        m_out.append({std::move(id), name, phone});
        if (m_fold)
            foldText(name, phone);
    }
    template <class List, class Phone> void addAll(const List& list, Phone phoneOf) {
        for (const auto& record : list)
            add(record.customerName, phoneOf(record));
    }
    qsizetype count() const { return m_out.size(); }
    QList<CampaignRecipient> take() {
        if (m_out.size() < m_out.capacity() / 4 * 3)
            m_out.squeeze();
        return std::move(m_out);
    }
    QString takeFolded() {
        if (m_folded.size() < m_folded.capacity() / 4 * 3)
            m_folded.squeeze();
        return std::move(m_folded);
    }
    std::vector<qsizetype> takeEnds() { return std::move(m_ends); }

private:
    // 10^17 · 32 stays below 2^64: the value and a five-bit length fit one integer (never 0).
    static constexpr int kPackedDigits = 17;
    static constexpr quint64 kPackLimit = 100'000'000'000'000'000ULL; // 10^17

    static quint64 power10(int exponent) {
        quint64 p = 1;
        while (exponent-- > 0)
            p *= 10;
        return p;
    }

    // The packed numbers met: open addressing over a table at least twice the records.
    class PackedSet {
    public:
        void reserve(qsizetype count) {
            size_t size = 16;
            while (size < size_t(count) * 2)
                size *= 2;
            m_slots.assign(size, 0);
        }
        // False when the key was there already.
        bool insert(quint64 key) {
            if (2 * (m_count + 1) > m_slots.size())
                grow();
            const size_t mask = m_slots.size() - 1;
            for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
                if (m_slots[i] == key)
                    return false;
                if (m_slots[i] == 0) {
                    m_slots[i] = key;
                    ++m_count;
                    return true;
                }
            }
        }

    private:
        static size_t hash(quint64 key) {
            key ^= key >> 33;
            key *= 0xff51afd7ed558ccdULL;
            key ^= key >> 33;
            return size_t(key);
        }
        void grow() {
            std::vector<quint64> old = std::move(m_slots);
            m_slots.assign(std::max<size_t>(16, old.size() * 2), 0);
            m_count = 0;
            for (quint64 key : old)
                if (key != 0)
                    insert(key);
        }
        std::vector<quint64> m_slots;
        size_t m_count = 0;
    };

    // The recipient's text at the end of the folded texts: name, a line break, phone, the end.
    void foldText(const QString& name, const QString& phone) {
        const qsizetype at = m_folded.size();
        m_folded.resize(at + name.size() + phone.size() + 2);
        char16_t* out = reinterpret_cast<char16_t*>(m_folded.data());
        qsizetype end = at + RecordSearch::normalizeInto(name, out + at);
        out[end++] = u'\n';
        end += RecordSearch::normalizeInto(phone, out + end);
        m_ends.push_back(end);
        out[end++] = kRecordEnd.unicode();
        m_folded.truncate(end);
    }

    PackedSet m_seen;
    QSet<QString> m_seenLong;
    QList<CampaignRecipient> m_out;
    bool m_fold;
    QString m_folded;
    std::vector<qsizetype> m_ends;
};

bool wants(RecipientCategory chosen, RecipientCategory own) {
    return chosen == RecipientCategory::All || chosen == own;
}

bool isNumberQuery(const QString& query) {
    bool digit = false;
    for (QChar c : query) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!c.isSpace() && !QStringLiteral("+-()").contains(c))
            return false;
    }
    return digit;
}

} // namespace

namespace {

// Every record of the category's lists in order through the collector; returns how many
// recipients came from the service jobs (walked first).
qsizetype collect(const CampaignSources& sources, RecipientCategory category,
                  RecipientCollector& collector) {
    if (wants(category, RecipientCategory::Service))
        collector.addAll(sources.devices,
                         [](const Device& d) -> const QString& { return d.phone; });
    const qsizetype fromServiceJobs = collector.count();
    if (wants(category, RecipientCategory::Appointment))
        collector.addAll(sources.appointments,
                         [](const Appointment& a) -> const QString& { return a.phone; });
    if (wants(category, RecipientCategory::Transaction))
        collector.addAll(
            sources.deviceTransactions,
            [](const DeviceTransaction& t) -> const QString& { return t.customerPhone; });
    if (wants(category, RecipientCategory::Quote))
        collector.addAll(sources.quotes, [](const Quote& q) -> const QString& { return q.phone; });
    return fromServiceJobs;
}

qsizetype recordsOf(const CampaignSources& sources, RecipientCategory category) {
    qsizetype count = 0;
    if (wants(category, RecipientCategory::Service))
        count += sources.devices.size();
    if (wants(category, RecipientCategory::Appointment))
        count += sources.appointments.size();
    if (wants(category, RecipientCategory::Transaction))
        count += sources.deviceTransactions.size();
    if (wants(category, RecipientCategory::Quote))
        count += sources.quotes.size();
    return count;
}

} // namespace

QList<CampaignRecipient> campaignRecipients(const CampaignSources& sources,
                                            RecipientCategory category) {
    RecipientCollector collector(recordsOf(sources, category), false);
    collect(sources, category, collector);
    return collector.take();
}

int recipientCategoryCount(const CampaignSources& sources, RecipientCategory category) {
    switch (category) {
    case RecipientCategory::All:
        return int(campaignRecipients(sources, category).size());
    case RecipientCategory::Service:
        return int(sources.devices.size());
    case RecipientCategory::Appointment:
        return int(sources.appointments.size());
    case RecipientCategory::Transaction:
        return int(sources.deviceTransactions.size());
    case RecipientCategory::Quote:
        break;
    }
    return int(sources.quotes.size());
}

QString recipientCategoryLabel(const CampaignSources& sources, RecipientCategory category) {
    return recipientCategoryLabel(category, recipientCategoryCount(sources, category));
}

QString recipientCategoryLabel(RecipientCategory category, int count) {
    QString label;
    switch (category) {
    case RecipientCategory::All:
        label = QStringLiteral("Tüm Müşteriler");
        break;
    case RecipientCategory::Service:
        label = QStringLiteral("Hizmet Kaydı Müşterileri");
        break;
    case RecipientCategory::Appointment:
        label = QStringLiteral("Randevu Müşterileri");
        break;
    case RecipientCategory::Transaction:
        label = QStringLiteral("Alım Satım Müşterileri");
        break;
    case RecipientCategory::Quote:
        label = QStringLiteral("Teklif Müşterileri");
        break;
    }
    return label + QStringLiteral(" (%1)").arg(count);
}

bool recipientMatches(const CampaignRecipient& recipient, const QString& query) {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QString folded = RecordSearch::normalize(trimmed);
    if (RecordSearch::normalize(recipient.name).contains(folded) ||
        RecordSearch::normalize(recipient.phone).contains(folded))
        return true;
    // A number typed another way than stored ("0555 111" for "+90555111…") still finds it.
    return isNumberQuery(trimmed) && recipient.id.contains(phoneDigits(trimmed));
}

QList<CampaignRecipient> filterRecipients(const QList<CampaignRecipient>& recipients,
                                          const QString& query, const QSet<QString>& selected,
                                          bool selectedOnly) {
    return RecipientSearch(recipients).filter(query, selected, selectedOnly);
}

RecipientSearch RecipientSearch::draw(const CampaignSources& sources, RecipientCategory category) {
    RecipientCollector collector(recordsOf(sources, category), true);
    RecipientSearch search;
    search.m_fromServiceJobs = collect(sources, category, collector);
    search.m_recipients = collector.take();
    search.m_count = search.m_recipients.size();
    search.m_folded = collector.takeFolded();
    search.m_ends = collector.takeEnds();
    search.m_foldedReady = true;
    return search;
}

RecipientSearch RecipientSearch::serviceJobsPart() const {
    RecipientSearch part;
    part.m_recipients = m_recipients;
    part.m_count = m_fromServiceJobs;
    part.m_fromServiceJobs = m_fromServiceJobs;
    if (m_foldedReady) {
        // The texts of the part are the start of the whole's: the same folded string, the
        // search stops at the part's last end.
        part.m_folded = m_folded;
        part.m_ends.assign(m_ends.begin(), m_ends.begin() + m_fromServiceJobs);
        part.m_foldedReady = true;
    }
    return part;
}

void RecipientSearch::prepare() const {
    if (!m_foldedReady)
        foldTexts();
}

void RecipientSearch::foldTexts() const {
    // One text of every recipient (name, a line break, phone, the record end), copied into one
    // string and folded there in one go: one allocation, and long runs the folding takes fast.
    qsizetype total = 0;
    for (qsizetype i = 0; i < m_count; ++i)
        total += m_recipients[i].name.size() + m_recipients[i].phone.size() + 2;
    m_folded = QString(total, Qt::Uninitialized);
    m_ends.clear();
    m_ends.reserve(size_t(m_count));
    char16_t* out = reinterpret_cast<char16_t*>(m_folded.data());
    qsizetype at = 0;
    const auto put = [&](const QString& text) {
        std::copy_n(QStringView(text).utf16(), text.size(), out + at);
        at += text.size();
    };
    for (qsizetype i = 0; i < m_count; ++i) {
        const CampaignRecipient& r = m_recipients[i];
        put(r.name);
        out[at++] = u'\n';
        put(r.phone);
        m_ends.push_back(at);
        out[at++] = kRecordEnd.unicode();
    }
    const qsizetype folded = RecordSearch::normalizeInto(QStringView(out, at), out);
    m_folded.truncate(folded);
    if (folded != at) {
        // A pair of surrogates folded to one unit: the ends moved.
        m_ends.clear();
        const QStringView text(m_folded);
        for (qsizetype end = text.indexOf(kRecordEnd); end >= 0;
             end = text.indexOf(kRecordEnd, end + 1))
            m_ends.push_back(end);
    }
    m_foldedReady = true;
}

QList<CampaignRecipient> RecipientSearch::filter(const QString& query,
                                                 const QSet<QString>& selected,
                                                 bool selectedOnly) const {
    QList<CampaignRecipient> out;
    const std::vector<int> rows = matching(query, selected, selectedOnly);
    out.reserve(qsizetype(rows.size()));
    for (int i : rows)
        out.append(m_recipients[i]);
    return out;
}

std::vector<int> RecipientSearch::matching(const QString& query, const QSet<QString>& selected,
                                           bool selectedOnly) const {
    const QString trimmed = query.trimmed();
    const auto wanted = [&](const CampaignRecipient& r) {
        return !selectedOnly || selected.contains(r.id);
    };
    std::vector<int> out;
    const qsizetype count = m_count;
    if (trimmed.isEmpty()) {
        out.reserve(size_t(selectedOnly ? selected.size() : count));
        for (qsizetype i = 0; i < count; ++i)
            if (wanted(m_recipients[i]))
                out.push_back(int(i));
        return out;
    }
    const QString folded = RecordSearch::normalize(trimmed);
    // The prepared text joins name and phone with a line break and ends each recipient with a
    // record end, which a query (one line) never holds; any other query is compared as
    // recipientMatches compares it.
    if (folded.contains(QLatin1Char('\n')) || folded.contains(kRecordEnd)) {
        for (qsizetype i = 0; i < count; ++i)
            if (wanted(m_recipients[i]) && recipientMatches(m_recipients[i], query))
                out.push_back(int(i));
        return out;
    }
    if (!m_foldedReady)
        foldTexts();
    const bool number = isNumberQuery(trimmed);
    const QString digits = number ? phoneDigits(trimmed) : QString();
    // The texts that hold the query, found by scanning the one folded text (a hit skips to the
    // next recipient), merged in order with those whose digits hold a typed number.
    const QStringView haystack(m_folded);
    // One letter is found fastest on its own; a longer query by a matcher made once.
    const QStringMatcher matcher(folded);
    const auto find = [&](qsizetype from) {
        return folded.size() == 1 ? haystack.indexOf(folded.front(), from)
                                  : matcher.indexIn(haystack, from);
    };
    qsizetype next = 0; // the first recipient not yet passed
    for (qsizetype at = find(0); at >= 0;) {
        for (; next < count && m_ends[size_t(next)] < at; ++next)
            if (number && wanted(m_recipients[next]) && m_recipients[next].id.contains(digits))
                out.push_back(int(next));
        if (next >= count)
            break; // past the last recipient of a part
        if (wanted(m_recipients[next]))
            out.push_back(int(next));
        at = find(m_ends[size_t(next)] + 1);
        ++next;
    }
    for (; number && next < count; ++next)
        if (wanted(m_recipients[next]) && m_recipients[next].id.contains(digits))
            out.push_back(int(next));
    return out;
}

QList<CampaignRecipient> selectedRecipients(const CampaignSources& sources,
                                            RecipientCategory category,
                                            const QSet<QString>& selected) {
    return filterRecipients(campaignRecipients(sources, category), QString(), selected, true);
}

QString campaignMessageFor(const QString& message, const CampaignRecipient& recipient) {
    QString text = message;
    text.replace(kCampaignNameVariable, recipient.name);
    return text.simplified();
}

QString campaignLink(const QString& message, const CampaignRecipient& recipient) {
    return clickToChatLink(recipient.id, campaignMessageFor(message, recipient));
}

} // namespace selvano
