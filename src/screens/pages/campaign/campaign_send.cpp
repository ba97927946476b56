#include "screens/pages/campaign/campaign_send.h"

#include "services/click_to_chat.h"
#include "widgets/page_action.h"

#include <QCoreApplication>
#include <QTimer>

namespace selvano {

CampaignSend* CampaignSend::start(QList<CampaignRecipient> recipients, MessageSource message) {
    auto* send = new CampaignSend(std::move(recipients), std::move(message));
    // From the event loop, so the caller connects finished() first.
    QTimer::singleShot(0, send, &CampaignSend::sendNext);
    return send;
}

CampaignSend::CampaignSend(QList<CampaignRecipient> recipients, MessageSource message)
    : QObject(QCoreApplication::instance()), m_recipients(std::move(recipients)),
      m_message(std::move(message)) {
    setObjectName(QStringLiteral("campaignSend"));
}

void CampaignSend::sendNext() {
    if (m_next >= m_recipients.size()) {
        emit finished(m_sent, m_failed);
        deleteLater();
        return;
    }
    const CampaignRecipient& recipient = m_recipients[m_next++];
    bool opened = false;
    // An opener's failure is logged by send() and counts as not opened; nothing else may
    // leave this step, which runs from the event loop.
    guardedSilent([&] {
        const QString text = campaignMessageFor(m_message ? m_message() : QString(), recipient);
        opened = ClickToChat::campaign().send(recipient.id, text) == ClickToChat::Result::Opened;
    });
    if (opened)
        ++m_sent;
    else
        ++m_failed;
    QTimer::singleShot(0, this, &CampaignSend::sendNext);
}

} // namespace selvano
