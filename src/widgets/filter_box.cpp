#include "widgets/filter_box.h"

#include <QFrame>
#include <QHBoxLayout>

namespace selvano {

QFrame* filterBox(QWidget* parent, const QString& objectName) {
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #E0E0E0; border-radius: 10px; "
                                      "background: white; }")
                           .arg(objectName));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(4);
    return box;
}

} // namespace selvano
