#include "repositories/product_repository.h"

#include "models/stock_level.h"

#include <SQLiteCpp/Statement.h>

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"products",
                                    "name ASC",
                                    " products from database",
                                    "Error loading products: ",
                                    "Product inserted successfully: ",
                                    "Error inserting product: ",
                                    nullptr,
                                    nullptr,
                                    ConflictRule::None};
} // namespace

ProductRepository::ProductRepository(AppDatabase& db)
    : m_db(db), m_table(db, kTraits, &toRow, &fromRow) {}

QList<Product> ProductRepository::getAllProducts() const {
    return m_table.loadAll();
}
void ProductRepository::insertProduct(const Product& product) const {
    m_table.insert(product);
}
void ProductRepository::updateProduct(const Product& product) const {
    m_table.update(product);
}
void ProductRepository::deleteProduct(const QString& id) const {
    m_table.remove(id);
}
std::optional<Product> ProductRepository::getProductById(const QString& id) const {
    return m_table.findById(id);
}

QList<Product> ProductRepository::productsWithBarcodeContaining(const QString& text) const {
    SQLite::Statement query(m_db.database(),
                            "SELECT id, name, barcode FROM products WHERE instr(barcode, ?) > 0 "
                            "ORDER BY name ASC");
    query.bind(1, text.toStdString());
    QList<Product> found;
    while (query.executeStep()) {
        Product p;
        p.id = QString::fromStdString(query.getColumn(0).getString());
        p.name = QString::fromStdString(query.getColumn(1).getString());
        p.barcode = QString::fromStdString(query.getColumn(2).getString());
        found << p;
    }
    return found;
}

SqlRow ProductRepository::toRow(const Product& p) {
    return {{"id", p.id},
            {"name", p.name},
            {"category", p.category},
            {"buy_price", p.buyPrice},
            {"sell_price", p.sellPrice},
            {"stock", qint64(p.stock)},
            {"barcode", p.barcode},
            {"description", sqlText(p.description)},
            {"image_path", sqlText(p.imagePath)}};
}

Product ProductRepository::fromRow(const RowReader& row) {
    // The id, the name (the list's order), the prices and the stock: a bad one leaves the
    // row out; any other column takes the model's default for a bad value.
    Product p;
    p.id = row.text("id");
    p.name = row.text("name");
    p.category = row.textOr("category", p.category);
    p.buyPrice = row.real("buy_price");
    p.sellPrice = row.real("sell_price");
    p.stock = stockFromStored(row.integer("stock"));
    p.barcode = row.textOr("barcode", p.barcode);
    p.description = row.optionalText("description");
    p.imagePath = row.optionalText("image_path");
    return p;
}

} // namespace selvano
