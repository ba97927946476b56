#include "screens/pages/quotes/quote_edit_dialog.h"

#include "providers/app_provider.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig editConfig() {
    EditDialogConfig c;
    c.objectName = QStringLiteral("quoteEditDialog");
    c.title = QStringLiteral("Teklif Düzenle");
    c.bodySpacing = 12;
    c.labelSpacing = 4;
    c.failurePrefix = QStringLiteral("Teklif güncellenemedi: ");
    c.savedMessage = QStringLiteral("Teklif güncellendi");
    return c;
}

} // namespace

QuoteEditDialog::QuoteEditDialog(AppProvider& provider, const Quote& quote, QWidget* parent)
    : EditDialogFrame(editConfig(), parent), m_provider(provider), m_quote(quote),
      m_quoteDate(quote.quoteDate), m_validUntil(quote.validUntil) {
    m_name = addLine(QStringLiteral("İsim Soyisim *"), QStringLiteral("editNameInput"),
                     quote.customerName);
    m_phone = addLine(QStringLiteral("Telefon *"), QStringLiteral("editPhoneInput"), quote.phone);
    // 2020 to 2100; a stored day outside it opens the picker at the nearest day it offers.
    addDate(QStringLiteral("Teklif Tarihi *"), m_quoteDate);
    DateButtonConfig validity;
    validity.objectName = QStringLiteral("editValidUntilButton");
    validity.placeholder = QStringLiteral("Seçiniz");
    // None yet: the picker opens at the quote date as it stands in the dialog.
    validity.openAtWhenNone = [this] { return m_quoteDate.toLocalTime().date(); };
    addDate(QStringLiteral("Geçerlilik Tarihi"), m_validUntil, validity);

    m_service =
        addLine(QStringLiteral("Hizmet"), QStringLiteral("editServiceInput"), quote.service);
    m_fee = addLine(QStringLiteral("Ücret"), QStringLiteral("editFeeInput"),
                    presetAmountText(quote.extraFields.text(quote_keys::kFee)));
    m_partPrice = addLine(QStringLiteral("Gider"), QStringLiteral("editPartPriceInput"),
                          presetAmountText(quote.extraFields.text(quote_keys::kPartPrice)));
    for (QLineEdit* amount : {m_fee, m_partPrice})
        installAmountInput(amount);
    addAmountCheck(m_fee, QStringLiteral("Ücret"));
    addAmountCheck(m_partPrice, QStringLiteral("Gider"));

    m_notes = new QPlainTextEdit(quote.notes);
    m_notes->setObjectName(QStringLiteral("editNotesInput"));
    setTextLines(m_notes, 3);
    addInput(QStringLiteral("Açıklama"), m_notes);

    // Every field of the quote form, active or not, preset from its id only.
    m_custom = new CustomFormFields(CustomFieldsConfig::recordEdit(), body());
    m_custom->setObjectName(QStringLiteral("editCustomFields"));
    m_custom->setStoredValues(quote.extraFields);
    m_custom->setFields(provider.quoteFormSettings().fields);
    m_custom->setContentsMargins(0, 4, 0, 0); // 16 under the notes
    m_custom->setVisible(!m_custom->shownFields().isEmpty());
    column()->addWidget(m_custom);
    column()->addStretch(1);
    fitHeight();
}

QuoteEditDialog* QuoteEditDialog::showFor(QWidget* parent, AppProvider& provider,
                                          const Quote& quote) {
    auto* dialog = new QuoteEditDialog(provider, quote, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

Quote QuoteEditDialog::changedQuote() const {
    JsonMap extra = m_quote.extraFields; // keys the dialog does not show stay
    m_custom->writeTo(extra);
    // After the custom values: a field with the id "fee" or "partPrice" must not overwrite
    // what was typed into "Ücret" or "Gider".
    extra.setText(quote_keys::kFee, storedAmountText(m_fee->text(), QStringLiteral("Ücret")));
    extra.setText(quote_keys::kPartPrice,
                  storedAmountText(m_partPrice->text(), QStringLiteral("Gider")));
    return m_quote.copyWith({.customerName = m_name->text(),
                             .phone = m_phone->text(),
                             .quoteDate = m_quoteDate,
                             .validUntil = m_validUntil,
                             .service = m_service->text(),
                             .notes = m_notes->toPlainText(),
                             .extraFields = extra});
}

void QuoteEditDialog::store() {
    m_provider.updateQuote(changedQuote());
}

} // namespace selvano
