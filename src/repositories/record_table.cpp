#include "repositories/record_table.h"

#include "database/parallel_reads.h"

#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace selvano {

namespace {
QString text(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

// A statement of the bare C interface, finalized on every way out.
struct BareStatement {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;

    BareStatement(sqlite3* connection, const std::string& sql) : db(connection) {
        const int rc =
            sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()) + 1, &statement, nullptr);
        if (rc != SQLITE_OK)
            throw SQLite::Exception(db, rc);
    }
    ~BareStatement() { sqlite3_finalize(statement); }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    bool step() {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw SQLite::Exception(db, rc);
        return false;
    }
};

namespace {
// A part's rows are worth a thread of their own from about this many on.
std::atomic<qsizetype> g_rowsPerPart = 50'000;
std::atomic<int> g_maxParts = 0;
} // namespace

namespace {
thread_local UnreadRowsReport* t_report = nullptr;
// The log names this many rows of each kind of a read; the rest are counted.
constexpr std::size_t kLoggedRows = 20;
} // namespace

UnreadRowsReport::UnreadRowsReport() : m_previous(t_report) {
    t_report = this;
}

UnreadRowsReport::~UnreadRowsReport() {
    t_report = m_previous;
}

void UnreadRowsReport::add(const UnreadRows& rows) {
    if (!t_report)
        return;
    t_report->m_rows.leftOut += rows.leftOut;
    t_report->m_rows.defaulted += rows.defaulted;
    t_report->m_rows.failed = t_report->m_rows.failed || rows.failed;
}

struct RecordTableBase::Problems {
    qsizetype leftOut = 0;
    qsizetype defaulted = 0;
    QStringList lines; // the first rows of each kind, for the log

    void leaveOut(const RowReader& row, const char* reason) {
        if (std::size_t(leftOut++) < kLoggedRows)
            lines << QStringLiteral("left out (id ") + row.idForLog() + QStringLiteral("): ") +
                         QString::fromUtf8(reason);
    }
    void readWithDefaults(const RowReader& row) {
        if (std::size_t(defaulted++) < kLoggedRows)
            lines << QStringLiteral("read with defaults (id ") + row.idForLog() +
                         QStringLiteral("): ") + row.defaultedColumns().join(QStringLiteral(", "));
    }
};

qsizetype RecordTableBase::readRows(BareStatement& query, std::size_t part,
                                    const PartRowHandler& onRow, Problems& problems) {
    const RowReader reader(query.statement);
    qsizetype taken = 0;
    while (query.step()) {
        try {
            onRow(part, reader);
            ++taken;
        } catch (const BadValue& e) {
            reader.clearDefaults();
            problems.leaveOut(reader, e.what());
            continue;
        }
        if (reader.hasDefaults()) {
            problems.readWithDefaults(reader);
            reader.clearDefaults();
        }
    }
    return taken;
}

void RecordTableBase::logProblems(const std::vector<Problems>& problems) const {
    UnreadRows unread;
    for (const Problems& p : problems) {
        unread.leftOut += p.leftOut;
        unread.defaulted += p.defaulted;
    }
    if (unread.leftOut == 0 && unread.defaulted == 0)
        return;
    const QString row = QStringLiteral("Row of ") + text(m_traits.table) + QLatin1Char(' ');
    std::size_t leftOutLogged = 0;
    std::size_t defaultedLogged = 0;
    for (const Problems& p : problems) {
        for (const QString& line : p.lines) {
            // The parts' first rows, then only as many as one read would have named.
            std::size_t& logged =
                line.startsWith(QLatin1String("left")) ? leftOutLogged : defaultedLogged;
            if (logged++ < kLoggedRows)
                logLine(row + line);
        }
    }
    if (std::size_t(unread.leftOut) > kLoggedRows)
        logLine(QStringLiteral("%1 more rows of %2 left out")
                    .arg(unread.leftOut - qsizetype(kLoggedRows))
                    .arg(text(m_traits.table)));
    if (std::size_t(unread.defaulted) > kLoggedRows)
        logLine(QStringLiteral("%1 more rows of %2 read with defaults")
                    .arg(unread.defaulted - qsizetype(kLoggedRows))
                    .arg(text(m_traits.table)));
    UnreadRowsReport::add(unread);
}

void setLoadPartsForTesting(qsizetype rowsPerPart, int maxParts) {
    g_rowsPerPart = std::max<qsizetype>(1, rowsPerPart);
    g_maxParts = maxParts;
}

std::vector<qint64> RecordTableBase::partBounds(qsizetype rows) const {
    if (!m_traits.dateColumn)
        return {};
    // More than eight parts gain little: the other lists load at the same time.
    const int maxParts = g_maxParts > 0
                             ? g_maxParts.load()
                             : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const auto parts = std::min<qsizetype>(rows / g_rowsPerPart, maxParts);
    if (parts < 2)
        return {};
    sqlite3* db = m_db.database().getHandle();
    // Inside a transaction only this connection sees its writes: one piece, here.
    if (!sqlite3_get_autocommit(db))
        return {};
    // The date at each cut, through the date index, newest first.
    BareStatement query(db, std::string("SELECT ") + m_traits.dateColumn + " FROM " +
                                m_traits.table + " ORDER BY " + m_traits.dateColumn +
                                " DESC LIMIT 1 OFFSET ?");
    std::vector<qint64> bounds;
    for (qsizetype i = 1; i < parts; ++i) {
        sqlite3_reset(query.statement);
        sqlite3_bind_int64(query.statement, 1, rows * i / parts);
        if (!query.step() || sqlite3_column_type(query.statement, 0) != SQLITE_INTEGER)
            return {}; // not plain dates: read in one piece, where the row reader decides
        const qint64 bound = sqlite3_column_int64(query.statement, 0);
        if (bounds.empty() || bound < bounds.back())
            bounds.push_back(bound);
    }
    return bounds;
}

qsizetype RecordTableBase::selectPart(const std::vector<qint64>& bounds, std::size_t part,
                                      const PartRowHandler& onRow, Problems& problems) const {
    // Part i holds the dates from bounds[i] (included) up to bounds[i - 1] (excluded); the
    // first has no upper end, the last no lower one. A date lies wholly in one part.
    std::string sql = std::string("SELECT * FROM ") + m_traits.table + " NOT INDEXED";
    const bool upper = part > 0;
    const bool lower = part < bounds.size();
    sql += " WHERE ";
    const std::string column = m_traits.dateColumn;
    if (upper && lower)
        sql += column + " < ? AND " + column + " >= ?";
    else if (upper) // a row without a date comes last, and is left out as in one piece
        sql += column + " < ? OR " + column + " IS NULL";
    else
        sql += column + " >= ?";
    sql += std::string(" ORDER BY ") + m_traits.orderBy;
    sqlite3* db = m_db.database().getHandle();
    BareStatement query(db, sql);
    int index = 1;
    if (upper)
        sqlite3_bind_int64(query.statement, index++, bounds[part - 1]);
    if (lower)
        sqlite3_bind_int64(query.statement, index, bounds[part]);
    return readRows(query, part, onRow, problems);
}

void RecordTableBase::selectAll(const PartRowHandler& onRow, const std::function<void()>& onFailure,
                                const std::function<void(qsizetype, std::size_t)>& onParts) const {
    try {
        sqlite3* db = m_db.database().getHandle();
        // Sizing the list once spares the regrowth (and its copies) of a large list.
        qsizetype rows = 0;
        {
            BareStatement count(db, std::string("SELECT COUNT(*) FROM ") + m_traits.table);
            if (count.step())
                rows = qsizetype(sqlite3_column_int64(count.statement, 0));
        }
        const std::vector<qint64> bounds = partBounds(rows);
        onParts(rows, bounds.size() + 1);
        std::vector<Problems> problems(bounds.size() + 1);
        qsizetype count = 0;
        if (bounds.empty()) {
            // A table read whole by its date index would look every row up on its own: a
            // plain scan and one sort are far quicker.
            BareStatement query(db, std::string("SELECT * FROM ") + m_traits.table +
                                        (m_traits.dateColumn ? " NOT INDEXED" : "") + " ORDER BY " +
                                        m_traits.orderBy);
            count = readRows(query, 0, onRow, problems.front());
        } else {
            std::vector<qsizetype> counts(bounds.size() + 1, 0);
            std::vector<std::function<void()>> reads;
            for (std::size_t part = 0; part <= bounds.size(); ++part)
                reads.emplace_back(
                    [&, part] { counts[part] = selectPart(bounds, part, onRow, problems[part]); });
            runReadsInParallel(m_db, reads);
            for (qsizetype c : counts)
                count += c;
        }
        logProblems(problems);
        if (m_traits.loadedSuffix)
            logLine(QStringLiteral("Loaded ") + QString::number(count) +
                    text(m_traits.loadedSuffix));
    } catch (...) {
        UnreadRowsReport::add({.failed = true});
        if (!m_traits.loadedSuffix)
            throw;
        logLine(text(m_traits.loadFailurePrefix) + currentErrorText());
        onFailure();
    }
}

bool RecordTableBase::selectById(const QString& id, const RowHandler& onRow) const {
    sqlite3* db = m_db.database().getHandle();
    BareStatement query(db,
                        std::string("SELECT * FROM ") + m_traits.table + " WHERE id = ? LIMIT 1");
    const QByteArray key = id.toUtf8();
    sqlite3_bind_text(query.statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    std::vector<Problems> problems(1);
    const qsizetype taken = readRows(
        query, 0, [&](std::size_t, const RowReader& row) { onRow(row); }, problems.front());
    logProblems(problems);
    return taken > 0;
}

void RecordTableBase::selectAt(const QDateTime& moment, const RowHandler& onRow) const {
    if (!m_traits.dateColumn)
        throw std::logic_error(std::string(m_traits.table) + " has no date column");
    sqlite3* db = m_db.database().getHandle();
    BareStatement query(db, std::string("SELECT * FROM ") + m_traits.table + " WHERE " +
                                m_traits.dateColumn + " = ? ORDER BY " + m_traits.orderBy);
    sqlite3_bind_int64(query.statement, 1, moment.toMSecsSinceEpoch());
    std::vector<Problems> problems(1);
    readRows(
        query, 0, [&](std::size_t, const RowReader& row) { onRow(row); }, problems.front());
    logProblems(problems);
}

void RecordTableBase::insert(const SqlRow& row, const QString& id) const {
    try {
        insertRow(m_db.database(), m_traits.table, row, m_traits.insertConflict);
        if (m_traits.insertedPrefix)
            logLine(text(m_traits.insertedPrefix) + id);
    } catch (...) {
        if (m_traits.insertFailurePrefix)
            logLine(text(m_traits.insertFailurePrefix) + currentErrorText());
        throw;
    }
}

namespace {

bool isNothing(const SqlValue& value) {
    return std::holds_alternative<std::monostate>(value) ||
           (std::holds_alternative<QString>(value) && std::get<QString>(value).isEmpty());
}

// Whether a column's value is still the one its record was read with. The forms show a
// missing text as the empty one and keep an object's keys with empty values, so both count
// as unchanged.
bool unchanged(RowReader::Shape shape, const SqlValue& value, const SqlValue& asRead) {
    if (value == asRead || (isNothing(value) && isNothing(asRead)))
        return true;
    if (shape != RowReader::Shape::Map || !std::holds_alternative<QString>(value) ||
        !std::holds_alternative<QString>(asRead))
        return false;
    const std::optional<JsonMap> now = JsonMap::fromJsonText(std::get<QString>(value));
    const std::optional<JsonMap> before = JsonMap::fromJsonText(std::get<QString>(asRead));
    if (!now || !before)
        return false;
    for (const JsonMap* map : {&*now, &*before})
        for (const QString& key : map->keys())
            if (now->text(key) != before->text(key))
                return false;
    return true;
}

// The refusal of a change to a list or object that could not be read: storing it would drop
// the parts the user never saw.
AppError unreadPartChanged(const char* column) {
    const QString name = QString::fromUtf8(column);
    QString what = QStringLiteral("bazı bilgileri");
    if (name == QLatin1String("extra_fields"))
        what = QStringLiteral("özel alanları");
    else if (name == QLatin1String("photos"))
        what = QStringLiteral("fotoğrafları");
    else if (name == QLatin1String("notes"))
        what = QStringLiteral("notları");
    return AppError(QStringLiteral("Bu kaydın ") + what +
                    QStringLiteral(" okunamadığından değiştirilemez; diğer bilgilerini "
                                   "değiştirip kaydedebilirsiniz"));
}

} // namespace

SqlRow RecordTableBase::changedColumns(const SqlRow& row, const QString& id,
                                       const AsRead& asRead) const {
    sqlite3* db = m_db.database().getHandle();
    BareStatement query(db,
                        std::string("SELECT * FROM ") + m_traits.table + " WHERE id = ? LIMIT 1");
    const QByteArray key = id.toUtf8();
    sqlite3_bind_text(query.statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    if (!query.step())
        return row;
    const RowReader reader(query.statement);
    SqlRow stored;
    try {
        stored = asRead(reader);
    } catch (const BadValue&) {
        return row; // a row no list holds: nothing was read from it
    }
    const auto& unread = reader.defaultedShapes();
    SqlRow written;
    for (const auto& [column, value] : row) {
        const auto before = std::find_if(stored.cbegin(), stored.cend(), [&](const auto& c) {
            return std::strcmp(c.first, column) == 0;
        });
        if (before == stored.cend()) {
            written.append({column, value});
            continue;
        }
        const auto at = std::find_if(unread.begin(), unread.end(), [&](const auto& d) {
            return std::strcmp(d.column, column) == 0;
        });
        // A value the record still holds as it was read keeps its stored bytes: a reader maps
        // several stored values onto one (a flag of -1 reads false, a NULL status "taslak"),
        // and writing that one back would change what the user never touched.
        if (at == unread.end() ? value == before->second
                               : unchanged(at->shape, value, before->second))
            continue;
        if (at != unread.end() && at->shape != RowReader::Shape::Value)
            throw unreadPartChanged(column);
        written.append({column, value});
    }
    return written;
}

void RecordTableBase::update(const SqlRow& row, const QString& id, const AsRead& asRead) const {
    try {
        const SqlRow changed = changedColumns(row, id, asRead);
        if (!changed.isEmpty())
            updateRowById(m_db.database(), m_traits.table, changed, id);
        if (m_traits.updatedPrefix)
            logLine(text(m_traits.updatedPrefix) + id);
    } catch (...) {
        if (m_traits.updateFailurePrefix)
            logLine(text(m_traits.updateFailurePrefix) + currentErrorText());
        throw;
    }
}

void RecordTableBase::remove(const QString& id) const {
    deleteRowById(m_db.database(), m_traits.table, id);
}

} // namespace selvano
