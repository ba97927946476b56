#pragma once

#include "models/appointment.h"
#include "models/device.h"
#include "models/device_transaction.h"
#include "models/quote.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace selvano {

// The campaign page's recipients: customers drawn from the stored records, told apart by the
// digits their click-to-chat link uses (chatDigits), so one customer under two spellings of a
// number ("+90 555 111 22 33", "0555 111 22 33") is messaged once.

// The variable a campaign message carries for the recipient's name.
inline const QString kCampaignNameVariable = QStringLiteral("{müşteri_ismi}");

struct CampaignRecipient {
    QString id;    // the phone's chatDigits: what the selection holds and the link uses
    QString name;  // of the first record met with these digits
    QString phone; // that record's phone as stored

    // The recipient's row: name + " (" + phone + ")".
    QString rowText() const;
};

// In the order of the category dropdown.
enum class RecipientCategory { All, Service, Appointment, Transaction, Quote };
inline constexpr std::array<RecipientCategory, 5> kRecipientCategories = {
    RecipientCategory::All, RecipientCategory::Service, RecipientCategory::Appointment,
    RecipientCategory::Transaction, RecipientCategory::Quote};

// "all", "service", "appointment", "transaction", "quote" (the summary shows the key).
QString recipientCategoryKey(RecipientCategory category);
std::optional<RecipientCategory> recipientCategoryFromKey(const QString& key);

// The lists the recipients come from, as AppProvider holds them (newest first).
struct CampaignSources {
    QList<Device> devices{};
    QList<Appointment> appointments{};
    QList<DeviceTransaction> deviceTransactions{};
    QList<Quote> quotes{};
};

// The recipients of a category in the order first met: service jobs, appointments, device
// trades, quotes, each in list order. A record whose phone has no digit gives no recipient.
QList<CampaignRecipient> campaignRecipients(const CampaignSources& sources,
                                            RecipientCategory category);

// N of a category's dropdown label: the customers of "all"; the records of any other kind
// (so it can exceed the rows that category lists).
int recipientCategoryCount(const CampaignSources& sources, RecipientCategory category);
// "Tüm Müşteriler (N)", "Hizmet Kaydı Müşterileri (N)", "Randevu Müşterileri (N)",
// "Alım Satım Müşterileri (N)", "Teklif Müşterileri (N)".
QString recipientCategoryLabel(const CampaignSources& sources, RecipientCategory category);
// The same with N given (a page that has the category's count already).
QString recipientCategoryLabel(RecipientCategory category, int count);

// Whether a recipient matches the search: a query of blanks matches everyone; else the name
// or the phone holds the trimmed query, Turkish letters and case folded as the search page
// folds them, or the query is a number (digits with blanks, "+", "-", "(", ")") whose digits
// the recipient's digits hold.
bool recipientMatches(const CampaignRecipient& recipient, const QString& query);

// The shown rows: the recipients that match the query and, with selectedOnly, are selected.
QList<CampaignRecipient> filterRecipients(const QList<CampaignRecipient>& recipients,
                                          const QString& query, const QSet<QString>& selected,
                                          bool selectedOnly);

// A category's recipients with the texts the search compares folded once (by prepare, or at the
// first search that needs them), so a keystroke over tens of thousands of customers only
// compares (the campaign page's cache keeps one per category until the records change). filter
// gives what filterRecipients gives.
class RecipientSearch {
public:
    RecipientSearch() = default;
    explicit RecipientSearch(QList<CampaignRecipient> recipients)
        : m_recipients(std::move(recipients)), m_count(m_recipients.size()) {}
    // The category's recipients (campaignRecipients) with their texts folded as the records
    // are read: one walk over the lists.
    static RecipientSearch draw(const CampaignSources& sources, RecipientCategory category);
    // Of a search drawn for "all" (by draw): the customers of the service jobs, the service
    // category's recipients in its order (the jobs are walked first), sharing this search's
    // recipients and folded texts. Empty for a search made from a list.
    RecipientSearch serviceJobsPart() const;

    // The recipients searched are the first count() of list(), which a part shares with the
    // whole it was cut from; a row of matching() is a position in it.
    const QList<CampaignRecipient>& list() const { return m_recipients; }
    qsizetype count() const { return m_count; }
    // Folds the texts now rather than at the first search that needs them.
    void prepare() const;
    QList<CampaignRecipient> filter(const QString& query, const QSet<QString>& selected,
                                    bool selectedOnly) const;
    // The same rows as positions in list(), ascending: nothing is copied.
    std::vector<int> matching(const QString& query, const QSet<QString>& selected,
                              bool selectedOnly) const;

private:
    void foldTexts() const;

    QList<CampaignRecipient> m_recipients;
    qsizetype m_count = 0;
    qsizetype m_fromServiceJobs = 0; // of a search drawn: the recipients of the service jobs
    // Every recipient's name, a line break, its phone and a record end, folded, one after the
    // other; m_ends holds where each recipient's text ends.
    mutable QString m_folded;
    mutable std::vector<qsizetype> m_ends;
    mutable bool m_foldedReady = false;
};

// The recipients a send goes to: those of the category whose id is selected, in category
// order (search and "selected only" do not apply; ids no longer in the category are ignored).
QList<CampaignRecipient> selectedRecipients(const CampaignSources& sources,
                                            RecipientCategory category,
                                            const QSet<QString>& selected);

// The text a recipient receives: every kCampaignNameVariable replaced by the name, then each
// run of white space (line breaks and tabs too) made one blank, then trimmed.
QString campaignMessageFor(const QString& message, const CampaignRecipient& recipient);
// The click-to-chat link of that text for the recipient's digits.
QString campaignLink(const QString& message, const CampaignRecipient& recipient);

} // namespace selvano
