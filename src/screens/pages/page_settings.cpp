/*
 * Builds the settings page as a column holding only a bold 18-point title inside 24-pixel margins,
 * with the provider kept but not read here.
 */
#include "screens/pages/page_settings.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

Settings::Settings(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(QStringLiteral("Ayarlar"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    // The stretch takes all spare height, so the title stays at the top.
    layout->addStretch(1);
}

} // namespace selvano
