#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The stock page: products, stock counts and labels.
// The main screen builds a new instance each time its rail item is chosen.
class StokManagementPage : public QWidget {
    Q_OBJECT

public:
    StokManagementPage(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
