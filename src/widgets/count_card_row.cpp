#include "widgets/count_card_row.h"

namespace selvano {

namespace {

QList<SummaryCardDef> summaryCards(const QList<CountCardDef>& cards) {
    QList<SummaryCardDef> defs;
    for (const CountCardDef& card : cards)
        defs.append({card.key, card.caption, card.color, card.iconName, false});
    return defs;
}

} // namespace

CountCardRow::CountCardRow(QList<CountCardDef> cards, int spacing, QWidget* parent)
    : SummaryCardRow(summaryCards(cards), SummaryCardStyle::countCards(spacing), parent) {
    for (const CountCardDef& card : std::as_const(cards))
        m_keys << card.key;
    setCounts({});
}

void CountCardRow::setCounts(const QList<int>& counts) {
    m_counts.clear();
    for (int i = 0; i < m_keys.size(); ++i) {
        const int n = i < counts.size() ? counts[i] : 0;
        setAmount(m_keys[i], QString::number(n));
        m_counts << n;
    }
}

QList<int> CountCardRow::countByKey(const QList<CountCardDef>& cards, int count,
                                    const std::function<QString(int)>& statusOf) {
    QList<int> counts(cards.size(), 0);
    for (int i = 0; i < count; ++i) {
        const QString status = statusOf(i);
        for (int c = 0; c < cards.size(); ++c)
            if (cards[c].key == status)
                ++counts[c];
    }
    return counts;
}

} // namespace selvano
