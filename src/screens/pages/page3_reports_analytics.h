#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The reports page.
// The main screen builds a new instance each time its rail item is chosen.
class ReportsAnalytics : public QWidget {
    Q_OBJECT

public:
    ReportsAnalytics(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
