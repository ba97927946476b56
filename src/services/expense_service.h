#pragma once

#include "repositories/expense_repository.h"
#include "services/file_service.h"

namespace selvano {

// Expenses. Deleting one deletes its attached document once the row is gone, unless another
// row names it.
class ExpenseService {
public:
    explicit ExpenseService(AppDatabase& db = AppDatabase::instance());

    QList<Expense> getAllExpenses();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<Expense> getExpenseById(const QString& id);
    void addExpense(const Expense& expense);
    void updateExpense(const Expense& expense); // keeps every file
    void deleteExpense(const QString& id);

private:
    ExpenseRepository m_repository;
    FileService m_files;
};

} // namespace selvano
