#pragma once

#include "utils/json_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Statement.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3_stmt;

namespace selvano {

// A stored value that a row reader cannot take: NULL where a value is required, a value of
// another kind, a date beyond the range. A list read leaves that row out; anything else (a
// missing column, a failing statement) fails the whole read.
class BadValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Column decoding shared by every row reader.
struct DatabaseHelper {
    // None, "" or anything that is not a JSON object gives an empty map.
    static JsonMap jsonToMap(const std::optional<QString>& text);
    // None, "" or anything that is not a JSON array gives an empty list; elements in text form.
    static QStringList jsonToList(const std::optional<QString>& text);
    // Milliseconds since the epoch to a local date-time; throws BadValue beyond ±8.64e15.
    static QDateTime intToDateTime(qint64 milliseconds);
    // Settles the local zone before dates are decoded on several threads at once.
    static void prepareDateDecoding();
};

// Reading of one result row by column name. A required column (text, integer, real, flag,
// date) must hold a value of the field's kind, or the read throws BadValue. A column with a
// default (the ...Or, optional, list and map reads) gives the default for NULL, and also for
// a value of another kind or malformed JSON: that column is then noted as defaulted, so the
// list load can say which rows were read with defaults and a settings row written whole can
// refuse a partial read.
class RowReader {
public:
    explicit RowReader(const SQLite::Statement& statement) : m_statement(&statement) {}
    // Over a bare statement, for list loads: reads the column values in place and resolves
    // each column name once per statement instead of once per row.
    explicit RowReader(sqlite3_stmt* statement) : m_raw(statement) {}

    QString text(const char* column) const;
    QString textOr(const char* column, const QString& fallback) const;
    std::optional<QString> optionalText(const char* column) const;
    qint64 integer(const char* column) const;
    qint64 integerOr(const char* column, qint64 fallback) const;
    double real(const char* column) const; // an integer is taken as a real
    double realOr(const char* column, double fallback) const;
    bool flag(const char* column) const; // 1 is true, any other number false
    bool flagOr(const char* column, bool fallback) const;
    QDateTime date(const char* column) const;
    std::optional<QDateTime> optionalDate(const char* column) const;
    QStringList list(const char* column) const;
    JsonMap map(const char* column) const;

    // The columns of the current row that gave their default for a bad value; cleared by
    // clearDefaults() before the next row.
    bool hasDefaults() const { return !m_defaulted.empty(); }
    QStringList defaultedColumns() const;
    // What such a column holds in the record: one value, or a JSON list or object, whose
    // parts an edit may change one at a time.
    enum class Shape { Value, List, Map };
    struct Defaulted {
        const char* column;
        Shape shape;
    };
    const std::vector<Defaulted>& defaultedShapes() const { return m_defaulted; }
    void clearDefaults() const { m_defaulted.clear(); }
    // The row's id as stored, whatever its kind, for the log line of a row that was left out.
    QString idForLog() const;

private:
    // One column value of the current row; text points into the statement's row.
    struct Value {
        int type;
        qint64 integer = 0;
        double real = 0;
        const char* text = nullptr;
        int bytes = 0;
        int index = -1; // the column's index in a bare statement
    };
    Value value(const char* column) const;
    int rawIndex(const char* column) const;
    // The text of a list load's column; a column of few distinct texts (a status, a payment
    // type, a category) hands out one shared string per text instead of one per row.
    QString listText(const Value& v) const;
    void defaulted(const char* column, Shape shape = Shape::Value) const {
        m_defaulted.push_back({column, shape});
    }
    // A JSON column through parse: NULL gives the empty value, any other kind or a malformed
    // text the empty value too, and the column counts as defaulted.
    template <class T>
    T parsedJson(const char* column, Shape shape, T (*parse)(const char*, int, bool&)) const;

    const SQLite::Statement* m_statement = nullptr;
    sqlite3_stmt* m_raw = nullptr;
    // Row readers ask for the same names in the same order on every row: a cursor over the
    // names resolved so far finds the next one at once.
    mutable std::vector<std::pair<const char*, int>> m_columns;
    mutable std::size_t m_next = 0;
    // By column index: the texts met so far while there are few of them; `many` once a column
    // has shown more than kSharedTextsPerColumn.
    struct SharedTexts {
        bool many = false;
        std::vector<std::pair<std::string, QString>> texts;
    };
    static constexpr std::size_t kSharedTextsPerColumn = 32;
    mutable std::vector<SharedTexts> m_shared;
    mutable std::vector<Defaulted> m_defaulted;
};

// One value of a row to write: NULL, text, integer or real.
using SqlValue = std::variant<std::monostate, QString, qint64, double>;
using SqlRow = QList<std::pair<const char*, SqlValue>>;

SqlValue sqlText(const std::optional<QString>& text);
SqlValue sqlDate(const QDateTime& date);
SqlValue sqlDate(const std::optional<QDateTime>& date);
SqlValue sqlFlag(bool value);
SqlValue sqlJson(const QStringList& list);
SqlValue sqlJson(const JsonMap& map);

void bindValue(SQLite::Statement& statement, int index, const SqlValue& value);

enum class ConflictRule { None, Replace, Ignore };

// Column names come from the program's own row writers, never from input; values are bound.
void insertRow(SQLite::Database& db, const char* table, const SqlRow& row,
               ConflictRule conflict = ConflictRule::None);
// Sets every column of the row on the rows whose id equals `id`.
void updateRowById(SQLite::Database& db, const char* table, const SqlRow& row, const QString& id);
void deleteRowById(SQLite::Database& db, const char* table, const QString& id);

} // namespace selvano
