#pragma once

#include "repositories/quote_repository.h"

namespace selvano {

// Quotes; forwards to the repository.
class QuoteService {
public:
    explicit QuoteService(AppDatabase& db = AppDatabase::instance());

    QList<Quote> getAllQuotes();
    void addQuote(const Quote& quote);
    void updateQuote(const Quote& quote);
    void deleteQuote(const QString& id);

private:
    QuoteRepository m_repository;
};

} // namespace selvano
