#pragma once

#include "models/form_field_definition.h"
#include "models/quote.h"
#include "widgets/record_detail_frame.h"

#include <QList>

namespace selvano {

// "Teklif Detayı": a quote's rows, its status chips (each choice stored at once), the actions
// "WhatsApp Gönder", "PDF", "Yazdır" and "Kaydı Sil", and the templates of its status.
// Re-reads the quote by id at every change of the provider (the one it was opened with once
// the list no longer holds it); the edit dialog opens over it.
class QuoteDetailDialog : public RecordDetailFrame<Quote> {
    Q_OBJECT

public:
    QuoteDetailDialog(AppProvider& provider, const Quote& quote, DetailActions<Quote> actions,
                      QWidget* parent = nullptr);

    // The quote as the provider holds it now, else as opened.
    Quote currentQuote() const { return current(); }

    // The "Bilgiler" rows of a quote for the quote form's fields (all of them): a custom
    // value under the field's id, or under its name when the id holds none.
    static DetailRows detailRows(const Quote& quote, const QList<FormFieldDefinition>& fields);
};

} // namespace selvano
