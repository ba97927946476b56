#include "widgets/list_header.h"

#include "widgets/form_layout.h"

#include <QHBoxLayout>
#include <QLabel>

namespace selvano {

QHBoxLayout* makeListHeader(QWidget* card, const QString& title, QLabel** count) {
    auto* header = new QHBoxLayout;
    header->addWidget(makeTextLabel(card, title, QStringLiteral("listTitle"), 18, true));
    header->addStretch(1);
    QLabel* label = makeTextLabel(card, QString(), QStringLiteral("listCount"), 14);
    label->setStyleSheet(QStringLiteral("color: #757575;"));
    header->addWidget(label);
    if (count)
        *count = label;
    return header;
}

} // namespace selvano
