#pragma once

#include "models/quote.h"
#include "widgets/record_form.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QPlainTextEdit;

namespace selvano {

class AppProvider;
class CustomFormFields;
class DateButton;

// "Teklif Oluştur": one service quote with the customer, the quote and validity dates, the
// service, the fee and cost as typed, a description and the quote form's custom fields. Only
// a stored quote empties the form; a failed store keeps every input.
class QuoteForm : public RecordForm {
    Q_OBJECT

public:
    explicit QuoteForm(AppProvider& provider, QWidget* parent = nullptr);

    // The form's custom fields, from the provider's state now.
    void refresh();

    // The date the next quote gets: when the form was made or last stored, or a picked day at
    // midnight.
    const QDateTime& quoteDate() const { return m_quoteDate; }
    // None until a day is picked; a stored quote sets it back to none.
    const std::optional<QDateTime>& validUntil() const { return m_validUntil; }

private:
    bool validate();
    Quote buildQuote() const;
    void save();
    void reset();

    AppProvider& m_provider;

    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_phone = nullptr;
    // Each date with its picker.
    QDateTime m_quoteDate;
    DateButton* m_quoteDateButton = nullptr;
    std::optional<QDateTime> m_validUntil;
    DateButton* m_validUntilButton = nullptr;
    QLineEdit* m_service = nullptr;
    QLineEdit* m_fee = nullptr;
    QLineEdit* m_partPrice = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    CustomFormFields* m_custom = nullptr;
    QString m_fieldsSignature;       // of the fields m_custom shows
    QList<QLabel*> m_requiredErrors; // name, phone, fee, cost
};

} // namespace selvano
