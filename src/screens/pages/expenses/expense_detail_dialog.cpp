#include "screens/pages/expenses/expense_detail_dialog.h"

#include "providers/app_provider.h"
#include "screens/pages/expenses/expense_document_preview.h"
#include "screens/pages/expenses/expense_edit_dialog.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/dialog_opening.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

namespace {

// The opener's messages stay briefly: the detail dialog is still open over the page.
constexpr int kOpenMessageMs = 2000;

// "Belge / Fotoğraf" under a divider: the document's preview, which opens it when clicked.
QWidget* documentSection(const QString& path) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("documentSection"));
    auto* column = flushLayout<QVBoxLayout>(section, 12);
    column->addWidget(makeDetailDivider(section));
    column->addWidget(makeTextLabel(section, QStringLiteral("Belge / Fotoğraf"),
                                    QStringLiteral("documentHeading"), 14, true));
    auto* preview = new ExpenseDocumentPreview(path, 300, section);
    column->addWidget(preview);
    // The section is made before it is put into the dialog's body: the dialog is found at
    // the click.
    QObject::connect(preview, &ExpenseDocumentPreview::clicked, preview, [preview, path] {
        if (auto* dialog = qobject_cast<ExpenseDetailDialog*>(preview->window()))
            dialog->showFullDocument(path);
    });
    return section;
}

DetailFrameConfig<Expense> detailConfig(AppProvider& provider) {
    DetailFrameConfig<Expense> f;
    f.objectName = QStringLiteral("expenseDetailDialog");
    f.dialog = RecordDetailConfig::record(QStringLiteral("Gider Detayı"));
    RecordDetailConfig& c = f.dialog;
    c.titleColor = QColor(material::kRed);
    c.width = 600;
    c.heightFraction = 0.8;
    c.infoTitle = QString();
    c.infoTint = QColor(); // the rows on the dialog's own ground
    c.labelWidth = 120;
    c.labelColon = true;

    // An edit stored from over it, or anywhere else, shows here as stored.
    f.list = &AppProvider::expenses;
    f.rows = [](const Expense& e) { return ExpenseDetailDialog::detailRows(e); };
    f.shownState = [](const Expense& e) {
        const DetailRows rows = ExpenseDetailDialog::detailRows(e);
        QStringList parts;
        for (const auto& [label, value] : rows.entries())
            parts << label << value;
        parts << e.documentPath.value_or(QString());
        return parts.join(QChar(0x1f));
    };
    f.edit = [&provider](QWidget* over, const Expense& e) -> QDialog* {
        return openWindowModal(new ExpenseEditDialog(provider, e, over));
    };
    f.footer = [](const Expense& e) -> QWidget* {
        if (e.documentPath && !e.documentPath->isEmpty())
            return documentSection(*e.documentPath);
        return nullptr;
    };
    return f;
}

} // namespace

ExpenseDetailDialog::ExpenseDetailDialog(AppProvider& provider, const Expense& expense,
                                         QWidget* parent)
    : RecordDetailFrame(provider, expense, detailConfig(provider), parent) {}

DetailRows ExpenseDetailDialog::detailRows(const Expense& e) {
    DetailRows rows;
    rows.set(QStringLiteral("Tarih"), formatDay(e.date));
    rows.setAlwaysShown(QStringLiteral("Kategori"), e.category);
    rows.setAlwaysShown(QStringLiteral("Açıklama"), e.description);
    if (e.note && !e.note->isEmpty())
        rows.set(QStringLiteral("Not"), *e.note);
    rows.set(QStringLiteral("Tutar"), AppUtils::formatStoredCurrency(e.amount));
    return rows;
}

void ExpenseDetailDialog::showFullDocument(const QString& path) {
    if (ExpenseDocumentPreview::kindOf(path) == ExpenseDocumentPreview::Kind::Image) {
        PhotoViewerDialog::showFor(this, path, QStringLiteral("Fotoğraf yüklenemedi"));
        return;
    }
    guarded(
        this, QStringLiteral("Dosya açma hatası: "),
        [&] {
            if (const std::optional<QString> refusal = m_provider.openStoredFile(path))
                showMessage(this, QStringLiteral("Dosya açılamadı: ") + *refusal,
                            QColor(material::kRed), kOpenMessageMs);
        },
        kOpenMessageMs);
}

} // namespace selvano
