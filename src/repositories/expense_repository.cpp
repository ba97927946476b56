#include "repositories/expense_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"expenses",
                                    "date DESC, rowid DESC",
                                    " expenses from database",
                                    "Error loading expenses: ",
                                    "Expense inserted successfully: ",
                                    "Error inserting expense: ",
                                    "Expense updated successfully: ",
                                    "Error updating expense: ",
                                    ConflictRule::None};
} // namespace

ExpenseRepository::ExpenseRepository(AppDatabase& db) : m_table(db, kTraits, &toRow, &fromRow) {}

QList<Expense> ExpenseRepository::getAllExpenses() const {
    return m_table.loadAll();
}
void ExpenseRepository::insertExpense(const Expense& expense) const {
    m_table.insert(expense);
}
void ExpenseRepository::updateExpense(const Expense& expense) const {
    m_table.update(expense);
}
void ExpenseRepository::deleteExpense(const QString& id) const {
    m_table.remove(id);
}
std::optional<Expense> ExpenseRepository::getExpenseById(const QString& id) const {
    return m_table.findById(id);
}

SqlRow ExpenseRepository::toRow(const Expense& e) {
    return {{"id", e.id},
            {"category", e.category},
            {"amount", e.amount},
            {"date", sqlDate(e.date)},
            {"description", e.description},
            {"document_path", sqlText(e.documentPath)},
            {"note", sqlText(e.note)}};
}

Expense ExpenseRepository::fromRow(const RowReader& row) {
    // The id, the amount and the date: a bad one leaves the row out; any other column takes
    // the model's default for a bad value.
    Expense e;
    e.id = row.text("id");
    e.category = row.textOr("category", e.category);
    e.amount = row.real("amount");
    e.date = row.date("date");
    e.description = row.textOr("description", e.description);
    e.documentPath = row.optionalText("document_path");
    e.note = row.optionalText("note");
    return e;
}

} // namespace selvano
