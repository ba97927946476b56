#include "screens/pages/quotes/quote_detail_dialog.h"

#include "models/quote_status.h"
#include "providers/app_provider.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

const QColor kDeepPurple = QColor(material::kDeepPurple);

RecordDetailConfig detailConfig() {
    RecordDetailConfig c;
    c.title = QStringLiteral("Teklif Detayı");
    c.titleColor = kDeepPurple;
    c.width = 860;
    c.heightFraction = 0.9;
    c.infoTitleColor = kDeepPurple;
    c.infoTint = withAlpha(kDeepPurple, 0.06);
    c.labelWidth = 170;
    c.statusTitleColor = kDeepPurple;
    c.statusTint = withAlpha(kDeepPurple, 0.06);
    // Every chip is deep purple when chosen, whatever its status.
    for (const auto& s : quoteStatuses())
        c.statuses.append({s.key, s.label, kDeepPurple});
    c.actionMinHeight = 45;
    c.actionPt = 13;
    c.actionPadding = 8; // four buttons in 860: "WhatsApp Gönder" whole
    c.actionIconSize = 20;
    c.equalActionWidths = true;
    // A second press while a question, the save dialog or the print dialog is open starts
    // nothing.
    c.disableActionsWhileRunning = true;
    c.closeOnOutsideClick = true;
    return c;
}

} // namespace

QuoteDetailDialog::QuoteDetailDialog(AppProvider& provider, const Quote& quote,
                                     QuoteDetailActions actions, QWidget* parent)
    : RecordDetailDialog(
          detailConfig(), [this] { return build(); }, parent),
      m_provider(provider), m_opened(quote), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("quoteDetailDialog"));
    setShownState([this] { return shownState(); });
    connect(&m_provider, &AppProvider::changed, this, [this] { refreshIfChanged(); });
    connect(this, &RecordDetailDialog::statusChosen, this,
            [this](const QString& key) { chooseStatus(key); });
    connect(this, &RecordDetailDialog::editRequested, this, [this] { edit(); });
    rebuild();
}

QuoteDetailDialog* QuoteDetailDialog::showFor(QWidget* parent, AppProvider& provider,
                                              const Quote& quote, QuoteDetailActions actions) {
    auto* dialog = new QuoteDetailDialog(provider, quote, std::move(actions), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Not Qt-modal: it blocks the window below itself, so a press there closes it.
    dialog->show();
    return dialog;
}

Quote QuoteDetailDialog::currentQuote() const {
    for (const auto& q : m_provider.quotes())
        if (q.id == m_opened.id)
            return q;
    return m_opened;
}

DetailRows QuoteDetailDialog::detailRows(const Quote& q, const QList<FormFieldDefinition>& fields) {
    DetailRows rows;
    rows.set(QStringLiteral("Müşteri Adı"), q.customerName);
    rows.set(QStringLiteral("Telefon"), q.phone);
    rows.set(QStringLiteral("Teklif Tarihi"), formatDay(q.quoteDate));
    rows.set(QStringLiteral("Geçerlilik Tarihi"),
             q.validUntil ? formatDay(*q.validUntil) : QString());
    rows.set(QStringLiteral("Hizmet"), q.service);
    rows.set(QStringLiteral("İşlem Açıklaması"), q.notes);
    rows.set(QStringLiteral("Ücret"), shownAmountText(q.extraFields.text(quote_keys::kFee)));
    rows.set(QStringLiteral("Parça Ücreti"),
             shownAmountText(q.extraFields.text(quote_keys::kPartPrice)));
    rows.set(QStringLiteral("Durum"), quoteStatusLabel(q.status));
    // Every field of the form with a value, under its id or else its name (older records
    // kept it so): one named like an earlier row takes that row, an empty value leaves it.
    for (const auto& field : fields) {
        const QString value = q.extraFields.hasValue(field.id)
                                  ? q.extraFields.text(field.id)
                                  : q.extraFields.text(field.fieldName);
        if (!value.isEmpty())
            rows.set(field.fieldName, value);
    }
    return rows;
}

QString QuoteDetailDialog::shownState() const {
    const Quote q = currentQuote();
    return QStringList{q.customerName,
                       q.phone,
                       QString::number(q.quoteDate.toMSecsSinceEpoch()),
                       q.validUntil ? QString::number(q.validUntil->toMSecsSinceEpoch())
                                    : QString(),
                       q.service,
                       q.notes,
                       q.status,
                       q.extraFields.toJsonText(),
                       fieldListSignature(m_provider.quoteFormSettings().fields)}
        .join(QChar(0x1f));
}

DetailContent QuoteDetailDialog::build() {
    const Quote q = currentQuote();
    DetailContent content;
    content.rows = detailRows(q, m_provider.quoteFormSettings().fields);
    content.status = q.status;
    // Each action works on the quote as the provider holds it when it is pressed.
    auto run = [this](const std::function<void(const Quote&)>& action) {
        return [this, action] {
            if (action)
                action(currentQuote());
        };
    };
    DetailAction whatsapp{QStringLiteral("WhatsApp Gönder"), QStringLiteral("chat"),
                          QColor(material::kGreen), QStringLiteral("whatsappSendButton"),
                          run(m_actions.sendWhatsApp)};
    whatsapp.outlined = true;
    content.actions = {
        whatsapp,
        {QStringLiteral("PDF"), QStringLiteral("picture_as_pdf"), kDeepPurple,
         QStringLiteral("sharePdfButton"), run(m_actions.sharePdf)},
        {QStringLiteral("Yazdır"), QStringLiteral("print"), QColor(material::kBlueGrey),
         QStringLiteral("printQuoteButton"), run(m_actions.print)},
        {QStringLiteral("Kaydı Sil"), QStringLiteral("delete"), QColor(material::kRed),
         QStringLiteral("deleteRecordButton"), [this] { deleteRecord(); }},
    };
    if (m_actions.templateEditor)
        content.footer = m_actions.templateEditor(q);
    return content;
}

void QuoteDetailDialog::chooseStatus(const QString& key) {
    // Any chip, the selected one too; nothing but the status changes, and a success shows
    // nothing: the next build shows the stored status.
    guarded(this, QStringLiteral("Teklif güncellenirken hata oluştu: "),
            [this, &key] { m_provider.updateQuote(currentQuote().copyWith({.status = key})); });
}

void QuoteDetailDialog::deleteRecord() {
    DetailDeletion deletion;
    deletion.question.title = QStringLiteral("Kaydı Sil");
    deletion.question.message = QStringLiteral("Bu teklif kaydını silmek istiyor musunuz?");
    deletion.question.cancelText = QStringLiteral("İptal");
    deletion.question.confirmText = QStringLiteral("Sil");
    deletion.question.confirmColor = QColor(material::kRed);
    deletion.failurePrefix = QStringLiteral("Teklif silinirken hata: ");
    const QString id = currentQuote().id;
    deletion.remove = [this, id] { m_provider.deleteQuote(id); };
    deletion.deletedMessage = QStringLiteral("Teklif silindi");
    deleteAfterConfirm(deletion);
}

void QuoteDetailDialog::edit() {
    try {
        // Over this dialog, which shows the stored change once it is saved.
        auto* dialog = QuoteEditDialog::showFor(this, m_provider, currentQuote());
        emit editDialogOpened(dialog);
    } catch (...) {
        logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
    }
}

} // namespace selvano
