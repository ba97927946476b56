#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The service page: intake, status cards and the job list.
// The main screen builds a new instance each time its rail item is chosen.
class ServiceDeviceManagement : public QWidget {
    Q_OBJECT

public:
    ServiceDeviceManagement(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
