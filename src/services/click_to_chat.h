#pragma once

#include <QString>

namespace selvano {

// The messaging service's click-to-chat link: the address, the international digits of phone
// (chatDigits: a chat opens only for those), "?text=" and text as a URI component (UTF-8,
// upper-case hex; A-Z a-z 0-9 - _ . ! ~ * ' ( ) kept). Every link of the program is made here.
QString clickToChatLink(const QString& phone, const QString& text);

// Sending a prepared text by opening its click-to-chat link in an external application,
// through the link seam. Each page is one setting of it.
struct ClickToChat {
    enum class Result {
        Opened,
        NoNumber,   // the phone holds no digit (only when requireDigits)
        CannotOpen, // the can-open test said no
        NotOpened,  // the system did not open the link, or opening failed
    };

    bool requireDigits = true;   // "Telefon numarası bulunamadı" instead of a link without digits
    bool askCanOpen = false;     // ask the system first whether the link can be opened
    bool reportNotOpened = true; // whether a refused open is a failure the page reports

    // Never throws; a failure of the opener is logged and counts as not opened.
    Result send(const QString& phone, const QString& text) const;

    // The text the page shows for a result under these settings; empty when nothing is shown.
    QString messageFor(Result result) const;

    static ClickToChat service() { return {}; }
    // The device buy-and-sell, appointment and quote pages: no number test (a link without
    // digits is opened too) and the can-open test first; a link the system then does not open
    // (no handler for it) is reported as on the service page.
    static ClickToChat canOpenFirst() {
        ClickToChat c;
        c.requireDigits = false;
        c.askCanOpen = true;
        return c;
    }
    // The campaign page: no can-open test; it counts the results and shows none of them. A
    // recipient always has digits, so a link without a number is never opened.
    static ClickToChat campaign() {
        ClickToChat c;
        c.reportNotOpened = false;
        return c;
    }
};

} // namespace selvano
