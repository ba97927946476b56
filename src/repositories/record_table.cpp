#include "repositories/record_table.h"

#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

namespace {
QString text(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

void RecordTableBase::selectAll(const RowHandler& onRow,
                                const std::function<void()>& onFailure) const {
    try {
        SQLite::Database& db = m_db.database();
        SQLite::Statement query(db, std::string("SELECT * FROM ") + m_traits.table + " ORDER BY " +
                                        m_traits.orderBy);
        const RowReader reader(query);
        int count = 0;
        while (query.executeStep()) {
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
