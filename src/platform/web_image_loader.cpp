#include "platform/web_image_loader.h"

#include "platform/seam.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace selvano {

namespace {

SeamSlot<WebImageLoader>& slot() {
    static SeamSlot<WebImageLoader> instance;
    return instance;
}

// A callback is page code: whatever it throws must not leave the slot that runs it.
void deliver(const WebImageCallback& done, const std::optional<QImage>& image) {
    try {
        done(image);
    } catch (...) {
        logLine(QStringLiteral("Error handling loaded web image: ") + currentErrorText());
    }
}

// Owned by the application object, so it is gone before the statics are torn down.
QNetworkAccessManager* network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

} // namespace

void NetworkImageLoader::load(const QUrl& url, QObject* context, WebImageCallback done) {
    if (!context)
        context = QCoreApplication::instance();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QTimer::singleShot(0, context, [done] { deliver(done, std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network()->get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64) {
                         if (received > kMaxBytes)
                             reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // Tied to context: when the page goes away the connection goes with it.
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
        std::optional<QImage> image;
        if (reply->error() == QNetworkReply::NoError) {
            QImage decoded;
            if (decoded.loadFromData(reply->readAll()) && !decoded.isNull())
                image = decoded;
        }
        deliver(done, image);
    });
}

WebImageLoader& webImageLoader() {
    static NetworkImageLoader real;
    return slot().get(real);
}

WebImageLoader* setWebImageLoaderForTesting(WebImageLoader* replacement) {
    return slot().setTesting(replacement);
}

} // namespace selvano
