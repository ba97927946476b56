#include "widgets/card.h"

#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QCache>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace selvano {

namespace {

QString cardCss(const QString& objectName, const CardStyle& style) {
    return QStringLiteral(
               "QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
        .arg(objectName, cssColor(style.background), cssColor(style.border))
        .arg(style.radius);
}

// How far the shadow reaches past the card's edge on every side.
int shadowMargin(const CardStyle& style) {
    return style.shadowBlur +
           std::max(std::abs(style.shadowOffset.x()), std::abs(style.shadowOffset.y()));
}

// The side of the card the patch is cut from: its rounded corners and their blur, and one
// row and one column between them, where the shadow is the shadow of a straight edge.
int patchSide(const CardStyle& style) {
    return 2 * (style.radius + style.shadowBlur) + 1;
}

// A card of the patch's side with a margin around it, drawn onto transparency.
QImage renderPatchCard(const CardStyle& style, bool withShadow, qreal dpr) {
    const int margin = shadowMargin(style);
    const int side = patchSide(style);
    QWidget host;
    host.resize(side + 2 * margin, side + 2 * margin);
    auto* card = new QFrame(&host);
    card->setObjectName(QStringLiteral("shadowPatchCard"));
    card->setStyleSheet(cardCss(card->objectName(), style));
    card->setGeometry(margin, margin, side, side);
    if (withShadow) {
        auto* effect = new QGraphicsDropShadowEffect(card);
        effect->setBlurRadius(style.shadowBlur);
        effect->setOffset(style.shadowOffset);
        effect->setColor(style.shadowColor);
        card->setGraphicsEffect(effect);
    }
    QImage image(host.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The shadow alone, as Qt's drop-shadow effect draws it under a card of this style: the card
// drawn with the effect, less the card drawn without it. Where the card is opaque the shadow
// never shows and is left empty; elsewhere (around the card, and where its rounded corners
// are partly covered) it is what the effect put under the card.
QImage shadowPatch(const CardStyle& style, qreal dpr) {
    const QString key = cardCss(QString(), style) + QStringLiteral("|%1|%2,%3|%4|%5")
                                                        .arg(style.shadowBlur)
                                                        .arg(style.shadowOffset.x())
                                                        .arg(style.shadowOffset.y())
                                                        .arg(style.shadowColor.rgba())
                                                        .arg(dpr);
    static QCache<QString, QImage> patches(64);
    if (const QImage* hit = patches.object(key))
        return *hit;
    QImage shadow = renderPatchCard(style, true, dpr);
    const QImage card = renderPatchCard(style, false, dpr);
    for (int y = 0; y < shadow.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(card.constScanLine(y));
        for (int x = 0; x < shadow.width(); ++x) {
            const int covered = qAlpha(over[x]);
            if (covered == 255) {
                out[x] = 0;
                continue;
            }
            // with = card + (1 − covered) · shadow, premultiplied.
            const auto part = [&](int with, int top) {
                return std::clamp((with - top) * 255 / (255 - covered), 0, 255);
            };
            const int a = part(qAlpha(out[x]), covered);
            out[x] = qRgba(std::min(a, part(qRed(out[x]), qRed(over[x]))),
                           std::min(a, part(qGreen(out[x]), qGreen(over[x]))),
                           std::min(a, part(qBlue(out[x]), qBlue(over[x]))), a);
        }
    }
    patches.insert(key, new QImage(shadow));
    return shadow;
}

// The soft shadow under a card, painted from a patch made once per look. A graphics effect on
// the card would draw the card and everything in it again, and blur it, whenever any part of
// it repaints (a list inside it at every keystroke).
class CardShadow : public QWidget {
public:
    CardShadow(QWidget* parent, const CardStyle& style) : QWidget(parent), m_style(style) {
        setObjectName(QStringLiteral("cardShadow"));
        // Only paints: the mouse, the keyboard and style sheets pass it by.
        setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setLook(const CardStyle& style) {
        m_style = style;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const qreal dpr = painter.device()->devicePixelRatioF();
        const QImage patch = shadowPatch(m_style, dpr);
        // In logical pixels: the patch's corners as they are, its middle row and column
        // stretched along the edges; a card smaller than the patch takes half of each side.
        const QSize full = patch.deviceIndependentSize().toSize();
        const int middle = shadowMargin(m_style) + patchSide(m_style) / 2;
        const auto cuts = [middle](int length, int patchLength) {
            const int before = std::min(middle, length / 2);
            const int after = std::min(patchLength - middle - 1, length - before);
            return std::array<int, 3>{before, length - before - after, after};
        };
        const auto xs = cuts(width(), full.width());
        const auto ys = cuts(height(), full.height());
        const std::array<int, 3> targetX{0, xs[0], width() - xs[2]};
        const std::array<int, 3> targetY{0, ys[0], height() - ys[2]};
        const std::array<int, 3> sourceX{0, middle, full.width() - xs[2]};
        const std::array<int, 3> sourceY{0, middle, full.height() - ys[2]};
        for (size_t row = 0; row < 3; ++row) {
            for (size_t column = 0; column < 3; ++column) {
                const QRect target(targetX[column], targetY[row], xs[column], ys[row]);
                if (target.isEmpty() || !event->region().intersects(target))
                    continue;
                const QSizeF sourceSize(column == 1 ? 1 : xs[column], row == 1 ? 1 : ys[row]);
                const QRectF source(QPointF(sourceX[column], sourceY[row]) * dpr, sourceSize * dpr);
                painter.drawImage(target, patch, source);
            }
        }
    }

private:
    CardStyle m_style;
};

const QString kShadowFollower = QStringLiteral("cardShadowFollower");

// Keeps a card's shadow just under the card among its siblings (where the effect drew it):
// its place, size, visibility and parent follow the card's, and it goes with the card.
class ShadowFollower : public QObject {
public:
    ShadowFollower(QFrame* card, const CardStyle& style)
        : QObject(card), m_card(card), m_style(style) {
        setObjectName(kShadowFollower);
        card->installEventFilter(this);
        follow();
    }
    ~ShadowFollower() override { delete m_shadow; }

    void setLook(const CardStyle& style) {
        m_style = style;
        if (m_shadow)
            m_shadow->setLook(style);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            if (watched == m_card)
                follow();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() {
        QWidget* parent = m_card->parentWidget();
        if (!parent) {
            delete m_shadow;
            return;
        }
        if (!m_shadow)
            m_shadow = new CardShadow(parent, m_style);
        else if (m_shadow->parentWidget() != parent)
            m_shadow->setParent(parent);
        const int margin = shadowMargin(m_style);
        m_shadow->setGeometry(m_card->geometry().adjusted(-margin, -margin, margin, margin));
        m_shadow->stackUnder(m_card);
        m_shadow->setVisible(!m_card->isHidden());
    }

    QFrame* m_card; // the parent
    CardStyle m_style;
    QPointer<CardShadow> m_shadow;
};

} // namespace

QFrame* makeCard(QWidget* parent, const QString& objectName, const CardStyle& style) {
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    setCardStyle(card, style);
    return card;
}

void setCardStyle(QFrame* card, const CardStyle& style) {
    card->setStyleSheet(cardCss(card->objectName(), style));
    auto* follower = static_cast<ShadowFollower*>(
        card->findChild<QObject*>(kShadowFollower, Qt::FindDirectChildrenOnly));
    if (style.shadowBlur <= 0)
        delete follower;
    else if (follower)
        follower->setLook(style);
    else
        new ShadowFollower(card, style);
}

CardStyle sectionCardStyle() {
    CardStyle s;
    s.border = QColor(scheme::kOutlineVariant);
    s.shadowBlur = 12;
    return s;
}

CardStyle colouredCardStyle(const QColor& colour) {
    CardStyle s;
    s.border = withAlpha(colour, 0.3);
    s.shadowBlur = 8;
    s.shadowColor = withAlpha(colour, 0.1);
    return s;
}

QVBoxLayout* buildSectionCard(QWidget* card, const QString& title, const QString& iconName,
                              const QColor& color) {
    QFrame* frame = makeCard(card, QStringLiteral("sectionCard"), sectionCardStyle());
    auto* outer = flushLayout<QVBoxLayout>(card);
    outer->addWidget(frame);

    auto* header = new QFrame(frame);
    header->setObjectName(QStringLiteral("sectionHeader"));
    QColor tint = color;
    tint.setAlpha(30);
    header->setStyleSheet(QStringLiteral("#sectionHeader { background: %1; border: none; "
                                         "border-top-left-radius: 12px; "
                                         "border-top-right-radius: 12px; }")
                              .arg(cssColor(tint)));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleLabel->setFont(titleFont);
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    headerLayout->addWidget(titleLabel);
    headerLayout->addStretch();
    headerLayout->addWidget(makeIconLabel(iconName, color, 24, header));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);
    auto* frameLayout = flushLayout<QVBoxLayout>(frame, 0);
    frameLayout->addWidget(header);
    frameLayout->addLayout(body);
    return body;
}

QLabel* addReadFailureNote(QVBoxLayout* body, QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("readFailureNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(material::kRed))));
    note->hide();
    body->addWidget(note);
    return note;
}

void showReadFailureNote(QLabel* note, const std::optional<QString>& failure) {
    if (failure)
        note->setText(*failure + QStringLiteral(". Kayıtlı değerler korunuyor; okunana kadar "
                                                "değişiklik kaydedilmez."));
    note->setVisible(failure.has_value());
}

} // namespace selvano
