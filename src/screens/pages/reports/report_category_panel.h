#pragma once

#include "services/report_calculations.h"

#include <QFrame>
#include <QList>

class QPushButton;

namespace selvano {

// The reports' category choice: a white panel headed "Kategori" with one button per
// category, stacked in button order. The chosen one is filled with its colour and labelled
// in bold white; the others are tinted and labelled in their colour.
class ReportCategoryPanel : public QFrame {
    Q_OBJECT

public:
    explicit ReportCategoryPanel(QWidget* parent = nullptr);

    void setChosen(ReportCategory category);
    // "categoryButton_" + the category's position in button order.
    QPushButton* button(ReportCategory category) const { return m_buttons.value(int(category)); }

signals:
    // A button was pressed, the chosen one too.
    void categoryChosen(ReportCategory category);

private:
    QList<QPushButton*> m_buttons;
};

} // namespace selvano
