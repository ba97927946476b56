#include "screens/pages/reports/report_category_panel.h"

#include "widgets/form_layout.h"
#include "widgets/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

const QColor kPanelBorder(0xE0, 0xE0, 0xE0);

void styleButton(QPushButton* button, const ReportCategoryStyle& style, bool chosen) {
    const QString look =
        chosen
            ? QStringLiteral("background: %1; border: 2px solid %1; color: white; "
                             "font-weight: bold;")
                  .arg(cssColor(style.colour))
            : QStringLiteral("background: %1; border: 1px solid %2; color: %3; "
                             "font-weight: 500;")
                  .arg(cssColor(style.lightColour), cssColor(kPanelBorder), cssColor(style.colour));
    // Shape and size in the button's own sheet: the application's would override them.
    button->setStyleSheet(
        QStringLiteral("QPushButton { %1 border-radius: 8px; font-size: 14pt; padding: 8px; } "
                       "QPushButton:focus { border: 2px solid %2; }")
            .arg(look, cssColor(chosen ? style.colour.darker(150) : style.colour)));
    if (chosen) {
        auto* shadow = new QGraphicsDropShadowEffect(button);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        shadow->setColor(withAlpha(style.colour, 0.4));
        button->setGraphicsEffect(shadow);
    } else {
        button->setGraphicsEffect(nullptr);
    }
}

} // namespace

ReportCategoryPanel::ReportCategoryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("reportCategoryPanel"));
    setFixedWidth(180);
    setStyleSheet(
        QStringLiteral("QFrame#reportCategoryPanel { background: white; border: 1px solid %1; "
                       "border-radius: 12px; }")
            .arg(cssColor(kPanelBorder)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(8);
    QLabel* heading = makeTextLabel(this, QStringLiteral("Kategori"),
                                    QStringLiteral("reportCategoryHeading"), 14, true);
    column->addWidget(heading);
    column->addSpacing(4);
    for (const ReportCategoryStyle& style : reportCategories()) {
        auto* button = new QPushButton(style.label, this);
        button->setObjectName(QStringLiteral("categoryButton_%1").arg(int(style.category)));
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        const ReportCategory category = style.category;
        connect(button, &QPushButton::clicked, this,
                [this, category] { emit categoryChosen(category); });
        column->addWidget(button);
        m_buttons.append(button);
    }
    setChosen(ReportCategory::All);
}

void ReportCategoryPanel::setChosen(ReportCategory category) {
    for (const ReportCategoryStyle& style : reportCategories())
        styleButton(m_buttons[int(style.category)], style, style.category == category);
}

} // namespace selvano
