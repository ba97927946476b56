#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace selvano {

// The image, or nothing when it could not be fetched or decoded.
using WebImageCallback = std::function<void(const std::optional<QImage>& image)>;

// Loads an image from a web address without blocking the user interface.
class WebImageLoader {
public:
    virtual ~WebImageLoader() = default;
    // Calls done exactly once, always later from the event loop, unless context is destroyed
    // first (the page that asked went away): then done is never called.
    virtual void load(const QUrl& url, QObject* context, WebImageCallback done) = 0;
};

// Over QNetworkAccessManager; a failure (offline, timeout, HTTP error, not an image) answers
// nothing instead of an image.
class NetworkImageLoader : public WebImageLoader {
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    void load(const QUrl& url, QObject* context, WebImageCallback done) override;
};

WebImageLoader& webImageLoader();
WebImageLoader* setWebImageLoaderForTesting(WebImageLoader* replacement);

} // namespace selvano
