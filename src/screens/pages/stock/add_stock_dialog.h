#pragma once

#include "models/product.h"
#include "widgets/edit_dialog_frame.h"

class QLabel;
class QLineEdit;

namespace selvano {

class AppProvider;

// "Stok Ekle": adds a typed quantity to the stock the dialog showed when it opened. "Ekle"
// does nothing for an empty text or a quantity of 0 or less, and stores nothing for a text
// that is not a whole number or would make a stock larger than a product can hold (the
// reason shows under the input); the dialog stays open in each case and after a failed store.
class AddStockDialog : public EditDialogFrame {
    Q_OBJECT

public:
    AddStockDialog(AppProvider& provider, const Product& product, QWidget* parent = nullptr);

    QLineEdit* quantityInput() const { return m_quantity; }
    QLabel* problemLabel() const { return m_problem; }

protected:
    bool check() override;
    void store() override;

private:
    AppProvider& m_provider;
    const Product m_product; // as shown at opening: the addition counts from its stock
    int m_newStock = 0;
    qint64 m_added = 0;
    QLineEdit* m_quantity;
    QLabel* m_problem;
};

} // namespace selvano
