/*
 * Builds the device transaction edit dialog on the shared edit frame and turns its inputs back
 * into a transaction. Type, condition and date live in members seeded from the stored transaction,
 * so a value no input offers survives a save; the other inputs are read when changedTransaction
 * runs. store() sends that result to AppProvider, and the frame's saved signal is passed on as
 * transactionUpdated with the opened transaction's id. Photos added or dropped in the list are
 * copied and discarded through the provider.
 */
#include "screens/pages/trade/device_trade_edit_dialog.h"

#include "providers/app_provider.h"
#include "utils/app_utils.h"
#include "widgets/date_button.h"
#include "widgets/photo_list_editor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig editConfig() {
    EditDialogConfig c = EditDialogConfig::record(QStringLiteral("deviceTradeEditDialog"),
                                                  QStringLiteral("İşlem Düzenle"));
    c.savedMessage = QStringLiteral("İşlem güncellendi");
    return c;
}

CustomFieldsConfig editFieldsConfig() {
    // The service edit dialog's inputs, with this page's field list and parent rule.
    CustomFieldsConfig c = CustomFieldsConfig::serviceEdit();
    c.select = deviceTradeFieldSelect();
    // A parent this dialog does not show gives no options: the dropdown stays disabled.
    c.missingParent = CustomFieldsConfig::MissingParent::Disabled;
    c.clearOnlyWhenNoParent = true;
    c.slotSpacing = 12;
    return c;
}

// Both hooks hold the provider by reference: added files are copied through saveImageFile, dropped
// unsaved ones go to discardUnsavedFile.
PhotoListConfig photoConfig(AppProvider& provider) {
    // The photos, under the notes when there are any, then "Fotoğraf Ekle".
    PhotoListConfig c;
    c.objectName = QStringLiteral("editPhotoList");
    c.spacing = 12;
    c.stripName = QStringLiteral("editPhotos");
    c.stripMargins = QMargins(0, 4, 0, 0);
    c.hideEmptyStrip = true;
    c.tileSpacing = 12;
    c.tileName = QStringLiteral("editPhoto_");
    c.add = PhotoListConfig::Add::Button;
    c.addName = QStringLiteral("editAddPhotoButton");
    c.copy = [&provider](const QString& source) { return provider.saveImageFile(source); };
    c.discard = [&provider](const QString& path) { provider.discardUnsavedFile(path); };
    return c;
}

} // namespace

QString deviceTradePriceText(double price) {
    return presetAmountText(price);
}

// The stored type, condition and date are copied into members before any input is built, so the
// combos below can show no choice without losing them.
DeviceTradeEditDialog::DeviceTradeEditDialog(AppProvider& provider,
                                             const DeviceTransaction& transaction, QWidget* parent)
    : EditDialogFrame(editConfig(), parent), m_provider(provider), m_transaction(transaction),
      m_type(transaction.type), m_condition(transaction.physicalCondition),
      m_date(transaction.date) {
    m_typeInput = addCombo(QStringLiteral("İşlem Türü"), QStringLiteral("editTypeInput"));
    for (const QString& type : {kTradeSale, kTradePurchase})
        m_typeInput->addItem(tradeFormName(type), type);
    // A type of neither kind shows no choice and is kept until one is chosen.
    m_typeInput->setCurrentIndex(m_typeInput->findData(m_type));
    // QComboBox::activated fires only on a user's choice, not on the setCurrentIndex above, so
    // m_type changes only when the user picks a type.
    connect(m_typeInput, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_type = m_typeInput->itemData(index).toString();
    });

    m_name = addLine(QStringLiteral("Ad Soyad"), QStringLiteral("editNameInput"),
                     transaction.customerName);
    m_phone = addLine(QStringLiteral("Telefon"), QStringLiteral("editPhoneInput"),
                      transaction.customerPhone);
    m_tc = addLine(QStringLiteral("T.C. Kimlik No"), QStringLiteral("editTcInput"),
                   transaction.customerTc);
    m_address = addLine(QStringLiteral("Adres"), QStringLiteral("editAddressInput"),
                        transaction.customerAddress);

    // A condition that is not offered shows no choice and is kept until one is chosen.
    m_conditionInput =
        addChoice(QStringLiteral("Fiziksel Durum"), QStringLiteral("editConditionInput"),
                  deviceTradePhysicalConditions(), m_condition);
    // The item's text itself becomes the stored condition.
    connect(m_conditionInput, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_condition = m_conditionInput->itemText(index);
    });

    m_price = addAmount(QStringLiteral("Fiyat"), QStringLiteral("editPriceInput"),
                        deviceTradePriceText(transaction.price), QStringLiteral("Fiyat"), false);

    addDate(QStringLiteral("Tarih"), m_date);

    // A transaction without notes opens with an empty box, and saving then passes the empty text
    // as its notes.
    m_notes = addText(QStringLiteral("Notlar"), QStringLiteral("editNotesInput"),
                      transaction.notes.value_or(QString()), 2);

    m_photos = new PhotoListEditor(photoConfig(provider), body());
    m_photos->setPhotos(transaction.photos);
    column()->addWidget(m_photos);

    // The custom inputs start from the stored extra fields and follow the provider's current form
    // fields, filtered by editFieldsConfig's selection.
    m_custom = addCustomFields(editFieldsConfig(), transaction.extraFields,
                               provider.deviceTransactionFormSettings().fields);
    // The id is the opened transaction's; the update list given to copyWith sets no id.
    connect(this, &EditDialogFrame::saved, this,
            [this] { emit transactionUpdated(m_transaction.id); });
    finishInputs();
}

const QStringList& DeviceTradeEditDialog::photos() const {
    return m_photos->photos();
}

// Starts from every stored extra key and lets the custom inputs write over the ones they show, so
// keys no input covers stay as stored. The price is read after that, and its throw leaves the
// dialog's state untouched since nothing is stored yet.
DeviceTransaction DeviceTradeEditDialog::changedTransaction() const {
    JsonMap extra = m_transaction.extraFields; // every stored key stays, "buyPrice" too
    m_custom->writeTo(extra);
    const double price = requireAmount(m_price->text(), QStringLiteral("Fiyat"));
    return m_transaction.copyWith({.type = m_type,
                                   .physicalCondition = m_condition,
                                   .price = price,
                                   .notes = m_notes->toPlainText(),
                                   .photos = m_photos->photos(),
                                   .customerName = m_name->text(),
                                   .customerTc = m_tc->text(),
                                   .customerPhone = m_phone->text(),
                                   .customerAddress = m_address->text(),
                                   .date = m_date,
                                   .extraFields = extra});
}

void DeviceTradeEditDialog::store() {
    // A throw from changedTransaction leaves store() before the provider is called.
    m_provider.updateDeviceTransaction(changedTransaction());
}

} // namespace selvano
