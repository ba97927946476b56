#pragma once

// What the program's database holds, read past the program's own code, so a test sees what
// was stored rather than what the state says.

#include <QString>
#include <QStringList>

#include <string>

namespace selvano::test {

// Runs the statements on the program's connection (a test's own rows, a broken value).
void execSql(const std::string& sql);
void execSql(const QString& sql);
inline void execSql(const char* sql) {
    execSql(std::string(sql));
}

// The first column of the query's first row as text: "<no row>" without a row, "<null>" for
// NULL.
QString storedText(const QString& sql);
// How many rows the table holds.
int storedCount(const std::string& table);
// The ids of the table's rows, in id order.
QStringList storedIds(const std::string& table);
// Each product row as "id:stock", in id order.
QStringList storedStocks();

} // namespace selvano::test
