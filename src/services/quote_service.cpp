#include "services/quote_service.h"

namespace selvano {

QuoteService::QuoteService(AppDatabase& db) : m_repository(db) {}

QList<Quote> QuoteService::getAllQuotes() {
    return m_repository.getAllQuotes();
}

std::optional<Quote> QuoteService::getQuoteById(const QString& id) {
    return m_repository.getQuoteById(id);
}
void QuoteService::addQuote(const Quote& quote) {
    m_repository.insertQuote(quote);
}
void QuoteService::updateQuote(const Quote& quote) {
    m_repository.updateQuote(quote);
}
void QuoteService::deleteQuote(const QString& id) {
    m_repository.deleteQuote(id);
}

} // namespace selvano
