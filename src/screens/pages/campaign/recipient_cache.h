#pragma once

#include "services/campaign_recipients.h"

#include <QObject>

#include <array>
#include <memory>

namespace selvano {

class AppProvider;

// Each category's recipients drawn from the provider's lists, their search texts prepared, kept
// until the provider's next change: a visit of the campaign page, or a category chosen again,
// does not walk tens of thousands of records again. The provider notifies every change of its
// lists (changed()), and the cache forgets everything then. It holds only what it drew, never
// the provider's lists: a shared copy would make the provider copy a whole list at its next
// change of a row.
class RecipientCache : public QObject {
public:
    // The provider's cache, made (as its child) on first use.
    static RecipientCache& of(AppProvider& provider);

    // The category's recipients, drawn now if they are not kept.
    std::shared_ptr<const RecipientSearch> category(RecipientCategory category);
    void clear();

private:
    explicit RecipientCache(AppProvider& provider);

    AppProvider& m_provider;
    std::array<std::shared_ptr<const RecipientSearch>, kRecipientCategories.size()> m_lists;
};

} // namespace selvano
