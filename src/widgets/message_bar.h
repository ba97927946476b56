#pragma once

#include "platform/clock.h"

#include <QColor>
#include <QFrame>
#include <QString>

namespace selvano {

struct ShownMessage {
    QString text;
    QColor color; // invalid: the default dark ground
    int durationMs = 0;
};

class ElidedLabel;

// A transient bar at the foot of its host (the main window): one message at a time, replaced
// by the next one, hidden after its duration. Its strip is kept free of the host's content
// (the host's bottom margin), shown or not, so a message covers no control and moves none; a
// text too long for one line is cut with "…" and shown whole in its tooltip.
class MessageBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 4000;
    static constexpr int kHeight = 40;

    explicit MessageBar(QWidget* host);
    ~MessageBar() override;

    void display(const QString& text, const QColor& color = {},
                 int durationMs = kDefaultDurationMs);
    QString text() const;
    QColor color() const { return m_color; }

    // The bar of context's window, else of the window that owns it (a dialog's parent), else
    // the most recently made bar; nullptr when there is none.
    static MessageBar* find(QWidget* context);
    // The last message shown through showMessage(), also when no bar could take it.
    static ShownMessage lastMessage();
    static void clearLastMessage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOverHost();

    ElidedLabel* m_label;
    int m_reserved = 0; // the part of the host's bottom margin this bar added
    ClockTimer m_timer;
    QColor m_color;
};

// Shows text on the bar that belongs to context's window; the usual way pages report.
void showMessage(QWidget* context, const QString& text, const QColor& color = {},
                 int durationMs = MessageBar::kDefaultDurationMs);

} // namespace selvano
