#pragma once

#include <QUrl>

namespace selvano {

// Opens links in an external application (the browser or the system's handler for the scheme),
// never through a shell.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Whether the system has something that can open the link at all.
    virtual bool canOpen(const QUrl& url) = 0;
    // True when the system accepted the link.
    virtual bool open(const QUrl& url) = 0;
};

LinkOpener& linkOpener();
void setLinkOpener(LinkOpener* desktop); // registered by installDesktopPlatform()
// nullptr removes the replacement; returns the replacement installed before.
LinkOpener* setLinkOpenerForTesting(LinkOpener* replacement);

} // namespace selvano
