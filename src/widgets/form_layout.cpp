#include "widgets/form_layout.h"

#include "widgets/theme.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvano {

ScrollColumn makeScrollColumn(QWidget* parent, const QString& scrollName,
                              const QString& contentName, const QMargins& margins, int spacing) {
    ScrollColumn s;
    s.scroll = new QScrollArea(parent);
    s.scroll->setObjectName(scrollName);
    s.scroll->setWidgetResizable(true);
    s.scroll->setFrameShape(QFrame::NoFrame);
    s.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.content = new QWidget(s.scroll);
    if (!contentName.isEmpty())
        s.content->setObjectName(contentName);
    s.column = new QVBoxLayout(s.content);
    s.column->setContentsMargins(margins);
    s.column->setSpacing(spacing);
    s.scroll->setWidget(s.content);
    return s;
}

QWidget* labelledSlot(QWidget* parent, const QString& label, QWidget* input, QLabel* error) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new QLabel(label, box));
    input->setParent(box);
    column->addWidget(input);
    if (error) {
        error->setParent(box);
        column->addWidget(error);
    }
    column->addStretch(1);
    return box;
}

QLabel* makeErrorLabel(QWidget* parent, const QString& text, const QString& objectName) {
    auto* error = new QLabel(text, parent);
    error->setObjectName(objectName);
    error->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kError))));
    error->hide();
    return error;
}

QLabel* makeDialogTitle(QWidget* parent, const QString& text, const QString& objectName,
                        int pointSize) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(objectName);
    QFont font = title->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    title->setFont(font);
    return title;
}

} // namespace selvano
