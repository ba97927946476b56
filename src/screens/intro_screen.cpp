#include "screens/intro_screen.h"

#include "platform/link_opener.h"
#include "platform/web_image_loader.h"
#include "services/intro_service.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace selvano {

namespace {

constexpr int kMaxContentWidth = 900;

QLabel* textLabel(const QString& text, int pixelSize, QFont::Weight weight, QRgb color,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setWordWrap(true);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(QColor(color))));
    return label;
}

QLabel* headline(const QString& text, QWidget* parent) {
    return textLabel(text, 24, QFont::Bold, scheme::kOnSurface, parent);
}

QLabel* body(const QString& text, QWidget* parent) {
    return textLabel(text, 14, QFont::Normal, material::kGrey700, parent);
}

void drawCentred(QPainter& painter, const QPixmap& glyph, const QPointF& centre) {
    const QSizeF size = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    painter.drawPixmap(centre - QPointF(size.width(), size.height()) / 2, glyph);
}

} // namespace

// ---- VideoThumbnail ----

VideoThumbnail::VideoThumbnail(QWidget* parent) : ClickableFrame(parent) {
    setObjectName(QStringLiteral("videoThumbnail"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VideoThumbnail::setImage(const QImage& image) {
    if (image.isNull()) {
        setFailed();
        return;
    }
    m_image = image;
    m_state = State::Loaded;
    update();
}

void VideoThumbnail::setFailed() {
    m_image = QImage();
    m_state = State::Failed;
    update();
}

void VideoThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(frame, 12, 12);
    painter.setClipPath(rounded);

    if (m_state == State::Loaded) {
        // Cover the frame and crop the rest, like a poster.
        const QSizeF scaled =
            QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(frame.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled);
        painter.drawImage(target, m_image);
    } else if (m_state == State::Failed) {
        painter.fillRect(frame, QColor(material::kGrey300));
        drawCentred(painter,
                    materialPixmap(QStringLiteral("play_circle_filled"), QColor(material::kRed), 64,
                                   devicePixelRatioF()),
                    frame.center());
    }

    // The play mark: a white arrow of 42 in a dark circle with 12 around it.
    const qreal diameter = 42 + 2 * 12;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.45)));
    painter.drawEllipse(frame.center(), diameter / 2, diameter / 2);
    drawCentred(painter,
                materialPixmap(QStringLiteral("play_arrow"), Qt::white, 42, devicePixelRatioF()),
                frame.center());

    if (hasFocus()) {
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(scheme::kPrimary), 2));
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 12, 12);
    }
}

// ---- VideoCard ----

namespace {
constexpr int kCardBorder = 1;
constexpr int kPadding = 16;
constexpr int kGap = 16;
// Above this inner width the text and the thumbnail stand side by side.
constexpr int kSideBySideAbove = 640;
} // namespace

VideoCard::VideoCard(QWidget* parent)
    : QFrame(parent), m_layout(new QBoxLayout(QBoxLayout::BottomToTop, this)),
      m_text(new QWidget(this)), m_thumbnail(new VideoThumbnail(this)) {
    setObjectName(QStringLiteral("videoCard"));
    setFrameShape(QFrame::NoFrame);
    const int margin = kCardBorder + kPadding;
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(0);

    m_text->setObjectName(QStringLiteral("videoText"));
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = flushLayout<QVBoxLayout>(m_text, 0);
    auto* badge = new QLabel(QStringLiteral("Hızlı Başlangıç • 3 dk"), m_text);
    badge->setObjectName(QStringLiteral("quickStartBadge"));
    QFont badgeFont = badge->font();
    badgeFont.setPixelSize(13);
    badgeFont.setWeight(QFont::DemiBold);
    badge->setFont(badgeFont);
    QColor green(material::kGreen);
    green.setAlphaF(0.15);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; "
                                        "padding: 4px 12px;")
                             .arg(cssColor(green), cssColor(QColor(scheme::kOnSurface))));
    column->addWidget(badge, 0, Qt::AlignLeft);
    column->addSpacing(12);
    column->addWidget(headline(QStringLiteral("Videoyu izleyin"), m_text));
    column->addSpacing(8);
    column->addWidget(body(QStringLiteral("Uygulamayı nasıl kullanıp sektörünüze göre "
                                          "özelleştireceğinizi bu kısa videoda görün."),
                           m_text));
    column->addSpacing(20);

    // Item order is text, gap, thumbnail: left to right when wide, and bottom to top (the
    // thumbnail above the text) when stacked.
    m_layout->addWidget(m_text);
    m_layout->addSpacing(kGap);
    m_layout->addWidget(m_thumbnail);
    arrange(0);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 30));
    setGraphicsEffect(shadow);
}

void VideoCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    arrange(width() - 2 * (kCardBorder + kPadding));
}

void VideoCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor tint(scheme::kSurfaceVariant);
    tint.setAlphaF(0.3);
    QColor border(material::kGrey);
    border.setAlphaF(0.2);
    // An opaque white base under the tint, so the shadow falls from the card and not from
    // each of its texts.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 16, 16);
    painter.setPen(QPen(border, kCardBorder));
    painter.setBrush(tint);
    painter.drawRoundedRect(box, 16, 16);
}

void VideoCard::arrange(int innerWidth) {
    m_sideBySide = innerWidth > kSideBySideAbove;
    if (m_sideBySide) {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_layout->setStretch(0, 4);
        m_layout->setStretch(2, 3);
        m_layout->setAlignment(m_text, Qt::AlignVCenter);
        m_layout->setAlignment(m_thumbnail, Qt::AlignVCenter);
    } else {
        m_layout->setDirection(QBoxLayout::BottomToTop);
        m_layout->setStretch(0, 0);
        m_layout->setStretch(2, 0);
        m_layout->setAlignment(m_text, {});
        m_layout->setAlignment(m_thumbnail, {});
    }
    const int thumbnailWidth = m_sideBySide ? (innerWidth - kGap) * 3 / 7 : qMax(innerWidth, 0);
    m_thumbnail->setFixedHeight(m_thumbnail->heightForWidth(thumbnailWidth));
}

// ---- IntroScreen ----

IntroScreen::IntroScreen(IntroService& introService, std::function<void()> onFinished,
                         QWidget* parent)
    : QWidget(parent), m_introService(introService), m_onFinished(std::move(onFinished)),
      m_videoUrl(QUrl(QString::fromLatin1(kIntroVideoUrl))) {
    setObjectName(QStringLiteral("introScreen"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* outer = flushLayout<QVBoxLayout>(this);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("introPage"));
    page->setStyleSheet(QStringLiteral("QWidget#introPage { background: white; }"));
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(16, 16, 16, 16);
    auto* content = new QWidget(page);
    content->setMaximumWidth(kMaxContentWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addWidget(content);

    auto* column = flushLayout<QVBoxLayout>(content, 0);
    column->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* greeting = new QVBoxLayout;
    greeting->setSpacing(4);
    greeting->addWidget(headline(QStringLiteral("Hoş geldiniz"), content));
    greeting->addWidget(body(QStringLiteral("Videoyu izleyerek uygulamayı birkaç dakikada "
                                            "öğrenin."),
                             content));
    top->addLayout(greeting, 1);
    auto* skip = new QPushButton(QStringLiteral("Atla"), content);
    skip->setObjectName(QStringLiteral("skipIntroButton"));
    skip->setCursor(Qt::PointingHandCursor);
    skip->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; "
                       "font-weight: 500; padding: 8px 16px; }"
                       "QPushButton:hover { background: %2; }")
            .arg(cssColor(QColor(scheme::kPrimary)), cssColor(QColor(0x00, 0x61, 0xA4, 0x14))));
    connect(skip, &QPushButton::clicked, this, [this] { finishIntro(); });
    top->addWidget(skip, 0, Qt::AlignRight | Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(16);

    m_card = buildVideoCard();
    column->addWidget(m_card);
    column->addStretch(1);

    scroll->setWidget(page);
}

VideoCard* IntroScreen::buildVideoCard() {
    auto* card = new VideoCard(this);
    VideoThumbnail* thumbnail = card->thumbnail();
    connect(thumbnail, &VideoThumbnail::clicked, this, [this] { openVideo(); });
    QPointer<VideoThumbnail> target(thumbnail);
    webImageLoader().load(QUrl(QString::fromLatin1(kIntroThumbnailUrl)), thumbnail,
                          [target](const std::optional<QImage>& image) {
                              if (!target)
                                  return;
                              if (image)
                                  target->setImage(*image);
                              else
                                  target->setFailed();
                          });
    return card;
}

void IntroScreen::openVideo() {
    if (m_openingVideo)
        return;
    m_openingVideo = true;
    QPointer<IntroScreen> self(this);
    bool opened = true;
    try {
        opened = linkOpener().open(m_videoUrl);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error opening video: ") + errorText(e));
    }
    if (!self)
        return;
    if (!opened)
        showMessage(this, QStringLiteral("Video açılamadı"));
    m_openingVideo = false;
}

void IntroScreen::finishIntro() {
    try {
        m_introService.markSeen();
    } catch (const std::exception& e) {
        // The introduction stays until the flag can be stored.
        logLine(QStringLiteral("Error saving intro flag: ") + errorText(e));
        return;
    }
    if (m_onFinished)
        m_onFinished();
}

} // namespace selvano
