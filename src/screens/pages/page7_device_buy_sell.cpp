#include "screens/pages/page7_device_buy_sell.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

DeviceBuySell::DeviceBuySell(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("DeviceBuySell"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(QStringLiteral("Alım Satım"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch(1);
}

} // namespace selvano
