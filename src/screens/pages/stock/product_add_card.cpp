/*
 * Builds the "Yeni Ürün Ekle" card and the photo picker settings shared with the edit dialog. The
 * constructor stacks a RecordForm in this order: photo beside name and category, the two prices
 * and the stock side by side, the barcode with its generate button and scan note, and the
 * description. It collects one error label per required slot in m_errors, in that order. save()
 * runs validate(), which looks up who owns the barcode and checks each slot, then adds a new
 * product through the provider, clears the card and fills in a fresh code. validate() reads
 * m_errors by position, so the constructor's order of required() calls must match it.
 */
#include "screens/pages/stock/product_add_card.h"

#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/ean13.h"
#include "services/product_service.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/photo_picker.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/record_form.h"
#include "widgets/scan_capture.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

RecordFormConfig cardConfig() {
    RecordFormConfig c =
        RecordFormConfig::entry(QStringLiteral("product"), QStringLiteral("Yeni Ürün Ekle"));
    // The card's names older than the kit's.
    c.cardName = QStringLiteral("productAddCard");
    c.formName = QStringLiteral("productAddForm");
    c.titleName = QStringLiteral("productAddTitle");
    c.submitName = QStringLiteral("saveProductButton");
    c.accent = QColor(material::kGreen);
    c.submitMinSize = QSize(120, 40);
    c.cancelText = QStringLiteral("Vazgeç");
    c.cancelName = QStringLiteral("cancelProductButton");
    return c;
}

// Slots side by side, equally wide, their tops in line.
QWidget* sideBySide(const QList<QWidget*>& parts) {
    // Each part gets stretch 1, so the slots share the row's width equally, with 16 pixels between
    // them.
    auto* row = new QWidget;
    auto* layout = flushLayout<QHBoxLayout>(row, 16);
    for (QWidget* part : parts)
        layout->addWidget(part, 1, Qt::AlignTop);
    return row;
}

} // namespace

// The copy and discard lambdas hold the provider by reference, so the provider must outlive every
// picker built from this config.
PhotoPickerConfig productPhotoConfig(AppProvider& provider, const QString& objectName,
                                     const QString& tileName, int tileSize) {
    PhotoPickerConfig c;
    c.objectName = objectName;
    c.tileName = tileName;
    c.tileSize = tileSize;
    c.copy = [&provider](const QString& source) { return provider.saveImageFile(source); };
    c.discard = [&provider](const QString& path) { provider.discardUnsavedFile(path); };
    c.failurePrefix = QStringLiteral("Fotoğraf seçme hatası: ");
    return c;
}

ProductAddCard::ProductAddCard(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("productAddSection"));
    auto* column = flushLayout<QVBoxLayout>(this);
    m_form = new RecordForm(cardConfig(), this);
    column->addWidget(m_form);

    // Each call creates a slot's error label in m_errors; the header gives the order as name,
    // category, buy, sell, stock, barcode.
    auto required = [this](const QString& name) { return requiredError(m_errors, name); };
    // The slot is built without a parent and is reparented when a layout adds it.
    auto slot = [](const QString& label, QWidget* input, QLabel* error) {
        return labelledSlot(nullptr, label, input, error);
    };

    PhotoPickerConfig photo = productPhotoConfig(provider, QStringLiteral("productPhoto"),
                                                 QStringLiteral("productPhotoTile"), 80);
    photo.pickedMessage = QStringLiteral("Fotoğraf kaydedildi");
    m_photo = new PhotoPicker(photo);
    m_name = makeFormLine(QStringLiteral("productNameInput"));
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("productCategoryInput"));
    // The placeholder shows while no category is chosen (index -1), which is also the state
    // clear() returns to.
    m_category->setPlaceholderText(QStringLiteral("Kategori seçin"));
    m_buyPrice = makeFormLine(QStringLiteral("buyPriceInput"), LineKind::Amount);
    m_sellPrice = makeFormLine(QStringLiteral("sellPriceInput"), LineKind::Amount);
    m_stock = makeFormLine(QStringLiteral("stockInput"), LineKind::Quantity);
    m_barcode = makeFormLine(QStringLiteral("barcodeInput"));
    m_description = makeFormText(QStringLiteral("descriptionInput"));

    // The photo, and beside it the name over the category.
    auto* nameAndCategory = new QWidget;
    auto* fields = flushLayout<QVBoxLayout>(nameAndCategory, 12);
    fields->addWidget(
        slot(QStringLiteral("Ürün Adı *"), m_name, required(QStringLiteral("productNameError"))));
    fields->addWidget(slot(QStringLiteral("Kategori *"), m_category,
                           required(QStringLiteral("productCategoryError"))));
    auto* top = new QWidget;
    auto* topRow = flushLayout<QHBoxLayout>(top, 16);
    topRow->addWidget(m_photo, 0, Qt::AlignTop);
    topRow->addWidget(nameAndCategory, 1);
    // Fixed to the picker's 80-pixel tile so the name and category column takes the rest of the
    // row.
    m_photo->setFixedWidth(80);
    m_form->addFull(top);

    m_form->addFull(sideBySide({
        slot(QStringLiteral("Alış Fiyatı *"), m_buyPrice,
             required(QStringLiteral("buyPriceError"))),
        slot(QStringLiteral("Satış Fiyatı *"), m_sellPrice,
             required(QStringLiteral("sellPriceError"))),
        slot(QStringLiteral("Stok *"), m_stock, required(QStringLiteral("stockError"))),
    }));

    // The barcode with the button that makes a new code at its end, and under them the word
    // that a scanned code was put there.
    auto* barcodeColumn = new QWidget;
    auto* barcodeRows = flushLayout<QVBoxLayout>(barcodeColumn, 4);
    // Created without a parent and nested through addLayout, so the generate button sits on the
    // input's line and the scan note sits below both.
    auto* barcodeLayout = flushLayout<QHBoxLayout>(nullptr, 4);
    barcodeRows->addLayout(barcodeLayout);
    barcodeLayout->addWidget(m_barcode, 1);
    QToolButton* generate = makeIconButton(barcodeColumn, QStringLiteral("generateBarcodeButton"),
                                           QStringLiteral("refresh"), QColor(material::kGreen), 22,
                                           QStringLiteral("Barkod Oluştur"));
    barcodeLayout->addWidget(generate);
    QLabel* scanNote = makeScanNote(barcodeColumn, QStringLiteral("barcodeScanNote"));
    barcodeRows->addWidget(scanNote);
    // A scan anywhere on the card gives the product its barcode.
    setScanTarget(this, {.input = m_barcode, .note = scanNote});
    // Created last, which makes it the label validate() reaches through m_errors.last().
    QLabel* barcodeError = required(QStringLiteral("barcodeError"));
    m_form->addFull(slot(QStringLiteral("Barkod *"), barcodeColumn, barcodeError));
    // Typed or made by the button beside it.
    connect(m_barcode, &QLineEdit::textChanged, barcodeError, &QWidget::hide);
    m_form->addFull(slot(QStringLiteral("Açıklama"), m_description, nullptr));

    connect(generate, &QToolButton::clicked, this, [this] { generateBarcode(); });
    connect(m_form->cancelButton(), &QPushButton::clicked, this, [this] { emit cancelled(); });
    connect(m_form->submitButton(), &QPushButton::clicked, this, [this] { save(); });
    // The card opens with a code already in the barcode field.
    generateBarcode();
}

QPushButton* ProductAddCard::saveButton() const {
    return m_form->submitButton();
}

const QString& ProductAddCard::photoPath() const {
    return m_photo->path();
}

void ProductAddCard::setCategories(const QStringList& names) {
    // An identical list returns early, leaving the items and the current choice untouched.
    if (names == m_categories)
        return;
    // The chosen name is read before clear() wipes the items, because clear() also drops the
    // current index.
    const QString chosen = m_category->currentIndex() >= 0 ? m_category->currentText() : QString();
    m_categories = names;
    m_category->clear();
    m_category->addItems(names);
    // A name that is gone gives indexOf -1, which unchooses it; for example, "Meyve" chosen and
    // missing from the new list leaves the combo empty.
    m_category->setCurrentIndex(chosen.isEmpty() ? -1 : int(names.indexOf(chosen)));
}

void ProductAddCard::generateBarcode() {
    // The code is derived from the clock's milliseconds since the epoch.
    m_barcode->setText(generateEan13Code(appClock().now().toMSecsSinceEpoch()));
}

// With no category chosen, the entry's category is the empty string, which validate() refuses.
ProductEntry ProductAddCard::entry() const {
    return {
        m_name->text(),     m_category->currentIndex() >= 0 ? m_category->currentText() : QString(),
        m_buyPrice->text(), m_sellPrice->text(),
        m_stock->text(),    m_barcode->text()};
}

bool ProductAddCard::validate() {
    const ProductEntry e = entry();
    // A barcode another product has would make a scan find that one instead.
    std::optional<Product> owner;
    // The lookup runs only for a non-empty code; if it throws, guardedOk shows the reason after
    // the prefix and validation stops before any error label changes.
    if (!e.barcode.isEmpty() &&
        !guardedOk(this, QStringLiteral("Ürün eklenirken hata oluştu: "),
                   [&] { owner = m_provider.productWithBarcode(e.barcode); }))
        return false;
    // The barcode label's text is set before the checks: the owner's message for a taken code,
    // otherwise the plain required text.
    QLabel* barcodeError = m_errors.last();
    barcodeError->setText(owner ? ProductService::barcodeTakenText(*owner)
                                : QStringLiteral("Zorunlu alan"));
    // RequiredChecks works through the slots in form order, and done() gives the overall result.
    RequiredChecks checks(*m_form);
    // In the form's order; the prices and the stock read as meant or refused under them.
    const QString required = QStringLiteral("Zorunlu alan");
    checks.check(m_errors[0], m_name, !e.name.isEmpty());
    checks.check(m_errors[1], m_category, !e.category.isEmpty());
    checks.number(m_errors[2], m_buyPrice, QStringLiteral("Alış Fiyatı"), {}, required);
    checks.number(m_errors[3], m_sellPrice, QStringLiteral("Satış Fiyatı"), {}, required);
    checks.number(m_errors[4], m_stock, QStringLiteral("Stok"), stockRule(), required);
    // Fails for an empty code as well as for one already owned, and shows the text set above in
    // either case.
    checks.check(m_errors[5], m_barcode, !e.barcode.isEmpty() && !owner);
    // Showing or hiding error labels changes the form's height, so its area is told to recompute
    // its geometry.
    m_form->area()->updateGeometry();
    return checks.done();
}

void ProductAddCard::save() {
    if (!saveButton()->isEnabled() || !validate())
        return;
    // The product gets a new id, the description and the picked photo path (possibly empty), and
    // the checked entry fills in the remaining fields before addProduct.
    const bool stored =
        guardedSave(this, saveButton(), QStringLiteral("Ürün eklenirken hata oluştu: "), [this] {
            Product product;
            product.id = newRecordId();
            product.description = m_description->toPlainText();
            product.imagePath = m_photo->path();
            m_provider.addProduct(entry().applyTo(product));
        });
    if (!stored)
        return; // the card keeps what was typed
    // clear() empties the barcode field, so the new code must come after it.
    clear();
    generateBarcode();
    showMessage(this, QStringLiteral("Ürün eklendi"));
    emit productAdded();
}

// Hides every error label, unchooses the category and drops the photo path; it leaves the category
// list itself alone.
void ProductAddCard::clear() {
    for (QLabel* error : std::as_const(m_errors))
        error->hide();
    m_name->clear();
    m_category->setCurrentIndex(-1);
    m_buyPrice->clear();
    m_sellPrice->clear();
    m_stock->clear();
    m_barcode->clear();
    m_description->clear();
    m_photo->setPath(QString());
}

} // namespace selvano
