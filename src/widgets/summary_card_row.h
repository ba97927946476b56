#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace selvano {

// One totals card: a grey caption with an icon, an optional count and an amount.
struct SummaryCardDef {
    QString key; // names its parts: "summaryCard_" + key, "summaryCount_", "summaryAmount_"
    QString caption;
    QColor color; // the border, the shadow, the icon and the amount's default colour
    QString iconName;
    bool count = true; // a count line above the amount
    // The border, shadow and icon take the colour the amount is set in (a profit card green
    // for a profit, red for a loss); the card's colour stays the amount's default.
    bool cardFollowsAmount = false;
};

struct SummaryCardStyle {
    int spacing = 16; // between the cards
    int captionPt = 12;
    int iconSize = 18;
    int countPt = 14;
    int amountPt = 20;
};

// A row of equally wide totals cards (purchases, sales, profit; expenses; report totals).
// The page works out the totals over all its records and sets the texts.
class SummaryCardRow : public QWidget {
    Q_OBJECT

public:
    explicit SummaryCardRow(QList<SummaryCardDef> cards, SummaryCardStyle style = {},
                            QWidget* parent = nullptr);

    void setCount(const QString& key, int count);
    // The amount's text in color (invalid: the card's colour); the colour shown is kept as
    // the label's "amountColor" property.
    void setAmount(const QString& key, const QString& text, const QColor& color = {});
    QLabel* countLabel(const QString& key) const { return m_counts.value(key); }
    QLabel* amountLabel(const QString& key) const { return m_amounts.value(key); }

private:
    // The border, shadow and icon of a card in color; kept as the card's "cardColor" property.
    void paintCard(const QString& key, const QColor& color);

    QList<SummaryCardDef> m_cards;
    QHash<QString, QLabel*> m_counts;
    QHash<QString, QLabel*> m_amounts;
    QHash<QString, QFrame*> m_boxes;
    QHash<QString, QLabel*> m_icons;
};

} // namespace selvano
