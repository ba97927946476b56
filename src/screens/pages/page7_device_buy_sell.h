#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The device buy-and-sell page.
// The main screen builds a new instance each time its rail item is chosen.
class DeviceBuySell : public QWidget {
    Q_OBJECT

public:
    DeviceBuySell(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
