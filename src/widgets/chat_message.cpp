#include "widgets/chat_message.h"

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/message_bar.h"

namespace selvano {

void sendChatMessage(QWidget* context, const ClickToChat& chat, const QString& phone,
                     const std::function<QString()>& text) {
    ClickToChat::Result result = ClickToChat::Result::CannotOpen;
    try {
        result = chat.send(phone, text ? text() : QString());
    } catch (...) {
        logLine(QStringLiteral("Error sending WhatsApp message: ") + currentErrorText());
    }
    const QString message = chat.messageFor(result);
    if (!message.isEmpty())
        showMessage(context, message);
}

} // namespace selvano
