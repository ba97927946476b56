#include "screens/pages/page4_campaign_messaging.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

CampaignMessaging::CampaignMessaging(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("CampaignMessaging"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(QStringLiteral("Kampanya Oluştur"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch(1);
}

} // namespace selvano
