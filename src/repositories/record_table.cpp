#include "repositories/record_table.h"

#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace selvano {

namespace {
QString text(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

namespace {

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

} // namespace

void RecordTableBase::selectAll(const RowHandler& onRow, const std::function<void()>& onFailure,
                                const std::function<void(qsizetype)>& onSize) const {
    try {
        sqlite3* db = m_db.database().getHandle();
        if (onSize) {
            // Sizing the list once spares the regrowth (and its copies) of a large list.
            BareStatement count(db, std::string("SELECT COUNT(*) FROM ") + m_traits.table);
            if (count.step())
                onSize(qsizetype(sqlite3_column_int64(count.statement, 0)));
        }
        // A table read whole by its date index would look every row up on its own: a plain
        // scan and one sort are far quicker.
        BareStatement query(db, std::string("SELECT * FROM ") + m_traits.table +
                                    (m_traits.dateColumn ? " NOT INDEXED" : "") + " ORDER BY " +
                                    m_traits.orderBy);
        const RowReader reader(query.statement);
        int count = 0;
        while (query.step()) {
            onRow(reader);
            ++count;
        }
        if (m_traits.loadedSuffix)
            logLine(QStringLiteral("Loaded ") + QString::number(count) +
                    text(m_traits.loadedSuffix));
    } catch (...) {
        if (!m_traits.loadedSuffix)
            throw;
        logLine(text(m_traits.loadFailurePrefix) + currentErrorText());
        onFailure();
    }
}

bool RecordTableBase::selectById(const QString& id, const RowHandler& onRow) const {
    SQLite::Database& db = m_db.database();
    SQLite::Statement query(db, std::string("SELECT * FROM ") + m_traits.table +
                                    " WHERE id = ? LIMIT 1");
    query.bind(1, id.toStdString());
    if (!query.executeStep())
        return false;
    onRow(RowReader(query));
    return true;
}

void RecordTableBase::selectAt(const QDateTime& moment, const RowHandler& onRow) const {
    if (!m_traits.dateColumn)
        throw std::logic_error(std::string(m_traits.table) + " has no date column");
    sqlite3* db = m_db.database().getHandle();
    BareStatement query(db, std::string("SELECT * FROM ") + m_traits.table + " WHERE " +
                                m_traits.dateColumn + " = ? ORDER BY " + m_traits.orderBy);
    sqlite3_bind_int64(query.statement, 1, moment.toMSecsSinceEpoch());
    const RowReader reader(query.statement);
    while (query.step())
        onRow(reader);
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

void RecordTableBase::update(const SqlRow& row, const QString& id) const {
    try {
        updateRowById(m_db.database(), m_traits.table, row, id);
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
