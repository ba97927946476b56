#include "services/product_service.h"

#include "services/ean13.h"
#include "utils/app_error.h"

namespace selvano {

ProductService::ProductService(AppDatabase& db) : m_repository(db), m_files(db) {}

QList<Product> ProductService::getAllProducts() {
    return m_repository.getAllProducts();
}

std::optional<Product> ProductService::getProductById(const QString& id) {
    return m_repository.getProductById(id);
}

namespace {

// Blanks around a typed code are no part of it: the label could not draw it.
Product withTrimmedBarcode(const Product& product) {
    Product p = product;
    p.barcode = product.barcode.trimmed();
    return p;
}

} // namespace

void ProductService::addProduct(const Product& product) {
    requireFreeBarcode(product);
    m_repository.insertProduct(withTrimmedBarcode(product));
}

void ProductService::updateProduct(const Product& product) {
    if (const auto unused = updateProductRow(product))
        m_files.deleteFile(*unused);
}

void ProductService::deleteProduct(const QString& id) {
    if (const auto unused = deleteProductRow(id))
        m_files.deleteFile(*unused);
}

std::optional<QString> ProductService::updateProductRow(const Product& product) {
    const std::optional<Product> stored = m_repository.getProductById(product.id);
    // Only a changed code is looked up: a checkout rewrites every sold product's stock, and a
    // product keeps a code it already has even when another has it too.
    if (!stored || !sameBarcode(stored->barcode, product.barcode))
        requireFreeBarcode(product);
    std::optional<QString> freed;
    if (stored && stored->imagePath && stored->imagePath != product.imagePath)
        freed = stored->imagePath;
    if (freed)
        m_files.markFreeable(*freed);
    try {
        m_repository.updateProduct(withTrimmedBarcode(product));
    } catch (...) {
        if (freed)
            m_files.deleteFile(*freed); // still named: it stays, and is no longer listed
        throw;
    }
    return freed;
}

std::optional<QString> ProductService::deleteProductRow(const QString& id) {
    const std::optional<Product> stored = m_repository.getProductById(id);
    const std::optional<QString> freed = stored ? stored->imagePath : std::nullopt;
    if (freed)
        m_files.markFreeable(*freed);
    try {
        m_repository.deleteProduct(id);
    } catch (...) {
        if (freed)
            m_files.deleteFile(*freed);
        throw;
    }
    return freed;
}

std::optional<Product> ProductService::productWithBarcode(const QString& barcode,
                                                          const QString& exceptId) {
    const QString key = barcodeScanKey(barcode);
    if (key.isEmpty())
        return std::nullopt;
    std::optional<Product> owner;
    for (const Product& p : m_repository.productsWithBarcodeContaining(key)) {
        if (barcodeScanKey(p.barcode) != key)
            continue;
        if (p.id == exceptId)
            return std::nullopt; // its own code, however many others carry it
        if (!owner)
            owner = p;
    }
    return owner;
}

QString ProductService::barcodeTakenText(const Product& owner) {
    return QStringLiteral("Bu barkod \u201C") + owner.name +
           QStringLiteral("\u201D ürününde kayıtlı");
}

void ProductService::requireFreeBarcode(const Product& product) {
    if (const std::optional<Product> owner = productWithBarcode(product.barcode, product.id))
        throw AppError(barcodeTakenText(*owner));
}

} // namespace selvano
