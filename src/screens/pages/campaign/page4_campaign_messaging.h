#pragma once

#include "services/campaign_recipients.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace selvano {

class AppProvider;
class CampaignSend;
class Chip;
class FilterBar;
class MessageInput;
class RecipientCache;
class RecipientListModel;
class RecipientListView;

// The campaign page: customers drawn from the service jobs, appointments, device trades and
// quotes, narrowed by a category and a search and ticked; one message, which may carry the
// customer's name, goes to each ticked customer as a click-to-chat link. Nothing is stored.
// The main screen builds a new instance each time its rail item is chosen.
class CampaignMessaging : public QWidget {
    Q_OBJECT

public:
    CampaignMessaging(AppProvider& provider, QWidget* parent = nullptr);

    // The view state.
    RecipientCategory category() const { return m_category; }
    const QSet<QString>& selectedIds() const { return m_selected; }
    bool selectAll() const { return m_selectAll; }
    bool showSelectedOnly() const { return m_showSelectedOnly; }
    // The rows the list shows (the model's rows, in order).
    int shownCount() const;
    RecipientListModel* recipientModel() const { return m_model; }
    // A send runs (from "Kampanyayı Gönder" to its results).
    bool sending() const { return m_sending; }
    // Up to this many chats are opened without a question.
    static constexpr int kUnaskedSendLimit = 20;
    // The sections stand side by side (a wide window) rather than one below the other.
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTargetingSection();
    QWidget* buildMessageSection();
    QWidget* buildSummarySection();

    CampaignSources sources() const;
    // The category's recipients and the dropdown's counts from the provider's lists.
    void reloadRecipients();
    // The category's recipients alone (the counts do not follow the choice).
    void loadCategory();
    // The shown rows, the ticks, "Tümünü Seç (N)" and the summary.
    void refreshList();
    // The character counts.
    void refreshMessage();
    void updateLayout();

    void chooseCategory(int index);
    void tick(const QString& id, bool ticked);
    void setSelectAll(bool on);
    void setShowSelectedOnly(bool on);
    void sendCampaign();
    void attachSend(CampaignSend* send);
    void showProgress(int sent, int failed);
    void sendFinished(int sent, int failed, int notSent);

    AppProvider& m_provider;
    // Made before the page listens to the provider, so it forgets its lists before the page
    // reads them again.
    RecipientCache& m_cache;

    // View state, dropped when the page is left.
    RecipientCategory m_category = RecipientCategory::All;
    QSet<QString> m_selected;
    bool m_selectAll = false;
    bool m_showSelectedOnly = false;
    bool m_sending = false;
    std::shared_ptr<const RecipientSearch> m_recipients; // of the category, from the cache
    bool m_redrawn = false; // the category's recipients were drawn again from changed lists

    QBoxLayout* m_sections = nullptr;
    QWidget* m_targeting = nullptr;
    QWidget* m_messageColumn = nullptr;

    // Targeting.
    QComboBox* m_categoryBox = nullptr;
    FilterBar* m_search = nullptr;
    Chip* m_selectedOnlyChip = nullptr;
    QCheckBox* m_selectAllCheck = nullptr;
    RecipientListModel* m_model = nullptr;
    RecipientListView* m_list = nullptr;

    // Message.
    MessageInput* m_message = nullptr;
    QLabel* m_characterCount = nullptr;

    // Summary.
    QLabel* m_summarySelected = nullptr;
    QLabel* m_summaryCategory = nullptr;
    QLabel* m_summaryLength = nullptr;
    QPushButton* m_sendButton = nullptr;
    QLabel* m_sendProgress = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPointer<CampaignSend> m_send; // the page's send while it runs
};

} // namespace selvano
