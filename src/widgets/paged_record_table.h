#pragma once

#include "models/form_field_definition.h"
#include "utils/json_map.h"
#include "widgets/custom_form_fields.h"
#include "widgets/pager.h"
#include "widgets/table_cells.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QScrollBar;
class QTableView;
class QToolButton;

namespace selvano {

// Records on one page of every record table.
inline constexpr int rowsPerPage = 20;

// The page shown of recordCount records: the requested page clamped to the last page (1 when
// there are none), and the records [first, end) on it.
struct PageSlice {
    int pageCount = 0;
    int page = 1;
    int first = 0;
    int end = 0;
};
PageSlice pageSlice(int recordCount, int requestedPage, int perPage = rowsPerPage);

struct CellStyle {
    QColor foreground; // invalid: the normal text colour
    bool bold = false;
};

// One column of a record table. Cells are one line, cut with an ellipsis, with the whole text
// as their tooltip. record is the index of the record in the page's list.
struct ColumnDef {
    QString header;
    int minWidth = 0;
    int maxWidth = 100000;
    std::function<QString(int record)> text;
    std::function<CellStyle(int record)> style; // optional
    std::optional<bool> headerBold;             // none: the table's setting
    // A widget in place of the text (a photo, a pill, row actions: widgets/table_cells), one
    // per row of the page shown, kept while the search, filter or page change (it shows the
    // row's record of the moment); the text, when given, stays the cell's tooltip.
    CellMaker cellWidget;
    // Run when the user clicks the cell (the stock table's name opens its edit dialog); a
    // pointing hand shows over such cells.
    std::function<void(int record)> activated;
};

// A plain text column with its width limits.
ColumnDef fixedColumn(const QString& header, int minWidth, int maxWidth,
                      std::function<QString(int record)> text);

// The column of one custom field: its name as the header, the record's value under the
// field's id as the cell, the page's missing text when the record holds no value.
struct CustomFieldColumn {
    FormFieldDefinition field;
    QString missingText;
    bool headerBold = false;
    int minWidth = 100;
    int maxWidth = 200;

    ColumnDef toColumn(std::function<const JsonMap&(int record)> extraFields) const;
    // One column per field that select accepts, in stored order.
    static std::vector<ColumnDef> columnsFor(const QList<FormFieldDefinition>& fields,
                                             const FieldSelect& select, const QString& missingText,
                                             bool headerBold,
                                             std::function<const JsonMap&(int)> extraFields);
};

// The button that opens a record's detail dialog (or, on some pages, its edit dialog).
struct DetailColumnDef {
    int position = 0; // column index among all columns
    QString header;
    QString text = QStringLiteral("Detay");
    QString iconName = QStringLiteral("visibility");
    QColor color = QColor(0xFF9C27B0);
    int iconSize = 18;
    int textPointSize = 13;
    int minWidth = 40;
    int maxWidth = 80;
};

// Writes a record's search texts straight into one string, each text after a separator that
// no query holds: the same string as joining them, without a list and a copy per text. For
// pages whose lists run to tens of thousands of records.
class SearchTextWriter {
public:
    explicit SearchTextWriter(QString& out) : m_out(out) {}
    void add(QStringView text);
    // The map's text for the key, the empty text when it holds none (as JsonMap::text).
    void add(const JsonMap& map, const std::string& key);

private:
    void separate();
    QString& m_out;
    bool m_first = true;
};

// The widths of columns with these bounds {min, max} sharing `available` pixels: every column
// at least its minimum, the rest shared out equally up to each column's maximum (a column at
// its maximum leaves its share to the others). Columns whose minimums need more than
// `available` keep their minimums: the table is then wider than its view.
std::vector<int> shareColumnWidths(const std::vector<std::pair<int, int>>& bounds, int available);

struct PagedTableConfig {
    int rowsPerPage = selvano::rowsPerPage;
    std::optional<DetailColumnDef> detail = DetailColumnDef{};
    // The columns share W − fixedAllowance − columnGap·(columns − 1) (shareColumnWidths); the
    // allowance is given up before the table would scroll sideways. A column is never
    // narrower than the longest word of its header or than its widget cells (the "Detay"
    // button, the row actions). columnGap also stands between the columns.
    int fixedAllowance = 48;
    int columnGap = 0;
    bool headerBold = false;
    int headerPointSize = 0; // 0: the application font
    int cellPointSize = 0;
    // 0: the style's. Headers wrap onto a second line where one is too narrow for them; the
    // header grows to hold their lines when the set height cannot.
    int headerHeight = 0;
    int rowHeight = 40;
    // 0: the table is as high as its rows and the page scrolls; else it is at most this high
    // and its rows scroll inside it.
    int maxHeight = 0;
    PagerStyle pager;
    // The text shown in place of the table and pager when no record passes; none: the table
    // stays with its header row only.
    std::function<std::optional<QString>(bool filterSet, bool searchSet)> emptyText;
    int emptyPointSize = 0; // of the empty text; 0: the application font
    // The texts a record is found by: searchTexts are folded with the search page's table
    // (RecordSearch::normalize: case and Turkish letters, so "ışık" and "IŞIK" find "Işık"), as
    // is the query; searchTextsAsStored are compared as they are with the query as given.
    std::function<QStringList(int record)> searchTexts;
    // In place of searchTexts: the same texts written one after the other.
    std::function<void(int record, SearchTextWriter& out)> writeSearchTexts;
    // The text functions only read data that stays unchanged during reload, so a long list
    // may have its texts prepared by several threads at once.
    bool searchTextsFromAnyThread = false;
    std::function<QStringList(int record)> searchTextsAsStored;
    // The order: true when a comes before b; empty keeps the page's list order. Records that
    // compare equal keep their list order.
    std::function<bool(int a, int b)> before;
    QString objectName = QStringLiteral("recordTable");
};

// The indexes [first, last] of a page's list that hold another record after one change of
// it (none by default).
struct ChangedIndexes {
    int first = 0;
    int last = -1;
};

// The rows of the page that is shown, and nothing else: a model over at most rowsPerPage
// records, reset when the records are reloaded; a search, a filter, another page or one
// changed record change its rows in place.
class PagedRecordModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int RecordRole = Qt::UserRole + 1; // the record index of a row

    explicit PagedRecordModel(QObject* parent = nullptr);

    void setColumns(std::vector<ColumnDef> columns, const PagedTableConfig* config);
    // Other records (a reload): the model is reset, and with it every widget of the view.
    void setRows(std::vector<int> records);
    // Other records in the same table (a search, a filter, another page): rows are added or
    // removed at the end and the rest change, so the widgets of the rows kept stay. A row that
    // names an index in `changed` holds another record under the index it named before, so it
    // is drawn again too.
    void showRows(std::vector<int> records, ChangedIndexes changed = {});
    // How many records the page's list holds now. A row still naming a record past them (its
    // list shrank, the row is on its way out) reads as empty.
    void setRecordCount(int count) { m_recordCount = count; }
    const std::vector<int>& rows() const { return m_rows; }
    const std::vector<ColumnDef>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ColumnDef> m_columns; // the detail column included, with no text
    std::vector<int> m_rows;
    int m_recordCount = 0;
    const PagedTableConfig* m_config = nullptr;
};

// A record list: filter, search, order and page over the page's records, then a table of the
// visible page, a pager from two pages on, or the page's empty text.
//
// The page keeps its records and tells the table how many there are (reload) or which one
// changed (changeRecord); records are addressed by their index in the page's list. Search
// texts and the order are worked out once per reload and then per changed record, so a
// keystroke in the search box only compares the prepared texts and a save costs one record.
class PagedRecordTable : public QWidget {
    Q_OBJECT

public:
    explicit PagedRecordTable(PagedTableConfig config, QWidget* parent = nullptr);

    // The page's columns; the detail column is put in at its position.
    void setColumns(std::vector<ColumnDef> columns);
    // The page's list changed: recount, prepare the search texts and the order. The query,
    // filter and page stay (the page is clamped to the new last page).
    void reload(int recordCount);
    // One record of the page's list changed, the list already changed: the record that was at
    // `from` left it, the one now at `to` came (-1: none; both for an update). Only that
    // record's texts are prepared and it alone is put in or taken out of the order and the
    // matches; the query, filter and page stay, and the rows shown become what reload would
    // show, the changed record's cells made anew.
    void changeRecord(int from, int to);
    int recordCount() const { return m_count; }

    // Each setter returns to page 1 unless told otherwise.
    void setSearchQuery(const QString& query, bool resetPage = true);
    void setFilter(std::function<bool(int record)> filter, bool active, bool resetPage = true);
    // Both at once (a filter bar's change), with one pass over the records.
    void setSearchAndFilter(const QString& query, std::function<bool(int record)> filter,
                            bool active, bool resetPage = true);
    void setCurrentPage(int page);

    QString searchQuery() const { return m_query; }
    bool filterActive() const { return m_filterActive; }
    int currentPage() const { return m_page; }
    int pageCount() const { return m_slice.pageCount; }
    // Records that pass the filter and the search, in display order.
    const std::vector<int>& matches() const { return m_matches; }
    // The records of the page shown.
    const std::vector<int>& visibleRecords() const { return m_model->rows(); }
    // The empty text shown in place of the table, or nothing.
    std::optional<QString> emptyTextShown() const;

    PagedRecordModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    Pager* pager() const { return m_pager; }
    QLabel* emptyLabel() const { return m_empty; }
    // The sideways scroll bar of a table wider than its view: it keeps to the foot of the part
    // of the table the window shows, so it is in reach without scrolling down to the last row.
    QScrollBar* sidewaysBar() const { return m_sideways; }
    // The column widths used now, in column order.
    QList<int> columnWidths() const;

signals:
    void detailRequested(int record);
    void currentPageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The page of the matches shown (after refresh or changeRecord worked them out);
    // `changed`: the indexes whose records changed since the rows were last shown.
    void showMatches(int pageBefore, ChangedIndexes changed = {});
    // Whether a comes before b in the order of reload's stable sort.
    bool ordered(int a, int b) const;
    void placeSidewaysBar();
    void watchAncestors();
    std::vector<int> contentMinimums();
    void activate(const QModelIndex& index);
    void applyColumnWidths();
    void placeCellWidgets(bool fresh);
    void dropCell(QPointer<QWidget>& cell);
    QToolButton* makeDetailButton(int row);
    void chainTabOrder();
    void fitHeight();
    bool passesSearch(int record) const;
    void setQuery(const QString& query);
    void prepareSearchTexts(int from, int to);

    PagedTableConfig m_config;
    std::vector<ColumnDef> m_pageColumns;
    PagedRecordModel* m_model;
    QTableView* m_view;
    Pager* m_pager;
    QLabel* m_empty;
    QScrollBar* m_sideways;
    // The table's ancestors, whose moves (a page scrolled) and resizes move the part shown.
    QList<QPointer<QWidget>> m_watched;
    std::vector<int> m_contentMinimums; // per column, worked out with the columns
    // The widget cells of the page shown, per column (none for a text column), per row.
    std::vector<std::vector<QPointer<QWidget>>> m_cells;
    bool m_freshCells = true; // the list or the columns changed: cells are made anew

    int m_count = 0;
    std::vector<int> m_order;
    std::vector<QString> m_haystack;       // folded search texts, joined
    std::vector<QString> m_storedHaystack; // texts compared as stored, joined
    std::vector<int> m_matches;
    QString m_query;
    QString m_foldedQuery;
    std::function<bool(int)> m_filter;
    bool m_filterActive = false;
    int m_page = 1;
    PageSlice m_slice;
};

} // namespace selvano
