#pragma once

#include "platform/clock.h"
#include "services/campaign_recipients.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <functional>

namespace selvano {

// One campaign send: a click-to-chat link per recipient through the link seam, one after
// the other at a pace a desktop can take (each link opens a browser tab or a chat window), so
// the page stays usable while the links go out and a message changed meanwhile reaches the
// later recipients. It belongs to the application, not to the page: when the page is left
// during a send, the remaining links still open. It deletes itself after finished().
class CampaignSend : public QObject {
    Q_OBJECT

public:
    // The message as it reads now; called once per recipient.
    using MessageSource = std::function<QString()>;

    // Between two links: about three a second.
    static constexpr std::chrono::milliseconds kInterval{300};

    // Starts the send with the first turn of the event loop (the first link goes then, each
    // next one an interval later); the object lives until it has finished.
    static CampaignSend* start(QList<CampaignRecipient> recipients, MessageSource message);
    // The send still running, if any: a campaign page built meanwhile shows its progress and
    // its "Durdur".
    static CampaignSend* running();

    int total() const { return int(m_recipients.size()); }
    int sent() const { return m_sent; }
    int failed() const { return m_failed; }
    // Recipients whose link was not tried (after a stop).
    int notSent() const { return total() - m_sent - m_failed; }

    // No further link: finished() follows from the event loop with what was sent so far.
    void stop();

signals:
    // After each link tried.
    void progressed(int sent, int failed);
    // Every link was tried, or the send was stopped: sent opened, failed were refused or
    // failed to open, notSent were not tried.
    void finished(int sent, int failed, int notSent);

private:
    CampaignSend(QList<CampaignRecipient> recipients, MessageSource message);
    void sendNext();
    void finish();

    QList<CampaignRecipient> m_recipients;
    MessageSource m_message;
    ClockTimer m_timer; // the pace, on the program's clock
    qsizetype m_next = 0;
    int m_sent = 0;
    int m_failed = 0;
    bool m_finished = false;
};

} // namespace selvano
