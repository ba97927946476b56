/*
 * Builds the settings that turn the generic record detail frame into the device transaction
 * dialog, and the rows it shows. detailConfig fills a DetailFrameConfig: the rows and a
 * shown-state string both come from detailRows with the provider's current form fields, and the
 * buttons call the page's callbacks, the provider's delete or a window-modal edit dialog. The
 * constructor only hands that config to RecordDetailFrame, so every lambda holds the provider by
 * reference and needs it to outlive the dialog.
 */
#include "screens/pages/trade/device_trade_detail_dialog.h"

#include "models/device_trade.h"
#include "providers/app_provider.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/dialog_opening.h"
#include "widgets/input_filters.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

// The actions are taken by value and moved into the button list, so the caller's callbacks end up
// owned by the config.
DetailFrameConfig<DeviceTransaction> detailConfig(AppProvider& provider,
                                                  DeviceTradeActions actions) {
    DetailFrameConfig<DeviceTransaction> f;
    f.objectName = QStringLiteral("deviceTradeDetailDialog");
    f.dialog = RecordDetailConfig::record(QStringLiteral("İşlem Detayı"));
    RecordDetailConfig& c = f.dialog;
    c.width = 820;
    c.infoTint = withAlpha(material::kBlue, 0.06);
    c.infoBorder = withAlpha(material::kBlue, 0.2);
    c.infoRadius = 8;
    c.labelWidth = 160;
    // Four buttons in 820: a smaller icon and padding leave the labels their room.
    c.actionLook = {
        .minHeight = 45, .minWidth = 120, .pointSize = 14, .iconSize = 18, .padding = 6};

    // An edit stored from over it, or anywhere else, shows here as stored.
    f.list = &AppProvider::deviceTransactions;
    // Reads the form settings at each call, not once, so a field added or renamed since opening
    // shows in the rows.
    f.rows = [&provider](const DeviceTransaction& t) {
        return DeviceTradeDetailDialog::detailRows(t,
                                                   provider.deviceTransactionFormSettings().fields);
    };
    f.photos = [](const DeviceTransaction& t) { return t.photos; };
    // One string of every shown label, value and photo path, joined with the U+001F unit separator
    // so neighbouring parts cannot run together; it differs only when something shown differs.
    f.shownState = [&provider](const DeviceTransaction& t) {
        const DetailRows rows =
            DeviceTradeDetailDialog::detailRows(t, provider.deviceTransactionFormSettings().fields);
        QStringList parts;
        for (const auto& [label, value] : rows.entries())
            parts << label << value;
        parts << t.photos;
        return parts.join(QChar(0x1f));
    };
    DetailAction templates{QStringLiteral("Şablon Düzenle"),
                           QStringLiteral("edit"),
                           QColor(scheme::kPrimary),
                           QStringLiteral("editTemplatesButton"),
                           {}};
    templates.outlined = true;
    DetailAction chat = chatAction();
    chat.text = QStringLiteral("WhatsApp");
    DetailAction receipt = receiptAction();
    receipt.text = QStringLiteral("Fiş / Yazdır");
    // The template callback also takes the widget to open over, so it goes in the third slot with
    // the second left empty.
    f.actions = {
        {chat, std::move(actions.sendWhatsApp)},
        {receipt, std::move(actions.print)},
        {templates, {}, std::move(actions.editTemplates)},
    };
    DetailFrameDeletion deletion;
    deletion.title = QStringLiteral("Kaydı sil");
    deletion.message = QStringLiteral("Bu işlem kaydını silmek istediğinize emin misiniz?");
    deletion.failurePrefix = QStringLiteral("Silinirken hata oluştu: ");
    deletion.deletedMessage = QStringLiteral("İşlem kaydı silindi");
    deletion.deletedColor = QColor(material::kGreen);
    deletion.remove = [&provider](const QString& id) { provider.deleteDeviceTransaction(id); };
    f.deletion = deletion;
    // The edit dialog opens window-modal over the widget given, is parented to it and is returned.
    f.edit = [&provider](QWidget* over, const DeviceTransaction& t) -> QDialog* {
        return openWindowModal(new DeviceTradeEditDialog(provider, t, over));
    };
    return f;
}

} // namespace

DeviceTradeDetailDialog::DeviceTradeDetailDialog(AppProvider& provider,
                                                 const DeviceTransaction& transaction,
                                                 DeviceTradeActions actions, QWidget* parent)
    : RecordDetailFrame(provider, transaction, detailConfig(provider, std::move(actions)), parent) {
}

// Fixed rows come first in a set order, then the custom fields. A sale shows its price as "Satış
// Fiyatı", a purchase as "Alış Fiyatı", and any other type shows no price. A sale with a non-empty
// "buyPrice" extra also gets "Alış Fiyatı": price 1500 with buyPrice "1200" gives both rows.
DetailRows DeviceTradeDetailDialog::detailRows(const DeviceTransaction& t,
                                               const QList<FormFieldDefinition>& fields) {
    DetailRows rows;
    rows.set(QStringLiteral("Ad Soyad"), t.customerName);
    rows.set(QStringLiteral("Telefon"), t.customerPhone);
    rows.set(QStringLiteral("Adres"), t.customerAddress);
    rows.set(QStringLiteral("T.C. Kimlik No"), t.customerTc);
    rows.set(QStringLiteral("Fiziksel Durum"), t.physicalCondition);
    rows.set(QStringLiteral("İşlem Türü"), tradeDealName(t.type));
    if (t.type == kTradeSale)
        rows.set(QStringLiteral("Satış Fiyatı"), AppUtils::formatStoredCurrency(t.price));
    if (t.type == kTradePurchase)
        rows.set(QStringLiteral("Alış Fiyatı"), AppUtils::formatStoredCurrency(t.price));
    const QString buyPrice = QStringLiteral("buyPrice");
    if (t.type == kTradeSale && t.extraFields.contains(buyPrice)) {
        const QString stored = t.extraFields.text(buyPrice);
        if (!stored.isEmpty())
            rows.set(QStringLiteral("Alış Fiyatı"), AppUtils::formatStoredCurrency(stored));
    }
    rows.set(QStringLiteral("Tarih"), formatDay(t.date));
    // Notes that are unset or empty give no row.
    if (t.notes && !t.notes->isEmpty())
        rows.set(QStringLiteral("Notlar"), *t.notes);
    // Every shown field sets its row, an empty one too: a field named like a fixed row takes
    // that row, and an empty value then removes it.
    for (const auto& field : deviceTradeFieldSelect().apply(fields))
        rows.set(field.fieldName, t.extraFields.text(field.id));
    return rows;
}

} // namespace selvano
