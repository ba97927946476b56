#include "repositories/sales_transaction_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"sales_transactions",
                                    "date DESC, rowid",
                                    " sales transactions from database",
                                    "Error loading sales transactions: ",
                                    "Sales transaction inserted successfully: ",
                                    "Error inserting sales transaction: ",
                                    nullptr,
                                    nullptr,
                                    ConflictRule::None,
                                    "date"};
} // namespace

SalesTransactionRepository::SalesTransactionRepository(AppDatabase& db)
    : m_table(db, kTraits, &toRow, &fromRow) {}

QList<SalesTransaction> SalesTransactionRepository::getAllTransactions() const {
    return m_table.loadAll();
}
void SalesTransactionRepository::insertTransaction(const SalesTransaction& t) const {
    m_table.insert(t);
}
void SalesTransactionRepository::deleteTransaction(const QString& id) const {
    m_table.remove(id);
}
QList<SalesTransaction> SalesTransactionRepository::getTransactionsAt(const QDateTime& date) const {
    return m_table.loadAt(date);
}
std::optional<SalesTransaction>
SalesTransactionRepository::getTransactionById(const QString& id) const {
    return m_table.findById(id);
}

SqlRow SalesTransactionRepository::toRow(const SalesTransaction& t) {
    return {{"id", t.id},
            {"product_id", t.productId},
            {"product_name", t.productName},
            {"quantity", qint64(t.quantity)},
            {"buy_price", t.buyPrice},
            {"sell_price", t.sellPrice},
            {"date", sqlDate(t.date)},
            {"payment_type", sqlText(t.paymentType)},
            {"discount_amount", t.discountAmount},
            {"kdv_applied", sqlFlag(t.kdvApplied)},
            {"kdv_rate", t.kdvRate},
            {"kdv_amount", t.kdvAmount},
            {"total_with_kdv", t.totalWithKdv}};
}

SalesTransaction SalesTransactionRepository::fromRow(const RowReader& row) {
    // The id, the quantity, the prices and the date: a bad one leaves the row out; any other
    // column takes the model's default for a bad value.
    SalesTransaction t;
    t.id = row.text("id");
    t.productId = row.textOr("product_id", t.productId);
    t.productName = row.textOr("product_name", t.productName);
    t.quantity = int(row.integer("quantity"));
    t.buyPrice = row.real("buy_price");
    t.sellPrice = row.real("sell_price");
    t.date = row.date("date");
    t.paymentType = row.optionalText("payment_type");
    t.discountAmount = row.realOr("discount_amount", t.discountAmount);
    t.kdvApplied = row.flagOr("kdv_applied", t.kdvApplied);
    t.kdvRate = row.realOr("kdv_rate", t.kdvRate);
    t.kdvAmount = row.realOr("kdv_amount", t.kdvAmount);
    t.totalWithKdv = row.realOr("total_with_kdv", t.totalWithKdv);
    return t;
}

} // namespace selvano
