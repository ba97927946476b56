#pragma once

#include "repositories/product_repository.h"
#include "services/file_service.h"

namespace selvano {

// Products. A photo that a product no longer uses is deleted once the row change succeeded,
// unless another row names it. A barcode belongs to one product: a product given a code a
// scan would take for another product's is refused; a product keeps a code it has (a file
// from before such codes were refused may hold twins). A barcode is stored trimmed.
class ProductService {
public:
    explicit ProductService(AppDatabase& db = AppDatabase::instance());

    QList<Product> getAllProducts();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<Product> getProductById(const QString& id);
    void addProduct(const Product& product);
    void updateProduct(const Product& product);
    void deleteProduct(const QString& id);
    // The row changes alone, for writes that may still be rolled back: each gives the photo
    // that the stored row no longer uses, to be deleted once the change is kept (it is listed
    // as freeable already, FileService::markFreeable).
    std::optional<QString> updateProductRow(const Product& product);
    std::optional<QString> deleteProductRow(const QString& id);

    // The first product in name order, other than exceptId, whose barcode a scan of this one
    // would also find (sameBarcode: the same text, blanks aside, or a twelve-digit code and its
    // thirteen digits with the check digit); none for an empty barcode, and none when the
    // stored exceptId has that code already (an unchanged code is never taken).
    std::optional<Product> productWithBarcode(const QString& barcode, const QString& exceptId = {});
    // "Bu barkod "<name>" ürününde kayıtlı", the refusal of such a barcode.
    static QString barcodeTakenText(const Product& owner);

private:
    void requireFreeBarcode(const Product& product);

    ProductRepository m_repository;
    FileService m_files;
};

} // namespace selvano
