#include "screens/pages/service/service_detail_dialog.h"

#include "models/service_status.h"
#include "providers/app_provider.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "services/click_to_chat.h"
#include "services/message_templates.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/print_then_share.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace selvano {

namespace {

RecordDetailConfig serviceDetailConfig() {
    RecordDetailConfig c;
    c.title = QStringLiteral("Hizmet Detayı");
    c.titleColor = QColor(material::kPurple);
    c.width = 860;
    c.heightFraction = 0.9;
    c.infoTitleColor = QColor(material::kBlue);
    QColor tint(material::kBlue);
    tint.setAlphaF(0.08);
    c.infoTint = tint;
    c.labelWidth = 170;
    c.statusTitleColor = QColor(material::kPurple);
    for (const auto& s : serviceStatuses())
        c.statuses.append({s.key, s.label, QColor(s.color)});
    c.actionMinHeight = 48;
    c.actionPt = 18;
    c.closeOnOutsideClick = true;
    return c;
}

const MessageTemplates& serviceTemplates() {
    static const MessageTemplates templates = MessageTemplates::service();
    return templates;
}

} // namespace

ServiceDetailDialog::ServiceDetailDialog(AppProvider& provider, const Device& device,
                                         QWidget* parent,
                                         std::function<void(const Device&)> openEdit)
    : RecordDetailDialog(
          serviceDetailConfig(), [this] { return build(); }, parent),
      m_provider(provider), m_opened(device), m_fields(provider.serviceFormSettings().fields),
      m_openEdit(std::move(openEdit)) {
    setObjectName(QStringLiteral("serviceDetailDialog"));
    connect(&m_provider, &AppProvider::changed, this, [this] { scheduleRebuild(); });
    connect(this, &RecordDetailDialog::statusChosen, this,
            [this](const QString& key) { chooseStatus(key); });
    connect(this, &RecordDetailDialog::editRequested, this, [this] { edit(); });
    rebuild();
}

ServiceDetailDialog* ServiceDetailDialog::showFor(AppProvider& provider, const Device& device,
                                                  QWidget* parent,
                                                  std::function<void(const Device&)> openEdit) {
    auto* dialog = new ServiceDetailDialog(provider, device, parent, std::move(openEdit));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Not Qt-modal: it blocks the window below itself, so a press there closes it.
    dialog->show();
    return dialog;
}

Device ServiceDetailDialog::currentDevice() const {
    for (const auto& d : m_provider.devices())
        if (d.id == m_opened.id)
            return d;
    return m_opened;
}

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

DetailContent ServiceDetailDialog::build() {
    const Device device = currentDevice();
    DetailContent content;
    content.rows = detailRows(device, m_fields);
    content.status = device.status;
    content.actions = {
        {QStringLiteral("WhatsApp Gönder"), QStringLiteral("message"), QColor(material::kGreen),
         QStringLiteral("whatsappSendButton"), [this] { sendWhatsapp(); }},
        {QStringLiteral("Fiş Yazdır"), QStringLiteral("print"), QColor(material::kBlue),
         QStringLiteral("printReceiptButton"), [this] { printReceipt(); }},
        {QStringLiteral("Kaydı Sil"), QStringLiteral("delete"), QColor(material::kRed),
         QStringLiteral("deleteRecordButton"), [this] { deleteRecord(); }},
    };
    content.footer = buildTemplateEditor(device);
    return content;
}

QWidget* ServiceDetailDialog::buildTemplateEditor(const Device& device) {
    const QString status = device.status;
    TemplateEditorConfig config;
    config.title = QStringLiteral("Şablonlar (") + serviceStatusLabel(status) + QStringLiteral(")");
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
    config.chips = serviceTokenTable().chips(m_fields);
    config.chipInsert = TemplateEditorConfig::ChipInsert::Append;
    config.tint = QColor(scheme::kSurfaceVariant);
    AppProvider* provider = &m_provider;
    config.save = [provider, status](const QStringList& texts) {
        const auto& t = serviceTemplates();
        // Both texts or neither.
        provider->setTemplates({{templateKindName(TemplateKind::Whatsapp),
                                 t.key(TemplateKind::Whatsapp, status), texts.value(0)},
                                {templateKindName(TemplateKind::Receipt),
                                 t.key(TemplateKind::Receipt, status), texts.value(1)}});
    };
    auto* editor = new TemplateEditor(config);
    // The editor shows what is stored, never the defaults; a failed read leaves the rest empty.
    try {
        const auto& t = serviceTemplates();
        QStringList texts;
        texts << m_provider.getWhatsappTemplate(t.key(TemplateKind::Whatsapp, status))
                     .value_or(QString());
        texts << m_provider.getReceiptTemplate(t.key(TemplateKind::Receipt, status))
                     .value_or(QString());
        editor->setTexts(texts);
    } catch (...) {
        logLine(QStringLiteral("Error loading templates: ") + currentErrorText());
    }
    return editor;
}

void ServiceDetailDialog::chooseStatus(const QString& key) {
    DeviceChanges changes;
    changes.status = key;
    try {
        m_provider.updateDevice(currentDevice().copyWith(changes));
    } catch (...) {
        // Nothing is shown; the next build shows the stored status again.
        logLine(QStringLiteral("Error saving device status: ") + currentErrorText());
    }
}

void ServiceDetailDialog::sendWhatsapp() {
    const Device device = currentDevice();
    QString text;
    try {
        const auto& t = serviceTemplates();
        text =
            t.textOr(TemplateKind::Whatsapp,
                     m_provider.getWhatsappTemplate(t.key(TemplateKind::Whatsapp, device.status)));
    } catch (...) {
        logLine(QStringLiteral("Error loading WhatsApp template: ") + currentErrorText());
        return;
    }
    const ClickToChat chat = ClickToChat::service();
    const auto result = chat.send(device.phone, serviceTokenTable().fill(text, device, m_fields));
    const QString message = chat.messageFor(result);
    if (!message.isEmpty())
        showMessage(this, message);
}

void ServiceDetailDialog::printReceipt() {
    const Device device = currentDevice();
    try {
        const ReceiptDocument document = buildReceipt(m_provider, device, m_fields);
        if (document.pdf.isEmpty())
            return;
        printThenShare(document, documentFileName(QStringLiteral("servis_fis_"), device.id));
    } catch (...) {
        // The service page reports nothing here; the log keeps the cause.
        logLine(QStringLiteral("Error printing receipt: ") + currentErrorText());
    }
}

void ServiceDetailDialog::deleteRecord() {
    ConfirmOptions question;
    question.title = QStringLiteral("Kaydı Sil");
    question.message = QStringLiteral("Bu servis kaydını silmek istediğinize emin misiniz?");
    question.cancelText = QStringLiteral("Vazgeç");
    question.confirmText = QStringLiteral("Sil"); // plain on this page
    if (!confirm(this, question))
        return;
    QPointer<ServiceDetailDialog> alive(this);
    const QString id = currentDevice().id;
    try {
        m_provider.deleteDevice(id);
    } catch (const std::exception& e) {
        if (alive)
            showMessage(this, QStringLiteral("Kayıt silinirken hata oluştu: ") + errorText(e),
                        QColor(material::kRed));
        return;
    }
    if (alive)
        accept();
}

void ServiceDetailDialog::edit() {
    const Device device = currentDevice();
    const QList<FormFieldDefinition> fields = m_fields;
    AppProvider* provider = &m_provider;
    auto openEdit = m_openEdit;
    QWidget* parent = parentWidget();
    QObject* context = parent ? static_cast<QObject*>(parent) : qApp;
    close();
    // After the close, so the edit dialog does not open over this one.
    QTimer::singleShot(0, context, [openEdit, device, fields, provider, parent] {
        try {
            if (openEdit)
                openEdit(device);
            else
                ServiceEditDialog::editDevice(parent, *provider, device, fields);
        } catch (...) {
            logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
        }
    });
}

} // namespace selvano
