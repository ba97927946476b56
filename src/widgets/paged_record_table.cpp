#include "widgets/paged_record_table.h"

#include "services/record_search.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionHeaderV2>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <numeric>
#include <thread>

namespace selvano {

ColumnDef fixedColumn(const QString& header, int minWidth, int maxWidth,
                      std::function<QString(int record)> text) {
    ColumnDef c;
    c.header = header;
    c.minWidth = minWidth;
    c.maxWidth = maxWidth;
    c.text = std::move(text);
    return c;
}

namespace {
// Joins a record's search texts; a query never spans two of them.
constexpr QChar kSeparator = QChar(0x1F);

// The lines of a header text at a width: words as many to a line as fit, at most maxLines;
// a word wider than the line, or words beyond the last line, end that line in "…".
QStringList wrapHeaderText(const QString& text, const QFontMetrics& metrics, int width,
                           int maxLines) {
    QStringList lines;
    QString line;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString joined = line.isEmpty() ? words[i] : line + QLatin1Char(' ') + words[i];
        if (line.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        if (lines.size() + 1 == maxLines) {
            // The last line takes the rest, cut.
            line =
                QStringList(words.mid(i)).join(QLatin1Char(' ')).prepend(line + QLatin1Char(' '));
            break;
        }
        lines << line;
        line = words[i];
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    for (QString& l : lines)
        l = metrics.elidedText(l, Qt::ElideRight, width);
    return lines;
}

// A header whose texts wrap onto a second line where one line is too narrow for them.
class WrappingHeader : public QHeaderView {
public:
    static constexpr int kMaxLines = 2;

    explicit WrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QFont sectionFont(int logical) const {
        const QVariant font =
            model() ? model()->headerData(logical, Qt::Horizontal, Qt::FontRole) : QVariant();
        return font.canConvert<QFont>() ? font.value<QFont>() : this->font();
    }
    QString sectionText(int logical) const {
        return model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
    }
    // The section's label less what the style keeps around it.
    int labelMargin() const {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(0, 0, 200, 40);
        return 200 - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    }
    QStringList lines(int logical, int width) const {
        return wrapHeaderText(sectionText(logical), QFontMetrics(sectionFont(logical)),
                              width - labelMargin(), kMaxLines);
    }
    // How high the header must be for every section's lines at its present width.
    int neededHeight() const {
        int height = 0;
        for (int i = 0; i < count(); ++i) {
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.fontMetrics = QFontMetrics(sectionFont(i));
            option.text = lines(i, sectionSize(i)).join(QLatin1Char('\n'));
            height = std::max(
                height,
                style()->sizeFromContents(QStyle::CT_HeaderSection, &option, {}, this).height());
        }
        return height;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logical);
        option.rect = rect;
        const QFont font = sectionFont(logical);
        option.fontMetrics = QFontMetrics(font);
        option.text = lines(logical, rect.width()).join(QLatin1Char('\n'));
        option.textElideMode = Qt::ElideNone;
        painter->save();
        painter->setFont(font);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }
};

} // namespace

std::vector<int> shareColumnWidths(const std::vector<std::pair<int, int>>& bounds, int available) {
    // The largest equal share b with the sum of the clamped widths within available: columns
    // below their minimum or above their maximum at b keep those.
    const auto total = [&bounds](int base) {
        long long sum = 0;
        for (const auto& [lo, hi] : bounds)
            sum += std::clamp(base, lo, std::max(lo, hi));
        return sum;
    };
    int low = 0;
    int high = 0;
    for (const auto& [lo, hi] : bounds)
        high = std::max({high, lo, hi});
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (total(mid) <= available)
            low = mid;
        else
            high = mid - 1;
    }
    std::vector<int> widths;
    long long sum = 0;
    for (const auto& [lo, hi] : bounds) {
        widths.push_back(std::clamp(low, lo, std::max(lo, hi)));
        sum += widths.back();
    }
    // What the equal share leaves (less than a pixel a column) goes to the first columns that
    // can still grow.
    for (size_t i = 0; i < widths.size() && sum < available; ++i) {
        if (widths[i] < std::max(bounds[i].first, bounds[i].second)) {
            ++widths[i];
            ++sum;
        }
    }
    return widths;
}

PageSlice pageSlice(int recordCount, int requestedPage, int perPage) {
    PageSlice s;
    const int n = std::max(0, recordCount);
    perPage = std::max(1, perPage);
    s.pageCount = (n + perPage - 1) / perPage;
    s.page = std::max(1, requestedPage);
    if (s.page > s.pageCount)
        s.page = s.pageCount > 0 ? s.pageCount : 1;
    s.first = std::min(n, (s.page - 1) * perPage);
    s.end = std::min(n, s.page * perPage);
    return s;
}

// --- CustomFieldColumn ------------------------------------------------------------------------

ColumnDef CustomFieldColumn::toColumn(std::function<const JsonMap&(int)> extraFields) const {
    ColumnDef c;
    c.header = field.fieldName;
    c.minWidth = minWidth;
    c.maxWidth = maxWidth;
    c.headerBold = headerBold;
    c.text = [id = field.id, missing = missingText, extraFields](int record) {
        const JsonMap& map = extraFields(record);
        return map.hasValue(id) ? map.text(id) : missing;
    };
    return c;
}

std::vector<ColumnDef> CustomFieldColumn::columnsFor(const QList<FormFieldDefinition>& fields,
                                                     const FieldSelect& select,
                                                     const QString& missingText, bool headerBold,
                                                     std::function<const JsonMap&(int)> extra) {
    std::vector<ColumnDef> columns;
    for (const auto& f : select.apply(fields))
        columns.push_back(CustomFieldColumn{f, missingText, headerBold}.toColumn(extra));
    return columns;
}

// --- PagedRecordModel ----------------------------------------------------------------------

PagedRecordModel::PagedRecordModel(QObject* parent) : QAbstractTableModel(parent) {}

void PagedRecordModel::setColumns(std::vector<ColumnDef> columns, const PagedTableConfig* config) {
    beginResetModel();
    m_columns = std::move(columns);
    m_config = config;
    endResetModel();
}

void PagedRecordModel::setRows(std::vector<int> records) {
    beginResetModel();
    m_rows = std::move(records);
    endResetModel();
}

void PagedRecordModel::showRows(std::vector<int> records, ChangedIndexes changed) {
    const int before = int(m_rows.size());
    const int after = int(records.size());
    // The rows kept take their records first: after a change of the list the old indexes
    // may lie past its end, and the view reads the rows kept as rows come and go.
    const int kept = std::min(before, after);
    bool redraw = false;
    for (int row = 0; row < kept; ++row) {
        const int record = records[size_t(row)];
        redraw = redraw || m_rows[size_t(row)] != record ||
                 (record >= changed.first && record <= changed.last);
        m_rows[size_t(row)] = record;
    }
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(size_t(after));
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_rows.resize(size_t(after));
        std::copy(records.begin() + before, records.end(), m_rows.begin() + before);
        endInsertRows();
    }
    if (redraw && !m_columns.empty())
        emit dataChanged(index(0, 0), index(kept - 1, int(m_columns.size()) - 1));
}

int PagedRecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PagedRecordModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedRecordModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int record = m_rows[size_t(index.row())];
    if (record < 0 || record >= m_recordCount)
        return {};
    const ColumnDef& column = m_columns[size_t(index.column())];
    switch (role) {
    case RecordRole:
        return record;
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (!column.text || (role == Qt::DisplayRole && column.cellWidget))
            return {};
        const QString text = column.text(record);
        if (role == Qt::ToolTipRole && text.isEmpty())
            return {};
        return text;
    }
    case Qt::FontRole: {
        const bool bold = column.style && column.style(record).bold;
        const int pt = m_config ? m_config->cellPointSize : 0;
        if (!bold && pt <= 0)
            return {};
        QFont font;
        if (pt > 0)
            font.setPointSize(pt);
        font.setBold(bold);
        return font;
    }
    case Qt::ForegroundRole:
        if (column.style) {
            const QColor c = column.style(record).foreground;
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

QVariant PagedRecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnDef& column = m_columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.header;
    case Qt::ToolTipRole:
        return column.header.isEmpty() ? QVariant() : QVariant(column.header);
    case Qt::FontRole: {
        QFont font;
        if (m_config && m_config->headerPointSize > 0)
            font.setPointSize(m_config->headerPointSize);
        font.setBold(column.headerBold.value_or(m_config && m_config->headerBold));
        return font;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags PagedRecordModel::flags(const QModelIndex& index) const {
    // Rows are not selectable: only the detail button acts.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- SearchTextWriter ----------------------------------------------------------------------

void SearchTextWriter::separate() {
    if (!m_first)
        m_out += kSeparator;
    m_first = false;
}

void SearchTextWriter::add(QStringView text) {
    separate();
    m_out += text;
}

void SearchTextWriter::add(const JsonMap& map, const std::string& key) {
    separate();
    const OrderedJson& object = map.json();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return;
    if (!it->is_string()) {
        m_out += jsonValueText(*it);
        return;
    }
    const std::string& text = it->get_ref<const std::string&>();
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        m_out += QLatin1StringView(text.data(), qsizetype(text.size()));
    else
        m_out += QString::fromStdString(text);
}

// --- PagedRecordTable ----------------------------------------------------------------------

PagedRecordTable::PagedRecordTable(PagedTableConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    auto* column = flushLayout<QVBoxLayout>(this, 12);

    m_model = new PagedRecordModel(this);
    m_view = new QTableView(this);
    m_view->setHorizontalHeader(new WrappingHeader(m_view));
    m_view->setObjectName(m_config.objectName + QStringLiteral("View"));
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    // Tab goes from one cell button to the next, not from cell to cell of the view.
    m_view->setTabKeyNavigation(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_config.rowHeight);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setMinimumSectionSize(0);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    if (m_config.headerHeight > 0)
        m_view->horizontalHeader()->setFixedHeight(m_config.headerHeight);
    m_view->setVerticalScrollBarPolicy(m_config.maxHeight > 0 ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
    // The view's own sideways bar would sit under its last row, out of sight on a long page:
    // m_sideways stands in for it where the window shows the table.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The table never asks for more width than the page has: it scrolls sideways instead.
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_view->setMinimumWidth(0);
    column->addWidget(m_view);
    m_view->viewport()->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QTableView::clicked, this, &PagedRecordTable::activate);

    m_sideways = new QScrollBar(Qt::Horizontal, this);
    m_sideways->setObjectName(m_config.objectName + QStringLiteral("Sideways"));
    m_sideways->hide();
    QScrollBar* own = m_view->horizontalScrollBar();
    connect(own, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        m_sideways->setRange(min, max);
        m_sideways->setPageStep(m_view->horizontalScrollBar()->pageStep());
        m_sideways->setSingleStep(m_view->horizontalScrollBar()->singleStep());
        placeSidewaysBar();
    });
    connect(own, &QScrollBar::valueChanged, m_sideways, &QScrollBar::setValue);
    connect(m_sideways, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    m_view->installEventFilter(this);
    // A row button reached by Tab is scrolled into the view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_view->viewport()->isAncestorOf(now))
            m_view->scrollTo(m_view->indexAt(now->mapTo(m_view->viewport(), QPoint(1, 1))));
    });

    m_pager = new Pager(m_config.pager, this);
    column->addWidget(m_pager);
    connect(m_pager, &Pager::pageRequested, this, &PagedRecordTable::setCurrentPage);

    m_empty = new QLabel(this);
    m_empty->setObjectName(m_config.objectName + QStringLiteral("Empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(QStringLiteral("color: #757575; padding: 24px;"));
    if (m_config.emptyPointSize > 0) {
        QFont font = m_empty->font();
        font.setPointSize(m_config.emptyPointSize);
        m_empty->setFont(font);
    }
    column->addWidget(m_empty);

    setColumns({});
}

void PagedRecordTable::setColumns(std::vector<ColumnDef> columns) {
    m_pageColumns = std::move(columns);
    std::vector<ColumnDef> all = m_pageColumns;
    if (m_config.detail) {
        ColumnDef detail;
        detail.header = m_config.detail->header;
        detail.minWidth = m_config.detail->minWidth;
        detail.maxWidth = m_config.detail->maxWidth;
        const auto at =
            std::clamp<size_t>(size_t(std::max(0, m_config.detail->position)), 0, all.size());
        all.insert(all.begin() + std::ptrdiff_t(at), detail);
    }
    m_model->setColumns(std::move(all), &m_config);
    m_contentMinimums = contentMinimums();
    m_freshCells = true;
    applyColumnWidths();
    refresh();
}

void PagedRecordTable::prepareSearchTexts(int from, int to) {
    for (int i = from; i < to; ++i) {
        if (m_config.writeSearchTexts) {
            QString text;
            text.reserve(160);
            SearchTextWriter writer(text);
            m_config.writeSearchTexts(i, writer);
            m_haystack[size_t(i)] = RecordSearch::normalize(text);
        } else if (m_config.searchTexts) {
            m_haystack[size_t(i)] =
                RecordSearch::normalize(m_config.searchTexts(i).join(kSeparator));
        }
        if (m_config.searchTextsAsStored)
            m_storedHaystack[size_t(i)] = m_config.searchTextsAsStored(i).join(kSeparator);
    }
}

void PagedRecordTable::reload(int recordCount) {
    m_count = std::max(0, recordCount);
    m_haystack.assign(size_t(m_count), QString());
    m_storedHaystack.assign(size_t(m_count), QString());
    // A long list is prepared by several threads, each over its own range of records, when
    // the page's text functions allow it.
    constexpr int kRecordsPerThread = 4096;
    const int threads = m_config.searchTextsFromAnyThread
                            ? std::clamp(m_count / kRecordsPerThread, 1,
                                         std::clamp(int(std::thread::hardware_concurrency()), 1, 8))
                            : 1;
    if (threads == 1) {
        prepareSearchTexts(0, m_count);
    } else {
        std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
        std::vector<std::thread> workers;
        const int chunk = (m_count + threads - 1) / threads;
        for (int t = 0; t < threads; ++t) {
            const int from = t * chunk;
            const int to = std::min(m_count, from + chunk);
            workers.emplace_back([this, from, to, &failure = failures[size_t(t)]] {
                try {
                    prepareSearchTexts(from, to);
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }
    m_order.resize(size_t(m_count));
    std::iota(m_order.begin(), m_order.end(), 0);
    // A list the provider keeps in the page's order already (newest first) needs no sort.
    if (m_config.before && !std::is_sorted(m_order.begin(), m_order.end(), m_config.before))
        std::stable_sort(m_order.begin(), m_order.end(), m_config.before);
    m_freshCells = true;
    refresh();
}

void PagedRecordTable::setQuery(const QString& query) {
    m_query = query;
    m_foldedQuery = RecordSearch::normalize(query);
}

void PagedRecordTable::setSearchQuery(const QString& query, bool resetPage) {
    setQuery(query);
    if (resetPage)
        m_page = 1;
    refresh();
}

void PagedRecordTable::setFilter(std::function<bool(int)> filter, bool active, bool resetPage) {
    m_filter = std::move(filter);
    m_filterActive = active;
    if (resetPage)
        m_page = 1;
    refresh();
}

void PagedRecordTable::setSearchAndFilter(const QString& query, std::function<bool(int)> filter,
                                          bool active, bool resetPage) {
    setQuery(query);
    m_filter = std::move(filter);
    m_filterActive = active;
    if (resetPage)
        m_page = 1;
    refresh();
}

void PagedRecordTable::setCurrentPage(int page) {
    m_page = page;
    refresh();
}

bool PagedRecordTable::passesSearch(int record) const {
    if (m_query.isEmpty())
        return true;
    if (m_query.contains(kSeparator))
        return false;
    return m_haystack[size_t(record)].contains(m_foldedQuery) ||
           m_storedHaystack[size_t(record)].contains(m_query);
}

std::optional<QString> PagedRecordTable::emptyTextShown() const {
    if (m_empty->isHidden())
        return std::nullopt;
    return m_empty->text();
}

bool PagedRecordTable::ordered(int a, int b) const {
    // The stable sort of the list order: equal records by their index.
    if (m_config.before) {
        if (m_config.before(a, b))
            return true;
        if (m_config.before(b, a))
            return false;
    }
    return a < b;
}

void PagedRecordTable::changeRecord(int from, int to) {
    // Every index past the one that left moves up by one, every index from the one that came
    // on moves down: whole-number steps over the lists, no record read.
    const auto shift = [](std::vector<int>& records, int at, int by) {
        for (int& r : records)
            if (r >= at)
                r += by;
    };
    if (from >= 0 && from < m_count) {
        for (std::vector<int>* records : {&m_order, &m_matches})
            if (const auto it = std::find(records->begin(), records->end(), from);
                it != records->end())
                records->erase(it);
        shift(m_order, from + 1, -1);
        shift(m_matches, from + 1, -1);
        m_haystack.erase(m_haystack.begin() + from);
        m_storedHaystack.erase(m_storedHaystack.begin() + from);
        --m_count;
    }
    if (to >= 0 && to <= m_count) {
        shift(m_order, to, 1);
        shift(m_matches, to, 1);
        m_haystack.insert(m_haystack.begin() + to, QString());
        m_storedHaystack.insert(m_storedHaystack.begin() + to, QString());
        ++m_count;
        prepareSearchTexts(to, to + 1);
        const auto before = [this](int a, int b) { return ordered(a, b); };
        m_order.insert(std::lower_bound(m_order.begin(), m_order.end(), to, before), to);
        if ((!m_filter || m_filter(to)) && passesSearch(to))
            m_matches.insert(std::lower_bound(m_matches.begin(), m_matches.end(), to, before), to);
    }
    // The records between the two places (from one of them to the end for an add or a
    // delete) moved by one: a row that names the index it named before may show another
    // record now, and is drawn again.
    constexpr int kEnd = std::numeric_limits<int>::max();
    showMatches(m_page, from < 0 ? ChangedIndexes{to, kEnd}
                        : to < 0 ? ChangedIndexes{from, kEnd}
                                 : ChangedIndexes{std::min(from, to), std::max(from, to)});
    // The changed record's row shows it as it is now, with cells of its own (a photo file
    // written anew); the other rows keep theirs and show their records of the moment.
    const auto& rows = m_model->rows();
    const auto shown = std::find(rows.begin(), rows.end(), to);
    if (to < 0 || shown == rows.end())
        return;
    const auto row = size_t(shown - rows.begin());
    bool remade = false;
    for (auto& cells : m_cells)
        if (row < cells.size() && cells[row]) {
            dropCell(cells[row]);
            remade = true;
        }
    if (remade)
        placeCellWidgets(false);
}

void PagedRecordTable::refresh() {
    // Filter, search and page again from the prepared order: the order is the same for every
    // subset, so sorting once per reload gives what sorting the filtered list would.
    m_matches.clear();
    m_matches.reserve(m_order.size());
    for (int record : m_order)
        if ((!m_filter || m_filter(record)) && passesSearch(record))
            m_matches.push_back(record);
    showMatches(m_page);
}

void PagedRecordTable::showMatches(int before, ChangedIndexes changed) {
    m_model->setRecordCount(m_count);
    m_slice = pageSlice(int(m_matches.size()), m_page, m_config.rowsPerPage);
    m_page = m_slice.page; // a page past the end falls back to the last one, kept from now on
    std::vector<int> shown(m_matches.begin() + m_slice.first, m_matches.begin() + m_slice.end);
    // After a reload every row may hold another record: the cells are made anew, so none
    // shows what a record was before it changed (a photo file written anew). Else the rows
    // kept keep their cells.
    const bool fresh = m_freshCells;
    m_freshCells = false;
    if (fresh)
        m_model->setRows(std::move(shown));
    else
        m_model->showRows(std::move(shown), changed);

    std::optional<QString> empty;
    if (m_matches.empty() && m_config.emptyText)
        empty = m_config.emptyText(m_filterActive, !m_query.isEmpty());
    m_empty->setVisible(empty.has_value());
    m_empty->setText(empty.value_or(QString()));
    m_view->setVisible(!empty);
    m_pager->setVisible(!empty && m_slice.pageCount >= 2);
    m_pager->setPages(m_slice.pageCount, m_page);
    placeCellWidgets(fresh);
    fitHeight();
    if (m_page != before)
        emit currentPageChanged(m_page);
}

void PagedRecordTable::dropCell(QPointer<QWidget>& cell) {
    // The view let go of it with its row (or at its reset) and deletes it from the event loop
    // (a row action may be running in it now); it leaves the view at once.
    if (cell) {
        cell->hide();
        cell->setParent(nullptr);
        cell->deleteLater();
    }
    cell = nullptr;
}

QToolButton* PagedRecordTable::makeDetailButton(int row) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("detailButton_%1").arg(row));
    button->setText(m_config.detail->text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    setMaterialIcon(button, m_config.detail->iconName, m_config.detail->color,
                    m_config.detail->iconSize);
    QFont font = button->font();
    font.setPointSize(m_config.detail->textPointSize);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }")
                              .arg(cssColor(m_config.detail->color)));
    // The record of the moment: the button shows another one after a search.
    connect(button, &QToolButton::clicked, this,
            [this, button] { emit detailRequested(button->property("record").toInt()); });
    return button;
}

void PagedRecordTable::placeCellWidgets(bool fresh) {
    const auto& rows = m_model->rows();
    const auto& columns = m_model->columns();
    const size_t shown = rows.size();
    if (fresh || m_cells.size() != columns.size()) {
        for (auto& column : m_cells)
            for (QPointer<QWidget>& cell : column)
                dropCell(cell);
        m_cells.assign(columns.size(), {});
    }
    const int detail = m_config.detail && !columns.empty()
                           ? std::min(m_config.detail->position, int(columns.size()) - 1)
                           : -1;
    bool made = fresh;
    for (int c = 0; c < int(columns.size()); ++c) {
        const bool isDetail = c == detail;
        if (!isDetail && !columns[size_t(c)].cellWidget)
            continue;
        auto& cells = m_cells[size_t(c)];
        // The rows that went took their cells with them.
        for (size_t row = shown; row < cells.size(); ++row)
            dropCell(cells[row]);
        cells.resize(shown);
        for (int row = 0; row < int(shown); ++row) {
            const int record = rows[size_t(row)];
            QPointer<QWidget>& cell = cells[size_t(row)];
            if (!cell) {
                if (isDetail) {
                    cell = makeDetailButton(row);
                } else {
                    RecordCell* newCell = columns[size_t(c)].cellWidget();
                    if (!newCell)
                        continue;
                    newCell->setObjectName(newCell->objectName() + QStringLiteral("_%1").arg(row));
                    cell = newCell;
                }
                m_view->setIndexWidget(m_model->index(row, c), cell);
                made = true;
            }
            if (isDetail)
                cell->setProperty("record", record);
            else
                static_cast<RecordCell*>(cell.data())->showRecord(record);
        }
    }
    // The same widgets keep their order: the chain needs no new links.
    if (made)
        chainTabOrder();
}

void PagedRecordTable::chainTabOrder() {
    // The keyboard follows the eye: the buttons of the cells row by row, then the pager's
    // arrows (made before any cell, they would come first).
    QList<QWidget*> chain;
    auto take = [&chain](QWidget* w) {
        if (w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    };
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (QWidget* cell = m_view->indexWidget(m_model->index(row, c))) {
                take(cell);
                for (QWidget* inside : cell->findChildren<QWidget*>())
                    take(inside);
            }
    if (chain.isEmpty())
        return;
    chain << m_pager->previousButton() << m_pager->nextButton();
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

QList<int> PagedRecordTable::columnWidths() const {
    QList<int> widths;
    for (int i = 0; i < m_model->columnCount(); ++i)
        widths << m_view->horizontalHeader()->sectionSize(i);
    return widths;
}

std::vector<int> PagedRecordTable::contentMinimums() {
    // What a column needs whatever it shows: its header's longest word (the header wraps at
    // blanks), the "Detay" button, a widget cell as made (the row actions).
    const auto& columns = m_model->columns();
    const auto* header = static_cast<const WrappingHeader*>(m_view->horizontalHeader());
    const int margin = header->labelMargin();
    const int detail = m_config.detail && !columns.empty()
                           ? std::min(m_config.detail->position, int(columns.size()) - 1)
                           : -1;
    std::vector<int> needs;
    for (int c = 0; c < int(columns.size()); ++c) {
        int need = 0;
        const QFontMetrics metrics(header->sectionFont(c));
        for (const QString& word : columns[size_t(c)].header.split(QLatin1Char(' ')))
            need = std::max(need, metrics.horizontalAdvance(word) + margin);
        std::unique_ptr<QWidget> probe;
        if (c == detail)
            probe.reset(makeDetailButton(-1));
        else if (columns[size_t(c)].cellWidget)
            probe.reset(columns[size_t(c)].cellWidget());
        if (probe) {
            probe->ensurePolished();
            for (QWidget* inside : probe->findChildren<QWidget*>())
                inside->ensurePolished();
            need = std::max(need, probe->sizeHint().width());
        }
        needs.push_back(need);
    }
    return needs;
}

void PagedRecordTable::applyColumnWidths() {
    const auto& columns = m_model->columns();
    const int n = int(columns.size());
    if (n == 0)
        return;
    std::vector<std::pair<int, int>> bounds;
    int minimums = 0;
    for (int i = 0; i < n; ++i) {
        const ColumnDef& c = columns[size_t(i)];
        const int need = i < int(m_contentMinimums.size()) ? m_contentMinimums[size_t(i)] : 0;
        const int lo = std::max(c.minWidth, need);
        bounds.emplace_back(lo, std::max(lo, c.maxWidth));
        minimums += lo;
    }
    const int inner = width() - 2 * m_view->frameWidth() - m_config.columnGap * (n - 1);
    // The allowance is room to spare: it goes before the table scrolls sideways.
    const int available = std::max(inner - m_config.fixedAllowance, std::min(inner, minimums));
    const std::vector<int> widths = shareColumnWidths(bounds, available);
    auto* header = static_cast<WrappingHeader*>(m_view->horizontalHeader());
    for (int i = 0; i < n; ++i)
        header->resizeSection(i, widths[size_t(i)] + (i + 1 < n ? m_config.columnGap : 0));
    // Texts that wrap onto a second line need a taller header than a set height may give.
    const int needed = header->neededHeight();
    header->setFixedHeight(std::max(m_config.headerHeight, needed));
    fitHeight();
}

void PagedRecordTable::fitHeight() {
    // The page scrolls, not the table: it is as high as its header and rows.
    int total = 0;
    for (int i = 0; i < m_model->columnCount(); ++i)
        total += m_view->horizontalHeader()->sectionSize(i);
    const int frame = 2 * m_view->frameWidth();
    const bool sideways = total > m_view->width() - frame;
    const int header = m_view->horizontalHeader()->height();
    int h = header + m_model->rowCount() * m_config.rowHeight + frame;
    // Under the last row, the sideways bar's own lane.
    if (sideways)
        h += m_sideways->sizeHint().height();
    if (m_config.maxHeight > 0)
        h = std::min(h, m_config.maxHeight);
    m_view->setFixedHeight(h);
    placeSidewaysBar();
}

void PagedRecordTable::placeSidewaysBar() {
    QScrollBar* own = m_view->horizontalScrollBar();
    if (own->maximum() <= 0 || !m_view->isVisible()) {
        m_sideways->hide();
        return;
    }
    // The part of the view the window shows: the view clipped by every widget around it (a
    // page's scroll area shows only its viewport).
    QWidget* window = m_view->window();
    QRect shown(m_view->mapTo(window, QPoint(0, 0)), m_view->size());
    for (QWidget* w = m_view->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    shown.translate(-m_view->mapTo(window, QPoint(0, 0)));
    const int frame = m_view->frameWidth();
    const int barHeight = m_sideways->sizeHint().height();
    const int top = m_view->horizontalHeader()->height() + frame;
    if (shown.isEmpty() || shown.bottom() < top) {
        m_sideways->hide();
        return;
    }
    const int bottom = std::min(shown.bottom() + 1, m_view->height() - frame);
    const int y = std::max(top, bottom - barHeight);
    m_sideways->setGeometry(QRect(m_view->mapTo(this, QPoint(frame, y)),
                                  QSize(m_view->width() - 2 * frame, barHeight)));
    m_sideways->show();
    m_sideways->raise();
}

void PagedRecordTable::watchAncestors() {
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << w;
    }
}

void PagedRecordTable::activate(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const auto& columns = m_model->columns();
    const auto column = size_t(index.column());
    if (column >= columns.size() || !columns[column].activated)
        return;
    const int record = index.data(PagedRecordModel::RecordRole).toInt();
    guardedSilent([&] { columns[column].activated(record); });
}

bool PagedRecordTable::eventFilter(QObject* watched, QEvent* event) {
    // The page scrolled (the content moved), a window resized, the view laid out: the part of
    // the table the window shows moved.
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == m_view || m_watched.contains(w)))
            placeSidewaysBar();
    }
    // A pointing hand over the cells that act on a click.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseMove) {
        const QModelIndex index =
            m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const auto& columns = m_model->columns();
        const bool acts = index.isValid() && size_t(index.column()) < columns.size() &&
                          columns[size_t(index.column())].activated;
        if (acts)
            m_view->viewport()->setCursor(Qt::PointingHandCursor);
        else
            m_view->viewport()->unsetCursor();
    }
    return QWidget::eventFilter(watched, event);
}

void PagedRecordTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        applyColumnWidths();
    placeSidewaysBar();
}

void PagedRecordTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widgets around the table may have changed since it was last shown.
    watchAncestors();
    placeSidewaysBar();
}

} // namespace selvano
