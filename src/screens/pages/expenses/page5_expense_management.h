#pragma once

#include "models/expense.h"
#include "widgets/record_page.h"

#include <vector>

namespace selvano {

class ExpenseForm;
class SummaryCardRow;

// The expense page: four totals over every expense, the "Yeni Gider Ekle" form and the
// expense list with its category and date-range filters; a row opens the expense's detail
// dialog or deletes it after a question.
// The main screen builds a new instance each time its rail item is chosen.
class ExpenseManagement : public RecordPageOf<Expense> {
    Q_OBJECT

public:
    ExpenseManagement(AppProvider& provider, QWidget* parent = nullptr);

    ExpenseForm* form() const { return m_form; }
    // The expense of a table record (its index into the page's list).
    const Expense& expenseAt(int record) const { return recordAt(record); }

    // A row's delete icon: asks, then deletes the expense and its document.
    void deleteExpense(int record);

protected:
    void openDetail(const Expense& expense) override;
    QList<FormFieldDefinition> columnFields() const override { return {}; }
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) override;
    void listRead() override;
    void recordMoved(int from, int to) override;
    void refreshParts() override;
    // The category must match exactly; the range counts whole local days.
    QString filterKey(const Expense& expense) const override { return expense.category; }
    QDateTime filterDate(const Expense& expense) const override { return expense.date; }

private:
    static RecordPageConfig pageSettings(ExpenseManagement* page);
    QWidget* buildSummary();

    std::vector<qint64> m_moments; // their dates in milliseconds, for the order
    SummaryCardRow* m_totals = nullptr;
    ExpenseForm* m_form = nullptr;
};

} // namespace selvano
