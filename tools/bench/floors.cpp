/*
 * Bench reference floors that reach SQLite directly, with no layer of the program between:
 * bareSqliteLoad reads every row of the program's tables from a read-only connection, and
 * BareCheckout writes a sale as product updates plus sales lines in one transaction, with undo
 * restoring the earlier product rows and deleting those lines. Statement wraps one prepared
 * statement for reuse over many rows, and check turns a failing SQLite code into an exception
 * carrying the connection's message.
 */
#include "floors.h"

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace selvano::bench {

namespace {

// SQLITE_DONE and SQLITE_ROW count as success so that the results of sqlite3_step pass through the
// same check.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

struct Statement {
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
    Statement(sqlite3* connection, const char* sql) : db(connection) {
        // A failing prepare is thrown with the SQL text itself as its label.
        check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), sql);
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void text(int index, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        check(db,
              sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()),
                                SQLITE_TRANSIENT),
              "bind");
    }
    void optionalText(int index, const std::optional<QString>& value) {
        if (value)
            text(index, *value);
        else
            check(db, sqlite3_bind_null(statement, index), "bind");
    }
    void real(int index, double value) {
        check(db, sqlite3_bind_double(statement, index, value), "bind");
    }
    void integer(int index, qint64 value) {
        check(db, sqlite3_bind_int64(statement, index, value), "bind");
    }
    void run() {
        check(db, sqlite3_step(statement), "step");
        // Reset and cleared bindings let the same prepared statement run again for the next row; a
        // failing step throws before this and leaves the statement for the destructor to finalize.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void exec(sqlite3* db, const char* sql) {
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

} // namespace

qint64 bareSqliteLoad(const QString& dbFile) {
    sqlite3* db = nullptr;
    // Opened as the program opens its connections: used by one thread, no locking.
    if (sqlite3_open_v2(QFile::encodeName(dbFile).constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a connection even when it fails, so it is closed before
        // throwing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + dbFile.toStdString());
    }
    // NOT INDEXED makes those two queries scan their table and sort, rather than reading through
    // an index.
    const char* const queries[] = {
        "SELECT * FROM devices ORDER BY date DESC",
        "SELECT * FROM appointments NOT INDEXED ORDER BY appointment_date DESC, rowid",
        "SELECT * FROM expenses ORDER BY date DESC",
        "SELECT * FROM products ORDER BY name ASC",
        "SELECT * FROM device_transactions ORDER BY date DESC",
        "SELECT * FROM sales_transactions NOT INDEXED ORDER BY date DESC, rowid",
        "SELECT * FROM quotes ORDER BY quote_date DESC",
        "SELECT * FROM personnel ORDER BY name COLLATE NOCASE",
        "SELECT * FROM company_info",
        "SELECT * FROM sector_settings",
        "SELECT * FROM form_settings",
        "SELECT * FROM product_categories"};
    // Each value read feeds the checksum: integers as they are, floats truncated to whole numbers,
    // texts by their UTF-8 byte length; NULL and BLOB add nothing.
    qint64 checksum = 0;
    for (const char* sql : queries) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error(std::string("cannot prepare ") + sql);
        }
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    checksum += sqlite3_column_int64(statement, c);
                    break;
                case SQLITE_FLOAT:
                    checksum += qint64(sqlite3_column_double(statement, c));
                    break;
                case SQLITE_TEXT:
                    // The text is fetched before its byte count so that the count is of the UTF-8
                    // form.
                    sqlite3_column_text(statement, c);
                    checksum += sqlite3_column_bytes(statement, c);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return checksum;
}

void BareCheckout::writeProducts(const QList<Product>& products) const {
    Statement update(m_db, "UPDATE products SET name = ?, category = ?, buy_price = ?, "
                           "sell_price = ?, stock = ?, barcode = ?, description = ?, "
                           "image_path = ? WHERE id = ?");
    for (const Product& p : products) {
        update.text(1, p.name);
        update.text(2, p.category);
        update.real(3, p.buyPrice);
        update.real(4, p.sellPrice);
        update.integer(5, p.stock);
        update.text(6, p.barcode);
        update.optionalText(7, p.description);
        update.optionalText(8, p.imagePath);
        update.text(9, p.id);
        update.run();
    }
}

void BareCheckout::write() const {
    // IMMEDIATE takes the write lock at the start, so a busy database fails here before any row is
    // touched; this begin sits outside the try, so its failure throws without a rollback.
    exec(m_db, "BEGIN IMMEDIATE");
    try {
        writeProducts(m_after);
        Statement insert(m_db, "INSERT INTO sales_transactions (id, product_id, product_name, "
                               "quantity, buy_price, sell_price, date, payment_type, "
                               "discount_amount, kdv_applied, kdv_rate, kdv_amount, "
                               "total_with_kdv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const SalesTransaction& line : m_lines) {
            insert.text(1, line.id);
            insert.text(2, line.productId);
            insert.text(3, line.productName);
            insert.integer(4, line.quantity);
            insert.real(5, line.buyPrice);
            insert.real(6, line.sellPrice);
            // The sale date is stored as milliseconds since the epoch, and kdvApplied as 1 or 0.
            insert.integer(7, line.date.toMSecsSinceEpoch());
            insert.optionalText(8, line.paymentType);
            insert.real(9, line.discountAmount);
            insert.integer(10, line.kdvApplied ? 1 : 0);
            insert.real(11, line.kdvRate);
            insert.real(12, line.kdvAmount);
            insert.real(13, line.totalWithKdv);
            insert.run();
        }
        exec(m_db, "COMMIT");
    } catch (...) {
        // The rollback's own result is not checked, so the error that is rethrown is the first
        // one.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void BareCheckout::undo() const {
    exec(m_db, "BEGIN IMMEDIATE");
    try {
        // Undo mirrors write: products go back to m_before and each line is deleted by its id, all
        // in one transaction.
        writeProducts(m_before);
        Statement remove(m_db, "DELETE FROM sales_transactions WHERE id = ?");
        for (const SalesTransaction& line : m_lines) {
            remove.text(1, line.id);
            remove.run();
        }
        exec(m_db, "COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace selvano::bench
