/*
 * Assembles the quote's detail frame configuration: a deep purple look, rows from detailRows, a
 * state string for change detection, status changes stored through updateQuote, the three page
 * actions plus deletion, the edit dialog and the template footer. The caller's DetailActions are
 * moved into the configuration, so each callable is handed over exactly once. detailRows lists the
 * fixed fields first, then every form field that holds a value.
 */
#include "screens/pages/quotes/quote_detail_dialog.h"

#include "models/quote_status.h"
#include "providers/app_provider.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/dialog_opening.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

const QColor kDeepPurple = QColor(material::kDeepPurple);

// Every lambda captures provider by reference, so the provider must outlive the dialog.
DetailFrameConfig<Quote> detailConfig(AppProvider& provider, DetailActions<Quote> actions) {
    DetailFrameConfig<Quote> f;
    f.objectName = QStringLiteral("quoteDetailDialog");
    f.dialog = RecordDetailConfig::record(QStringLiteral("Teklif Detayı"), quoteStatuses());
    RecordDetailConfig& c = f.dialog;
    c.titleColor = kDeepPurple;
    c.infoTitleColor = kDeepPurple;
    c.infoTint = withAlpha(kDeepPurple, 0.06);
    c.statusTitleColor = kDeepPurple;
    c.statusTint = withAlpha(kDeepPurple, 0.06);
    // Every chip is deep purple when chosen, whatever its status.
    for (DetailStatus& s : c.statuses)
        s.color = kDeepPurple;
    // Four buttons in 860: "WhatsApp Gönder" whole.
    c.actionLook = {.minHeight = 45, .pointSize = 13, .iconSize = 20, .padding = 8};

    f.list = &AppProvider::quotes;
    // Rows are rebuilt from the form's current fields each time, not from those at opening.
    f.rows = [&provider](const Quote& q) {
        return QuoteDetailDialog::detailRows(q, provider.quoteFormSettings().fields);
    };
    f.shownState = [&provider](const Quote& q) {
        // Joined with U+001F, the ASCII unit separator, so neighbouring values cannot run
        // together; for example, a name "Ali" and phone "5" give "Ali␟5". The field-list signature
        // makes a form change alter the string even when the quote itself does not.
        return QStringList{q.customerName,
                           q.phone,
                           QString::number(q.quoteDate.toMSecsSinceEpoch()),
                           q.validUntil ? QString::number(q.validUntil->toMSecsSinceEpoch())
                                        : QString(),
                           q.service,
                           q.notes,
                           q.status,
                           q.extraFields.toJsonText(),
                           fieldListSignature(provider.quoteFormSettings().fields)}
            .join(QChar(0x1f));
    };
    f.storeStatus = [&provider](const Quote& q, const QString& key) {
        // copyWith changes only the status, so every other value of q is stored unchanged.
        provider.updateQuote(q.copyWith({.status = key}));
    };
    f.statusFailurePrefix = QStringLiteral("Teklif güncellenirken hata oluştu: ");
    DetailAction whatsapp = chatAction();
    whatsapp.outlined = true;
    // Shown in this order: WhatsApp, PDF, Yazdır, each paired with the page's callable.
    f.actions = {
        {whatsapp, std::move(actions.message)},
        {{QStringLiteral("PDF"),
          QStringLiteral("picture_as_pdf"),
          kDeepPurple,
          QStringLiteral("sharePdfButton"),
          {}},
         std::move(actions.pdf)},
        {{QStringLiteral("Yazdır"),
          QStringLiteral("print"),
          QColor(material::kBlueGrey),
          QStringLiteral("printQuoteButton"),
          {}},
         std::move(actions.print)},
    };
    DetailFrameDeletion deletion;
    deletion.message = QStringLiteral("Bu teklif kaydını silmek istiyor musunuz?");
    deletion.failurePrefix = QStringLiteral("Teklif silinirken hata: ");
    deletion.deletedMessage = QStringLiteral("Teklif silindi");
    // Deletes by id only; the confirmation, error and success texts come from the fields above.
    deletion.remove = [&provider](const QString& id) { provider.deleteQuote(id); };
    f.deletion = deletion;
    f.edit = [&provider](QWidget* over, const Quote& q) -> QDialog* {
        // The edit dialog opens window-modal over the widget passed in as over, and the frame
        // receives that dialog.
        return openWindowModal(new QuoteEditDialog(provider, q, over));
    };
    // The last callable moved out; actions holds nothing usable after this.
    f.footer = std::move(actions.templateEditor);
    return f;
}

} // namespace

// detailConfig runs before the base is built and passes the finished configuration to
// RecordDetailFrame.
QuoteDetailDialog::QuoteDetailDialog(AppProvider& provider, const Quote& quote,
                                     DetailActions<Quote> actions, QWidget* parent)
    : RecordDetailFrame(provider, quote, detailConfig(provider, std::move(actions)), parent) {}

DetailRows QuoteDetailDialog::detailRows(const Quote& q, const QList<FormFieldDefinition>& fields) {
    DetailRows rows;
    rows.set(QStringLiteral("Müşteri Adı"), q.customerName);
    rows.set(QStringLiteral("Telefon"), q.phone);
    rows.set(QStringLiteral("Teklif Tarihi"), formatDay(q.quoteDate));
    rows.set(QStringLiteral("Geçerlilik Tarihi"),
             q.validUntil ? formatDay(*q.validUntil) : QString());
    rows.set(QStringLiteral("Hizmet"), q.service);
    rows.set(QStringLiteral("İşlem Açıklaması"), q.notes);
    // Fee and part price come from fixed extraFields keys, shown through shownAmountText.
    rows.set(QStringLiteral("Ücret"), shownAmountText(q.extraFields.text(quote_keys::kFee)));
    rows.set(QStringLiteral("Parça Ücreti"),
             shownAmountText(q.extraFields.text(quote_keys::kPartPrice)));
    rows.set(QStringLiteral("Durum"), quoteStatusLabel(q.status));
    // Every field of the form with a value, under its id or else its name (older records
    // kept it so): one named like an earlier row takes that row, an empty value leaves it.
    for (const auto& field : fields) {
        // The id is tried first; for example, a field with id "f1" and name "Renk" reads "f1" when
        // it holds a value, else the key "Renk".
        const QString value = q.extraFields.hasValue(field.id)
                                  ? q.extraFields.text(field.id)
                                  : q.extraFields.text(field.fieldName);
        if (!value.isEmpty())
            rows.set(field.fieldName, value);
    }
    return rows;
}

} // namespace selvano
