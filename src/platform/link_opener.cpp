#include "platform/link_opener.h"

#include "platform/seam.h"

namespace selvano {

namespace {

class NoLinkOpener : public LinkOpener {
public:
    bool canOpen(const QUrl&) override { return false; }
    bool open(const QUrl&) override { return false; }
};

SeamSlot<LinkOpener>& slot() {
    static SeamSlot<LinkOpener> instance;
    return instance;
}

} // namespace

LinkOpener& linkOpener() {
    static NoLinkOpener fallback;
    return slot().get(fallback);
}

void setLinkOpener(LinkOpener* desktop) {
    slot().setDesktop(desktop);
}

LinkOpener* setLinkOpenerForTesting(LinkOpener* replacement) {
    return slot().setTesting(replacement);
}

} // namespace selvano
