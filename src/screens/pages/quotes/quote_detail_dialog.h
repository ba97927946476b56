#pragma once

#include "models/form_field_definition.h"
#include "models/quote.h"
#include "widgets/record_detail_dialog.h"

#include <QList>

#include <functional>

namespace selvano {

class AppProvider;

// What the detail dialog's message, PDF and print buttons and its template box do; the page
// supplies them, since they use the page's copy of the templates. Each gets the quote as the
// dialog shows it. An action left empty does nothing.
struct QuoteDetailActions {
    std::function<void(const Quote&)> sendWhatsApp;
    std::function<void(const Quote&)> sharePdf;
    std::function<void(const Quote&)> print;
    // The template box of the quote's status at the foot of the dialog; none: no box.
    std::function<QWidget*(const Quote&)> templateEditor;
};

// "Teklif Detayı": a quote's rows, its status chips (each choice stored at once), the actions
// "WhatsApp Gönder", "PDF", "Yazdır" and "Kaydı Sil", and the templates of its status.
// Re-reads the quote by id at every change of the provider (the one it was opened with once
// the list no longer holds it); the edit dialog opens over it.
class QuoteDetailDialog : public RecordDetailDialog {
    Q_OBJECT

public:
    QuoteDetailDialog(AppProvider& provider, const Quote& quote, QuoteDetailActions actions,
                      QWidget* parent = nullptr);

    // Opens it without waiting; it deletes itself when closed.
    static QuoteDetailDialog* showFor(QWidget* parent, AppProvider& provider, const Quote& quote,
                                      QuoteDetailActions actions = {});

    // The quote as the provider holds it now, else as opened.
    Quote currentQuote() const;

    // The "Bilgiler" rows of a quote for the quote form's fields (all of them): a custom
    // value under the field's id, or under its name when the id holds none.
    static DetailRows detailRows(const Quote& quote, const QList<FormFieldDefinition>& fields);

signals:
    // The edit dialog opened over this one.
    void editDialogOpened(QDialog* dialog);

private:
    DetailContent build();
    QString shownState() const;
    void chooseStatus(const QString& key);
    void deleteRecord();
    void edit();

    AppProvider& m_provider;
    Quote m_opened;
    QuoteDetailActions m_actions;
};

} // namespace selvano
