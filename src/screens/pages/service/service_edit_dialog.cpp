/*
 * Builds the job edit dialog on EditDialogFrame: inputs preset from the job, checks on both fees,
 * the custom fields, and store(), which hands the rebuilt job to the provider. changedDevice
 * starts from the job's own extraFields, so keys the dialog does not show are kept. It then writes
 * the fees, the custom fields and the staff choice, in that order. The frame's saved signal is
 * passed on as deviceUpdated, carrying the job's id.
 */
#include "screens/pages/service/service_edit_dialog.h"

#include "providers/app_provider.h"
#include "utils/date_text.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig serviceEditConfig() {
    EditDialogConfig c;
    c.objectName = QStringLiteral("serviceEditDialog");
    c.title = QStringLiteral("Hizmet Kaydı Düzenle");
    // The custom fields keep their own margins and their place while none shows.
    c.customFieldsTop = 0;
    c.hideEmptyCustomFields = false;
    c.savedMessage = QStringLiteral("Hizmet kaydı güncellendi");
    return c;
}

} // namespace

// m_date starts from the job's date, and changedDevice stores m_date as the job's date.
ServiceEditDialog::ServiceEditDialog(AppProvider& provider, const Device& device,
                                     const QList<FormFieldDefinition>& fields, QWidget* parent)
    : EditDialogFrame(serviceEditConfig(), parent), m_provider(provider), m_device(device),
      m_date(device.date) {
    // Only active staff are offered.
    for (const auto& p : provider.personnel())
        if (p.isActive)
            m_staffNames << p.name;

    m_name = addLine(QStringLiteral("İsim Soyisim *"), QStringLiteral("editNameInput"),
                     device.customerName);
    m_phone = addLine(QStringLiteral("Telefon *"), QStringLiteral("editPhoneInput"), device.phone);
    m_issue = addLine(QStringLiteral("Arıza *"), QStringLiteral("editIssueInput"), device.issue);

    DateButtonConfig date;
    date.format = formatRecordDay;
    addDate(QStringLiteral("Tarih *"), m_date, date);

    // With no active staff, no staff input is made and m_staff stays null, so staffChoice is empty
    // and the save writes an empty "personel" text.
    if (!m_staffNames.isEmpty())
        m_staff = addChoice(QStringLiteral("Personel"), QStringLiteral("editPersonnelInput"),
                            m_staffNames, device.extraFields.text(QStringLiteral("personel")));

    m_repairPrice =
        addLine(QStringLiteral("Ücret"), QStringLiteral("editRepairPriceInput"),
                presetAmountText(device.extraFields.text(QStringLiteral("repairPrice"))));
    m_partPrice = addLine(QStringLiteral("Gider"), QStringLiteral("editPartPriceInput"),
                          presetAmountText(device.extraFields.text(QStringLiteral("partPrice"))));

    // A fee the reports could not read would count as 0 without a word.
    addAmountCheck(m_repairPrice, QStringLiteral("Ücret"));
    addAmountCheck(m_partPrice, QStringLiteral("Gider"));

    m_custom = addCustomFields(CustomFieldsConfig::serviceEdit(), device.extraFields, fields);
    connect(this, &EditDialogFrame::saved, this, [this] { emit deviceUpdated(m_device.id); });
    finishInputs();
}

// Empty both with no staff input and with a combo that has nothing chosen (index -1).
std::optional<QString> ServiceEditDialog::staffChoice() const {
    if (!m_staff || m_staff->currentIndex() < 0)
        return std::nullopt;
    return m_staff->currentText();
}

// Later writes win on a shared key: the staff choice is written after the custom fields, so it
// replaces a custom field stored under "personel".
Device ServiceEditDialog::changedDevice() const {
    JsonMap extra = m_device.extraFields; // every key the job holds stays
    // Checked before the store (addAmountCheck); kept in the form every reader takes.
    extra.setText(QStringLiteral("repairPrice"),
                  storedAmountText(m_repairPrice->text(), QStringLiteral("Ücret")));
    extra.setText(QStringLiteral("partPrice"),
                  storedAmountText(m_partPrice->text(), QStringLiteral("Gider")));
    m_custom->writeTo(extra);
    extra.setText(QStringLiteral("personel"), staffChoice().value_or(QString()));
    return m_device.copyWith({.customerName = m_name->text(),
                              .phone = m_phone->text(),
                              .issue = m_issue->text(),
                              .date = m_date,
                              .extraFields = extra});
}

// Stores the job exactly as changedDevice builds it from the inputs at the moment of saving.
void ServiceEditDialog::store() {
    m_provider.updateDevice(changedDevice());
}

} // namespace selvano
