#include "screens/pages/expenses/expense_edit_dialog.h"

#include "providers/app_provider.h"
#include "utils/app_utils.h"
#include "widgets/date_button.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig editConfig() {
    EditDialogConfig c;
    c.objectName = QStringLiteral("expenseEditDialog");
    c.title = QStringLiteral("Gider Düzenle");
    c.bodySpacing = 12;
    c.labelSpacing = 4;
    c.saveColor = QColor(material::kGreen);
    c.failurePrefix = QStringLiteral("Gider güncellenemedi: ");
    c.savedMessage = QStringLiteral("Gider güncellendi");
    return c;
}

} // namespace

ExpenseEditDialog::ExpenseEditDialog(AppProvider& provider, const Expense& expense, QWidget* parent)
    : EditDialogFrame(editConfig(), parent), m_provider(provider), m_expense(expense),
      m_date(expense.date) {
    m_category =
        addLine(QStringLiteral("Kategori"), QStringLiteral("editCategoryInput"), expense.category);
    m_amount = addLine(QStringLiteral("Tutar"), QStringLiteral("editAmountInput"),
                       presetAmountText(expense.amount));
    installAmountInput(m_amount);

    addDate(QStringLiteral("Tarih"), m_date);

    m_description = addLine(QStringLiteral("Açıklama"), QStringLiteral("editDescriptionInput"),
                            expense.description);
    m_note = new QPlainTextEdit(expense.note.value_or(QString()));
    m_note->setObjectName(QStringLiteral("editNoteInput"));
    setTextLines(m_note, 2);
    addInput(QStringLiteral("Not"), m_note);
    column()->addStretch(1);
    // An unreadable amount is never stored as the old one under "Gider güncellendi".
    addAmountCheck(m_amount, QStringLiteral("Tutar"), false);
    fitHeight();
}

ExpenseEditDialog* ExpenseEditDialog::showFor(QWidget* parent, AppProvider& provider,
                                              const Expense& expense) {
    auto* dialog = new ExpenseEditDialog(provider, expense, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

Expense ExpenseEditDialog::changedExpense(double amount) const {
    // id and document stay; an emptied note is stored as the empty text.
    return m_expense.copyWith({.category = m_category->text(),
                               .amount = amount,
                               .date = m_date,
                               .description = m_description->text(),
                               .note = m_note->toPlainText()});
}

void ExpenseEditDialog::store() {
    m_provider.updateExpense(
        changedExpense(requireAmount(m_amount->text(), QStringLiteral("Tutar"))));
}

} // namespace selvano
