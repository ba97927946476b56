#pragma once

#include "models/quote.h"
#include "widgets/edit_dialog_frame.h"

#include <QDateTime>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace selvano {

class AppProvider;
class CustomFormFields;

// "Teklif Düzenle": edits a quote's customer, phone, quote and validity dates, service, fee,
// cost, notes and every custom field of the quote form. Texts are stored as typed and nothing
// is required; only "Ücret" and "Gider" must be empty or read as amounts ("1250,50"). A
// validity date can be set or moved, not removed. "Kaydet" stores through AppProvider and
// closes; a refused or failed save keeps what was typed.
class QuoteEditDialog : public EditDialogFrame {
    Q_OBJECT

public:
    QuoteEditDialog(AppProvider& provider, const Quote& quote, QWidget* parent = nullptr);

    // The quote as "Kaydet" stores it now.
    Quote changedQuote() const;
    CustomFormFields* customFields() const { return m_custom; }

protected:
    void store() override;

private:
    AppProvider& m_provider;
    Quote m_quote;
    QDateTime m_quoteDate;
    std::optional<QDateTime> m_validUntil;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLineEdit* m_service;
    QPlainTextEdit* m_notes;
    CustomFormFields* m_custom;
};

} // namespace selvano
