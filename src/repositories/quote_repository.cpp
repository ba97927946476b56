#include "repositories/quote_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"quotes",
                                    "quote_date DESC, rowid DESC",
                                    " quotes from database",
                                    "Error loading quotes: ",
                                    "Quote inserted successfully: ",
                                    "Error inserting quote: ",
                                    nullptr,
                                    nullptr,
                                    ConflictRule::None};
} // namespace

QuoteRepository::QuoteRepository(AppDatabase& db) : m_table(db, kTraits, &toRow, &fromRow) {}

QList<Quote> QuoteRepository::getAllQuotes() const {
    return m_table.loadAll();
}
void QuoteRepository::insertQuote(const Quote& quote) const {
    m_table.insert(quote);
}
void QuoteRepository::updateQuote(const Quote& quote) const {
    m_table.update(quote);
}
void QuoteRepository::deleteQuote(const QString& id) const {
    m_table.remove(id);
}
std::optional<Quote> QuoteRepository::getQuoteById(const QString& id) const {
    return m_table.findById(id);
}

SqlRow QuoteRepository::toRow(const Quote& q) {
    return {{"id", q.id},
            {"customer_name", q.customerName},
            {"phone", q.phone},
            {"quote_date", sqlDate(q.quoteDate)},
            {"valid_until", sqlDate(q.validUntil)},
            {"service", q.service},
            {"notes", q.notes},
            {"status", q.status},
            {"created_date", sqlDate(q.createdDate)},
            {"extra_fields", sqlJson(q.extraFields)}};
}

Quote QuoteRepository::fromRow(const RowReader& row) {
    // The id and the two dates: a bad one leaves the row out; any other column takes the
    // model's default for a bad value.
    Quote q;
    q.id = row.text("id");
    q.customerName = row.textOr("customer_name", q.customerName);
    q.phone = row.textOr("phone", q.phone);
    q.quoteDate = row.date("quote_date");
    q.validUntil = row.optionalDate("valid_until");
    q.service = row.textOr("service", q.service);
    q.notes = row.textOr("notes", q.notes);
    q.status = row.textOr("status", q.status); // "taslak"
    q.createdDate = row.date("created_date");
    q.extraFields = row.map("extra_fields");
    return q;
}

} // namespace selvano
