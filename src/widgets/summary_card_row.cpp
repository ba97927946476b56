#include "widgets/summary_card_row.h"

#include "widgets/card.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

SummaryCardRow::SummaryCardRow(QList<SummaryCardDef> cards, SummaryCardStyle style, QWidget* parent)
    : QWidget(parent), m_cards(std::move(cards)) {
    setObjectName(QStringLiteral("summaryCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style.spacing);
    for (const SummaryCardDef& def : std::as_const(m_cards)) {
        QFrame* box =
            makeCard(this, QStringLiteral("summaryCard_") + def.key, colouredCardStyle(def.color));
        m_boxes.insert(def.key, box);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        auto* top = new QHBoxLayout;
        QLabel* caption = makeTextLabel(
            box, def.caption, QStringLiteral("summaryCaption_") + def.key, style.captionPt);
        caption->setStyleSheet(QStringLiteral("color: #757575; border: none;"));
        QFont captionFont = caption->font();
        captionFont.setWeight(style.captionWeight);
        caption->setFont(captionFont);
        m_captions.insert(def.key, caption);
        top->addWidget(caption);
        top->addStretch(1);
        if (!def.iconName.isEmpty()) {
            QLabel* icon = makeIconLabel(def.iconName, def.color, style.iconSize, box);
            icon->setStyleSheet(icon->styleSheet() + QStringLiteral(" border: none;"));
            top->addWidget(icon);
            m_icons.insert(def.key, icon);
        }
        column->addLayout(top);
        if (def.count) {
            QLabel* count = makeTextLabel(box, QString(), QStringLiteral("summaryCount_") + def.key,
                                          style.countPt);
            count->setStyleSheet(QStringLiteral("color: #757575; border: none;"));
            column->addWidget(count);
            m_counts.insert(def.key, count);
        }
        QLabel* amount = makeTextLabel(box, QString(), QStringLiteral("summaryAmount_") + def.key,
                                       style.amountPt, true);
        column->addWidget(amount);
        m_amounts.insert(def.key, amount);
        row->addWidget(box, 1);
        box->setProperty("cardColor", def.color);
        setAmount(def.key, QString());
    }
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
    label->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(cssColor(shown)));
    label->setProperty("amountColor", shown);
}

void SummaryCardRow::paintCard(const QString& key, const QColor& color) {
    QFrame* box = m_boxes.value(key);
    if (!box || box->property("cardColor").value<QColor>() == color)
        return;
    setCardStyle(box, colouredCardStyle(color));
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
