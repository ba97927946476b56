#pragma once

#include "services/stock_entry.h"
#include "widgets/photo_picker.h"
#include "widgets/record_form.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace selvano {

class AppProvider;

// The photo of a product, on the card and in the edit dialog: a pick is copied into the
// stored images at once, and a copy no product took is removed again.
PhotoPickerConfig productPhotoConfig(AppProvider& provider, const QString& objectName,
                                     const QString& tileName, int tileSize);

// "Yeni Ürün Ekle": the card through which products are created. What is typed, the chosen
// category and the picked photo stay while the card is hidden; only a stored product clears
// them (and puts a new code into the barcode field). A barcode another product has is refused
// under "Barkod *" with that product's name. A picked photo that is not stored goes with the
// page, or when another is picked.
class ProductAddCard : public QWidget {
    Q_OBJECT

public:
    explicit ProductAddCard(AppProvider& provider, QWidget* parent = nullptr);

    // The category names offered; a chosen name that is gone is unchosen.
    void setCategories(const QStringList& names);
    // A new EAN-13 code from the clock into the barcode field.
    void generateBarcode();
    // The texts as the card holds them now.
    ProductEntry entry() const;
    const QString& photoPath() const;

    QLineEdit* nameInput() const { return m_name; }
    QPushButton* saveButton() const;

signals:
    // A product was stored (the card is already cleared).
    void productAdded();
    // "Vazgeç".
    void cancelled();

private:
    bool validate();
    void save();
    void clear();

    AppProvider& m_provider;
    RecordForm* m_form;
    PhotoPicker* m_photo;
    QLineEdit* m_name;
    QComboBox* m_category;
    QLineEdit* m_buyPrice;
    QLineEdit* m_sellPrice;
    QLineEdit* m_stock;
    QLineEdit* m_barcode;
    QPlainTextEdit* m_description;
    QStringList m_categories;
    QList<QLabel*> m_errors; // name, category, buy, sell, stock, barcode
};

} // namespace selvano
