/*
 * Builds the quotes page on the generic record page: a static configuration supplies the status
 * cards, filter bar, template texts and table search, and the constructor then adds the quote
 * form. The detail dialog's actions call back into the page, where the status's template text is
 * filled with the quote's values and sent to chat, the save dialog or the printer. The table shows
 * five fixed columns followed by one column for each field of the quote form.
 */
#include "screens/pages/quotes/page8_quotes.h"

#include "screens/pages/quotes/quote_detail_dialog.h"
#include "screens/pages/quotes/quote_form.h"

#include "models/quote_status.h"
#include "providers/app_provider.h"
#include "services/click_to_chat.h"
#include "services/quote_templates.h"
#include "utils/date_text.h"
#include "widgets/chat_message.h"
#include "widgets/dialog_opening.h"
#include "widgets/print_then_share.h"
#include "widgets/theme.h"

#include <algorithm>

namespace selvano {

namespace {

FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.objectName = QStringLiteral("quoteFilters");
    c.spacing = 16;
    c.searchPlaceholder = QStringLiteral("Ara (Müşteri, Telefon, Hizmet)");
    c.searchIconColor = QColor(material::kDeepPurple);
    c.searchClear = false;
    c.iconColor = QColor(material::kDeepPurple);
    FilterChoiceDef status = statusChoiceFilter(quoteStatuses(), 180);
    status.caption = QStringLiteral("Durum");
    status.showAllWhenNone = true;
    status.clearButton = false; // "Tüm Durumlar" clears it
    c.choice = status;
    // One "Tarih" button picks the start and then the end; only its clear button shows that
    // a range is set.
    FilterRangeDef range;
    range.oneButton = FilterRangeButtonDef{};
    c.range = range;
    return c;
}

// The message, print and PDF texts, in that order, each under its own key.
QList<PageTemplateText> templateTexts() {
    // One entry per kQuoteTexts value, in its order, so an entry's position equals textIndex of
    // that value.
    QList<PageTemplateText> texts;
    for (QuoteText text : kQuoteTexts)
        texts.append({quoteTextKind(text),
                      [text](const QString& status) { return quoteTemplateKey(text, status); }});
    return texts;
}

// Position of the text in kQuoteTexts; a value not in it yields kQuoteTexts.size(), one past the
// last index.
int textIndex(QuoteText text) {
    return int(std::find(kQuoteTexts.begin(), kQuoteTexts.end(), text) - kQuoteTexts.begin());
}

} // namespace

// Runs in the constructor's initializer list, before the base class exists, so the lambdas may
// only keep the page pointer; reading m_records must wait until the page is built.
RecordPageConfig QuotesPage::pageSettings(QuotesPage* page) {
    RecordPageConfig c =
        RecordPageConfig::named(QStringLiteral("QuotesPage"), QStringLiteral("quote"));
    c.cards = statusCountCards(quoteStatuses());
    c.filters = filterConfig();
    c.templateTexts = templateTexts();
    c.templateStatuses = statusKeys(quoteStatuses());

    PagedTableConfig& t = c.table;
    setOfficeListLook(t);
    // base = (W − (32 × (n + 5) + 64)) / (n + 6) over the n + 6 columns.
    t.columnGap = 32;
    t.emptyPointSize = 16;
    // Name, service and description folded; the phone as stored. Custom values are not
    // searched.
    t.writeSearchTexts = [page](int record, SearchTextWriter& out) {
        // record is an index into m_records, the same index the table uses.
        const Quote& q = page->m_records[record];
        out.add(q.customerName);
        out.add(q.service);
        out.add(q.notes);
    };
    t.searchTextsFromAnyThread = true;
    t.searchTextsAsStored = [page](int record) {
        return QStringList{page->m_records[record].phone};
    };
    // No order of its own: the provider keeps the list newest first, as the table shows it.
    return c;
}

// m_form is created only after the base is built, since content() belongs to it; finish() comes
// last, after the form is added.
QuotesPage::QuotesPage(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::quotes, pageSettings(this), parent) {
    m_form = new QuoteForm(m_provider, content());
    addPart(m_form);
    finish();
}

// --- Detail dialog, templates, message and documents -------------------------------------------

void QuotesPage::openDetail(const Quote& quote) {
    // Each action captures this, so the dialog's message, PDF and print go through this page's
    // template copy rather than one of the dialog's own.
    DetailActions<Quote> actions;
    actions.message = [this](const Quote& shown) { sendWhatsApp(shown); };
    actions.pdf = [this](const Quote& shown) { shareQuotePdf(shown); };
    actions.print = [this](const Quote& shown) { printQuote(shown); };
    actions.templateEditor = [this](const Quote& shown) { return buildTemplateEditor(shown); };
    showDetailWindow(
        new QuoteDetailDialog(m_provider, quote, whilePageLives(std::move(actions)), this));
}

QWidget* QuotesPage::buildTemplateEditor(const Quote& quote) {
    // The order of kQuoteTexts; every field of the form gets a chip.
    TemplateEditorConfig config =
        detailTemplateBox(quoteStatusLabel(quote.status),
                          {whatsappTemplateSlot(), receiptTemplateSlot(), pdfTemplateSlot()},
                          quoteTokenTable().chips(m_provider.quoteFormSettings().fields),
                          QColor(0xFFEDE7F6),  // light purple
                          QColor(0xFF4527A0)); // dark purple
    // The editor belongs to the quote's current status; another status gets another set of texts.
    return templates()->makeEditor(quote.status, std::move(config));
}

QString QuotesPage::filledText(const Quote& quote, int text) const {
    // Takes the status's template at index text, then replaces its tokens with the quote's values,
    // using the form's current field definitions for custom tokens.
    return quoteTokenTable().fill(templates()->text(quote.status, text), quote,
                                  m_provider.quoteFormSettings().fields);
}

void QuotesPage::sendWhatsApp(const Quote& quote) {
    // The text is built only when sendChatMessage calls the lambda; since quote is captured by
    // reference, that call must happen before this method returns.
    sendChatMessage(this, ClickToChat::canOpenFirst(), quote.phone,
                    [&] { return filledText(quote, textIndex(QuoteText::Message)); });
}

void QuotesPage::shareQuotePdf(const Quote& quote) {
    // A failed document or save must not pass for a saved PDF.
    outputDocument(this,
                   {QStringLiteral("PDF kaydedilemedi: "),
                    QStringLiteral("Error sharing quote PDF: "), DocumentOutput::ShareOnly},
                   documentFileName(kQuotePdfPrefix, quote.id), [&] {
                       // The PDF and the print both take their file name from kQuotePdfPrefix and
                       // the quote id; only the output mode and error texts differ.
                       return buildQuotePdf(m_provider.companyInfo(),
                                            filledText(quote, textIndex(QuoteText::Pdf)));
                   });
}

void QuotesPage::printQuote(const Quote& quote) {
    outputDocument(this,
                   {QStringLiteral("Yazdırma hatası: "), QStringLiteral("Error printing quote: "),
                    DocumentOutput::PrintOnly},
                   documentFileName(kQuotePdfPrefix, quote.id), [&] {
                       return buildQuotePrint(m_provider.companyInfo(),
                                              filledText(quote, textIndex(QuoteText::Print)));
                   });
}

// --- List -------------------------------------------------------------------------------------

void QuotesPage::refreshParts() {
    // The form's refresh() rebuilds its custom fields only when the field list's signature has
    // changed.
    m_form->refresh();
}

QList<FormFieldDefinition> QuotesPage::columnFields() const {
    // Custom columns follow the quote form's field list, so a change there changes the table.
    return m_provider.quoteFormSettings().fields;
}

std::vector<ColumnDef> QuotesPage::columns(const QList<FormFieldDefinition>& fields) {
    // Returns a reference into the record, so custom columns read extraFields in place.
    auto extra = [this](int record) -> const JsonMap& { return m_records[record].extraFields; };
    std::vector<ColumnDef> columns = {
        fixedColumn(QStringLiteral("Müşteri Adı"), 120, 200,
                    [this](int r) { return m_records[r].customerName; }),
        fixedColumn(QStringLiteral("Telefon"), 100, 180,
                    [this](int r) { return m_records[r].phone; }),
        fixedColumn(QStringLiteral("Teklif Tarihi"), 90, 150,
                    [this](int r) { return formatDay(m_records[r].quoteDate); }),
        fixedColumn(QStringLiteral("Geçerlilik"), 90, 150,
                    [this](int r) {
                        const auto& until = m_records[r].validUntil;
                        // A quote without a validity date shows an empty cell.
                        return until ? formatDay(*until) : QString();
                    }),
        fixedColumn(QStringLiteral("Durum"), 90, 140,
                    [this](int r) { return quoteStatusLabel(m_records[r].status); }),
    };
    // Every field of the form, active or not; empty where a quote holds no value.
    for (auto& c : CustomFieldColumn::columnsFor(fields, FieldSelect{}, QString(), true, extra))
        columns.push_back(std::move(c));
    // With two form fields this returns seven columns: the five fixed ones, then the two custom
    // ones in the form's order.
    return columns;
}

} // namespace selvano
