#include "services/quote_templates.h"

#include "utils/app_utils.h"
#include "utils/date_text.h"

namespace selvano {

TemplateKind quoteTextKind(QuoteText text) {
    return text == QuoteText::Message ? TemplateKind::Whatsapp : TemplateKind::Receipt;
}

QString quoteTemplateKey(QuoteText text, const QString& status) {
    QString suffix;
    switch (text) {
    case QuoteText::Message:
        suffix = QStringLiteral("_wa");
        break;
    case QuoteText::Print:
        suffix = QStringLiteral("_rc");
        break;
    case QuoteText::Pdf:
        suffix = QStringLiteral("_pdf");
        break;
    }
    return templateKey(status, QStringLiteral("quote_"), suffix);
}

const TokenTable<Quote>& quoteTokenTable() {
    static const TokenTable<Quote> table = [] {
        using Q = Quote;
        TokenTable<Q> t;
        // The fee and the cost as the program shows amounts ("1250,50").
        const auto amount = [](const char* key) {
            return [k = QString::fromLatin1(key)](const Q& q) {
                return shownAmountText(q.extraFields.text(k));
            };
        };
        t.tokens = {
            {QStringLiteral("{musteri_adi}"), [](const Q& q) { return q.customerName; }},
            {QStringLiteral("{telefon}"), [](const Q& q) { return q.phone; }},
            {QStringLiteral("{teklif_tarihi}"),
             [](const Q& q) { return formatRecordDate(q.quoteDate); }},
            {QStringLiteral("{gecerlilik_tarihi}"),
             [](const Q& q) { return q.validUntil ? formatRecordDate(*q.validUntil) : QString(); }},
            {QStringLiteral("{hizmet}"), [](const Q& q) { return q.service; }},
            {QStringLiteral("{aciklama}"), [](const Q& q) { return q.notes; }},
            {QStringLiteral("{ucret}"), amount("fee")},
            {QStringLiteral("{gider}"), amount("partPrice")},
            {QStringLiteral("{notlar}"), [](const Q& q) { return q.notes; }, false},
            {QStringLiteral("{islem_aciklamasi}"), [](const Q& q) { return q.notes; }, false},
            {QStringLiteral("{parca_ucreti}"), amount("partPrice"), false},
        };
        t.customValues = [](const Q& q) { return q.extraFields; };
        t.customTokens = CustomFieldTokens::ByNameThenId;
        return t;
    }();
    return table;
}

TemplateDocumentLayout quotePdfLayout() {
    TemplateDocumentLayout layout;
    layout.lines.emptyText = kEmptyDocumentText;
    layout.footer.reset();
    return layout;
}

TemplateDocumentLayout quotePrintLayout() {
    TemplateDocumentLayout layout;
    layout.header.reset();
    layout.footer.reset();
    layout.lines.headings = false;
    layout.lines.blankIsGap = false;
    layout.lines.belowPt = 0;
    layout.lines.emptyText = kEmptyDocumentText;
    return layout;
}

ReceiptDocument buildQuotePdf(const CompanyInfo& company, const QString& filledText) {
    const ReceiptFont regular = loadReceiptFontQuietly();
    const ReceiptFont bold = loadReceiptBoldFontQuietly();
    return buildTemplateDocument(company, filledText, quotePdfLayout(), regular, bold);
}

ReceiptDocument buildQuotePrint(const CompanyInfo& company, const QString& filledText) {
    const ReceiptFont regular = loadReceiptFontQuietly();
    return buildTemplateDocument(company, filledText, quotePrintLayout(), regular, regular);
}

} // namespace selvano
