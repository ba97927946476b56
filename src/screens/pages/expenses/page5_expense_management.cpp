#include "screens/pages/expenses/page5_expense_management.h"

#include "screens/pages/expenses/expense_detail_dialog.h"
#include "screens/pages/expenses/expense_form.h"

#include "models/expense_categories.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/expense_totals.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/filter_bar.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/paged_record_table.h"
#include "widgets/summary_card_row.h"
#include "widgets/table_cells.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

namespace {

const QColor kRed = QColor(material::kRed);
const QColor kOrange = QColor(material::kOrange);
const QColor kBlue = QColor(material::kBlue);
const QColor kPurple = QColor(material::kPurple);
const QColor kGreen = QColor(material::kGreen);
const QColor kGrey = QColor(material::kGrey);

const QString kTotal = QStringLiteral("total");
const QString kMonth = QStringLiteral("month");
const QString kTop = QStringLiteral("top");
const QString kCount = QStringLiteral("count");

FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.objectName = QStringLiteral("expenseFilters");
    c.search = false;
    c.iconColor = kRed;
    FilterChoiceDef category;
    category.name = QStringLiteral("category");
    category.iconName = QStringLiteral("category");
    category.width = 200;
    category.allText = QStringLiteral("Tümü");
    category.showAllWhenNone = true;
    category.clearButton = false;
    for (const QString& name : expenseCategories())
        category.choices.append({name, name});
    c.choice = category;
    FilterRangeDef range;
    range.label = QStringLiteral("Tarih Filtresi:");
    range.separator = QStringLiteral("-");
    range.captionsInButtons = true;
    range.chained = false; // a start after the end lists nothing
    range.width = 170;
    range.button.flat = true;
    range.button.iconColor = kRed;
    range.button.dateColor = QColor(Qt::black);
    range.button.placeholderColor = kGrey;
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

ExpenseManagement::ExpenseManagement(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("ExpenseManagement"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("expenseScroll"), QStringLiteral("expenseContent"),
                       QMargins(16, 16, 16, 16), 24);
    body.column->addWidget(buildSummary());
    m_form = new ExpenseForm(m_provider, body.content);
    body.column->addWidget(m_form);
    body.column->addWidget(buildList());
    body.column->addStretch(1);

    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    redraw();
}

// --- Totals -----------------------------------------------------------------------------------

QWidget* ExpenseManagement::buildSummary() {
    m_totals = new SummaryCardRow(
        {{kTotal, QStringLiteral("Toplam Gider"), kRed, QStringLiteral("account_balance_wallet"),
          false},
         {kMonth, QStringLiteral("Bu Ay"), kOrange, QStringLiteral("calendar_month"), false},
         {kTop, QStringLiteral("En Fazla Kategori"), kBlue, QStringLiteral("category"), false},
         {kCount, QStringLiteral("Gider Sayısı"), kPurple, QStringLiteral("receipt_long"), false}},
        {}, this);
    m_totals->setObjectName(QStringLiteral("expenseSummary"));
    // A long category typed in the edit dialog wraps inside its card instead of widening it.
    m_totals->amountLabel(kTop)->setWordWrap(true);
    return m_totals;
}

// --- List -------------------------------------------------------------------------------------

QWidget* ExpenseManagement::buildList() {
    QFrame* card = makeCard(this, QStringLiteral("expenseListCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(24);
    header->addWidget(makeTextLabel(card, QStringLiteral("Gider Listesi"),
                                    QStringLiteral("expenseListTitle"), 18, true));
    m_filters = new FilterBar(filterConfig(), card);
    header->addWidget(m_filters, 1);
    column->addLayout(header);

    buildTable();
    m_table->setParent(card);
    column->addWidget(m_table);

    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(); }); });
    return card;
}

void ExpenseManagement::buildTable() {
    PagedTableConfig config;
    config.objectName = QStringLiteral("expenseTable");
    config.headerBold = true;
    config.maxHeight = 400;
    config.pager.accent = kRed;
    DetailColumnDef detail;
    detail.position = 5;
    detail.header = QStringLiteral("Belge");
    detail.color = kBlue;
    detail.minWidth = 100;
    detail.maxWidth = 150;
    config.detail = detail;
    // No empty text: a list without rows keeps its header row.
    config.before = [this](int a, int b) { return m_moments[size_t(a)] > m_moments[size_t(b)]; };
    m_table = new PagedRecordTable(config, this);

    ColumnDef amount = fixedColumn(QStringLiteral("Tutar"), 100, 150, [this](int r) {
        return AppUtils::formatStoredCurrency(m_expenses[r].amount);
    });
    amount.style = [](int) { return CellStyle{kRed, true}; };
    ColumnDef actions;
    actions.header = QStringLiteral("İşlemler");
    actions.minWidth = 90;
    actions.maxWidth = 130;
    actions.cellWidget = actionsCell(
        {{{QStringLiteral("delete"), kRed, QStringLiteral("Sil"),
           QStringLiteral("deleteExpenseButton"), [this](int r) { deleteExpense(r); }}}});
    m_table->setColumns({
        fixedColumn(QStringLiteral("Tarih"), 90, 130,
                    [this](int r) { return formatDay(m_expenses[r].date); }),
        fixedColumn(QStringLiteral("Kategori"), 100, 150,
                    [this](int r) { return m_expenses[r].category; }),
        fixedColumn(QStringLiteral("Açıklama"), 150, 250,
                    [this](int r) { return m_expenses[r].description; }),
        fixedColumn(QStringLiteral("Not"), 120, 180,
                    [this](int r) {
                        const QString note = m_expenses[r].note.value_or(QString());
                        return note.isEmpty() ? QStringLiteral("-") : note;
                    }),
        amount,
        actions,
    });
    connect(m_table, &PagedRecordTable::detailRequested, this,
            [this](int record) { guardedSilent([this, record] { showDetail(record); }); });
}

void ExpenseManagement::applyFilters() {
    // The category must match exactly; the range counts whole local days.
    m_table->setSearchAndFilter(
        QString(),
        m_filters->recordFilter([this](int r) { return m_expenses[r].category; },
                                [this](int r) { return m_expenses[r].date; }),
        m_filters->filtersSet());
}

void ExpenseManagement::redraw() {
    m_expenses = m_provider.expenses();
    m_moments.resize(size_t(m_expenses.size()));
    for (qsizetype i = 0; i < m_expenses.size(); ++i)
        m_moments[size_t(i)] = m_expenses[i].date.toMSecsSinceEpoch();

    // Over every expense, whatever the list's filters.
    const ExpenseTotals totals = expenseTotalsOf(m_expenses, appClock().now());
    m_totals->setAmount(kTotal, AppUtils::formatCurrency(totals.total));
    m_totals->setAmount(kMonth, AppUtils::formatCurrency(totals.thisMonth));
    m_totals->setAmount(kTop, totals.topCategory.value_or(QStringLiteral("N/A")));
    m_totals->setAmount(kCount, QString::number(totals.count));

    m_table->reload(int(m_expenses.size()));
}

// --- Row actions ------------------------------------------------------------------------------

void ExpenseManagement::showDetail(int record) {
    if (record < 0 || record >= m_expenses.size())
        return;
    ExpenseDetailDialog::showFor(this, m_provider, m_expenses[record]);
}

void ExpenseManagement::deleteExpense(int record) {
    if (record < 0 || record >= m_expenses.size())
        return;
    const QString id = m_expenses[record].id;
    ConfirmOptions question;
    question.title = QStringLiteral("Gideri sil");
    question.message = QStringLiteral("Bu gider kaydını silmek istediğinize emin misiniz?");
    question.cancelText = QStringLiteral("İptal");
    question.confirmText = QStringLiteral("Sil");
    question.confirmColor = kRed;
    if (!confirm(this, question))
        return;
    // The row goes first, then its document (AppProvider::deleteExpense).
    if (guardedOk(this, QStringLiteral("Gider silinirken hata oluştu: "),
                  [&] { m_provider.deleteExpense(id); }))
        showMessage(this, QStringLiteral("Gider silindi"), kGreen);
}

} // namespace selvano
