#include "screens/pages/quotes/quote_form.h"

#include "models/quote_status.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/multi_line_input.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace selvano {

namespace {

// Every field of the quote form, active or not; a type without an input here ("date") takes
// no slot and is stored empty. " *" marks a required field, whose text must not be empty.
CustomFieldsConfig customFieldsConfig() {
    CustomFieldsConfig c = CustomFieldsConfig::serviceIntake(); // its inputs
    c.otherType = CustomInputKind::Nothing;
    c.dropdownCheck = CustomFieldsConfig::DropdownCheck::TextEmpty;
    return c;
}

QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

} // namespace

QuoteForm::QuoteForm(AppProvider& provider, QWidget* parent)
    : RecordForm(RecordFormConfig::largeEntry(QStringLiteral("quote"),
                                              QStringLiteral("Teklif Oluştur"),
                                              QColor(material::kDeepPurple)),
                 parent),
      m_provider(provider), m_quoteDate(appClock().now()) {
    auto required = [this](const QString& name) { return requiredError(m_requiredErrors, name); };
    m_customerName = makeFormLine(QStringLiteral("customerNameInput"));
    // "+90" for a mobile number, as it is typed.
    m_phone = makeFormLine(QStringLiteral("phoneInput"), LineKind::Phone);

    DateButtonConfig quoteDate;
    quoteDate.objectName = QStringLiteral("quoteDateButton");
    quoteDate.iconAtEnd = true;
    m_quoteDateButton = new DateButton(quoteDate);
    m_quoteDateButton->setDate(m_quoteDate.date());
    DateButtonConfig validUntil = quoteDate;
    validUntil.objectName = QStringLiteral("validUntilButton");
    validUntil.placeholder = QStringLiteral("Seçiniz");
    // Without a validity date the picker starts at the quote date.
    validUntil.openAtWhenNone = [this] { return m_quoteDate.date(); };
    m_validUntilButton = new DateButton(validUntil);

    m_service = makeFormLine(QStringLiteral("serviceInput"));
    m_fee = makeFormLine(QStringLiteral("feeInput"), LineKind::Amount);
    m_partPrice = makeFormLine(QStringLiteral("partPriceInput"), LineKind::Amount);
    m_notes = new MultiLineInput;
    m_notes->setObjectName(QStringLiteral("notesInput"));
    setTextLines(m_notes, 3);
    m_custom = new CustomFormFields(customFieldsConfig());
    m_custom->setObjectName(QStringLiteral("quoteCustomFields"));

    addHalf(QStringLiteral("İsim Soyisim *"), m_customerName,
            required(QStringLiteral("customerNameError")));
    addHalf(QStringLiteral("Telefon *"), m_phone, required(QStringLiteral("phoneError")));
    addHalf(QStringLiteral("Teklif Tarihi *"), m_quoteDateButton);
    addHalf(QStringLiteral("Geçerlilik Tarihi"), m_validUntilButton);
    addFull(QStringLiteral("Hizmet"), m_service);
    addHalf(QStringLiteral("Ücret *"), m_fee, required(QStringLiteral("feeError")));
    addHalf(QStringLiteral("Gider *"), m_partPrice, required(QStringLiteral("partPriceError")));
    addFull(QStringLiteral("Açıklama"), m_notes);
    addFull(m_custom);

    // Only "Kaydet" checks; typing into a field takes its error away again (labelledSlot).
    connect(m_quoteDateButton, &DateButton::datePicked, this,
            [this](const QDate& day) { m_quoteDate = midnight(day); });
    connect(m_validUntilButton, &DateButton::datePicked, this,
            [this](const QDate& day) { m_validUntil = midnight(day); });
    connect(submitButton(), &QPushButton::clicked, this,
            [this] { guardedSilent([this] { save(); }); });
    refresh();
}

void QuoteForm::refresh() {
    const QList<FormFieldDefinition>& fields = m_provider.quoteFormSettings().fields;
    const QString signature = fieldListSignature(fields);
    if (signature == m_fieldsSignature)
        return;
    m_fieldsSignature = signature;
    m_custom->setFields(fields);
    relayout();
}

bool QuoteForm::validate() {
    // Blanks count as typed text: only an empty input fails. The amounts must read as meant.
    const QList<QLineEdit*> inputs{m_customerName, m_phone};
    RequiredChecks checks(*this);
    for (int i = 0; i < inputs.size(); ++i)
        checks.check(m_requiredErrors[i], inputs[i], !inputs[i]->text().isEmpty());
    const QString required = QStringLiteral("Zorunlu alan");
    checks.number(m_requiredErrors[2], m_fee, QStringLiteral("Ücret"), {}, required);
    checks.number(m_requiredErrors[3], m_partPrice, QStringLiteral("Gider"), {}, required);
    checks.check(*m_custom);
    return checks.done();
}

Quote QuoteForm::buildQuote() const {
    Quote q;
    q.id = newRecordId();
    q.customerName = m_customerName->text();
    // The phone rule ran at every change; the text is stored as it stands.
    q.phone = m_phone->text();
    q.quoteDate = m_quoteDate;
    q.validUntil = m_validUntil;
    q.service = m_service->text();
    q.notes = m_notes->toPlainText();
    q.status = kQuoteStatusOffered;
    q.createdDate = appClock().now();
    // Every custom field in stored order, then the fee and the cost; a custom field of either
    // id keeps its place and takes the typed amount.
    m_custom->writeTo(q.extraFields);
    q.extraFields.setText(quote_keys::kFee,
                          storedAmountText(m_fee->text(), QStringLiteral("Ücret")));
    q.extraFields.setText(quote_keys::kPartPrice,
                          storedAmountText(m_partPrice->text(), QStringLiteral("Gider")));
    return q;
}

void QuoteForm::save() {
    if (!submitButton()->isEnabled() || !validate())
        return;
    const Quote quote = buildQuote();
    QPointer<QuoteForm> alive(this);
    // "Kaydet" is disabled while the store runs, so a second press cannot store the quote
    // twice; a failure keeps every input for another try.
    if (!guardedSave(this, submitButton(), QStringLiteral("Teklif kaydedilemedi: "),
                     [&] { m_provider.addQuote(quote); }))
        return;
    if (!alive)
        return;
    showMessage(this, QStringLiteral("Teklif kaydedildi"), QColor(material::kGreen));
    reset();
}

void QuoteForm::reset() {
    for (QLabel* e : std::as_const(m_requiredErrors))
        e->hide();
    m_custom->clearErrors();
    m_quoteDate = appClock().now();
    m_validUntil.reset();
    m_quoteDateButton->setDate(m_quoteDate.date());
    m_validUntilButton->setDate(std::nullopt);
    m_customerName->clear();
    m_phone->clear();
    m_service->clear();
    m_notes->clear();
    m_fee->clear();
    m_partPrice->clear();
    m_custom->clearTexts();
    focusFirstInput();
}

} // namespace selvano
