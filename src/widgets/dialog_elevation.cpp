#include "widgets/dialog_elevation.h"

#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <cmath>

namespace selvano {

namespace {

// Widgets that only paint: the mouse, the keyboard and the style sheet pass them by (a window's
// "background: white" would otherwise paint them over what they lie on).
void makeDecoration(QWidget* widget, const QString& objectName) {
    widget->setObjectName(objectName);
    widget->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setFocusPolicy(Qt::NoFocus);
}

class DialogBorder : public QWidget {
public:
    DialogBorder(QWidget* dialog, const QColor& color) : QWidget(dialog), m_color(color) {
        makeDecoration(this, QStringLiteral("dialogBorder"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(m_color);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_color;
};

// The shadow of one dialog on one window below it. Its geometry is the dialog's frame in the
// window's coordinates grown by the spread; it paints only outside the dialog.
class DialogShadow : public QWidget {
public:
    DialogShadow(QWidget* host, const DialogElevationStyle& style) : QWidget(host), m_style(style) {
        makeDecoration(this, QStringLiteral("dialogShadow"));
        // Rings from the outside in, each darkening what the outer ones left: together the
        // shadow falls off as (1 - d / spread)² from `alpha` at the edge to nothing.
        const int spread = std::max(1, m_style.spread);
        auto shade = [&](int distance) {
            const double left = 1.0 - double(distance) / spread;
            return m_style.alpha / 255.0 * left * left;
        };
        for (int ring = spread; ring >= 1; --ring)
            m_ringAlpha << 1.0 - (1.0 - shade(ring - 1)) / (1.0 - shade(ring));
    }

    // The dialog's frame in the host's coordinates.
    void setTarget(const QRect& frame) {
        m_target = frame;
        const int s = std::max(1, m_style.spread);
        setGeometry(frame.adjusted(-s, -s, s, s + std::max(0, m_style.offsetY)));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect dialog = m_target.translated(-pos());
        painter.setClipRegion((QRegion(rect()) - QRegion(dialog)) & event->region());
        painter.setPen(Qt::NoPen);
        const QRectF core = QRectF(dialog).translated(0, m_style.offsetY);
        int ring = int(m_ringAlpha.size());
        for (double alpha : std::as_const(m_ringAlpha)) {
            painter.setBrush(QColor::fromRgbF(0, 0, 0, float(alpha)));
            painter.drawRoundedRect(core.adjusted(-ring, -ring, ring, ring), ring, ring);
            --ring;
        }
    }

private:
    DialogElevationStyle m_style;
    QRect m_target;
    QList<double> m_ringAlpha; // outermost ring first
};

// Keeps one dialog's border on top of its contents and its shadows under it on every window
// below, from its parent's window down to the main window.
class Elevation : public QObject {
public:
    Elevation(QDialog* dialog, const DialogElevationStyle& style)
        : QObject(dialog), m_dialog(dialog), m_style(style),
          m_border(new DialogBorder(dialog, style.border)) {
        setObjectName(QStringLiteral("dialogElevation"));
        m_border->setGeometry(dialog->rect());
        m_border->show();
        m_border->raise();
        dialog->installEventFilter(this);
    }

    ~Elevation() override { clearShadows(); }

    void showShadows() {
        clearShadows();
        for (QWidget* below = m_dialog->parentWidget(); below;) {
            QWidget* host = below->window();
            if (host != m_dialog && host->isVisible()) {
                auto* shadow = new DialogShadow(host, m_style);
                m_shadows.append({host, shadow});
                host->installEventFilter(this);
                shadow->show();
            }
            below = host->parentWidget();
        }
        place();
        // A window manager's frame is known only once the dialog is mapped.
        QTimer::singleShot(0, this, [this] { place(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_dialog) {
            switch (type) {
            case QEvent::Show:
                showShadows();
                break;
            case QEvent::Hide:
                clearShadows();
                break;
            case QEvent::Resize:
                m_border->setGeometry(m_dialog->rect());
                place();
                break;
            case QEvent::Move:
            case QEvent::ActivationChange:
                place();
                break;
            case QEvent::ChildAdded:
                raiseOver(static_cast<QChildEvent*>(event), m_border);
                break;
            default:
                break;
            }
            return false;
        }
        for (const Shadow& s : std::as_const(m_shadows)) {
            if (watched != s.host)
                continue;
            if (type == QEvent::Resize || type == QEvent::Move)
                place();
            else if (type == QEvent::ChildAdded)
                raiseOver(static_cast<QChildEvent*>(event), s.shadow);
        }
        return false;
    }

private:
    struct Shadow {
        QPointer<QWidget> host;
        QPointer<DialogShadow> shadow;
    };

    // A widget added later (a rebuilt body, a message bar) would lie above the decoration.
    static void raiseOver(QChildEvent* event, QWidget* decoration) {
        if (decoration && event->child() != decoration && event->child()->isWidgetType())
            decoration->raise();
    }

    void place() {
        if (!m_dialog->isVisible())
            return;
        const QRect frame = m_dialog->frameGeometry();
        for (const Shadow& s : std::as_const(m_shadows)) {
            if (!s.host || !s.shadow)
                continue;
            s.shadow->setTarget(QRect(s.host->mapFromGlobal(frame.topLeft()), frame.size()));
            s.shadow->raise();
        }
    }

    void clearShadows() {
        for (const Shadow& s : std::as_const(m_shadows)) {
            if (s.host)
                s.host->removeEventFilter(this);
            delete s.shadow.data();
        }
        m_shadows.clear();
    }

    QDialog* m_dialog;
    DialogElevationStyle m_style;
    QWidget* m_border;
    QList<Shadow> m_shadows;
};

class ElevationInstaller : public QObject {
public:
    ElevationInstaller(QApplication& app, const DialogElevationStyle& style)
        : QObject(&app), m_style(style) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() ||
            dialog->findChild<QObject*>(QStringLiteral("dialogElevation"),
                                        Qt::FindDirectChildrenOnly))
            return false;
        (new Elevation(dialog, m_style))->showShadows();
        return false;
    }

private:
    DialogElevationStyle m_style;
};

} // namespace

void installDialogElevation(QApplication& app, const DialogElevationStyle& style) {
    static QPointer<QObject> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new ElevationInstaller(app, style);
    app.installEventFilter(installed);
}

} // namespace selvano
