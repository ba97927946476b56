#include "screens/pages/quotes/quote_edit_dialog.h"

#include "providers/app_provider.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

QuoteEditDialog::QuoteEditDialog(AppProvider& provider, const Quote& quote, QWidget* parent)
    : EditDialogFrame(EditDialogConfig::record(QStringLiteral("quoteEditDialog"),
                                               QStringLiteral("Teklif Düzenle"),
                                               QStringLiteral("Teklif")),
                      parent),
      m_provider(provider), m_quote(quote), m_quoteDate(quote.quoteDate),
      m_validUntil(quote.validUntil) {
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
    addExtraAmount(QStringLiteral("Ücret"), QStringLiteral("editFeeInput"), quote.extraFields,
                   quote_keys::kFee);
    addExtraAmount(QStringLiteral("Gider"), QStringLiteral("editPartPriceInput"), quote.extraFields,
                   quote_keys::kPartPrice);
    m_notes = addText(QStringLiteral("Açıklama"), QStringLiteral("editNotesInput"), quote.notes, 3);

    // Every field of the quote form, active or not, preset from its id only; 16 under the
    // notes.
    m_custom = addCustomFields(CustomFieldsConfig::recordEdit(), quote.extraFields,
                               provider.quoteFormSettings().fields);
    finishInputs();
}

Quote QuoteEditDialog::changedQuote() const {
    JsonMap extra = m_quote.extraFields; // keys the dialog does not show stay
    m_custom->writeTo(extra);
    writeExtraAmounts(extra); // "Ücret" and "Gider"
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
