#pragma once

#include "models/expense.h"
#include "widgets/record_form.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace selvano {

// "Yeni Gider Ekle": description, category, amount, date, note and one document, copied into
// the stored files as soon as it is picked (a missing file, a folder or a kind that would not
// open is refused with the reason). Only a stored expense empties the form; a failed store
// keeps every input, the picked document too. A copy no expense took is removed when another
// document is picked or the form goes.
class ExpenseForm : public RecordForm {
    Q_OBJECT

public:
    explicit ExpenseForm(AppProvider& provider, QWidget* parent = nullptr);
    ~ExpenseForm() override;

    // The stored copy of the picked document; none before a pick and after a stored expense.
    const std::optional<QString>& documentPath() const { return m_documentPath; }
    // The date the next expense gets: when the form was made or last stored, or a picked day
    // at midnight.
    const QDateTime& selectedDate() const { return m_selectedDate; }

private:
    bool validate();
    Expense buildExpense(double amount) const;
    void save();
    void pickDocument();
    void showDocumentState();
    void reset();

    AppProvider& m_provider;

    // Each input with its error text, its value or what it read.
    QLineEdit* m_description = nullptr;
    QLabel* m_descriptionError = nullptr;
    QComboBox* m_category = nullptr;
    QLabel* m_categoryError = nullptr;
    QLineEdit* m_amount = nullptr;
    TypedNumber m_typedAmount; // as the last validation read it
    QLabel* m_amountError = nullptr;
    QDateTime m_selectedDate;
    DateButton* m_dateButton = nullptr;
    QPlainTextEdit* m_note = nullptr;
    std::optional<QString> m_documentPath;
    QPushButton* m_documentButton = nullptr;
};

} // namespace selvano
