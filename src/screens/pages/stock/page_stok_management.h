#pragma once

#include "models/product.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace selvano {

class AppProvider;
class FilterBar;
class PagedRecordTable;
class ProductAddCard;

// The stock page: the hidden "Yeni Ürün Ekle" card and the product table with its search,
// category and low-stock filters and the row actions (edit, add stock, label, delete).
// The main screen builds a new instance each time its rail item is chosen.
class StokManagementPage : public QWidget {
    Q_OBJECT

public:
    StokManagementPage(AppProvider& provider, QWidget* parent = nullptr);

    PagedRecordTable* table() const { return m_table; }
    FilterBar* filters() const { return m_filters; }
    ProductAddCard* addCard() const { return m_addCard; }
    // The product of a table record (its index into the page's list).
    const Product& productAt(int record) const { return m_products[record]; }

    // The row actions.
    void editProduct(const Product& product);
    void addStock(const Product& product);
    // Builds the product's label, prints it and offers it as "barkod_" + barcode + ".pdf";
    // a code the symbol cannot encode shows "Barkod yazdırma hatası: " + the reason.
    void printBarcode(const Product& product);
    // Asks, then deletes the product (its photo goes with it, its sale lines stay).
    void deleteProduct(const Product& product);

private:
    QWidget* buildStockSection();
    void buildTable();
    void setAddCardShown(bool shown);
    void applyFilters();
    void redraw();

    AppProvider& m_provider;
    QList<Product> m_products; // the provider's list as of the last redraw
    ProductAddCard* m_addCard = nullptr;
    QPushButton* m_addButton = nullptr;
    FilterBar* m_filters = nullptr;
    PagedRecordTable* m_table = nullptr;
};

} // namespace selvano
