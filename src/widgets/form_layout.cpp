#include "widgets/form_layout.h"

#include "widgets/flush_layout.h"
#include "widgets/input_filters.h"

#include "widgets/date_button.h"
#include "widgets/icons.h"
#include "widgets/multi_line_input.h"
#include "widgets/theme.h"
#include "widgets/time_button.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

ScrollColumn makeScrollColumn(QWidget* parent, const QString& scrollName,
                              const QString& contentName, const QMargins& margins, int spacing) {
    ScrollColumn s;
    s.scroll = new QScrollArea(parent);
    s.scroll->setObjectName(scrollName);
    s.scroll->setWidgetResizable(true);
    s.scroll->setFrameShape(QFrame::NoFrame);
    // A window narrower than the content scrolls sideways rather than cutting it off.
    s.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    s.content = new QWidget(s.scroll);
    if (!contentName.isEmpty())
        s.content->setObjectName(contentName);
    s.column = new QVBoxLayout(s.content);
    s.column->setContentsMargins(margins);
    s.column->setSpacing(spacing);
    s.scroll->setWidget(s.content);
    return s;
}

ScrollColumn makePageColumn(QWidget* page, const QString& scrollName, const QString& contentName,
                            const QMargins& margins, int spacing) {
    auto* outer = flushLayout<QVBoxLayout>(page);
    const ScrollColumn body = makeScrollColumn(page, scrollName, contentName, margins, spacing);
    outer->addWidget(body.scroll);
    return body;
}

QWidget* labelledSlot(QWidget* parent, const QString& label, QWidget* input, QLabel* error) {
    auto* box = new QWidget(parent);
    auto* column = flushLayout<QVBoxLayout>(box, 4);
    column->addWidget(new QLabel(label, box));
    input->setParent(box);
    column->addWidget(input);
    if (error) {
        error->setParent(box);
        keepPlaceWhenHidden(error);
        column->addWidget(error);
        hideErrorOnEdit(input, error);
    }
    column->addStretch(1);
    return box;
}

void hideErrorOnEdit(QWidget* input, QLabel* error) {
    const auto hide = [error] { error->hide(); };
    if (auto* line = qobject_cast<QLineEdit*>(input))
        QObject::connect(line, &QLineEdit::textEdited, error, hide);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(input))
        QObject::connect(text, &QPlainTextEdit::textChanged, error, hide);
    else if (auto* combo = qobject_cast<QComboBox*>(input))
        QObject::connect(combo, &QComboBox::activated, error, hide);
    else if (auto* date = qobject_cast<DateButton*>(input))
        QObject::connect(date, &DateButton::datePicked, error, hide);
    else if (auto* time = qobject_cast<TimeButton*>(input))
        QObject::connect(time, &TimeButton::timePicked, error, hide);
}

void reveal(QWidget* widget) {
    if (!widget)
        return;
    for (QWidget* w = widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(widget, 24, 24);
}

void revealAndFocus(QWidget* input) {
    if (!input)
        return;
    reveal(input);
    input->setFocus(Qt::OtherFocusReason);
}

namespace {

bool takesTab(const QWidget* w) {
    // A widget with a focus proxy (a dropdown's line edit, a text box's viewport) is passed by
    // its proxy.
    return !w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The Tab stops of each part, in the window's present focus chain.
QList<QList<QWidget*>> tabStopsByPart(const QList<QWidget*>& parts) {
    QList<QList<QWidget*>> stops(parts.size());
    QWidget* window = nullptr;
    for (QWidget* part : parts)
        if (part)
            window = part->window();
    if (!window)
        return stops;
    QWidget* w = window;
    do {
        if (takesTab(w)) {
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (parts[i] && (parts[i] == w || parts[i]->isAncestorOf(w))) {
                    stops[i].append(w);
                    break;
                }
            }
        }
        w = w->nextInFocusChain();
    } while (w && w != window);
    return stops;
}

} // namespace

void chainTabOrder(const QList<QWidget*>& parts) {
    QWidget* previous = nullptr;
    for (const QList<QWidget*>& stops : tabStopsByPart(parts)) {
        for (QWidget* w : stops) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

QList<QWidget*> tabStopsIn(QWidget* part) {
    return tabStopsByPart({part}).value(0);
}

namespace {

class EnterOnly : public QObject {
public:
    EnterOnly(QLineEdit* input, std::function<void()> act)
        : QObject(input), m_act(std::move(act)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_act();
        return true;
    }

private:
    std::function<void()> m_act;
};

} // namespace

void onEnterOnly(QLineEdit* input, std::function<void()> act) {
    input->installEventFilter(new EnterOnly(input, std::move(act)));
}

void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QLabel* makeErrorLabel(QWidget* parent, const QString& text, const QString& objectName) {
    auto* error = new QLabel(text, parent);
    error->setObjectName(objectName);
    error->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kError))));
    // A reason with its example is longer than a narrow input: it goes on under it, whole.
    error->setWordWrap(true);
    // Its line is kept while it is hidden: an error that shows or goes moves no input.
    keepPlaceWhenHidden(error);
    error->hide();
    return error;
}

void setTextLines(QPlainTextEdit* edit, int lines) {
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines +
                         2 * int(edit->document()->documentMargin()) + 2 * edit->frameWidth() + 4);
}

QLineEdit* makeFormLine(const QString& objectName, LineKind kind) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    switch (kind) {
    case LineKind::Text:
        break;
    case LineKind::Amount:
        installAmountInput(edit);
        break;
    case LineKind::Quantity:
        installQuantityInput(edit);
        break;
    case LineKind::Phone:
        installPhoneFilter(edit);
        break;
    }
    return edit;
}

QPlainTextEdit* makeFormText(const QString& objectName, int lines) {
    auto* edit = new MultiLineInput;
    edit->setObjectName(objectName);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 16);
    return edit;
}

QLabel* makeTextLabel(QWidget* parent, const QString& text, const QString& objectName,
                      int pointSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel* makeDialogTitle(QWidget* parent, const QString& text, const QString& objectName,
                        int pointSize) {
    return makeTextLabel(parent, text, objectName, pointSize, true);
}

DialogHeader makeDialogHeader(QWidget* parent, const QString& frameName, const QString& titleName,
                              const QString& title, const QColor& titleColor) {
    DialogHeader h;
    h.frame = new QFrame(parent);
    h.frame->setObjectName(frameName);
    h.frame->setStyleSheet(QStringLiteral("QFrame#%1 { border-bottom: 1px solid %2; }")
                               .arg(frameName, cssColor(QColor(scheme::kOutlineVariant))));
    h.row = new QHBoxLayout(h.frame);
    h.row->setContentsMargins(24, 16, 16, 12);
    h.title = new QLabel(title, h.frame);
    h.title->setObjectName(titleName);
    QFont f = h.title->font();
    f.setPointSize(22);
    h.title->setFont(f);
    if (titleColor.isValid())
        h.title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(titleColor)));
    h.row->addWidget(h.title, 1);
    return h;
}

QToolButton* makeHeaderButton(QWidget* parent, const QString& objectName, const QString& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    setMaterialIcon(button, icon, QColor(scheme::kOnSurfaceVariant));
    return button;
}

} // namespace selvano
