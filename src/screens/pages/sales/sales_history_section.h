#pragma once

#include "models/sales_transaction.h"
#include "services/sales_history.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace selvano {

class AppProvider;
class Pager;

// The sales history under the sales page: three tabs, at most one of them open ("Satışlar",
// the sales found again from their lines; "Çok Satılan Ürünler"; "Az Satılan Ürünler"), each
// twenty items a page under a pager in the tab's colour. The open tab's list is worked out
// once per change of the provider's lists and kept for its pages; only the current page
// becomes widgets.
class SalesHistorySection : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Sales, Most, Least };
    static constexpr int kItemsPerPage = 20;

    explicit SalesHistorySection(AppProvider& provider, QWidget* parent = nullptr);

    // "sales", "most", "least": the tab's key, also in its widgets' names.
    static QString tabKey(Tab tab);
    // The tab's colour: amber, green, red.
    static QColor tabColor(Tab tab);
    // The style sheet of a tab button (semi-bold text, a fully rounded outline at 40 % of the
    // colour; filled with the colour and white text when selected, else a 15 % tint and text
    // in the colour). A selected button is also raised by a shadow.
    static QString pillStyle(const QColor& color, bool selected);

    std::optional<Tab> selectedTab() const { return m_selectedTab; }
    int currentPage(Tab tab) const { return m_pages[index(tab)]; }
    QPushButton* tabButton(Tab tab) const { return m_tabs[index(tab)]; }
    Pager* pager(Tab tab) const { return m_pagers[index(tab)]; }
    // The card of the open tab (hidden while every tab is closed).
    QFrame* card() const { return m_card; }

    // Pressing a tab's button: closes it when open, else opens it (closing the other); either
    // way its page goes back to 1.
    void pressTab(Tab tab);
    // Every tab closed and every page at 1, as after a completed sale.
    void reset();
    // Asks "Satışı sil" and, on yes, deletes every line of the sale in one transaction.
    void deleteSale(const QStringList& lineIds);

private:
    static int index(Tab tab) { return int(tab); }
    void redraw();
    // The items are kept between drawings and filled again: a page of new widgets costs a
    // style sheet's polish per widget, most of a drawing. The k-th of its kind is made when a
    // page first needs it; those a page does not need are hidden.
    struct SaleCard {
        struct Line {
            QHBoxLayout* row = nullptr;
            QLabel* quantity = nullptr;
            QLabel* name = nullptr;
            QLabel* price = nullptr;
        };
        QFrame* frame = nullptr;
        QVBoxLayout* column = nullptr;
        QLabel* date = nullptr;
        QLabel* payment = nullptr;
        QList<Line> lines; // as many as its sale has
        QHBoxLayout* bottom = nullptr;
        QLabel* discount = nullptr; // only while its sale has a discount
        QLabel* kdv = nullptr;      // only while its sale has KDV
        QLabel* total = nullptr;
        QStringList ids;      // the lines of its sale
        qsizetype number = 0; // its sale in the index
    };
    struct ProductRow {
        QFrame* frame = nullptr;
        QLabel* count = nullptr;
        QLabel* name = nullptr;
        QLabel* total = nullptr;
    };
    SaleCard& saleCard(int k);
    void fillSaleCard(SaleCard& card, const QList<SalesTransaction>& sale, qsizetype number);
    ProductRow& productRow(Tab tab, int k);
    void fillProductRow(ProductRow& row, qint64 count, const QString& name);
    // The sales from first up to end of the index on the sale cards.
    void placeSales(const SaleIndex& sales, const QList<SalesTransaction>& lines, int first,
                    int end);
    // Shows the first `shown` items of each kind (the others hidden), laid out once.
    void showItems(int saleCards, int mostRows, int leastRows);
    void setPage(Tab tab, int page);
    // Forgets what was worked out when the lists are no longer those it was made from.
    void dropIfChanged();
    bool workedForLists() const;
    // After a change of the provider's lists: the sale index carried over the deletion of
    // one of its sales by this section, everything else dropped.
    void takeChange();
    // sale: the sale's number in the index worked out, when the lines are that sale's.
    void removeSale(const QStringList& lineIds, std::optional<qsizetype> sale);
    // Notes the run of the index the removal takes out (m_deleting), for takeChange.
    void carryIndexOverDelete(const QStringList& lineIds, std::optional<qsizetype> sale);

    // The lists worked out, each when its tab first needs it after a change.
    struct Worked {
        const void* lines = nullptr; // the data they were made from
        qsizetype lineCount = 0;
        const void* products = nullptr;
        qsizetype productCount = 0;
        std::optional<SaleIndex> sales;
        std::optional<ProductTally> tally; // both product tabs
    };
    Worked m_worked;
    // A sale of the index being deleted: its lines, the run of the list from first to end,
    // and the lines either side of it, by which the list after the delete is recognised.
    struct Deleting {
        qsizetype sale = 0;
        qsizetype lineCount = 0; // of the list before
        qsizetype first = 0;
        qsizetype end = 0;
        QString before; // id of the line before the run; empty when first is 0
        QString after;  // id of the line after it; empty when end is lineCount
    };
    std::optional<Deleting> m_deleting;

    AppProvider& m_provider;
    std::optional<Tab> m_selectedTab;
    std::array<int, 3> m_pages{1, 1, 1};

    std::array<QPushButton*, 3> m_tabs{};
    std::array<Pager*, 3> m_pagers{};
    QFrame* m_card = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_items = nullptr;
    QVBoxLayout* m_itemLayout = nullptr;
    QList<SaleCard> m_saleCards;
    std::array<QList<ProductRow>, 2> m_productRows; // most sold, least sold
    QList<QLabel*> m_badges;                        // the count badges of the page shown
    std::optional<std::optional<Tab>> m_styledTab;  // the tab the buttons were styled for
};

} // namespace selvano
