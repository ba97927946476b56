#include "database/database_helper.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace selvano {

namespace {

constexpr qint64 kMaxMilliseconds = 8'640'000'000'000'000LL;

BadValue kindError(const char* column, const char* expected) {
    return BadValue(std::string("column '") + column + "' does not hold " + expected);
}

QString utf8Text(const char* text, int bytes) {
    return QString::fromUtf8(text, bytes);
}

// A scanner for the plain JSON the program writes itself: arrays of strings and objects of
// string values, without escapes. Anything else is left to the full parser, so a text this
// accepts gives exactly what the full parser gives; it only skips the detours through
// QString and the generic parser for the common case.
class PlainJson {
public:
    PlainJson(const char* text, int bytes) : m_p(text), m_end(text + bytes) {}

    std::optional<QStringList> stringArray() {
        QStringList out;
        if (!open('['))
            return std::nullopt;
        if (!close(']')) {
            do {
                const char* s;
                int n;
                if (!string(s, n))
                    return std::nullopt;
                out.append(utf8Text(s, n));
            } while (next(']'));
            if (!m_closed)
                return std::nullopt;
        }
        if (!atEnd())
            return std::nullopt;
        return out;
    }

    std::optional<OrderedJson> stringObject() {
        OrderedJson out = OrderedJson::object();
        if (!open('{'))
            return std::nullopt;
        if (!close('}')) {
            do {
                const char* k;
                int kn;
                const char* v;
                int vn;
                if (!string(k, kn))
                    return std::nullopt;
                std::string key = utf8(k, kn);
                skipSpace();
                if (m_p == m_end || *m_p != ':')
                    return std::nullopt;
                ++m_p;
                skipSpace();
                if (!string(v, vn))
                    return std::nullopt;
                // A repeated key keeps its first place and takes the later value, as in the
                // full parser.
                out[std::move(key)] = utf8(v, vn);
            } while (next('}'));
            if (!m_closed)
                return std::nullopt;
        }
        if (!atEnd())
            return std::nullopt;
        return out;
    }

private:
    void skipSpace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool open(char c) {
        skipSpace();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        skipSpace();
        return true;
    }
    bool close(char c) {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // After an element: true on a comma (another element follows), false otherwise, with
    // m_closed telling whether the closing bracket ended the container.
    bool next(char closing) {
        skipSpace();
        m_closed = false;
        if (m_p != m_end && *m_p == ',') {
            ++m_p;
            skipSpace();
            return true;
        }
        m_closed = close(closing);
        return false;
    }
    bool atEnd() {
        skipSpace();
        return m_p == m_end;
    }
    // A string without escapes or control characters; its bytes between the quotes.
    bool string(const char*& s, int& n) {
        if (m_p == m_end || *m_p != '"')
            return false;
        const char* begin = ++m_p;
        bool ascii = true;
        while (m_p != m_end && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '\\' || c < 0x20)
                return false;
            ascii = ascii && c < 0x80;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        s = begin;
        n = int(m_p - begin);
        m_ascii = ascii;
        ++m_p;
        return true;
    }
    // The stored text as the full parser would see it: invalid UTF-8 replaced, as the
    // detour through QString does.
    std::string utf8(const char* s, int n) const {
        if (m_ascii)
            return std::string(s, std::size_t(n));
        return utf8Text(s, n).toStdString();
    }

    const char* m_p;
    const char* m_end;
    bool m_closed = false;
    bool m_ascii = true;
};

// The list of a JSON text, as jsonToList gives it; `malformed` when the text is none of the
// empty text, JSON null and an array.
QStringList listFromBytes(const char* text, int bytes, bool& malformed) {
    if (bytes == 0)
        return {};
    if (auto plain = PlainJson(text, bytes).stringArray())
        return std::move(*plain);
    const auto parsed = parseJson(utf8Text(text, bytes));
    if (!parsed || !parsed->is_array()) {
        malformed = !parsed || !parsed->is_null();
        return {};
    }
    QStringList list;
    for (const auto& element : *parsed)
        list << jsonValueText(element);
    return list;
}

// The map of a JSON text, as jsonToMap gives it; `malformed` as for lists, for an object.
JsonMap mapFromBytes(const char* text, int bytes, bool& malformed) {
    if (bytes == 0)
        return {};
    if (auto plain = PlainJson(text, bytes).stringObject())
        return JsonMap(std::move(*plain));
    auto parsed = parseJson(utf8Text(text, bytes));
    if (!parsed || !parsed->is_object()) {
        malformed = !parsed || !parsed->is_null();
        return {};
    }
    return JsonMap(std::move(*parsed));
}

// Qt re-reads the zone rules before every local-time conversion; without TZ that means a
// look at /etc/localtime per date. Naming that same file in TZ keeps the zone and lets the
// C library see it unchanged. Done once, before the first date is decoded.
void pinLocalZone() {
    static const bool pinned = [] {
        if (qEnvironmentVariableIsSet("TZ"))
            return false;
        return qputenv("TZ", ":/etc/localtime");
    }();
    Q_UNUSED(pinned);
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

void DatabaseHelper::prepareDateDecoding() {
    pinLocalZone();
}

QDateTime DatabaseHelper::intToDateTime(qint64 milliseconds) {
    if (milliseconds > kMaxMilliseconds || milliseconds < -kMaxMilliseconds)
        throw BadValue("date value out of range: " + std::to_string(milliseconds));
    pinLocalZone();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

int RowReader::rawIndex(const char* column) const {
    const std::size_t n = m_columns.size();
    // The usual case: the name the reader asked for after the last one, the same literal.
    if (m_next < n && m_columns[m_next].first == column) {
        const int index = m_columns[m_next].second;
        m_next = m_next + 1 == n ? 0 : m_next + 1;
        return index;
    }
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (m_next + step) % n;
        if (m_columns[i].first == column || std::strcmp(m_columns[i].first, column) == 0) {
            m_next = (i + 1) % n;
            return m_columns[i].second;
        }
    }
    const int count = sqlite3_column_count(m_raw);
    for (int c = 0; c < count; ++c) {
        if (std::strcmp(sqlite3_column_name(m_raw, c), column) == 0) {
            m_columns.emplace_back(column, c);
            m_next = 0;
            return c;
        }
    }
    throw SQLite::Exception("Unknown column name.");
}

RowReader::Value RowReader::value(const char* column) const {
    Value v;
    if (m_raw) {
        const int index = rawIndex(column);
        v.index = index;
        v.type = sqlite3_column_type(m_raw, index);
        switch (v.type) {
        case SQLITE_INTEGER:
            v.integer = sqlite3_column_int64(m_raw, index);
            break;
        case SQLITE_FLOAT:
            v.real = sqlite3_column_double(m_raw, index);
            break;
        case SQLITE_TEXT:
            v.text = reinterpret_cast<const char*>(sqlite3_column_text(m_raw, index));
            v.bytes = sqlite3_column_bytes(m_raw, index);
            break;
        default:
            break;
        }
        return v;
    }
    const SQLite::Column c = m_statement->getColumn(column);
    v.type = c.getType();
    switch (v.type) {
    case SQLITE_INTEGER:
        v.integer = c.getInt64();
        break;
    case SQLITE_FLOAT:
        v.real = c.getDouble();
        break;
    case SQLITE_TEXT:
        v.text = static_cast<const char*>(c.getBlob());
        v.bytes = c.getBytes();
        break;
    default:
        break;
    }
    return v;
}

QString RowReader::listText(const Value& v) const {
    if (!m_raw || v.index < 0)
        return utf8Text(v.text, v.bytes);
    const auto index = std::size_t(v.index);
    if (m_shared.size() <= index)
        m_shared.resize(index + 1);
    SharedTexts& shared = m_shared[index];
    if (shared.many)
        return utf8Text(v.text, v.bytes);
    const std::string_view bytes(v.text, std::size_t(v.bytes));
    for (const auto& [key, text] : shared.texts)
        if (key == bytes)
            return text;
    QString text = utf8Text(v.text, v.bytes);
    if (shared.texts.size() < kSharedTextsPerColumn) {
        shared.texts.emplace_back(std::string(bytes), text);
    } else {
        shared.many = true; // names, phones, ids: not worth comparing with
        shared.texts = {};
    }
    return text;
}

QString RowReader::text(const char* column) const {
    const Value v = value(column);
    if (v.type != SQLITE_TEXT)
        throw kindError(column, "text");
    return listText(v);
}

QString RowReader::textOr(const char* column, const QString& fallback) const {
    const Value v = value(column);
    if (v.type == SQLITE_TEXT)
        return listText(v);
    if (v.type != SQLITE_NULL)
        defaulted(column);
    return fallback;
}

std::optional<QString> RowReader::optionalText(const char* column) const {
    const Value v = value(column);
    if (v.type == SQLITE_TEXT)
        return listText(v);
    if (v.type != SQLITE_NULL)
        defaulted(column);
    return std::nullopt;
}

qint64 RowReader::integer(const char* column) const {
    const Value v = value(column);
    if (v.type != SQLITE_INTEGER)
        throw kindError(column, "an integer");
    return v.integer;
}

qint64 RowReader::integerOr(const char* column, qint64 fallback) const {
    const Value v = value(column);
    if (v.type == SQLITE_INTEGER)
        return v.integer;
    if (v.type != SQLITE_NULL)
        defaulted(column);
    return fallback;
}

double RowReader::real(const char* column) const {
    const Value v = value(column);
    if (v.type == SQLITE_FLOAT)
        return v.real;
    if (v.type == SQLITE_INTEGER)
        return double(v.integer);
    throw kindError(column, "a number");
}

double RowReader::realOr(const char* column, double fallback) const {
    const Value v = value(column);
    if (v.type == SQLITE_FLOAT)
        return v.real;
    if (v.type == SQLITE_INTEGER)
        return double(v.integer);
    if (v.type != SQLITE_NULL)
        defaulted(column);
    return fallback;
}

bool RowReader::flag(const char* column) const {
    return integer(column) == 1;
}

bool RowReader::flagOr(const char* column, bool fallback) const {
    const Value v = value(column);
    if (v.type == SQLITE_INTEGER)
        return v.integer == 1;
    if (v.type != SQLITE_NULL)
        defaulted(column);
    return fallback;
}

QDateTime RowReader::date(const char* column) const {
    return DatabaseHelper::intToDateTime(integer(column));
}

std::optional<QDateTime> RowReader::optionalDate(const char* column) const {
    const Value v = value(column);
    if (v.type == SQLITE_NULL)
        return std::nullopt;
    if (v.type != SQLITE_INTEGER || v.integer > kMaxMilliseconds || v.integer < -kMaxMilliseconds) {
        defaulted(column);
        return std::nullopt;
    }
    return DatabaseHelper::intToDateTime(v.integer);
}

template <class T>
T RowReader::parsedJson(const char* column, Shape shape,
                        T (*parse)(const char*, int, bool&)) const {
    const Value v = value(column);
    if (v.type != SQLITE_TEXT) {
        if (v.type != SQLITE_NULL)
            defaulted(column, shape);
        return {};
    }
    bool malformed = false;
    T parsed = parse(v.text, v.bytes, malformed);
    if (malformed)
        defaulted(column, shape);
    return parsed;
}

QStringList RowReader::list(const char* column) const {
    return parsedJson(column, Shape::List, &listFromBytes);
}

JsonMap RowReader::map(const char* column) const {
    return parsedJson(column, Shape::Map, &mapFromBytes);
}

QStringList RowReader::defaultedColumns() const {
    QStringList columns;
    for (const Defaulted& d : m_defaulted)
        columns << QString::fromUtf8(d.column);
    return columns;
}

QString RowReader::idForLog() const {
    try {
        const Value v = value("id");
        switch (v.type) {
        case SQLITE_TEXT:
            return utf8Text(v.text, v.bytes);
        case SQLITE_INTEGER:
            return QString::number(v.integer);
        case SQLITE_FLOAT:
            return QString::number(v.real, 'g', 17);
        case SQLITE_NULL:
            return QStringLiteral("NULL");
        default:
            return QStringLiteral("(a blob)");
        }
    } catch (...) {
        return QStringLiteral("(no id column)");
    }
}

SqlValue sqlText(const std::optional<QString>& text) {
    if (!text)
        return std::monostate{};
    return *text;
}

SqlValue sqlDate(const QDateTime& date) {
    return qint64(date.toMSecsSinceEpoch());
}

SqlValue sqlDate(const std::optional<QDateTime>& date) {
    if (!date)
        return std::monostate{};
    return sqlDate(*date);
}

SqlValue sqlFlag(bool value) {
    return qint64(value ? 1 : 0);
}

SqlValue sqlJson(const QStringList& list) {
    return encodeJson(toJson(list));
}

SqlValue sqlJson(const JsonMap& map) {
    return map.toJsonText();
}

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
