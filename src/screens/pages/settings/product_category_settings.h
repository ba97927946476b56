#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace selvano {

class AppProvider;
class FlowLayout;

// The product category section of the settings page: the input row and one chip per name.
class ProductCategorySettings : public QWidget {
    Q_OBJECT

public:
    explicit ProductCategorySettings(AppProvider& provider, QWidget* parent = nullptr);

private:
    void redrawChips();
    void addCategory();
    void removeCategory(const QString& name);

    AppProvider& m_provider;
    QLabel* m_readFailure;
    QLineEdit* m_input;
    FlowLayout* m_chips;
};

} // namespace selvano
