#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The search page over service jobs, appointments, quotes and device trades.
// The main screen builds a new instance each time its rail item is chosen.
class SearchPage : public QWidget {
    Q_OBJECT

public:
    SearchPage(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
