#include "screens/pages/campaign/campaign_send.h"

#include "services/click_to_chat.h"
#include "widgets/page_action.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace selvano {

namespace {
QPointer<CampaignSend> g_running;
} // namespace

CampaignSend* CampaignSend::running() {
    return g_running && !g_running->m_finished ? g_running.data() : nullptr;
}

CampaignSend* CampaignSend::start(QList<CampaignRecipient> recipients, MessageSource message) {
    auto* send = new CampaignSend(std::move(recipients), std::move(message));
    g_running = send;
    // From the event loop, so the caller connects finished() first.
    QTimer::singleShot(0, send, [send] {
        if (send->m_finished)
            return;
        send->sendNext();
        if (!send->m_finished)
            send->m_timer.start();
    });
    return send;
}

CampaignSend::CampaignSend(QList<CampaignRecipient> recipients, MessageSource message)
    : QObject(QCoreApplication::instance()), m_recipients(std::move(recipients)),
      m_message(std::move(message)) {
    setObjectName(QStringLiteral("campaignSend"));
    m_timer.setInterval(kInterval);
    connect(&m_timer, &ClockTimer::timeout, this, &CampaignSend::sendNext);
}

void CampaignSend::stop() {
    if (m_finished)
        return;
    m_timer.stop();
    m_finished = true;
    QTimer::singleShot(0, this, &CampaignSend::finish);
}

void CampaignSend::finish() {
    m_timer.stop();
    emit finished(m_sent, m_failed, notSent());
    deleteLater();
}

void CampaignSend::sendNext() {
    if (m_finished)
        return;
    if (m_next >= m_recipients.size()) {
        m_finished = true;
        finish();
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
    emit progressed(m_sent, m_failed);
    // The last link's results need no wait (a stop from progressed() has its own finish).
    if (!m_finished && m_next >= m_recipients.size()) {
        m_finished = true;
        finish();
    }
}

} // namespace selvano
