#include "services/expense_service.h"

namespace selvano {

ExpenseService::ExpenseService(AppDatabase& db) : m_repository(db), m_files(db) {}

QList<Expense> ExpenseService::getAllExpenses() {
    return m_repository.getAllExpenses();
}

std::optional<Expense> ExpenseService::getExpenseById(const QString& id) {
    return m_repository.getExpenseById(id);
}

void ExpenseService::addExpense(const Expense& expense) {
    m_repository.insertExpense(expense);
}

void ExpenseService::updateExpense(const Expense& expense) {
    m_repository.updateExpense(expense);
}

void ExpenseService::deleteExpense(const QString& id) {
    const std::optional<Expense> stored = m_repository.getExpenseById(id);
    const std::optional<QString> document = stored ? stored->documentPath : std::nullopt;
    if (document)
        m_files.markFreeable(*document); // a crash before the deletion leaves it to the next start
    try {
        m_repository.deleteExpense(id);
    } catch (...) {
        if (document)
            m_files.deleteFile(*document); // still named: kept
        throw;
    }
    if (document)
        m_files.deleteFile(*document);
}

} // namespace selvano
