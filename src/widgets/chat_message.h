#pragma once

#include "services/click_to_chat.h"

#include <QString>

#include <functional>

class QWidget;

namespace selvano {

// A page's "WhatsApp Gönder": the text is made (text() may throw), sent to phone under the
// chat's settings, and the result's text, if any, shown on context ("WhatsApp açılamadı").
// A text that cannot be made counts as a link that cannot be opened; it is logged
// ("Error sending WhatsApp message: "). Never throws.
void sendChatMessage(QWidget* context, const ClickToChat& chat, const QString& phone,
                     const std::function<QString()>& text);

} // namespace selvano
