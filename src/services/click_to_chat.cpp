#include "services/click_to_chat.h"

#include "platform/link_opener.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "utils/phone.h"

#include <QUrl>

namespace selvano {

namespace {
const QString kChatAddress = QStringLiteral("https://wa.me/");
}

QString clickToChatLink(const QString& phone, const QString& text) {
    // toPercentEncoding keeps A-Z a-z 0-9 - . _ ~ on its own; the rest of the URI-component
    // set is added here.
    const QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()"));
    return kChatAddress + chatDigits(phone) + QStringLiteral("?text=") +
           QString::fromLatin1(encoded);
}

ClickToChat::Result ClickToChat::send(const QString& phone, const QString& text) const {
    const QString digits = chatDigits(phone);
    if (requireDigits && digits.isEmpty())
        return Result::NoNumber;
    // StrictMode: the link is already encoded and must reach the opener byte for byte.
    const QUrl url = QUrl::fromEncoded(clickToChatLink(digits, text).toLatin1(), QUrl::StrictMode);
    try {
        if (askCanOpen && !linkOpener().canOpen(url))
            return Result::CannotOpen;
        return linkOpener().open(url) ? Result::Opened : Result::NotOpened;
    } catch (...) {
        logLine(QStringLiteral("Error opening WhatsApp link: ") + currentErrorText());
        return Result::NotOpened;
    }
}

QString ClickToChat::messageFor(Result result) const {
    switch (result) {
    case Result::NoNumber:
        return QStringLiteral("Telefon numarası bulunamadı");
    case Result::CannotOpen:
        return QStringLiteral("WhatsApp açılamadı");
    case Result::NotOpened:
        return reportNotOpened ? QStringLiteral("WhatsApp açılamadı") : QString();
    case Result::Opened:
        break;
    }
    return {};
}

} // namespace selvano
