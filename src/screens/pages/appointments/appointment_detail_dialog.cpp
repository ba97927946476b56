#include "screens/pages/appointments/appointment_detail_dialog.h"

#include "models/appointment_fields.h"
#include "models/appointment_status.h"
#include "providers/app_provider.h"
#include "screens/pages/appointments/appointment_edit_dialog.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

RecordDetailConfig detailConfig() {
    RecordDetailConfig c;
    c.title = QStringLiteral("Randevu Detayı");
    c.titleColor = QColor(material::kPurple);
    c.width = 860;
    c.heightFraction = 0.9;
    c.infoTitleColor = QColor(material::kBlue);
    c.infoTint = withAlpha(material::kBlue, 0.08);
    c.labelWidth = 170;
    c.statusTitleColor = QColor(material::kPurple);
    for (const auto& s : appointmentStatuses())
        c.statuses.append({s.key, s.label, QColor(s.color)});
    c.actionMinHeight = 48;
    c.actionPt = 16;
    c.actionIconSize = 20;
    c.equalActionWidths = true;
    // A second press while a question, the print dialog or the save dialog is open starts
    // nothing.
    c.disableActionsWhileRunning = true;
    c.closeOnOutsideClick = true;
    return c;
}

} // namespace

AppointmentDetailDialog::AppointmentDetailDialog(AppProvider& provider,
                                                 const Appointment& appointment,
                                                 AppointmentDetailActions actions, QWidget* parent)
    : RecordDetailDialog(
          detailConfig(), [this] { return build(); }, parent),
      m_provider(provider), m_opened(appointment), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("appointmentDetailDialog"));
    setShownState([this] { return shownState(); });
    connect(&m_provider, &AppProvider::changed, this, [this] { refreshIfChanged(); });
    connect(this, &RecordDetailDialog::statusChosen, this,
            [this](const QString& key) { chooseStatus(key); });
    connect(this, &RecordDetailDialog::editRequested, this, [this] { edit(); });
    rebuild();
}

AppointmentDetailDialog* AppointmentDetailDialog::showFor(QWidget* parent, AppProvider& provider,
                                                          const Appointment& appointment,
                                                          AppointmentDetailActions actions) {
    auto* dialog = new AppointmentDetailDialog(provider, appointment, std::move(actions), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Not Qt-modal: it blocks the window below itself, so a press there closes it.
    dialog->show();
    return dialog;
}

Appointment AppointmentDetailDialog::currentAppointment() const {
    for (const auto& a : m_provider.appointments())
        if (a.id == m_opened.id)
            return a;
    return m_opened;
}

DetailRows AppointmentDetailDialog::detailRows(const Appointment& a,
                                               const QList<FormFieldDefinition>& fields) {
    DetailRows rows;
    rows.set(QStringLiteral("İsim Soyisim"), a.customerName);
    rows.set(QStringLiteral("Telefon"), a.phone);
    rows.set(QStringLiteral("İşlem"), a.issueDescription);
    rows.set(QStringLiteral("Açıklama"), a.notes);
    rows.set(QStringLiteral("Randevu Tarihi"), formatDay(a.appointmentDate.toLocalTime().date()));
    rows.set(QStringLiteral("Randevu Saati"), a.appointmentTime);
    rows.set(QStringLiteral("Tahmini Süre"),
             QString::number(a.estimatedDuration) + QStringLiteral(" dk"));
    rows.set(QStringLiteral("Ücret"), shownAmountText(a.extraFields.text(appointment_keys::kFee)));
    rows.set(QStringLiteral("Gider"),
             shownAmountText(a.extraFields.text(appointment_keys::kPartPrice)));
    // Every field of the form with a value: one named like an earlier row takes that row, an
    // empty value leaves the row as it was.
    for (const auto& field : fields) {
        const QString value = a.extraFields.text(field.id);
        if (!value.isEmpty())
            rows.set(field.fieldName, value);
    }
    return rows;
}

QString AppointmentDetailDialog::shownState() const {
    const Appointment a = currentAppointment();
    return QStringList{a.customerName,
                       a.phone,
                       a.issueDescription,
                       a.notes,
                       QString::number(a.appointmentDate.toMSecsSinceEpoch()),
                       a.appointmentTime,
                       QString::number(a.estimatedDuration),
                       a.status,
                       a.extraFields.toJsonText(),
                       fieldListSignature(m_provider.appointmentFormSettings().fields)}
        .join(QChar(0x1f));
}

DetailContent AppointmentDetailDialog::build() {
    const Appointment a = currentAppointment();
    DetailContent content;
    content.rows = detailRows(a, m_provider.appointmentFormSettings().fields);
    content.status = a.status;
    // Each action works on the appointment as the provider holds it when it is pressed.
    auto run = [this](const std::function<void(const Appointment&, const QString&)>& action) {
        return [this, action] {
            if (!action)
                return;
            const Appointment shown = currentAppointment();
            action(shown, shown.status);
        };
    };
    content.actions = {
        {QStringLiteral("WhatsApp Gönder"), QStringLiteral("chat"), QColor(material::kGreen),
         QStringLiteral("whatsappSendButton"), run(m_actions.sendWhatsApp)},
        {QStringLiteral("Fiş Yazdır"), QStringLiteral("print"), QColor(material::kBlue),
         QStringLiteral("printReceiptButton"), run(m_actions.print)},
        {QStringLiteral("Kaydı Sil"), QStringLiteral("delete"), QColor(material::kRed),
         QStringLiteral("deleteRecordButton"), [this] { deleteRecord(); }},
    };
    if (m_actions.templateEditor)
        content.footer = m_actions.templateEditor(a);
    return content;
}

void AppointmentDetailDialog::chooseStatus(const QString& key) {
    // Any chip, the selected one too; nothing but the status changes, and a success shows
    // nothing: the next build shows the stored status.
    guarded(this, QStringLiteral("Randevu güncellenirken hata oluştu: "), [this, &key] {
        m_provider.updateAppointment(currentAppointment().copyWith({.status = key}));
    });
}

void AppointmentDetailDialog::deleteRecord() {
    DetailDeletion deletion;
    deletion.question.title = QStringLiteral("Kaydı Sil");
    deletion.question.message = QStringLiteral("Bu randevu kaydını silmek istiyor musunuz?");
    deletion.question.cancelText = QStringLiteral("İptal");
    deletion.question.confirmText = QStringLiteral("Sil");
    deletion.question.confirmColor = QColor(material::kRed);
    deletion.failurePrefix = QStringLiteral("Randevu silinirken hata: ");
    const QString id = currentAppointment().id;
    deletion.remove = [this, id] { m_provider.deleteAppointment(id); };
    deletion.deletedMessage = QStringLiteral("Randevu silindi");
    deleteAfterConfirm(deletion);
}

void AppointmentDetailDialog::edit() {
    try {
        // Over this dialog, which shows the stored change once it is saved.
        auto* dialog = AppointmentEditDialog::showFor(this, m_provider, currentAppointment());
        emit editDialogOpened(dialog);
    } catch (...) {
        logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
    }
}

} // namespace selvano
