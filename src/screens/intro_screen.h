#pragma once

#include "widgets/clickable_frame.h"

#include <QFrame>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;

namespace selvano {

class IntroService;

// The introduction video on a public video site, and its thumbnail.
inline constexpr const char* kIntroVideoUrl = "https://www.youtube.com/watch?v=aircAruvnKk";
inline constexpr const char* kIntroThumbnailUrl =
    "https://img.youtube.com/vi/aircAruvnKk/hqdefault.jpg";

// The video's still in a 16:9 frame with a play mark over it. Empty while the image loads; a
// grey box with a red play icon when it could not be loaded. Clicking anywhere emits clicked().
class VideoThumbnail : public ClickableFrame {
    Q_OBJECT

public:
    enum class State { Loading, Loaded, Failed };

    explicit VideoThumbnail(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    void setFailed();
    State state() const { return m_state; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State m_state = State::Loading;
    QImage m_image;
};

// The card offering the video: text beside the thumbnail when there is room, else stacked.
class VideoCard : public QFrame {
    Q_OBJECT

public:
    explicit VideoCard(QWidget* parent = nullptr);
    VideoThumbnail* thumbnail() const { return m_thumbnail; }
    QWidget* textColumn() const { return m_text; }
    bool isSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange(int innerWidth);

    QBoxLayout* m_layout;
    QWidget* m_text;
    VideoThumbnail* m_thumbnail;
    bool m_sideBySide = false;
};

// The first-run welcome: a greeting, the video card and "Atla", which ends the introduction
// for good. Reads no records.
class IntroScreen : public QWidget {
    Q_OBJECT

public:
    IntroScreen(IntroService& introService, std::function<void()> onFinished,
                QWidget* parent = nullptr);

    VideoCard* videoCard() const { return m_card; }
    bool isOpeningVideo() const { return m_openingVideo; }

private:
    VideoCard* buildVideoCard();
    void openVideo();
    void finishIntro();

    IntroService& m_introService;
    std::function<void()> m_onFinished;
    const QUrl m_videoUrl;
    bool m_openingVideo = false;
    VideoCard* m_card = nullptr;
};

} // namespace selvano
