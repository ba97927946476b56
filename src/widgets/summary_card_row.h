#pragma once

#include "constants/palette.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace selvano {

struct CardStyle;

// One totals card: a grey caption with an icon, an optional count and an amount.
struct SummaryCardDef {
    QString key; // names its parts after the style's prefixes ("summaryAmount_" + key)
    QString caption;
    QColor color;      // the border, the shadow, the icon and the amount's default colour
    QString iconName;  // empty: no icon beside the caption
    bool count = true; // a count line above the amount
    // The border, shadow and icon take the colour the amount is set in (a profit card green
    // for a profit, red for a loss); the card's colour stays the amount's default.
    bool cardFollowsAmount = false;
};

struct SummaryCardStyle {
    int spacing = 16; // between the cards
    int captionPt = 12;
    QFont::Weight captionWeight = QFont::Normal;
    QColor captionColor = QColor(material::kGrey600); // the count line's too
    int iconSize = 18;
    int countPt = 14;
    int amountPt = 20;
    QMargins padding = QMargins(16, 16, 16, 16); // inside a card
    int lineSpacing = 12;                        // between the caption, count and amount lines
    bool shadow = true; // a soft shadow in the card's colour (colouredCardStyle)
    // The row's objectName, and the prefixes that name a card's parts before its key.
    QString rowName = QStringLiteral("summaryCards");
    QString cardName = QStringLiteral("summaryCard_");
    QString captionName = QStringLiteral("summaryCaption_");
    QString countName = QStringLiteral("summaryCount_");
    QString amountName = QStringLiteral("summaryAmount_");

    // The status count cards of the record pages (CountCardRow): a darker caption, a 24 px icon,
    // the count large, tighter padding, no shadow, the parts named "countCard...".
    static SummaryCardStyle countCards(int spacing);
};

// A row of equally wide totals cards (purchases, sales, profit; expenses; report totals; the
// record pages' status counts). The page works out the totals over all its records and sets
// the texts.
class SummaryCardRow : public QWidget {
    Q_OBJECT

public:
    explicit SummaryCardRow(QList<SummaryCardDef> cards, SummaryCardStyle style = {},
                            QWidget* parent = nullptr);

    // A caption that follows the page's choice (the reports' "Ciro" / "Toplam Ciro").
    void setCaption(const QString& key, const QString& caption);
    void setCount(const QString& key, int count);
    // The amount's text in color (invalid: the card's colour); the colour shown is kept as
    // the label's "amountColor" property.
    void setAmount(const QString& key, const QString& text, const QColor& color = {});
    QLabel* captionLabel(const QString& key) const { return m_captions.value(key); }
    QLabel* countLabel(const QString& key) const { return m_counts.value(key); }
    QLabel* amountLabel(const QString& key) const { return m_amounts.value(key); }

private:
    // The border, shadow and icon of a card in color; kept as the card's "cardColor" property.
    void paintCard(const QString& key, const QColor& color);
    CardStyle cardStyle(const QColor& color) const;

    QList<SummaryCardDef> m_cards;
    SummaryCardStyle m_style;
    QHash<QString, QLabel*> m_captions;
    QHash<QString, QLabel*> m_counts;
    QHash<QString, QLabel*> m_amounts;
    QHash<QString, QFrame*> m_boxes;
    QHash<QString, QLabel*> m_icons;
};

} // namespace selvano
