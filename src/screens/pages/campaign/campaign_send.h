#pragma once

#include "services/campaign_recipients.h"

#include <QList>
#include <QObject>

#include <functional>

namespace selvano {

// One campaign send: a click-to-chat link per recipient through the link seam, one after
// the other, each from its own turn of the event loop, so the page stays usable while the
// links go out and a message changed meanwhile reaches the later recipients. It belongs to the
// application, not to the page: when the page is left during a send, the remaining links still
// open. It deletes itself after finished().
class CampaignSend : public QObject {
    Q_OBJECT

public:
    // The message as it reads now; called once per recipient.
    using MessageSource = std::function<QString()>;

    // Starts the send with the first turn of the event loop; the object lives until it has
    // finished.
    static CampaignSend* start(QList<CampaignRecipient> recipients, MessageSource message);

    int sent() const { return m_sent; }
    int failed() const { return m_failed; }

signals:
    // Every link was tried: sent opened, failed were refused or failed to open.
    void finished(int sent, int failed);

private:
    CampaignSend(QList<CampaignRecipient> recipients, MessageSource message);
    void sendNext();

    QList<CampaignRecipient> m_recipients;
    MessageSource m_message;
    qsizetype m_next = 0;
    int m_sent = 0;
    int m_failed = 0;
};

} // namespace selvano
