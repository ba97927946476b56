#include "screens/pages/quotes/page8_quotes.h"

#include "screens/pages/quotes/quote_detail_dialog.h"
#include "screens/pages/quotes/quote_form.h"

#include "models/quote_status.h"
#include "providers/app_provider.h"
#include "services/click_to_chat.h"
#include "services/quote_templates.h"
#include "utils/app_error.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/card.h"
#include "widgets/chat_message.h"
#include "widgets/count_card_row.h"
#include "widgets/filter_bar.h"
#include "widgets/form_layout.h"
#include "widgets/page_action.h"
#include "widgets/page_templates.h"
#include "widgets/paged_record_table.h"
#include "widgets/print_then_share.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

namespace {

QList<CountCardDef> statusCards() {
    QList<CountCardDef> cards;
    for (const RecordStatus& s : quoteStatuses())
        cards.append({s.key, s.caption, QColor(s.color), s.iconName});
    return cards;
}

FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.objectName = QStringLiteral("quoteFilters");
    c.spacing = 16;
    c.searchPlaceholder = QStringLiteral("Ara (Müşteri, Telefon, Hizmet)");
    c.searchIconColor = QColor(material::kDeepPurple);
    c.searchClear = false;
    c.iconColor = QColor(material::kDeepPurple);
    FilterChoiceDef status;
    status.name = QStringLiteral("status");
    status.iconName = QStringLiteral("flag");
    status.width = 180;
    status.caption = QStringLiteral("Durum");
    status.allText = QStringLiteral("Tüm Durumlar");
    status.showAllWhenNone = true;
    status.clearButton = false; // "Tüm Durumlar" clears it
    for (const RecordStatus& s : quoteStatuses())
        status.choices.append({s.label, s.key});
    c.choice = status;
    // One "Tarih" button picks the start and then the end; only its clear button shows that
    // a range is set.
    FilterRangeDef range;
    range.oneButton = FilterRangeButtonDef{};
    c.range = range;
    return c;
}

QStringList statusKeys() {
    QStringList keys;
    for (const RecordStatus& s : quoteStatuses())
        keys << s.key;
    return keys;
}

// The message, print and PDF texts, in that order, each under its own key.
QList<PageTemplateText> templateTexts() {
    QList<PageTemplateText> texts;
    for (QuoteText text : kQuoteTexts)
        texts.append({quoteTextKind(text),
                      [text](const QString& status) { return quoteTemplateKey(text, status); }});
    return texts;
}

int textIndex(QuoteText text) {
    return int(std::find(kQuoteTexts.begin(), kQuoteTexts.end(), text) - kQuoteTexts.begin());
}

} // namespace

QuotesPage::QuotesPage(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("QuotesPage"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("quoteScroll"), QStringLiteral("quoteContent"),
                       QMargins(16, 16, 16, 16), 24);
    m_cards = new CountCardRow(statusCards(), 16, body.content);
    m_cards->setObjectName(QStringLiteral("quoteSummary"));
    body.column->addWidget(m_cards);
    m_form = new QuoteForm(m_provider, body.content);
    body.column->addWidget(m_form);
    body.column->addWidget(buildList());
    body.column->addStretch(1);

    // Read after the first frame; until then (or after a failed read) messages and documents
    // use empty texts and the editor cannot save.
    m_templates = new PageTemplateMap(m_provider, templateTexts(), statusKeys(), this);

    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    connect(this, &QuotesPage::detailRequested, this,
            [this](const QString& id) { guardedSilent([this, &id] { showDetail(id); }); });
    redraw();
}

// --- Detail dialog, templates, message and documents -------------------------------------------

void QuotesPage::showDetail(const QString& quoteId) {
    for (const Quote& q : m_provider.quotes()) {
        if (q.id != quoteId)
            continue;
        // The dialog may outlive a page switch; its actions then do nothing.
        QPointer<QuotesPage> page(this);
        QuoteDetailActions actions;
        actions.sendWhatsApp = [page](const Quote& shown) {
            if (page)
                page->sendWhatsApp(shown);
        };
        actions.sharePdf = [page](const Quote& shown) {
            if (page)
                page->shareQuotePdf(shown);
        };
        actions.print = [page](const Quote& shown) {
            if (page)
                page->printQuote(shown);
        };
        actions.templateEditor = [page](const Quote& shown) -> QWidget* {
            return page ? page->buildTemplateEditor(shown) : nullptr;
        };
        QuoteDetailDialog::showFor(this, m_provider, q, std::move(actions));
        return;
    }
}

QWidget* QuotesPage::buildTemplateEditor(const Quote& quote) {
    const QString status = quote.status;
    TemplateEditorConfig config;
    config.title = QStringLiteral("Şablonlar (") + quoteStatusLabel(status) + QStringLiteral(")");
    TemplateEditorSlot whatsapp;
    whatsapp.chipsCaption = QStringLiteral("Değişkenler (WhatsApp)");
    whatsapp.label = QStringLiteral("WhatsApp Mesaj Şablonu");
    whatsapp.lines = 4;
    whatsapp.objectName = QStringLiteral("whatsappTemplateInput");
    TemplateEditorSlot print = whatsapp;
    print.chipsCaption = QStringLiteral("Değişkenler (Fiş / Yazdırma)");
    print.label = QStringLiteral("Fiş / Yazdırma Şablonu");
    print.objectName = QStringLiteral("receiptTemplateInput");
    TemplateEditorSlot pdf = whatsapp;
    pdf.chipsCaption = QStringLiteral("Değişkenler (PDF)");
    pdf.label = QStringLiteral("PDF Şablonu");
    pdf.objectName = QStringLiteral("pdfTemplateInput");
    config.entries = {whatsapp, print, pdf}; // the order of kQuoteTexts
    // Every field of the form gets a chip.
    config.chips = quoteTokenTable().chips(m_provider.quoteFormSettings().fields);
    config.chipInsert = TemplateEditorConfig::ChipInsert::AtCaret;
    config.tint = QColor(0xFFF5F5F5);          // light grey
    config.chipColor = QColor(0xFFEDE7F6);     // light purple
    config.chipTextColor = QColor(0xFF4527A0); // dark purple
    config.chipPt = 12;
    config.saveText = QStringLiteral("Şablonları Kaydet");
    config.saveIconName = QStringLiteral("save");
    config.saveColor = QColor(material::kGreen);
    config.failurePrefix = QStringLiteral("Şablonlar kaydedilemedi: ");
    return m_templates->makeEditor(status, std::move(config));
}

void QuotesPage::sendWhatsApp(const Quote& quote) {
    sendChatMessage(this, ClickToChat::canOpenFirst(), quote.phone, [&] {
        return quoteTokenTable().fill(
            m_templates->text(quote.status, textIndex(QuoteText::Message)), quote,
            m_provider.quoteFormSettings().fields);
    });
}

void QuotesPage::shareQuotePdf(const Quote& quote) {
    // A failed document or save must not pass for a saved PDF.
    guarded(this, QStringLiteral("PDF kaydedilemedi: "), [&] {
        try {
            const QString filled =
                quoteTokenTable().fill(m_templates->text(quote.status, textIndex(QuoteText::Pdf)),
                                       quote, m_provider.quoteFormSettings().fields);
            const ReceiptDocument document = buildQuotePdf(m_provider.companyInfo(), filled);
            printThenShare(document, documentFileName(kQuotePdfPrefix, quote.id),
                           DocumentOutput::ShareOnly);
        } catch (...) {
            logLine(QStringLiteral("Error sharing quote PDF: ") + currentErrorText());
            throw;
        }
    });
}

void QuotesPage::printQuote(const Quote& quote) {
    guarded(this, QStringLiteral("Yazdırma hatası: "), [&] {
        try {
            const QString filled =
                quoteTokenTable().fill(m_templates->text(quote.status, textIndex(QuoteText::Print)),
                                       quote, m_provider.quoteFormSettings().fields);
            const ReceiptDocument document = buildQuotePrint(m_provider.companyInfo(), filled);
            printThenShare(document, documentFileName(kQuotePdfPrefix, quote.id),
                           DocumentOutput::PrintOnly);
        } catch (...) {
            logLine(QStringLiteral("Error printing quote: ") + currentErrorText());
            throw;
        }
    });
}

// --- List -------------------------------------------------------------------------------------

QWidget* QuotesPage::buildList() {
    QFrame* card = makeCard(this, QStringLiteral("quoteListCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    m_filters = new FilterBar(filterConfig(), card);
    column->addWidget(m_filters);
    buildTable();
    m_table->setParent(card);
    column->addWidget(m_table);
    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(); }); });
    return card;
}

void QuotesPage::buildTable() {
    PagedTableConfig config;
    config.objectName = QStringLiteral("quoteTable");
    config.headerBold = true;
    config.cellPointSize = 13;
    config.headerHeight = 56;
    config.rowHeight = 64;
    // base = (W − (32 × (n + 5) + 64)) / (n + 6) over the n + 6 columns.
    config.fixedAllowance = 64;
    config.columnGap = 32;
    config.emptyText = [](bool, bool) -> std::optional<QString> {
        return QStringLiteral("Henüz kayıt yok.");
    };
    config.emptyPointSize = 16;
    // Name, service and description folded; the phone as stored. Custom values are not
    // searched.
    config.writeSearchTexts = [this](int record, SearchTextWriter& out) {
        const Quote& q = m_quotes[record];
        out.add(q.customerName);
        out.add(q.service);
        out.add(q.notes);
    };
    config.searchTextsFromAnyThread = true;
    config.searchTextsAsStored = [this](int record) { return QStringList{m_quotes[record].phone}; };
    // Newest first.
    config.before = [this](int a, int b) { return m_moments[size_t(a)] > m_moments[size_t(b)]; };
    m_table = new PagedRecordTable(config, this);
    connect(m_table, &PagedRecordTable::detailRequested, this, [this](int record) {
        if (record >= 0 && record < m_quotes.size())
            emit detailRequested(m_quotes[record].id);
    });
}

void QuotesPage::applyFilters() {
    // The status must be the key itself ("taslak" is not "teklif-verildi"); the range counts
    // whole local days, the end day included.
    m_table->setSearchAndFilter(
        m_filters->query(),
        m_filters->recordFilter([this](int r) { return m_quotes[r].status; },
                                [this](int r) { return m_quotes[r].quoteDate; }),
        m_filters->filtersSet());
}

void QuotesPage::redraw() {
    m_quotes = m_provider.quotes();
    m_moments.resize(size_t(m_quotes.size()));
    for (qsizetype i = 0; i < m_quotes.size(); ++i)
        m_moments[size_t(i)] = m_quotes[i].quoteDate.toMSecsSinceEpoch();

    // Over every quote, whatever the list's filters.
    m_cards->setCounts(CountCardRow::countByKey(statusCards(), int(m_quotes.size()),
                                                [this](int r) { return m_quotes[r].status; }));
    m_form->refresh();

    const QList<FormFieldDefinition>& fields = m_provider.quoteFormSettings().fields;
    const QString signature = fieldListSignature(fields);
    if (signature != m_fieldsSignature || m_table->model()->columnCount() <= 1) {
        m_fieldsSignature = signature;
        auto extra = [this](int record) -> const JsonMap& { return m_quotes[record].extraFields; };
        std::vector<ColumnDef> columns = {
            fixedColumn(QStringLiteral("Müşteri Adı"), 120, 200,
                        [this](int r) { return m_quotes[r].customerName; }),
            fixedColumn(QStringLiteral("Telefon"), 100, 180,
                        [this](int r) { return m_quotes[r].phone; }),
            fixedColumn(QStringLiteral("Teklif Tarihi"), 90, 150,
                        [this](int r) { return formatDay(m_quotes[r].quoteDate); }),
            fixedColumn(QStringLiteral("Geçerlilik"), 90, 150,
                        [this](int r) {
                            const auto& until = m_quotes[r].validUntil;
                            return until ? formatDay(*until) : QString();
                        }),
            fixedColumn(QStringLiteral("Durum"), 90, 140,
                        [this](int r) { return quoteStatusLabel(m_quotes[r].status); }),
        };
        // Every field of the form, active or not; empty where a quote holds no value.
        for (auto& c : CustomFieldColumn::columnsFor(fields, FieldSelect{}, QString(), true, extra))
            columns.push_back(std::move(c));
        m_table->setColumns(std::move(columns));
    }
    m_table->reload(int(m_quotes.size()));
}

} // namespace selvano
