#include "widgets/card.h"

#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

QFrame* makeCard(QWidget* parent, const QString& objectName, const CardStyle& style) {
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    setCardStyle(card, style);
    return card;
}

void setCardStyle(QFrame* card, const CardStyle& style) {
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
            .arg(card->objectName(), cssColor(style.background), cssColor(style.border))
            .arg(style.radius));
    if (style.shadowBlur <= 0) {
        card->setGraphicsEffect(nullptr);
        return;
    }
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card->graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(card);
        card->setGraphicsEffect(shadow);
    }
    shadow->setBlurRadius(style.shadowBlur);
    shadow->setOffset(style.shadowOffset);
    shadow->setColor(style.shadowColor);
}

CardStyle sectionCardStyle() {
    CardStyle s;
    s.border = QColor(scheme::kOutlineVariant);
    s.shadowBlur = 12;
    return s;
}

CardStyle colouredCardStyle(const QColor& colour) {
    CardStyle s;
    s.border = withAlpha(colour, 0.3);
    s.shadowBlur = 8;
    s.shadowColor = withAlpha(colour, 0.1);
    return s;
}

QVBoxLayout* buildSectionCard(QWidget* card, const QString& title, const QString& iconName,
                              const QColor& color) {
    QFrame* frame = makeCard(card, QStringLiteral("sectionCard"), sectionCardStyle());
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* header = new QFrame(frame);
    header->setObjectName(QStringLiteral("sectionHeader"));
    QColor tint = color;
    tint.setAlpha(30);
    header->setStyleSheet(QStringLiteral("#sectionHeader { background: %1; border: none; "
                                         "border-top-left-radius: 12px; "
                                         "border-top-right-radius: 12px; }")
                              .arg(cssColor(tint)));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleLabel->setFont(titleFont);
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    headerLayout->addWidget(titleLabel);
    headerLayout->addStretch();
    headerLayout->addWidget(makeIconLabel(iconName, color, 24, header));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(header);
    frameLayout->addLayout(body);
    return body;
}

} // namespace selvano
