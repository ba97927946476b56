#include "platform/file_opener.h"

#include "platform/seam.h"

namespace selvano {

namespace {

class NoFileOpener : public FileOpener {
public:
    bool open(const QString&) override { return false; }
};

SeamSlot<FileOpener>& slot() {
    static SeamSlot<FileOpener> instance;
    return instance;
}

} // namespace

FileOpener& fileOpener() {
    static NoFileOpener fallback;
    return slot().get(fallback);
}

void setFileOpener(FileOpener* desktop) {
    slot().setDesktop(desktop);
}

FileOpener* setFileOpenerForTesting(FileOpener* replacement) {
    return slot().setTesting(replacement);
}

} // namespace selvano
