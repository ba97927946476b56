#include "stored_rows.h"

#include "database/app_database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano::test {

namespace {
SQLite::Database& db() {
    return AppDatabase::instance().database();
}
} // namespace

void execSql(const std::string& sql) {
    db().exec(sql);
}

void execSql(const QString& sql) {
    db().exec(sql.toStdString());
}

QString storedText(const QString& sql) {
    SQLite::Statement q(db(), sql.toStdString());
    if (!q.executeStep())
        return QStringLiteral("<no row>");
    if (q.getColumn(0).isNull())
        return QStringLiteral("<null>");
    return QString::fromStdString(q.getColumn(0).getString());
}

int storedCount(const std::string& table) {
    SQLite::Statement q(db(), "SELECT COUNT(*) FROM " + table);
    q.executeStep();
    return q.getColumn(0).getInt();
}

QStringList storedIds(const std::string& table) {
    SQLite::Statement q(db(), "SELECT id FROM " + table + " ORDER BY id");
    QStringList ids;
    while (q.executeStep())
        ids << QString::fromStdString(q.getColumn(0).getString());
    return ids;
}

QStringList storedStocks() {
    SQLite::Statement q(db(), "SELECT id, stock FROM products ORDER BY id");
    QStringList out;
    while (q.executeStep())
        out << QString::fromStdString(q.getColumn(0).getString()) + ":" +
                   QString::number(q.getColumn(1).getInt());
    return out;
}

} // namespace selvano::test
