#include "screens/pages/campaign/recipient_cache.h"

#include "providers/app_provider.h"

#include <algorithm>

namespace selvano {

namespace {
const QString kCacheName = QStringLiteral("campaignRecipientCache");
} // namespace

RecipientCache& RecipientCache::of(AppProvider& provider) {
    if (auto* cache = provider.findChild<QObject*>(kCacheName, Qt::FindDirectChildrenOnly))
        return *static_cast<RecipientCache*>(cache);
    return *new RecipientCache(provider);
}

RecipientCache::RecipientCache(AppProvider& provider) : QObject(&provider), m_provider(provider) {
    setObjectName(kCacheName);
    // Connected before any page that asks for the cache: it forgets before they read again.
    connect(&provider, &AppProvider::changed, this, &RecipientCache::clear);
}

std::shared_ptr<const RecipientSearch> RecipientCache::category(RecipientCategory category) {
    const auto at =
        size_t(std::find(kRecipientCategories.begin(), kRecipientCategories.end(), category) -
               kRecipientCategories.begin());
    if (m_lists[at])
        return m_lists[at];
    if (category == RecipientCategory::Service) {
        // The service jobs are walked first for "all": its first customers are these.
        m_lists[at] = std::make_shared<RecipientSearch>(
            this->category(RecipientCategory::All)->serviceJobsPart());
    } else {
        const CampaignSources sources{m_provider.devices(), m_provider.appointments(),
                                      m_provider.deviceTransactions(), m_provider.quotes()};
        m_lists[at] = std::make_shared<RecipientSearch>(RecipientSearch::draw(sources, category));
    }
    return m_lists[at];
}

void RecipientCache::clear() {
    m_lists = {};
}

} // namespace selvano
