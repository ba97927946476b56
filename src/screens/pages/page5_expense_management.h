#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The expense page.
// The main screen builds a new instance each time its rail item is chosen.
class ExpenseManagement : public QWidget {
    Q_OBJECT

public:
    ExpenseManagement(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
