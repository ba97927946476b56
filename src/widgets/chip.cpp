#include "widgets/chip.h"

#include "widgets/icons.h"
#include "widgets/theme.h"

namespace selvano {

Chip::Chip(const QString& text, Kind kind, QWidget* parent, const QString& objectName)
    : QPushButton(text, parent), m_kind(kind), m_selectedColor(scheme::kSecondaryContainer) {
    if (!objectName.isEmpty())
        setObjectName(objectName);
    setCheckable(kind == Kind::Choice);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setFixedHeight(32);
    connect(this, &QPushButton::toggled, this, [this] { updateIcon(); });
    restyle();
}

void Chip::setSelectedColor(const QColor& color) {
    m_selectedColor = color.isValid() ? color : QColor(scheme::kSecondaryContainer);
    restyle();
}

void Chip::setIconName(const QString& name, const QColor& color) {
    m_iconName = name;
    m_iconColor = color;
    updateIcon();
}

void Chip::updateIcon() {
    // A selected choice chip leads with a check mark, as Material's choice chips do.
    const QString name =
        (m_kind == Kind::Choice && isChecked()) ? QStringLiteral("check") : m_iconName;
    if (name.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    const QColor color = m_iconColor.isValid() ? m_iconColor : QColor(scheme::kOnSurfaceVariant);
    setMaterialIcon(this, name, color, 18);
}

void Chip::restyle() {
    const QString outline = cssColor(QColor(scheme::kOutlineVariant));
    const QString text = cssColor(QColor(scheme::kOnSurface));
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px "
                                 "solid %2; border-radius: 8px; padding: 0 12px; min-height: 0; }"
                                 "QPushButton:hover { background: rgba(26, 28, 30, 20); }"
                                 "QPushButton:checked { background: %3; border-color: %3; }"
                                 "QPushButton:disabled { color: rgba(26, 28, 30, 97); }")
                      .arg(text, outline, cssColor(m_selectedColor)));
}

} // namespace selvano
