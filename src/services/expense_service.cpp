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
    m_repository.deleteExpense(id);
    if (stored && stored->documentPath)
        m_files.deleteFile(*stored->documentPath);
}

} // namespace selvano
