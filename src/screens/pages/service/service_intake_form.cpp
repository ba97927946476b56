/*
 * Builds the intake card for new jobs on RecordForm. It lays out the name, phone, fee, date,
 * staff, description and custom-field inputs, checks them, builds a Device and adds it through the
 * provider. The create button runs createDevice inside guarded, which reports any thrown error
 * under the given prefix. refresh() keeps the staff combo in step with the provider's active
 * personnel and holds on to the user's pick in m_selectedPersonnel. clear() empties every input
 * once a job has been stored.
 */
#include "screens/pages/service/service_intake_form.h"

#include "models/service_status.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/phone.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/disabled_while_running.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace selvano {

RecordFormConfig ServiceIntakeForm::formConfig() {
    RecordFormConfig config;
    config.cardName = QStringLiteral("intakeCard");
    config.formName = QStringLiteral("intakeForm");
    config.title = QStringLiteral("Hizmet Kaydı Formu");
    config.titleName = QStringLiteral("intakeTitle");
    config.divider = true;
    config.submitText = QStringLiteral("Hizmet Kaydı Oluştur");
    config.submitName = QStringLiteral("createButton");
    return config;
}

// The phone input gets the phone filter, and both fee inputs get the amount input setup. The
// description is a three-line text box.
ServiceIntakeForm::ServiceIntakeForm(AppProvider& provider, QWidget* parent)
    : RecordForm(formConfig(), parent), m_provider(provider) {
    auto edit = [](const QString& name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    m_customerName = edit(QStringLiteral("customerNameInput"));
    m_phone = edit(QStringLiteral("phoneInput"));
    installPhoneFilter(m_phone);
    m_repairPrice = edit(QStringLiteral("repairPriceInput"));
    installAmountInput(m_repairPrice);
    m_partPrice = edit(QStringLiteral("partPriceInput"));
    installAmountInput(m_partPrice);
    DateButtonConfig date;
    date.placeholder = QStringLiteral("Tarih seçiniz");
    date.iconAtEnd = true;
    date.format = formatRecordDay;
    m_dateButton = new DateButton(date);
    m_personnel = new QComboBox;
    m_personnel->setObjectName(QStringLiteral("personnelInput"));
    m_issue = makeFormText(QStringLiteral("issueInput"), 3);

    addHalf(QStringLiteral("İsim Soyisim *"), m_customerName,
            m_customerNameError = makeErrorLabel(nullptr, QStringLiteral("Zorunlu alan"),
                                                 QStringLiteral("customerNameError")));
    addHalf(QStringLiteral("Telefon *"), m_phone,
            m_phoneError = makeErrorLabel(nullptr, QStringLiteral("Zorunlu alan"),
                                          QStringLiteral("phoneError")));
    addHalf(QStringLiteral("Ücret"), m_repairPrice,
            m_repairPriceError =
                makeErrorLabel(nullptr, QString(), QStringLiteral("repairPriceError")));
    addHalf(QStringLiteral("Gider"), m_partPrice,
            m_partPriceError =
                makeErrorLabel(nullptr, QString(), QStringLiteral("partPriceError")));
    addHalf(QStringLiteral("Tarih *"), m_dateButton);
    addHalf(QStringLiteral("Personel"), m_personnel);
    addFull(QStringLiteral("Açıklama"), m_issue);
    // The custom fields' block puts its own inputs two a line.
    m_custom = new CustomFormFields(CustomFieldsConfig::serviceIntake());
    m_custom->setObjectName(QStringLiteral("intakeCustomFields"));
    addFull(m_custom);

    m_createButton = submitButton();
    // QComboBox::activated fires only on a user's choice, so refresh() repopulating the combo does
    // not overwrite m_selectedPersonnel.
    connect(m_personnel, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_selectedPersonnel = m_personnel->itemText(index);
    });
    connect(m_createButton, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("Hizmet kaydı eklenemedi: "), [this] { createDevice(); });
    });
}

// relayout follows setFields so the form takes in the new set of custom inputs.
void ServiceIntakeForm::setFields(const QList<FormFieldDefinition>& fields) {
    m_custom->setFields(fields);
    relayout();
}

// The combo is rebuilt only when its items differ from the active names, in content or order. The
// saved pick is then restored. With names [A, B] and B picked, the index becomes 1; if B is no
// longer active, the pick is dropped and the index becomes -1.
void ServiceIntakeForm::refresh() {
    QStringList names;
    for (const auto& p : m_provider.personnel())
        if (p.isActive)
            names << p.name;
    QStringList shown;
    for (int i = 0; i < m_personnel->count(); ++i)
        shown << m_personnel->itemText(i);
    if (shown != names) {
        m_personnel->clear();
        m_personnel->addItems(names);
    }
    if (m_selectedPersonnel && !names.contains(*m_selectedPersonnel))
        m_selectedPersonnel.reset(); // the staff member left or is no longer active
    m_personnel->setCurrentIndex(m_selectedPersonnel ? int(names.indexOf(*m_selectedPersonnel))
                                                     : -1);
}

// Checks the required texts, the two fees and the custom fields; checks.done() gives the result.
bool ServiceIntakeForm::validate() {
    // Blanks pass: only an empty text fails.
    RequiredChecks checks(*this);
    checks.check(m_customerNameError, m_customerName, !m_customerName->text().isEmpty());
    checks.check(m_phoneError, m_phone, !m_phone->text().isEmpty());
    // The fees may stay empty; a typed one must read as the amount meant.
    checks.number(m_repairPriceError, m_repairPrice, QStringLiteral("Ücret"));
    checks.number(m_partPriceError, m_partPrice, QStringLiteral("Gider"));
    checks.check(*m_custom);
    return checks.done();
}

// A custom value counts only when the custom block has an input with that id; otherwise it is an
// empty text.
Device ServiceIntakeForm::buildNewDevice() const {
    auto customText = [this](const QString& id) {
        return m_custom->hasInput(id) ? m_custom->text(id) : QString();
    };
    Device d;
    d.id = newRecordId();
    d.customerName = m_customerName->text();
    d.phone = normalizePhone(m_phone->text());
    d.address = QString();
    const QString typed = customText(QStringLiteral("deviceType"));
    const QStringList& types = m_provider.sectorSettings().deviceTypes;
    // The type comes from the typed custom value first, then the first sector device type, then a
    // fixed text. With nothing typed and types [Telefon, Tablet], the type is Telefon.
    d.deviceType = !typed.isEmpty()   ? typed
                   : !types.isEmpty() ? types.first()
                                      : QStringLiteral("Cihaz");
    d.brand = customText(QStringLiteral("brand"));
    d.model = customText(QStringLiteral("model"));
    d.serialNo = customText(QStringLiteral("serialNo"));
    d.issue = m_issue->toPlainText();
    d.photos = m_photos;
    d.warranty = false;
    d.status = kServiceStatusReceived;
    // Dereferences the chosen date, so it may only run once createDevice has checked that a date
    // is set. The time is midnight.
    d.date = QDateTime(*m_dateButton->date(), QTime(0, 0));
    m_custom->writeTo(d.extraFields);
    // The fees are written after the custom fields, so they replace any custom value stored under
    // the same keys.
    d.extraFields.setText(QStringLiteral("repairPrice"),
                          storedAmountText(m_repairPrice->text(), QStringLiteral("Ücret")));
    d.extraFields.setText(QStringLiteral("partPrice"),
                          storedAmountText(m_partPrice->text(), QStringLiteral("Gider")));
    // Without a pick, no "personel" key is written.
    if (m_selectedPersonnel)
        d.extraFields.setText(QStringLiteral("personel"), *m_selectedPersonnel);
    return d;
}

// Runs in this order: the button check, validation, the date check, building the job, then
// storing. The message and clear() run only when addDevice returns without throwing.
void ServiceIntakeForm::createDevice() {
    // A press while the store is running, with the button disabled, does nothing.
    if (!m_createButton->isEnabled())
        return;
    if (!validate())
        return;
    if (!m_dateButton->date()) {
        showMessage(this, QStringLiteral("Tarih seçmelisiniz"));
        return;
    }
    const Device device = buildNewDevice();
    // Disabled while the store runs, so a second press cannot store the job twice; a failure
    // leaves every input as typed and is reported by the caller's guard.
    const DisabledWhileRunning running(m_createButton);
    m_provider.addDevice(device);
    showMessage(this, QStringLiteral("Hizmet kaydı eklendi"), QColor(material::kGreen));
    clear();
}

// Every error is hidden and every input emptied, the date and the staff pick among them.
void ServiceIntakeForm::clear() {
    // Everything is emptied, the name, phone and description too: a stored job leaves an
    // empty form, so a repeated press cannot store the same customer again.
    m_customerNameError->hide();
    m_phoneError->hide();
    m_repairPriceError->hide();
    m_partPriceError->hide();
    m_custom->clearErrors();
    m_dateButton->setDate(std::nullopt);
    m_selectedPersonnel.reset();
    m_photos.clear();
    m_customerName->clear();
    m_phone->clear();
    m_issue->clear();
    m_repairPrice->clear();
    m_partPrice->clear();
    m_custom->clearTexts();
    // Index -1 leaves the combo showing no one, matching the pick reset above.
    m_personnel->setCurrentIndex(-1);
    // The next job starts at the form's first input.
    focusFirstInput();
}

} // namespace selvano
