#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The campaign page.
// The main screen builds a new instance each time its rail item is chosen.
class CampaignMessaging : public QWidget {
    Q_OBJECT

public:
    CampaignMessaging(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
