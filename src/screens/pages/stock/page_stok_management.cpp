/*
 * Builds the stock page on RecordPageOf<Product>. pageSettings configures the list card, the
 * filter row and the paged table. The constructor adds the hidden add card, the "Ürün Ekle" toggle
 * button and the routing of scans into the search field. Table cells reach products by record
 * index into m_records, so each cell lambda reads the page's current list. Row actions work on a
 * copy of the record and either open a window-modal dialog, output a barcode label, or delete
 * after a confirmation. refreshParts keeps the add card's category choices in step with the
 * provider.
 */
#include "screens/pages/stock/page_stok_management.h"

#include "screens/pages/stock/add_stock_dialog.h"
#include "screens/pages/stock/product_add_card.h"
#include "screens/pages/stock/product_edit_dialog.h"

#include "models/stock_level.h"
#include "providers/app_provider.h"
#include "services/sale_totals.h"
#include "services/sales_documents.h"
#include "utils/log.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_opening.h"
#include "widgets/filter_bar.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/paged_record_table.h"
#include "widgets/print_then_share.h"
#include "widgets/scan_capture.h"
#include "widgets/table_cells.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace selvano {

namespace {

// Search, a category choice headed by an all-categories entry, and a low-stock toggle; toggleKeeps
// decides which products the toggle keeps.
FilterBarConfig filterConfig(const QStringList& categories) {
    FilterBarConfig c;
    c.objectName = QStringLiteral("stockFilters");
    c.spacing = 16;
    c.searchPlaceholder = QStringLiteral("Ürün ara...");
    c.searchIconColor = QColor(material::kGrey);
    c.iconColor = QColor(material::kGreen);
    c.choice = FilterChoiceDef::categories(categories, QStringLiteral("Tüm Kategoriler"));
    c.toggle = FilterToggleDef{QStringLiteral("lowStockToggle"),
                               QStringLiteral("Düşük stokları göster (<5)")};
    return c;
}

} // namespace

// Static because it is called in the constructor's initializer list. The search lambdas only keep
// the page pointer and read m_records later, when a search runs.
RecordPageConfig StokManagementPage::pageSettings(AppProvider& provider, StokManagementPage* page) {
    RecordPageConfig c =
        RecordPageConfig::named(QStringLiteral("StokManagementPage"), QStringLiteral("stock"));
    c.listCardName = QStringLiteral("stockSectionCard");
    c.filtersInRow = true; // "Ürün Ekle" stands right of the filters
    c.filters = filterConfig(provider.productCategories());

    PagedTableConfig& t = c.table;
    t.detail.reset(); // "Detay" is one of the row actions
    t.headerBold = true;
    t.headerPointSize = 15;
    t.headerHeight = 56;
    t.rowHeight = 72;
    t.pager.accent = QColor(material::kGreen);
    // No empty text: with no matching product only the header row shows. The query is
    // lower-cased, not trimmed; the barcode is compared as stored.
    t.searchTexts = [page](int record) { return QStringList{page->m_records[record].name}; };
    t.searchTextsAsStored = [page](int record) {
        return QStringList{page->m_records[record].barcode};
    };
    return c;
}

// The add card goes in as a page part before the list card is added, and the button joins the
// filter row because filtersInRow is set.
StokManagementPage::StokManagementPage(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::products, pageSettings(provider, this), parent) {
    m_addCard = new ProductAddCard(m_provider, content());
    m_addCard->hide();
    addPart(m_addCard);

    QFrame* card = addList();
    m_addButton = new QPushButton(QStringLiteral("Ürün Ekle"), card);
    m_addButton->setObjectName(QStringLiteral("addProductButton"));
    m_addButton->setAutoDefault(false);
    setMaterialIcon(m_addButton, QStringLiteral("add"), Qt::white, 20);
    styleFilledButton(m_addButton, QColor(material::kGreen), Qt::white, true);
    filterRow()->addWidget(m_addButton);
    finish();
    // A product's label is scanned here to find the product: the code goes into the search,
    // never into a name, a price or a count (the add card and the dialogs name their own).
    new ScanCapture(this, {});
    setScanTarget(this, {.input = filters()->searchField()});

    // The button toggles the card: it shows a hidden card and hides a shown one.
    connect(m_addButton, &QPushButton::clicked, this,
            [this] { setAddCardShown(m_addCard->isHidden()); });
    // Both outcomes hide the card; per ProductAddCard, only a stored product clears its inputs, so
    // a cancelled entry is still there on reopening.
    connect(m_addCard, &ProductAddCard::productAdded, this, [this] { setAddCardShown(false); });
    connect(m_addCard, &ProductAddCard::cancelled, this, [this] { setAddCardShown(false); });
}

// --- The product list -----------------------------------------------------------------------

std::vector<ColumnDef> StokManagementPage::columns(const QList<FormFieldDefinition>&) {
    // The reference points into m_records and holds only until the list is reloaded, so callers
    // that outlive the cell copy the product.
    auto product = [this](int record) -> const Product& { return m_records[record]; };
    ColumnDef photo = fixedColumn(QStringLiteral("Fotoğraf"), 104, 120, {});
    photo.cellWidget =
        photoCell({.source = [product](int r) { return product(r).imagePath.value_or(QString()); },
                   .size = 60,
                   .emptyIcon = QStringLiteral("image")});
    ColumnDef name = fixedColumn(QStringLiteral("Ürün Adı"), 200, 360,
                                 [product](int r) { return product(r).name; });
    // Activating a name opens the same edit dialog as "Detay", on a copy of the product.
    name.activated = [this](int r) { editProduct(Product(m_records[r])); };
    ColumnDef stock = fixedColumn(QStringLiteral("Stok"), 120, 160,
                                  [product](int r) { return stockCountText(product(r).stock); });
    stock.cellWidget = pillCell({.pill =
                                     [product](int r) {
                                         // The pill's text is the count, and its dark and light
                                         // tints come from the stock level the count falls in.
                                         const int count = product(r).stock;
                                         const StockLevel& level = stockLevelOf(count);
                                         return Pill{stockCountText(count), QColor(level.darkTint),
                                                     QColor(level.lightTint)};
                                     },
                                 .pointSize = 14});
    ColumnDef actions = fixedColumn(QStringLiteral("İşlemler"), 220, 260, {});
    // Turns a row action into a per-row callback that looks up the record at click time.
    auto act = [this](void (StokManagementPage::*action)(const Product&)) {
        // A copy: the action may reload the list the record came from.
        return [this, action](int r) {
            const Product chosen = m_records[r];
            (this->*action)(chosen);
        };
    };
    actions.cellWidget =
        actionsCell({.actions = {
                         {QStringLiteral("visibility"), QColor(material::kBlue), QString(),
                          QStringLiteral("detailButton"), act(&StokManagementPage::editProduct),
                          QStringLiteral("Detay")},
                         {QStringLiteral("add_circle_outline"), QColor(material::kGreen),
                          QStringLiteral("Stok Ekle"), QStringLiteral("addStockButton"),
                          act(&StokManagementPage::addStock), QString()},
                         {QStringLiteral("print"), QColor(material::kPurple),
                          QStringLiteral("Barkod Yazdır"), QStringLiteral("printBarcodeButton"),
                          act(&StokManagementPage::printBarcode), QString()},
                         {QStringLiteral("delete"), QColor(material::kRed), QStringLiteral("Sil"),
                          QStringLiteral("deleteProductButton"),
                          act(&StokManagementPage::deleteProduct), QString()},
                     }});
    // Column order on screen: photo, name, barcode, category, stock pill, prices, actions.
    return {
        photo,
        name,
        fixedColumn(QStringLiteral("Barkod"), 150, 200,
                    [product](int r) { return product(r).barcode; }),
        fixedColumn(QStringLiteral("Kategori"), 110, 180,
                    [product](int r) { return product(r).category; }),
        stock,
        fixedColumn(QStringLiteral("Alış / Satış Fiyatı"), 200, 240,
                    [product](int r) {
                        // Both prices appear as whole-money texts joined by " / ", buy price
                        // first.
                        return saleWholeMoneyText(product(r).buyPrice) + QStringLiteral(" / ") +
                               saleWholeMoneyText(product(r).sellPrice);
                    }),
        actions,
    };
}

// Strictly below the limit, so a stock equal to kLowStockBelow is not treated as low.
bool StokManagementPage::toggleKeeps(const Product& product) const {
    return product.stock < kLowStockBelow;
}

// setCategories skips the rebuild when the list is unchanged, so calling this on every refresh
// keeps the current choice.
void StokManagementPage::refreshParts() {
    m_addCard->setCategories(m_provider.productCategories());
}

// Hiding only changes visibility; the card's typed contents stay.
void StokManagementPage::setAddCardShown(bool shown) {
    m_addCard->setVisible(shown);
    if (!shown)
        return;
    // The card is at the top: show it and put the cursor in its first input.
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("stockScroll")))
        scroll->verticalScrollBar()->setValue(0);
    m_addCard->nameInput()->setFocus();
}

// --- Row actions ----------------------------------------------------------------------------

void StokManagementPage::editProduct(const Product& product) {
    // The dialog gets the categories as they are now; a product whose category is no longer
    // offered still shows it, per the dialog.
    openWindowModal(
        new ProductEditDialog(m_provider, product, m_provider.productCategories(), this));
}

void StokManagementPage::addStock(const Product& product) {
    openWindowModal(new AddStockDialog(m_provider, product, this));
}

void StokManagementPage::printBarcode(const Product& product) {
    // Both a Turkish and an English failure prefix are given, and the label is printed and then
    // offered for sharing.
    outputDocument(this,
                   {QStringLiteral("Barkod yazdırma hatası: "),
                    QStringLiteral("Error printing barcode: "), DocumentOutput::PrintThenShare},
                   [&] { return buildBarcodeLabel(m_provider.companyInfo(), product); });
}

void StokManagementPage::deleteProduct(const Product& product) {
    Deletion deletion = Deletion::asking(
        QStringLiteral("Ürünü Sil?"),
        product.name + QStringLiteral(" ürününü silmek istediğinize emin misiniz?"),
        QStringLiteral("Ürün silinirken hata oluştu: "));
    // Only the id is captured, so the removal does not depend on the row's record after the
    // confirmation.
    deletion.remove = [this, id = product.id] { m_provider.deleteProduct(id); };
    deletion.deletedMessage = QStringLiteral("Ürün silindi");
    deleteAfterConfirm(deletion);
}

} // namespace selvano
