#include "database/database_helper.h"

#include <SQLiteCpp/Database.h>

#include <stdexcept>

namespace selvano {

namespace {

constexpr qint64 kMaxMilliseconds = 8'640'000'000'000'000LL;

std::runtime_error kindError(const char* column, const char* expected) {
    return std::runtime_error(std::string("column '") + column + "' does not hold " + expected);
}

QString columnText(const SQLite::Column& c) {
    return QString::fromUtf8(static_cast<const char*>(c.getBlob()), c.getBytes());
}

} // namespace

JsonMap DatabaseHelper::jsonToMap(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return {};
    return JsonMap::fromJsonText(*text).value_or(JsonMap());
}

QStringList DatabaseHelper::jsonToList(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return {};
    auto parsed = parseJson(*text);
    if (!parsed || !parsed->is_array())
        return {};
    QStringList list;
    for (const auto& element : *parsed)
        list << jsonValueText(element);
    return list;
}

QDateTime DatabaseHelper::intToDateTime(qint64 milliseconds) {
    if (milliseconds > kMaxMilliseconds || milliseconds < -kMaxMilliseconds)
        throw std::out_of_range("date value out of range: " + std::to_string(milliseconds));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

QString RowReader::text(const char* column) const {
    auto c = m_statement.getColumn(column);
    if (!c.isText())
        throw kindError(column, "text");
    return columnText(c);
}

QString RowReader::textOr(const char* column, const QString& fallback) const {
    return optionalText(column).value_or(fallback);
}

std::optional<QString> RowReader::optionalText(const char* column) const {
    auto c = m_statement.getColumn(column);
    if (c.isNull())
        return std::nullopt;
    if (!c.isText())
        throw kindError(column, "text");
    return columnText(c);
}

qint64 RowReader::integer(const char* column) const {
    auto c = m_statement.getColumn(column);
    if (!c.isInteger())
        throw kindError(column, "an integer");
    return c.getInt64();
}

qint64 RowReader::integerOr(const char* column, qint64 fallback) const {
    auto c = m_statement.getColumn(column);
    if (c.isNull())
        return fallback;
    return integer(column);
}

double RowReader::real(const char* column) const {
    auto c = m_statement.getColumn(column);
    if (c.isFloat())
        return c.getDouble();
    if (c.isInteger())
        return double(c.getInt64());
    throw kindError(column, "a number");
}

double RowReader::realOr(const char* column, double fallback) const {
    auto c = m_statement.getColumn(column);
    if (c.isNull())
        return fallback;
    return real(column);
}

bool RowReader::flag(const char* column) const { return integer(column) == 1; }

bool RowReader::flagOr(const char* column, bool fallback) const {
    auto c = m_statement.getColumn(column);
    if (c.isNull())
        return fallback;
    return flag(column);
}

QDateTime RowReader::date(const char* column) const {
    return DatabaseHelper::intToDateTime(integer(column));
}

std::optional<QDateTime> RowReader::optionalDate(const char* column) const {
    auto c = m_statement.getColumn(column);
    if (c.isNull())
        return std::nullopt;
    return date(column);
}

QStringList RowReader::list(const char* column) const {
    return DatabaseHelper::jsonToList(optionalText(column));
}

JsonMap RowReader::map(const char* column) const {
    return DatabaseHelper::jsonToMap(optionalText(column));
}

SqlValue sqlText(const std::optional<QString>& text) {
    if (!text)
        return std::monostate{};
    return *text;
}

SqlValue sqlDate(const QDateTime& date) { return qint64(date.toMSecsSinceEpoch()); }

SqlValue sqlDate(const std::optional<QDateTime>& date) {
    if (!date)
        return std::monostate{};
    return sqlDate(*date);
}

SqlValue sqlFlag(bool value) { return qint64(value ? 1 : 0); }

SqlValue sqlJson(const QStringList& list) { return encodeJson(toJson(list)); }

SqlValue sqlJson(const JsonMap& map) { return map.toJsonText(); }

void bindValue(SQLite::Statement& statement, int index, const SqlValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                statement.bind(index);
            else if constexpr (std::is_same_v<T, QString>)
                statement.bind(index, v.toStdString());
            else if constexpr (std::is_same_v<T, qint64>)
                statement.bind(index, static_cast<int64_t>(v));
            else
                statement.bind(index, v);
        },
        value);
}

void insertRow(SQLite::Database& db, const char* table, const SqlRow& row, ConflictRule conflict) {
    std::string sql = "INSERT ";
    if (conflict == ConflictRule::Replace)
        sql += "OR REPLACE ";
    else if (conflict == ConflictRule::Ignore)
        sql += "OR IGNORE ";
    sql += "INTO ";
    sql += table;
    sql += " (";
    std::string placeholders;
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0) {
            sql += ", ";
            placeholders += ", ";
        }
        sql += row[i].first;
        placeholders += "?";
    }
    sql += ") VALUES (" + placeholders + ")";
    SQLite::Statement statement(db, sql);
    for (int i = 0; i < row.size(); ++i)
        bindValue(statement, i + 1, row[i].second);
    statement.exec();
}

void updateRowById(SQLite::Database& db, const char* table, const SqlRow& row, const QString& id) {
    std::string sql = std::string("UPDATE ") + table + " SET ";
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += row[i].first;
        sql += " = ?";
    }
    sql += " WHERE id = ?";
    SQLite::Statement statement(db, sql);
    for (int i = 0; i < row.size(); ++i)
        bindValue(statement, i + 1, row[i].second);
    statement.bind(int(row.size()) + 1, id.toStdString());
    statement.exec();
}

void deleteRowById(SQLite::Database& db, const char* table, const QString& id) {
    SQLite::Statement statement(db, std::string("DELETE FROM ") + table + " WHERE id = ?");
    statement.bind(1, id.toStdString());
    statement.exec();
}

} // namespace selvano
