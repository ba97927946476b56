#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The quotes page.
// The main screen builds a new instance each time its rail item is chosen.
class QuotesPage : public QWidget {
    Q_OBJECT

public:
    QuotesPage(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
