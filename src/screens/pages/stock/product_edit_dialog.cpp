#include "screens/pages/stock/product_edit_dialog.h"

#include "models/stock_level.h"
#include "providers/app_provider.h"
#include "screens/pages/stock/product_add_card.h"
#include "services/product_service.h"
#include "services/stock_entry.h"
#include "utils/app_utils.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/photo_picker.h"
#include "widgets/scan_capture.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig editConfig() {
    EditDialogConfig c = EditDialogConfig::record(QStringLiteral("productEditDialog"),
                                                  QStringLiteral("Ürünü Düzenle"));
    c.saveColor = QColor(material::kGreen);
    c.failurePrefix = QStringLiteral("Ürün güncellenirken hata oluştu: ");
    c.savedMessage = QStringLiteral("Ürün güncellendi");
    return c;
}

PhotoPickerConfig editPhotoConfig(AppProvider& provider) {
    PhotoPickerConfig c = productPhotoConfig(provider, QStringLiteral("editProductPhoto"),
                                             QStringLiteral("editPhotoTile"), 100);
    c.emptyCaption = {QStringLiteral("Fotoğraf Ekle")};
    c.editMark = true;
    c.pickText = QStringLiteral("Yeni Fotoğraf Seç");
    c.pickName = QStringLiteral("editPickPhotoButton");
    c.removeText = QStringLiteral("Fotoğrafı Sil");
    c.removeName = QStringLiteral("editRemovePhotoButton");
    c.pickedMessage = QStringLiteral("Yeni fotoğraf seçildi");
    // Nothing is deleted before "Kaydet": "İptal" keeps the photo.
    c.removedMessage = QStringLiteral("Fotoğraf kaldırıldı; Kaydet'e basınca silinecek");
    return c;
}

} // namespace

ProductEditDialog::ProductEditDialog(AppProvider& provider, const Product& product,
                                     const QStringList& categories, QWidget* parent)
    : EditDialogFrame(editConfig(), parent), m_provider(provider), m_product(product),
      m_category(product.category) {
    column()->addWidget(makeTextLabel(body(), QStringLiteral("Ürün Fotoğrafı"),
                                      QStringLiteral("editPhotoHeading"), 0, true));
    m_photo = new PhotoPicker(editPhotoConfig(provider), body());
    m_photo->setPath(product.imagePath.value_or(QString()));
    column()->addWidget(m_photo);

    m_name = addLine(QStringLiteral("Ürün Adı *"), QStringLiteral("editNameInput"), product.name);
    m_categoryInput = addCombo(QStringLiteral("Kategori *"), QStringLiteral("editCategoryInput"));
    m_categoryInput->addItems(categories);
    // A category that is no longer offered is still shown, and kept unless another is chosen.
    if (!product.category.isEmpty() && !categories.contains(product.category))
        m_categoryInput->insertItem(0, product.category);
    m_categoryInput->setCurrentIndex(
        product.category.isEmpty() ? -1 : m_categoryInput->findText(product.category));
    connect(m_categoryInput, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_category = m_categoryInput->itemText(index);
    });
    // A typed number must read as meant; an emptied one is refused by its required check.
    m_buyPrice = addAmount(QStringLiteral("Alış Fiyatı *"), QStringLiteral("editBuyPriceInput"),
                           presetAmountText(product.buyPrice), QStringLiteral("Alış Fiyatı"));
    m_sellPrice = addAmount(QStringLiteral("Satış Fiyatı *"), QStringLiteral("editSellPriceInput"),
                            presetAmountText(product.sellPrice), QStringLiteral("Satış Fiyatı"));
    m_stock =
        addQuantity(QStringLiteral("Stok *"), QStringLiteral("editStockInput"),
                    stockNumberText(product.stock), QStringLiteral("Stok"), true, stockRule());
    m_barcode =
        addLine(QStringLiteral("Barkod *"), QStringLiteral("editBarcodeInput"), product.barcode);
    // An input the user empties is refused with its reason; one that opens empty (a code or
    // name stored empty or unreadable) keeps the stored value while left so.
    addRequiredCheck(m_name, QStringLiteral("Ürün Adı"));
    addRequiredCheck(m_buyPrice, QStringLiteral("Alış Fiyatı"));
    addRequiredCheck(m_sellPrice, QStringLiteral("Satış Fiyatı"));
    addRequiredCheck(m_stock, QStringLiteral("Stok"));
    addRequiredCheck(m_barcode, QStringLiteral("Barkod"));
    QLabel* scanNote = makeScanNote(body(), QStringLiteral("editBarcodeScanNote"));
    column()->addWidget(scanNote);
    setScanTarget(this, {.input = m_barcode, .note = scanNote});
    finishInputs();
    m_name->setFocus();
}

ProductEntry ProductEditDialog::entry() const {
    return {m_name->text(),      m_category,      m_buyPrice->text(),
            m_sellPrice->text(), m_stock->text(), m_barcode->text()};
}

Product ProductEditDialog::changedProduct() const {
    // A removed photo is stored as the empty path, as for a product added without one.
    return entry().applyTo(m_product).copyWith({.imagePath = m_photo->path()});
}

bool ProductEditDialog::check() {
    // Its own barcode is kept; one another product has would make a scan find that one.
    if (const std::optional<Product> owner =
            m_provider.productWithBarcode(m_barcode->text(), m_product.id)) {
        showMessage(this, ProductService::barcodeTakenText(*owner), QColor(material::kRed));
        revealAndFocus(m_barcode);
        m_barcode->selectAll();
        return false;
    }
    return true;
}

void ProductEditDialog::store() {
    m_provider.updateProduct(changedProduct());
}

} // namespace selvano
