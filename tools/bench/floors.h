#pragma once

#include "models/product.h"
#include "models/sales_transaction.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace selvano::bench {

// The same rows as the full load, read column by column with nothing built from them; the
// returned sum keeps the reads from being optimised away.
qint64 bareSqliteLoad(const QString& dbFile);

// The rows of one checkout written by a bare C-API loop on the program's own connection (the
// same journal and sync settings): in one transaction, each product row rewritten with its
// lowered stock, then one insert per sale line. undo puts the rows back as they were, so the
// provider's lists stay true.
class BareCheckout {
public:
    BareCheckout(sqlite3* db, QList<Product> before, QList<Product> after,
                 QList<SalesTransaction> lines)
        : m_db(db), m_before(std::move(before)), m_after(std::move(after)),
          m_lines(std::move(lines)) {}

    void write() const;
    void undo() const;

private:
    void writeProducts(const QList<Product>& products) const;

    sqlite3* m_db;
    QList<Product> m_before;
    QList<Product> m_after;
    QList<SalesTransaction> m_lines;
};

} // namespace selvano::bench
