#include "screens/pages/expenses/expense_detail_dialog.h"

#include "providers/app_provider.h"
#include "screens/pages/expenses/expense_document_preview.h"
#include "screens/pages/expenses/expense_edit_dialog.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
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

RecordDetailConfig detailConfig() {
    RecordDetailConfig c;
    c.title = QStringLiteral("Gider Detayı");
    c.titleColor = QColor(material::kRed);
    c.width = 600;
    c.heightFraction = 0.8;
    c.editButton = true;
    c.infoTitle = QString();
    c.labelWidth = 120;
    c.labelColon = true;
    c.closeOnOutsideClick = true;
    return c;
}

} // namespace

ExpenseDetailDialog::ExpenseDetailDialog(AppProvider& provider, const Expense& expense,
                                         QWidget* parent)
    : RecordDetailDialog(
          detailConfig(), [this] { return build(); }, parent),
      m_provider(provider), m_opened(expense) {
    setObjectName(QStringLiteral("expenseDetailDialog"));
    setShownState([this] { return shownState(); });
    // An edit stored from over it, or anywhere else, shows here as stored.
    connect(&m_provider, &AppProvider::changed, this, [this] { refreshIfChanged(); });
    connect(this, &RecordDetailDialog::editRequested, this, [this] { edit(); });
    rebuild();
}

ExpenseDetailDialog* ExpenseDetailDialog::showFor(QWidget* parent, AppProvider& provider,
                                                  const Expense& expense) {
    auto* dialog = new ExpenseDetailDialog(provider, expense, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

Expense ExpenseDetailDialog::currentExpense() const {
    for (const auto& e : m_provider.expenses())
        if (e.id == m_opened.id)
            return e;
    return m_opened;
}

QString ExpenseDetailDialog::shownState() const {
    const Expense e = currentExpense();
    const DetailRows rows = detailRows(e);
    QStringList parts;
    for (const auto& [label, value] : rows.entries())
        parts << label << value;
    parts << e.documentPath.value_or(QString());
    return parts.join(QChar(0x1f));
}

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

DetailContent ExpenseDetailDialog::build() {
    const Expense e = currentExpense();
    DetailContent content;
    content.rows = detailRows(e);
    if (e.documentPath && !e.documentPath->isEmpty())
        content.footer = buildDocumentSection(*e.documentPath);
    return content;
}

QWidget* ExpenseDetailDialog::buildDocumentSection(const QString& path) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("documentSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* divider = new QFrame(section);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kOutlineVariant))));
    column->addWidget(divider);
    column->addWidget(makeTextLabel(section, QStringLiteral("Belge / Fotoğraf"),
                                    QStringLiteral("documentHeading"), 14, true));
    auto* preview = new ExpenseDocumentPreview(path, 300, section);
    column->addWidget(preview);
    connect(preview, &ExpenseDocumentPreview::clicked, this,
            [this, path] { showFullDocument(path); });
    return section;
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

void ExpenseDetailDialog::edit() {
    try {
        // Over this dialog, which shows the stored change once it is saved.
        auto* dialog = ExpenseEditDialog::showFor(this, m_provider, currentExpense());
        emit editDialogOpened(dialog);
    } catch (...) {
        logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
    }
}

} // namespace selvano
