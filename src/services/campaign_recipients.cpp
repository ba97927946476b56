#include "services/campaign_recipients.h"

#include "services/click_to_chat.h"
#include "services/record_search.h"
#include "utils/phone.h"

#include <algorithm>
#include <thread>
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

// Appends the customers of one list that no earlier record named.
class RecipientCollector {
public:
    void add(const QString& name, const QString& phone) {
        QString digits = phoneDigits(phone);
        if (digits.isEmpty() || m_seen.contains(digits))
            return;
        m_seen.insert(digits);
        m_out.append({std::move(digits), name, phone});
    }
    template <class List, class Phone> void addAll(const List& list, Phone phoneOf) {
        m_seen.reserve(m_seen.size() + list.size());
        for (const auto& record : list)
            add(record.customerName, phoneOf(record));
    }
    QList<CampaignRecipient> take() { return std::move(m_out); }

private:
    QSet<QString> m_seen;
    QList<CampaignRecipient> m_out;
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

QList<CampaignRecipient> campaignRecipients(const CampaignSources& sources,
                                            RecipientCategory category) {
    RecipientCollector collector;
    if (wants(category, RecipientCategory::Service))
        collector.addAll(sources.devices, [](const Device& d) { return d.phone; });
    if (wants(category, RecipientCategory::Appointment))
        collector.addAll(sources.appointments, [](const Appointment& a) { return a.phone; });
    if (wants(category, RecipientCategory::Transaction))
        collector.addAll(sources.deviceTransactions,
                         [](const DeviceTransaction& t) { return t.customerPhone; });
    if (wants(category, RecipientCategory::Quote))
        collector.addAll(sources.quotes, [](const Quote& q) { return q.phone; });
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

void RecipientSearch::foldTexts() const {
    const qsizetype count = m_recipients.size();
    m_folded = QStringList(count);
    QString* out = m_folded.data(); // every thread writes its own slots of this one copy
    const auto fold = [this, out](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            out[i] = RecordSearch::normalize(m_recipients[i].name) + QLatin1Char('\n') +
                     RecordSearch::normalize(m_recipients[i].phone);
    };
    // Tens of thousands of customers are folded by several threads, each over its own range
    // (folding only reads the recipients and writes its own slots).
    constexpr qsizetype kPerThread = 8192;
    const qsizetype threads = std::clamp<qsizetype>(
        count / kPerThread, 1,
        std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, 8));
    if (threads == 1) {
        fold(0, count);
        return;
    }
    std::vector<std::thread> workers;
    const qsizetype chunk = (count + threads - 1) / threads;
    for (qsizetype t = 0; t < threads; ++t)
        workers.emplace_back(fold, t * chunk, std::min(count, (t + 1) * chunk));
    for (std::thread& worker : workers)
        worker.join();
}

QList<CampaignRecipient> RecipientSearch::filter(const QString& query,
                                                 const QSet<QString>& selected,
                                                 bool selectedOnly) const {
    const QString trimmed = query.trimmed();
    const auto wanted = [&](const CampaignRecipient& r) {
        return !selectedOnly || selected.contains(r.id);
    };
    QList<CampaignRecipient> out;
    const QString folded = RecordSearch::normalize(trimmed);
    // The prepared text joins name and phone with a line break, which a query (one line)
    // never holds; any other query is compared as recipientMatches compares it.
    if (trimmed.isEmpty() || folded.contains(QLatin1Char('\n'))) {
        for (const auto& r : m_recipients)
            if (wanted(r) && recipientMatches(r, query))
                out.append(r);
        return out;
    }
    if (m_folded.size() != m_recipients.size())
        foldTexts();
    const bool number = isNumberQuery(trimmed);
    const QString digits = number ? phoneDigits(trimmed) : QString();
    for (qsizetype i = 0; i < m_recipients.size(); ++i) {
        const CampaignRecipient& r = m_recipients[i];
        if (wanted(r) && (m_folded[i].contains(folded) || (number && r.id.contains(digits))))
            out.append(r);
    }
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
