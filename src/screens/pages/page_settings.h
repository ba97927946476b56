#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The settings page: company, forms, staff, categories and data.
// The main screen builds a new instance each time its rail item is chosen.
class Settings : public QWidget {
    Q_OBJECT

public:
    Settings(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
