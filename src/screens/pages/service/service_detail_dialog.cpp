/*
 * Fills in the shared detail frame for a service job: its rows, how a chosen status is stored, the
 * WhatsApp and receipt actions, deletion, the edit hand-off, and a footer for editing the
 * templates of the job's status. frameConfig builds one DetailFrameConfig per dialog; its closures
 * hold the provider by reference and a copy of the form fields taken as the dialog opens. The
 * WhatsApp text and the receipt both look up the template stored for the job's status, fall back
 * through serviceTemplates(), and fill its tokens from the job and the fields. The template editor
 * saves both texts of a status in one setTemplates call.
 */
#include "screens/pages/service/service_detail_dialog.h"

#include "models/service_status.h"
#include "providers/app_provider.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "services/message_templates.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/chat_message.h"
#include "widgets/dialog_opening.h"
#include "widgets/print_then_share.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

// A function-local static: MessageTemplates::service() is built once, on first use, and every
// dialog then shares it.
const MessageTemplates& serviceTemplates() {
    static const MessageTemplates templates = MessageTemplates::service();
    return templates;
}

// The message of the job's status, read when pressed; a failed read sends nothing and says
// so.
void sendWhatsapp(QWidget* context, AppProvider& provider, const Device& device,
                  const QList<FormFieldDefinition>& fields) {
    // The template key pairs the WhatsApp kind with the job's status, so each status keeps its own
    // message. The filled text takes its tokens from the job and the form fields.
    sendChatMessage(context, ClickToChat::service(), device.phone, [&] {
        const auto& t = serviceTemplates();
        const QString text =
            t.textOr(TemplateKind::Whatsapp,
                     provider.getWhatsappTemplate(t.key(TemplateKind::Whatsapp, device.status)));
        return serviceTokenTable().fill(text, device, fields);
    });
}

void printReceipt(QWidget* context, AppProvider& provider, const Device& device,
                  const QList<FormFieldDefinition>& fields) {
    // The error prefix is given in two languages. The receipt is built inside the closure, so a
    // throw from buildReceipt comes back to outputDocument. The file name joins the prefix with
    // the job's id.
    outputDocument(context,
                   {QStringLiteral("Yazdırma hatası: "), QStringLiteral("Error printing receipt: "),
                    DocumentOutput::PrintThenShare},
                   documentFileName(QStringLiteral("servis_fis_"), device.id),
                   [&] { return ServiceDetailDialog::buildReceipt(provider, device, fields); });
}

// The texts of the job's status as its messages and receipts use them (the stored one, else
// the default), so that saving one keeps the other as it prints; both are saved together.
QWidget* buildTemplateEditor(AppProvider& provider, const Device& device,
                             const QList<FormFieldDefinition>& fields) {
    // Copied, because the save closure keeps this status after the call returns, not the device.
    const QString status = device.status;
    TemplateEditorConfig config;
    config.title = QStringLiteral("Şablonlar (") + serviceStatusLabel(status) + QStringLiteral(")");
    // The order of the entries is the order of the texts: save reads the WhatsApp text at 0 and
    // the receipt text at 1, and the loop below fills the editor in the same order.
    config.entries = {
        {QStringLiteral("Değişkenler (WhatsApp)"),
         QStringLiteral("WhatsApp Şablonu"),
         3,
         {},
         QStringLiteral("whatsappTemplateInput"),
         {},
         {}},
        {QStringLiteral("Değişkenler (Fiş / Yazdırma)"),
         QStringLiteral("Fiş / Yazdırma Şablonu"),
         3,
         {},
         QStringLiteral("receiptTemplateInput"),
         {},
         {}},
    };
    config.chips = serviceTokenTable().chips(fields);
    config.chipInsert = TemplateEditorConfig::ChipInsert::Append;
    config.tint = QColor(scheme::kSurfaceVariant);
    // The save closure holds a pointer to the provider, so the provider must outlive the editor.
    AppProvider* store = &provider;
    // texts.value gives an empty text for an index the list lacks, so a short list saves an empty
    // template rather than failing.
    config.save = [store, status](const QStringList& texts) {
        const auto& t = serviceTemplates();
        // Both texts or neither.
        store->setTemplates({{templateKindName(TemplateKind::Whatsapp),
                              t.key(TemplateKind::Whatsapp, status), texts.value(0)},
                             {templateKindName(TemplateKind::Receipt),
                              t.key(TemplateKind::Receipt, status), texts.value(1)}});
    };
    auto* editor = new TemplateEditor(config);
    // Either provider read may throw; the catch leaves the editor on screen with saving turned
    // off.
    try {
        const auto& t = serviceTemplates();
        QStringList texts;
        // WhatsApp first, then receipt, as in config.entries.
        for (TemplateKind kind : {TemplateKind::Whatsapp, TemplateKind::Receipt}) {
            const QString key = t.key(kind, status);
            texts << t.textOr(kind, kind == TemplateKind::Whatsapp
                                        ? provider.getWhatsappTemplate(key)
                                        : provider.getReceiptTemplate(key));
        }
        editor->setTexts(texts);
    } catch (...) {
        // Saving the empty boxes would write over texts that could not be read.
        logLine(QStringLiteral("Error loading templates: ") + currentErrorText());
        editor->setSaveAllowed(false, QStringLiteral("Şablonlar okunamadı"));
    }
    return editor;
}

} // namespace

// The fields are read once, here, and copied into each closure that needs them. The provider is
// captured by reference, so it must outlive the dialog.
DetailFrameConfig<Device>
ServiceDetailDialog::frameConfig(ServiceDetailDialog* dialog, AppProvider& provider,
                                 std::function<void(const Device&)> openEdit) {
    DetailFrameConfig<Device> f;
    f.objectName = QStringLiteral("serviceDetailDialog");
    f.dialog = RecordDetailConfig::record(QStringLiteral("Hizmet Detayı"), serviceStatuses());

    // The form's fields as the dialog opens; every provider change rebuilds it.
    const QList<FormFieldDefinition> fields = provider.serviceFormSettings().fields;
    // Points the frame at the provider's device list, from which it takes the job as the provider
    // holds it now.
    f.list = &AppProvider::devices;
    f.rows = [fields](const Device& d) { return detailRows(d, fields); };
    // Only the status is set in the changes, so copyWith keeps every other value of the job as
    // shown.
    f.storeStatus = [&provider](const Device& d, const QString& key) {
        DeviceChanges changes;
        changes.status = key;
        provider.updateDevice(d.copyWith(changes));
    };
    f.statusFailureLog = QStringLiteral("Error saving device status: ");
    // The shared chat action, with its icon changed for this page.
    DetailAction chat = chatAction();
    chat.iconName = QStringLiteral("message");
    // Each action pairs its button with a handler. The dialog is passed as context, so its
    // messages and errors open over the dialog.
    f.actions = {
        {chat, [dialog, &provider,
                fields](const Device& d) { sendWhatsapp(dialog, provider, d, fields); }},
        {receiptAction(), [dialog, &provider,
                           fields](const Device& d) { printReceipt(dialog, provider, d, fields); }},
    };
    DetailFrameDeletion deletion;
    deletion.message = QStringLiteral("Bu servis kaydını silmek istediğinize emin misiniz?");
    deletion.cancelText = QStringLiteral("Vazgeç");
    deletion.confirmColor = QColor(); // plain on this page
    deletion.failurePrefix = QStringLiteral("Kayıt silinirken hata oluştu: ");
    // Removes by id; the frame supplies the id of the job shown.
    deletion.remove = [&provider](const QString& id) { provider.deleteDevice(id); };
    f.deletion = deletion;
    // openEdit is moved into the closure. When the page gave one, the page opens its own edit
    // dialog. Otherwise the service edit dialog opens over below, with the fields as the dialog
    // first read them.
    f.editAfterClose = [&provider, fields, openEdit = std::move(openEdit)](QWidget* below,
                                                                           const Device& d) {
        if (openEdit)
            openEdit(d);
        else
            openWindowModal(new ServiceEditDialog(provider, d, fields, below));
    };
    // Built for the job as passed, so the editor shows the templates of that job's status.
    f.footer = [&provider, fields](const Device& d) {
        return buildTemplateEditor(provider, d, fields);
    };
    return f;
}

ServiceDetailDialog::ServiceDetailDialog(AppProvider& provider, const Device& device,
                                         QWidget* parent,
                                         std::function<void(const Device&)> openEdit)
    : RecordDetailFrame(provider, device, frameConfig(this, provider, std::move(openEdit)),
                        parent) {}

// Seven fixed rows come first, with the fees shown through shownAmountText. Each form field the
// job holds is then added under the field's name. A field that is absent, or that holds an empty
// text, adds no row: a field holding "" is skipped just like a missing one.
DetailRows ServiceDetailDialog::detailRows(const Device& device,
                                           const QList<FormFieldDefinition>& fields) {
    DetailRows rows;
    rows.set(QStringLiteral("İsim Soyisim"), device.customerName);
    rows.set(QStringLiteral("Telefon"), device.phone);
    rows.set(QStringLiteral("Arıza"), device.issue);
    rows.set(QStringLiteral("Personel"), device.extraFields.text(QStringLiteral("personel")));
    rows.set(QStringLiteral("Ücret"),
             shownAmountText(device.extraFields.text(QStringLiteral("repairPrice"))));
    rows.set(QStringLiteral("Gider"),
             shownAmountText(device.extraFields.text(QStringLiteral("partPrice"))));
    rows.set(QStringLiteral("Tarih"), formatRecordDate(device.date));
    for (const auto& field : fields) {
        if (!device.extraFields.contains(field.id))
            continue;
        const QString value = device.extraFields.text(field.id);
        if (!value.isEmpty())
            rows.set(field.fieldName, value);
    }
    return rows;
}

// Uses the same status-keyed template lookup as the WhatsApp message, but with the receipt kind.
// The builder is fed the company header, then the filled text, then the footer, and the receipt
// follows that order from top to bottom. The fonts are loaded again on each call.
ReceiptDocument ServiceDetailDialog::buildReceipt(AppProvider& provider, const Device& device,
                                                  const QList<FormFieldDefinition>& fields) {
    const auto& templates = serviceTemplates();
    const QString text = templates.textOr(
        TemplateKind::Receipt,
        provider.getReceiptTemplate(templates.key(TemplateKind::Receipt, device.status)));
    const QString filled = serviceTokenTable().fill(text, device, fields);
    const CompanyInfo company = provider.companyInfo();
    const ReceiptFont regular = loadReceiptFont();
    const ReceiptFont bold = loadReceiptBoldFont();
    RollReceiptBuilder builder(RollReceiptFormat::forCompany(company), regular, bold);
    builder.addCompanyHeader(company);
    builder.addTemplateText(filled);
    builder.addFooter();
    return builder.build();
}

} // namespace selvano
