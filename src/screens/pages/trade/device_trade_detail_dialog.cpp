#include "screens/pages/trade/device_trade_detail_dialog.h"

#include "models/device_trade.h"
#include "providers/app_provider.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/input_filters.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

RecordDetailConfig detailConfig() {
    RecordDetailConfig c;
    c.title = QStringLiteral("İşlem Detayı");
    c.titleColor = QColor(material::kPurple);
    c.width = 820;
    c.heightFraction = 0.9;
    c.editButton = true;
    c.infoTitleColor = QColor(material::kBlue);
    c.infoTint = withAlpha(material::kBlue, 0.06);
    c.infoBorder = withAlpha(material::kBlue, 0.2);
    c.infoRadius = 8;
    c.labelWidth = 160;
    c.photoTitleColor = QColor(material::kBlue);
    c.photoSize = 120;
    c.actionMinHeight = 45;
    c.actionMinWidth = 120;
    c.actionPt = 14;
    // Four equal buttons in 820: a smaller icon and padding leave the labels their room.
    c.actionIconSize = 18;
    c.actionPadding = 6;
    c.equalActionWidths = true;
    c.closeOnOutsideClick = true;
    return c;
}

} // namespace

DeviceTradeDetailDialog::DeviceTradeDetailDialog(AppProvider& provider,
                                                 const DeviceTransaction& transaction,
                                                 DeviceTradeActions actions, QWidget* parent)
    : RecordDetailDialog(
          detailConfig(), [this] { return build(); }, parent),
      m_provider(provider), m_opened(transaction), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("deviceTradeDetailDialog"));
    setShownState([this] { return shownState(); });
    // An edit stored from over it, or anywhere else, shows here as stored.
    connect(&m_provider, &AppProvider::changed, this, [this] { refreshIfChanged(); });
    connect(this, &RecordDetailDialog::editRequested, this, [this] { edit(); });
    rebuild();
}

DeviceTradeDetailDialog* DeviceTradeDetailDialog::showFor(QWidget* parent, AppProvider& provider,
                                                          const DeviceTransaction& transaction,
                                                          DeviceTradeActions actions) {
    auto* dialog = new DeviceTradeDetailDialog(provider, transaction, std::move(actions), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

DeviceTransaction DeviceTradeDetailDialog::currentTransaction() const {
    for (const auto& t : m_provider.deviceTransactions())
        if (t.id == m_opened.id)
            return t;
    return m_opened;
}

QString DeviceTradeDetailDialog::shownState() const {
    const DeviceTransaction t = currentTransaction();
    const DetailRows rows = detailRows(t, m_provider.deviceTransactionFormSettings().fields);
    QStringList parts;
    for (const auto& [label, value] : rows.entries())
        parts << label << value;
    parts << t.photos;
    return parts.join(QChar(0x1f));
}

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
    if (t.notes && !t.notes->isEmpty())
        rows.set(QStringLiteral("Notlar"), *t.notes);
    // Every shown field sets its row, an empty one too: a field named like a fixed row takes
    // that row, and an empty value then removes it.
    for (const auto& field : deviceTradeFieldSelect().apply(fields))
        rows.set(field.fieldName, t.extraFields.text(field.id));
    return rows;
}

DetailContent DeviceTradeDetailDialog::build() {
    const DeviceTransaction t = currentTransaction();
    DetailContent content;
    content.rows = detailRows(t, m_provider.deviceTransactionFormSettings().fields);
    content.photos = t.photos;
    // Each action works on the transaction as the provider holds it when it is pressed.
    auto call = [this](const std::function<void(const DeviceTransaction&)>& action) {
        return [this, action] {
            if (action)
                action(currentTransaction());
        };
    };
    DetailAction templates{QStringLiteral("Şablon Düzenle"), QStringLiteral("edit"),
                           QColor(scheme::kPrimary), QStringLiteral("editTemplatesButton"), [this] {
                               if (m_actions.editTemplates)
                                   m_actions.editTemplates(this, currentTransaction());
                           }};
    templates.outlined = true;
    content.actions = {
        {QStringLiteral("WhatsApp"), QStringLiteral("chat"), QColor(material::kGreen),
         QStringLiteral("whatsappSendButton"), call(m_actions.sendWhatsApp)},
        {QStringLiteral("Fiş / Yazdır"), QStringLiteral("print"), QColor(material::kBlue),
         QStringLiteral("printReceiptButton"), call(m_actions.print)},
        templates,
        {QStringLiteral("Kaydı Sil"), QStringLiteral("delete"), QColor(material::kRed),
         QStringLiteral("deleteRecordButton"), [this] { deleteRecord(); }},
    };
    return content;
}

void DeviceTradeDetailDialog::deleteRecord() {
    DetailDeletion deletion;
    deletion.question.title = QStringLiteral("Kaydı sil");
    deletion.question.message =
        QStringLiteral("Bu işlem kaydını silmek istediğinize emin misiniz?");
    deletion.question.cancelText = QStringLiteral("İptal");
    deletion.question.confirmText = QStringLiteral("Sil");
    deletion.question.confirmColor = QColor(material::kRed);
    deletion.failurePrefix = QStringLiteral("Silinirken hata oluştu: ");
    deletion.remove = [this] { m_provider.deleteDeviceTransaction(m_opened.id); };
    deletion.deletedMessage = QStringLiteral("İşlem kaydı silindi");
    deletion.deletedColor = QColor(material::kGreen);
    deleteAfterConfirm(deletion);
}

void DeviceTradeDetailDialog::edit() {
    try {
        // Over this dialog, which shows the stored change once it is saved.
        auto* dialog = DeviceTradeEditDialog::showFor(this, m_provider, currentTransaction());
        emit editDialogOpened(dialog);
    } catch (...) {
        logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
    }
}

} // namespace selvano
