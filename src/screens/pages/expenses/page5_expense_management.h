#pragma once

#include "models/expense.h"

#include <QList>
#include <QWidget>

#include <vector>

namespace selvano {

class AppProvider;
class ExpenseForm;
class FilterBar;
class PagedRecordTable;
class SummaryCardRow;

// The expense page: four totals over every expense, the "Yeni Gider Ekle" form and the
// expense list with its category and date-range filters; a row opens the expense's detail
// dialog or deletes it after a question.
// The main screen builds a new instance each time its rail item is chosen.
class ExpenseManagement : public QWidget {
    Q_OBJECT

public:
    ExpenseManagement(AppProvider& provider, QWidget* parent = nullptr);

    PagedRecordTable* table() const { return m_table; }
    FilterBar* filters() const { return m_filters; }
    ExpenseForm* form() const { return m_form; }
    // The expense of a table record (its index into the page's list).
    const Expense& expenseAt(int record) const { return m_expenses[record]; }

    // A row's "Detay": the detail dialog of the expense.
    void showDetail(int record);
    // A row's delete icon: asks, then deletes the expense and its document.
    void deleteExpense(int record);

private:
    QWidget* buildSummary();
    QWidget* buildList();
    void buildTable();
    void redraw();
    void applyFilters();

    AppProvider& m_provider;
    QList<Expense> m_expenses;     // the provider's list as of the last redraw
    std::vector<qint64> m_moments; // their dates in milliseconds, for the order

    SummaryCardRow* m_totals = nullptr;
    ExpenseForm* m_form = nullptr;
    FilterBar* m_filters = nullptr;
    PagedRecordTable* m_table = nullptr;
};

} // namespace selvano
