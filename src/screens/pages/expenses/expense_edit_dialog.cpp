#include "screens/pages/expenses/expense_edit_dialog.h"

#include "providers/app_provider.h"
#include "utils/app_utils.h"
#include "widgets/date_button.h"
#include "widgets/theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig editConfig() {
    EditDialogConfig c =
        EditDialogConfig::record(QStringLiteral("expenseEditDialog"),
                                 QStringLiteral("Gider Düzenle"), QStringLiteral("Gider"));
    c.saveColor = QColor(material::kGreen);
    return c;
}

} // namespace

ExpenseEditDialog::ExpenseEditDialog(AppProvider& provider, const Expense& expense, QWidget* parent)
    : EditDialogFrame(editConfig(), parent), m_provider(provider), m_expense(expense),
      m_date(expense.date) {
    m_category =
        addLine(QStringLiteral("Kategori"), QStringLiteral("editCategoryInput"), expense.category);
    // An unreadable amount is never stored as the old one under "Gider güncellendi".
    m_amount = addAmount(QStringLiteral("Tutar"), QStringLiteral("editAmountInput"),
                         presetAmountText(expense.amount), QStringLiteral("Tutar"), false);

    addDate(QStringLiteral("Tarih"), m_date);

    m_description = addLine(QStringLiteral("Açıklama"), QStringLiteral("editDescriptionInput"),
                            expense.description);
    m_note = addText(QStringLiteral("Not"), QStringLiteral("editNoteInput"),
                     expense.note.value_or(QString()), 2);
    finishInputs();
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
