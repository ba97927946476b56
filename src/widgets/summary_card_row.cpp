#include "widgets/summary_card_row.h"

#include "widgets/card.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

SummaryCardStyle SummaryCardStyle::countCards(int spacing) {
    SummaryCardStyle s;
    s.spacing = spacing;
    s.captionColor = QColor(material::kGrey700);
    s.iconSize = 24;
    s.amountPt = 28;
    s.padding = QMargins(16, 12, 16, 12);
    s.lineSpacing = 6;
    s.shadow = false;
    s.rowName = QStringLiteral("countCards");
    s.cardName = QStringLiteral("countCard_");
    s.captionName = QStringLiteral("countCardCaption_");
    s.amountName = QStringLiteral("countCardValue_");
    return s;
}

SummaryCardRow::SummaryCardRow(QList<SummaryCardDef> cards, SummaryCardStyle style, QWidget* parent)
    : QWidget(parent), m_cards(std::move(cards)), m_style(std::move(style)) {
    setObjectName(m_style.rowName);
    auto* row = flushLayout<QHBoxLayout>(this, m_style.spacing);
    const QString greyText =
        QStringLiteral("color: %1; border: none;").arg(cssColor(m_style.captionColor));
    for (const SummaryCardDef& def : std::as_const(m_cards)) {
        QFrame* box = makeCard(this, m_style.cardName + def.key, cardStyle(def.color));
        m_boxes.insert(def.key, box);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(m_style.padding);
        column->setSpacing(m_style.lineSpacing);
        auto* top = new QHBoxLayout;
        QLabel* caption =
            makeTextLabel(box, def.caption, m_style.captionName + def.key, m_style.captionPt);
        caption->setStyleSheet(greyText);
        QFont captionFont = caption->font();
        captionFont.setWeight(m_style.captionWeight);
        caption->setFont(captionFont);
        m_captions.insert(def.key, caption);
        top->addWidget(caption);
        top->addStretch(1);
        if (!def.iconName.isEmpty()) {
            QLabel* icon = makeIconLabel(def.iconName, def.color, m_style.iconSize, box);
            icon->setStyleSheet(icon->styleSheet() + QStringLiteral(" border: none;"));
            top->addWidget(icon);
            m_icons.insert(def.key, icon);
        }
        column->addLayout(top);
        if (def.count) {
            QLabel* count =
                makeTextLabel(box, QString(), m_style.countName + def.key, m_style.countPt);
            count->setStyleSheet(greyText);
            column->addWidget(count);
            m_counts.insert(def.key, count);
        }
        QLabel* amount =
            makeTextLabel(box, QString(), m_style.amountName + def.key, m_style.amountPt, true);
        column->addWidget(amount);
        m_amounts.insert(def.key, amount);
        row->addWidget(box, 1);
        box->setProperty("cardColor", def.color);
        setAmount(def.key, QString());
    }
}

CardStyle SummaryCardRow::cardStyle(const QColor& color) const {
    CardStyle style = colouredCardStyle(color);
    if (!m_style.shadow)
        style.shadowBlur = 0;
    return style;
}

void SummaryCardRow::setCaption(const QString& key, const QString& caption) {
    if (QLabel* label = m_captions.value(key))
        label->setText(caption);
}

void SummaryCardRow::setCount(const QString& key, int count) {
    if (QLabel* label = m_counts.value(key))
        label->setText(QString::number(count));
}

void SummaryCardRow::setAmount(const QString& key, const QString& text, const QColor& color) {
    QLabel* label = m_amounts.value(key);
    if (!label)
        return;
    QColor shown = color;
    bool follows = false;
    for (const SummaryCardDef& def : std::as_const(m_cards)) {
        if (def.key != key)
            continue;
        if (!shown.isValid())
            shown = def.color;
        follows = def.cardFollowsAmount;
    }
    if (follows)
        paintCard(key, shown);
    label->setText(text);
    // A count row is set at every redraw of its page: its colour sheet is set only when it
    // changes.
    if (label->property("amountColor").value<QColor>() == shown && !label->styleSheet().isEmpty())
        return;
    label->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(cssColor(shown)));
    label->setProperty("amountColor", shown);
}

void SummaryCardRow::paintCard(const QString& key, const QColor& color) {
    QFrame* box = m_boxes.value(key);
    if (!box || box->property("cardColor").value<QColor>() == color)
        return;
    setCardStyle(box, cardStyle(color));
    if (QLabel* icon = m_icons.value(key)) {
        QPalette palette = icon->palette();
        palette.setColor(QPalette::WindowText, color);
        icon->setPalette(palette);
        icon->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                                .arg(cssColor(color)));
    }
    box->setProperty("cardColor", color);
}

} // namespace selvano
