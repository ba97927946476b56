#pragma once

#include "models/expense.h"
#include "widgets/edit_dialog_frame.h"

#include <QDateTime>

class QLineEdit;
class QPlainTextEdit;

namespace selvano {

class AppProvider;

// "Gider Düzenle": category (any text), amount, date, description and note of an expense; its
// document stays as it is. The amount takes a decimal comma; one that cannot be read is
// refused with "Tutar geçerli bir sayı olmalı" and the dialog stays open with what was typed.
class ExpenseEditDialog : public EditDialogFrame {
    Q_OBJECT

public:
    ExpenseEditDialog(AppProvider& provider, const Expense& expense, QWidget* parent = nullptr);

    // The expense as "Kaydet" stores it with this amount.
    Expense changedExpense(double amount) const;

protected:
    void store() override;

private:
    AppProvider& m_provider;
    Expense m_expense;
    QDateTime m_date;
    QLineEdit* m_category;
    QLineEdit* m_amount;
    QLineEdit* m_description;
    QPlainTextEdit* m_note;
};

} // namespace selvano
