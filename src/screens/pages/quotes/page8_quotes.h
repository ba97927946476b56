#pragma once

#include "models/quote.h"
#include "widgets/record_page.h"

#include <vector>

namespace selvano {

class QuoteForm;

// The quotes page: the four status cards over every quote, the "Teklif Oluştur" form and the
// list with its search, status filter and range of days; "Detay" opens the quote's detail
// dialog, whose message, PDF and print use the page's copy of the templates.
// The main screen builds a new instance each time its rail item is chosen.
class QuotesPage : public RecordPageOf<Quote> {
    Q_OBJECT

public:
    QuotesPage(AppProvider& provider, QWidget* parent = nullptr);

    QuoteForm* form() const { return m_form; }
    // The quote of a table record (its index into the page's list).
    const Quote& quoteAt(int record) const { return recordAt(record); }

    // The filled message text of the quote's status through click-to-chat, after the
    // can-open test.
    void sendWhatsApp(const Quote& quote);
    // The quote PDF of the status's filled PDF text, offered to the save dialog alone as
    // "teklif_" + id + ".pdf".
    void shareQuotePdf(const Quote& quote);
    // The roll print of the status's filled print text, to the print dialog alone.
    void printQuote(const Quote& quote);
    // The template box of the quote's status (a detail dialog's foot).
    QWidget* buildTemplateEditor(const Quote& quote);

protected:
    void openDetail(const Quote& quote) override;
    QList<FormFieldDefinition> columnFields() const override;
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) override;
    void listRead() override;
    void recordMoved(int from, int to) override;
    void refreshParts() override;
    QDateTime filterDate(const Quote& quote) const override { return quote.quoteDate; }

private:
    static RecordPageConfig pageSettings(QuotesPage* page);
    QString filledText(const Quote& quote, int text) const;

    std::vector<qint64> m_moments; // quote dates of the list, for the order
    QuoteForm* m_form = nullptr;
};

} // namespace selvano
