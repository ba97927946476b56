#include "screens/pages/expenses/page5_expense_management.h"

#include "screens/pages/expenses/expense_detail_dialog.h"
#include "screens/pages/expenses/expense_form.h"

#include "models/expense_categories.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/expense_totals.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_opening.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/summary_card_row.h"
#include "widgets/table_cells.h"
#include "widgets/theme.h"

#include <QLabel>

namespace selvano {

namespace {

const QString kTotal = QStringLiteral("total");
const QString kMonth = QStringLiteral("month");
const QString kTop = QStringLiteral("top");
const QString kCount = QStringLiteral("count");

FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.objectName = QStringLiteral("expenseFilters");
    c.search = false;
    c.iconColor = QColor(material::kRed);
    c.choice = FilterChoiceDef::categories(expenseCategories(), QStringLiteral("Tümü"));
    FilterRangeDef range;
    range.label = QStringLiteral("Tarih Filtresi:");
    range.separator = QStringLiteral("-");
    range.captionsInButtons = true;
    range.chained = false; // a start after the end lists nothing
    range.width = 170;
    range.button = DateButtonConfig::inFilterBox();
    range.button.iconColor = QColor(material::kRed);
    range.button.lastIsToday = true;
    c.range = range;
    FilterClearAllDef clear;
    clear.text = QStringLiteral("Temizle");
    clear.iconSize = 18;
    clear.search = false;
    clear.choice = false; // the dates only
    c.clearAll = clear;
    return c;
}

} // namespace

RecordPageConfig ExpenseManagement::pageSettings() {
    RecordPageConfig c =
        RecordPageConfig::named(QStringLiteral("ExpenseManagement"), QStringLiteral("expense"));
    c.listSpacing = 12;
    c.listTitle = QStringLiteral("Gider Listesi");
    c.filtersBesideTitle = true;
    c.listTitleName = QStringLiteral("expenseListTitle");
    c.filters = filterConfig();

    PagedTableConfig& t = c.table;
    t.headerBold = true;
    t.maxHeight = 400;
    t.pager.accent = QColor(material::kRed);
    DetailColumnDef detail;
    detail.position = 5;
    detail.header = QStringLiteral("Belge");
    detail.color = QColor(material::kBlue);
    detail.minWidth = 100;
    detail.maxWidth = 150;
    t.detail = detail;
    // No empty text: a list without rows keeps its header row.
    // No order of its own: the provider keeps the list newest first, as the table shows it.
    return c;
}

ExpenseManagement::ExpenseManagement(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::expenses, pageSettings(), parent) {
    addPart(buildSummary());
    m_form = new ExpenseForm(m_provider, content());
    addPart(m_form);
    finish();
}

// --- Totals -----------------------------------------------------------------------------------

QWidget* ExpenseManagement::buildSummary() {
    m_totals =
        new SummaryCardRow({{kTotal, QStringLiteral("Toplam Gider"), QColor(material::kRed),
                             QStringLiteral("account_balance_wallet"), false},
                            {kMonth, QStringLiteral("Bu Ay"), QColor(material::kOrange),
                             QStringLiteral("calendar_month"), false},
                            {kTop, QStringLiteral("En Fazla Kategori"), QColor(material::kBlue),
                             QStringLiteral("category"), false},
                            {kCount, QStringLiteral("Gider Sayısı"), QColor(material::kPurple),
                             QStringLiteral("receipt_long"), false}},
                           {}, this);
    m_totals->setObjectName(QStringLiteral("expenseSummary"));
    // A long category typed in the edit dialog wraps inside its card instead of widening it.
    m_totals->amountLabel(kTop)->setWordWrap(true);
    return m_totals;
}

// --- List -------------------------------------------------------------------------------------

std::vector<ColumnDef> ExpenseManagement::columns(const QList<FormFieldDefinition>&) {
    ColumnDef amount = fixedColumn(QStringLiteral("Tutar"), 100, 150, [this](int r) {
        return AppUtils::formatStoredCurrency(m_records[r].amount);
    });
    amount.style = [](int) { return CellStyle{QColor(material::kRed), true}; };
    ColumnDef actions;
    actions.header = QStringLiteral("İşlemler");
    actions.minWidth = 90;
    actions.maxWidth = 130;
    actions.cellWidget = actionsCell(
        {{{QStringLiteral("delete"), QColor(material::kRed), QStringLiteral("Sil"),
           QStringLiteral("deleteExpenseButton"), [this](int r) { deleteExpense(r); }}}});
    return {
        fixedColumn(QStringLiteral("Tarih"), 90, 130,
                    [this](int r) { return formatDay(m_records[r].date); }),
        fixedColumn(QStringLiteral("Kategori"), 100, 150,
                    [this](int r) { return m_records[r].category; }),
        fixedColumn(QStringLiteral("Açıklama"), 150, 250,
                    [this](int r) { return m_records[r].description; }),
        fixedColumn(QStringLiteral("Not"), 120, 180,
                    [this](int r) {
                        const QString note = m_records[r].note.value_or(QString());
                        return note.isEmpty() ? QStringLiteral("-") : note;
                    }),
        amount,
        actions,
    };
}

void ExpenseManagement::refreshParts() {
    // Over every expense, whatever the list's filters.
    const ExpenseTotals totals = expenseTotalsOf(m_records, appClock().now());
    m_totals->setAmount(kTotal, AppUtils::formatCurrency(totals.total));
    m_totals->setAmount(kMonth, AppUtils::formatCurrency(totals.thisMonth));
    m_totals->setAmount(kTop, totals.topCategory.value_or(QStringLiteral("N/A")));
    m_totals->setAmount(kCount, QString::number(totals.count));
}

// --- Row actions ------------------------------------------------------------------------------

void ExpenseManagement::openDetail(const Expense& expense) {
    showDetailWindow(new ExpenseDetailDialog(m_provider, expense, this));
}

void ExpenseManagement::deleteExpense(int record) {
    if (record < 0 || record >= m_records.size())
        return;
    const QString id = m_records[record].id;
    Deletion deletion =
        Deletion::asking(QStringLiteral("Gideri sil"),
                         QStringLiteral("Bu gider kaydını silmek istediğinize emin misiniz?"),
                         QStringLiteral("Gider silinirken hata oluştu: "));
    // The row goes first, then its document (AppProvider::deleteExpense).
    deletion.remove = [this, id] { m_provider.deleteExpense(id); };
    deletion.deletedMessage = QStringLiteral("Gider silindi");
    deletion.deletedColor = QColor(material::kGreen);
    deleteAfterConfirm(deletion);
}

} // namespace selvano
