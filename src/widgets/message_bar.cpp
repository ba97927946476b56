#include "widgets/message_bar.h"

#include "widgets/elided_label.h"
#include "widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>

#include <algorithm>

namespace selvano {

namespace {

ShownMessage& last() {
    static ShownMessage message;
    return message;
}

QList<MessageBar*>& liveBars() {
    static QList<MessageBar*> bars;
    return bars;
}

MessageBar* barInWindow(QWidget* window) {
    if (auto* self = qobject_cast<MessageBar*>(window))
        return self;
    return window->findChild<MessageBar*>(QStringLiteral("messageBar"));
}

} // namespace

MessageBar::MessageBar(QWidget* host)
    : QFrame(host), m_label(new ElidedLabel(QString(), QStringLiteral("messageBarText"), this)) {
    setObjectName(QStringLiteral("messageBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(m_label);
    m_timer.setSingleShot(true);
    connect(&m_timer, &ClockTimer::timeout, this, &QWidget::hide);
    if (host) {
        host->installEventFilter(this);
        // The host's content keeps out of the bar's strip, whether a message shows or not.
        QMargins margins = host->contentsMargins();
        m_reserved = kHeight;
        margins.setBottom(margins.bottom() + m_reserved);
        host->setContentsMargins(margins);
    }
    liveBars().append(this);
    hide();
}

MessageBar::~MessageBar() {
    liveBars().removeAll(this);
    if (QWidget* host = parentWidget(); host && m_reserved > 0) {
        QMargins margins = host->contentsMargins();
        margins.setBottom(std::max(0, margins.bottom() - m_reserved));
        host->setContentsMargins(margins);
    }
}

void MessageBar::display(const QString& text, const QColor& color, int durationMs) {
    m_color = color;
    const QColor ground = color.isValid() ? color : QColor(scheme::kSnackbar);
    setStyleSheet(QStringLiteral("QFrame#messageBar { background: %1; border: none; }"
                                 "QLabel#messageBarText { color: white; background: transparent; }")
                      .arg(cssColor(ground)));
    m_label->setFullText(text);
    placeOverHost();
    show();
    raise();
    m_timer.start(std::chrono::milliseconds(durationMs > 0 ? durationMs : kDefaultDurationMs));
}

QString MessageBar::text() const {
    return m_label->fullText();
}

MessageBar* MessageBar::find(QWidget* context) {
    for (QWidget* window = context ? context->window() : nullptr; window;) {
        if (MessageBar* bar = barInWindow(window))
            return bar;
        QWidget* owner = window->parentWidget();
        window = owner ? owner->window() : nullptr;
    }
    return liveBars().isEmpty() ? nullptr : liveBars().last();
}

ShownMessage MessageBar::lastMessage() {
    return last();
}

void MessageBar::clearLastMessage() {
    last() = ShownMessage();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeOverHost();
    return QFrame::eventFilter(watched, event);
}

void MessageBar::placeOverHost() {
    QWidget* host = parentWidget();
    if (!host)
        return;
    setGeometry(0, host->height() - kHeight, host->width(), kHeight);
}

void showMessage(QWidget* context, const QString& text, const QColor& color, int durationMs) {
    const int duration = durationMs > 0 ? durationMs : MessageBar::kDefaultDurationMs;
    last() = ShownMessage{text, color, duration};
    if (MessageBar* bar = MessageBar::find(context))
        bar->display(text, color, duration);
}

} // namespace selvano
