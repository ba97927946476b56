#pragma once

#include "models/form_field_definition.h"
#include "models/quote.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

namespace selvano {

class AppProvider;
class CountCardRow;
class FilterBar;
class PageTemplateMap;
class PagedRecordTable;
class QuoteForm;

// The quotes page: the four status cards over every quote, the "Teklif Oluştur" form and the
// list with its search, status filter and range of days; "Detay" opens the quote's detail
// dialog, whose message, PDF and print use the page's copy of the templates.
// The main screen builds a new instance each time its rail item is chosen.
class QuotesPage : public QWidget {
    Q_OBJECT

public:
    QuotesPage(AppProvider& provider, QWidget* parent = nullptr);

    PagedRecordTable* table() const { return m_table; }
    QuoteForm* form() const { return m_form; }
    FilterBar* filters() const { return m_filters; }
    CountCardRow* cards() const { return m_cards; }
    // The quote of a table record (its index into the page's list).
    const Quote& quoteAt(int record) const { return m_quotes[record]; }

    // The page's copy of the stored message, print and PDF texts of every status, read once
    // after the first frame; the messages, documents and the detail dialog's editor use it.
    PageTemplateMap* templates() const { return m_templates; }
    // Opens the detail dialog of the quote with that id over the page.
    void showDetail(const QString& quoteId);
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

signals:
    // "Detay" in a row.
    void detailRequested(const QString& quoteId);

private:
    QWidget* buildList();
    void buildTable();
    void applyFilters();
    void redraw();

    AppProvider& m_provider;
    QList<Quote> m_quotes;         // the provider's list as of the last redraw
    std::vector<qint64> m_moments; // quote dates of m_quotes, for the order
    QString m_fieldsSignature;

    CountCardRow* m_cards = nullptr;
    QuoteForm* m_form = nullptr;
    FilterBar* m_filters = nullptr;
    PagedRecordTable* m_table = nullptr;
    PageTemplateMap* m_templates = nullptr;
};

} // namespace selvano
