#pragma once

#include "database/app_database.h"
#include "database/database_helper.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvano {

struct BareStatement; // a statement of SQLite's C interface (record_table.cpp)

// What one record table differs in. A null text means that step logs nothing.
struct RecordTableTraits {
    const char* table;
    const char* orderBy;
    // "Loaded " + count + loadedSuffix. A null suffix marks the one list whose load passes
    // its failure on instead of logging it and giving an empty list.
    const char* loadedSuffix;
    const char* loadFailurePrefix;
    const char* insertedPrefix; // followed by the id
    const char* insertFailurePrefix;
    const char* updatedPrefix; // followed by the id
    const char* updateFailurePrefix;
    ConflictRule insertConflict;
    // The column of a list kept in date order whose rows of one date are read on their own
    // (loadAt); orderBy then ends in "rowid", so rows of one date come in one defined order,
    // the same in a full load and in loadAt.
    const char* dateColumn = nullptr;
};

// What a full list read could not read as stored (its log names the rows).
struct UnreadRows {
    qsizetype leftOut = 0;   // rows left out: a value that places the row could not be read
    qsizetype defaulted = 0; // rows read with the model's default for an unreadable value
    bool failed = false;     // the read failed whole: the list is empty
};

// While alive, the full list reads on the thread that made it add up here what they could
// not read (the provider tells the user after its load); without one they only log it.
class UnreadRowsReport {
public:
    UnreadRowsReport();
    ~UnreadRowsReport();
    UnreadRowsReport(const UnreadRowsReport&) = delete;
    UnreadRowsReport& operator=(const UnreadRowsReport&) = delete;

    const UnreadRows& rows() const { return m_rows; }
    // Adds to the innermost report of this thread, if any.
    static void add(const UnreadRows& rows);

private:
    UnreadRows m_rows;
    UnreadRowsReport* m_previous;
};

// Test seam: a large date-ordered table is read in parts of at least rowsPerPart rows, at
// most maxParts of them (0: as many as the machine has cores). The program never calls it.
void setLoadPartsForTesting(qsizetype rowsPerPart, int maxParts);

// The statements and log lines of the record repositories. The connection is asked for at
// the start of every operation: restore and reset close and reopen it.
class RecordTableBase {
public:
    RecordTableBase(AppDatabase& db, const RecordTableTraits& traits)
        : m_db(db), m_traits(traits) {}

protected:
    using RowHandler = std::function<void(const RowReader&)>;
    using PartRowHandler = std::function<void(std::size_t part, const RowReader&)>;

    // Calls onRow for each row, part by part: the rows of each part in list order, and the
    // parts, put one after the other, in list order. A large table kept in date order is read
    // in parts of whole dates at once, on threads of their own (onRow for one part runs on
    // one thread; different parts may run at the same time); any other table is one part.
    // A row whose reading throws BadValue is left out alone; it and the rows read with
    // defaults are logged by id and added to this thread's UnreadRowsReport. Any other
    // failure either rethrows or logs, calls onFailure and returns, as the table's traits
    // say. onParts hears the row count and the number of parts before the first row.
    void selectAll(const PartRowHandler& onRow, const std::function<void()>& onFailure,
                   const std::function<void(qsizetype rows, std::size_t parts)>& onParts) const;
    // False when no row has that id, or when that row cannot be read (it is logged).
    bool selectById(const QString& id, const RowHandler& onRow) const;
    // Calls onRow for each row whose date column holds the moment, in list order, leaving
    // out (and logging) a row that cannot be read; any other failure is passed on.
    void selectAt(const QDateTime& moment, const RowHandler& onRow) const;
    void insert(const SqlRow& row, const QString& id) const;
    // The stored row read back as the table's reader reads it and written as its writer
    // writes it: what the record held when it was read.
    using AsRead = std::function<SqlRow(const RowReader&)>;
    // Writes the row over the stored row of that id, column by column: a column whose value
    // is still the one the stored row reads as keeps its stored bytes (a flag stored as -1, a
    // NULL read as a default text, an integer price), so an edit writes only what changed. A
    // column the stored row could not be read from (it gave the model's default) counts a
    // missing and an empty text alike; a changed JSON list or object of such a column is
    // refused (AppError), since the parts that could not be read would be lost.
    void update(const SqlRow& row, const QString& id, const AsRead& asRead) const;
    void remove(const QString& id) const;

private:
    // The columns of row that update writes.
    SqlRow changedColumns(const SqlRow& row, const QString& id, const AsRead& asRead) const;
    struct Problems; // the rows of one part that could not be read as stored

    // The dates at which a large date-ordered table is cut into parts read at once, newest
    // first; empty when it is read in one piece.
    std::vector<qint64> partBounds(qsizetype rows) const;
    // The count of rows taken.
    qsizetype selectPart(const std::vector<qint64>& bounds, std::size_t part,
                         const PartRowHandler& onRow, Problems& problems) const;
    // Steps through the rows, leaving out the unreadable ones; the count of rows taken.
    static qsizetype readRows(BareStatement& query, std::size_t part, const PartRowHandler& onRow,
                              Problems& problems);
    // Logs the rows that were left out or read with defaults and reports their counts.
    void logProblems(const std::vector<Problems>& problems) const;

    AppDatabase& m_db;
    RecordTableTraits m_traits;
};

// One record table over a model's row writer and row reader.
template <class Record> class RecordTable : private RecordTableBase {
public:
    using Writer = SqlRow (*)(const Record&);
    using Reader = Record (*)(const RowReader&);

    RecordTable(AppDatabase& db, const RecordTableTraits& traits, Writer writer, Reader reader)
        : RecordTableBase(db, traits), m_write(writer), m_read(reader) {}

    QList<Record> loadAll() const {
        std::vector<QList<Record>> parts(1);
        selectAll([&](std::size_t part, const RowReader& row) { parts[part].append(m_read(row)); },
                  [&] { parts.assign(1, QList<Record>()); },
                  [&](qsizetype rows, std::size_t count) {
                      parts.assign(count, QList<Record>());
                      // The first part takes in the others at the end: room for all now.
                      parts.front().reserve(rows);
                      for (std::size_t i = 1; i < count; ++i)
                          parts[i].reserve(rows / qsizetype(count) + 1);
                  });
        QList<Record> list = std::move(parts.front());
        for (std::size_t i = 1; i < parts.size(); ++i) {
            for (Record& record : parts[i])
                list.append(std::move(record));
            parts[i] = QList<Record>();
        }
        return list;
    }

    // Every row of one date, in the order a full load lists them. Throws on failure.
    QList<Record> loadAt(const QDateTime& moment) const {
        QList<Record> list;
        selectAt(moment, [&](const RowReader& row) { list.append(m_read(row)); });
        return list;
    }

    std::optional<Record> findById(const QString& id) const {
        std::optional<Record> found;
        selectById(id, [&](const RowReader& row) { found = m_read(row); });
        return found;
    }

    void insert(const Record& record) const { RecordTableBase::insert(m_write(record), record.id); }
    void update(const Record& record) const {
        RecordTableBase::update(m_write(record), record.id,
                                [this](const RowReader& row) { return m_write(m_read(row)); });
    }
    void remove(const QString& id) const { RecordTableBase::remove(id); }

private:
    Writer m_write;
    Reader m_read;
};

} // namespace selvano
