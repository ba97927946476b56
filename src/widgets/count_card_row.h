#pragma once

#include "widgets/summary_card_row.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace selvano {

// One count card: caption, icon and count in the card's colour.
struct CountCardDef {
    QString key;
    QString caption;
    QColor color;
    QString iconName;
};

// A row of equally wide count cards: the totals cards in their count look
// (SummaryCardStyle::countCards), a card's amount being its count.
class CountCardRow : public SummaryCardRow {
    Q_OBJECT

public:
    explicit CountCardRow(QList<CountCardDef> cards, int spacing = 12, QWidget* parent = nullptr);
    void setCounts(const QList<int>& counts);
    QList<int> counts() const { return m_counts; }

    // How many of count records have exactly each card's key (statusOf gives a record's key).
    static QList<int> countByKey(const QList<CountCardDef>& cards, int count,
                                 const std::function<QString(int)>& statusOf);

private:
    QStringList m_keys;
    QList<int> m_counts;
};

} // namespace selvano
