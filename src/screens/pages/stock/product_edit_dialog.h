#pragma once

#include "models/product.h"
#include "services/stock_entry.h"
#include "widgets/edit_dialog_frame.h"

#include <QStringList>

class QComboBox;
class QLineEdit;

namespace selvano {

class AppProvider;
class PhotoPicker;

// "Ürünü Düzenle": a product's photo, name, category, prices, stock and barcode (the
// description stays as stored). "Kaydet" refuses a text the user emptied ("Zorunlu alan") and
// a barcode another product has (saying which); a text or category that opened empty (stored
// empty or unreadable) and was left so keeps its stored value. Otherwise it stores the
// product through AppProvider, which deletes a replaced or removed photo only once the row is
// stored, so a failed save keeps the photo and the dialog keeps what was typed. A photo picked
// here is copied at once, and removed again when the dialog closes without storing it or
// another photo is picked.
class ProductEditDialog : public EditDialogFrame {
    Q_OBJECT

public:
    ProductEditDialog(AppProvider& provider, const Product& product, const QStringList& categories,
                      QWidget* parent = nullptr);

    ProductEntry entry() const;
    // The product as "Kaydet" stores it now; throws when a number cannot be read.
    Product changedProduct() const;
    PhotoPicker* photo() const { return m_photo; }

protected:
    bool check() override;
    void store() override;

private:
    AppProvider& m_provider;
    Product m_product;
    QString m_category;
    PhotoPicker* m_photo;
    QLineEdit* m_name;
    QComboBox* m_categoryInput;
    QLineEdit* m_buyPrice;
    QLineEdit* m_sellPrice;
    QLineEdit* m_stock;
    QLineEdit* m_barcode;
};

} // namespace selvano
