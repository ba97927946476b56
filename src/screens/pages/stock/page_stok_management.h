#pragma once

#include "models/product.h"
#include "widgets/record_page.h"

#include <vector>

class QPushButton;

namespace selvano {

class ProductAddCard;

// The stock page: the hidden "Yeni Ürün Ekle" card and the product table with its search,
// category and low-stock filters and the row actions (edit, add stock, label, delete).
// The main screen builds a new instance each time its rail item is chosen.
class StokManagementPage : public RecordPageOf<Product> {
    Q_OBJECT

public:
    StokManagementPage(AppProvider& provider, QWidget* parent = nullptr);

    ProductAddCard* addCard() const { return m_addCard; }
    // The product of a table record (its index into the page's list).
    const Product& productAt(int record) const { return recordAt(record); }

    // The row actions.
    void editProduct(const Product& product);
    void addStock(const Product& product);
    // Builds the product's label, prints it and offers it as "barkod_" + barcode + ".pdf";
    // a code the symbol cannot encode shows "Barkod yazdırma hatası: " + the reason.
    void printBarcode(const Product& product);
    // Asks, then deletes the product (its photo goes with it, its sale lines stay).
    void deleteProduct(const Product& product);

protected:
    // A product's detail is its edit dialog.
    void openDetail(const Product& product) override { editProduct(product); }
    QList<FormFieldDefinition> columnFields() const override { return {}; }
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) override;
    void refreshParts() override;
    QString filterKey(const Product& product) const override { return product.category; }
    bool toggleKeeps(const Product& product) const override;

private:
    static RecordPageConfig pageSettings(AppProvider& provider, StokManagementPage* page);
    void setAddCardShown(bool shown);

    ProductAddCard* m_addCard = nullptr;
    QPushButton* m_addButton = nullptr;
};

} // namespace selvano
