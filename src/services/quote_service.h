#pragma once

#include "repositories/quote_repository.h"

namespace selvano {

// Quotes; forwards to the repository.
class QuoteService {
public:
    explicit QuoteService(AppDatabase& db = AppDatabase::instance());

    QList<Quote> getAllQuotes();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<Quote> getQuoteById(const QString& id);
    void addQuote(const Quote& quote);
    void updateQuote(const Quote& quote);
    void deleteQuote(const QString& id);

private:
    QuoteRepository m_repository;
};

} // namespace selvano
