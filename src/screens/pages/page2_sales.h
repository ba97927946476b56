#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The sales page: product grid, cart and checkout.
// The main screen builds a new instance each time its rail item is chosen.
class SalesPage : public QWidget {
    Q_OBJECT

public:
    SalesPage(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
