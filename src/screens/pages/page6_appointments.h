#pragma once

#include <QWidget>

namespace selvano {

class AppProvider;

// The appointments page.
// The main screen builds a new instance each time its rail item is chosen.
class Appointments : public QWidget {
    Q_OBJECT

public:
    Appointments(AppProvider& provider, QWidget* parent = nullptr);

private:
    AppProvider& m_provider;
};

} // namespace selvano
