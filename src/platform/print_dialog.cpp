#include "platform/print_dialog.h"

#include "platform/seam.h"

namespace selvano {

namespace {

class NoPrintDialog : public PrintDialog {
public:
    void print(const PrintJob&) override {}
};

SeamSlot<PrintDialog>& slot() {
    static SeamSlot<PrintDialog> instance;
    return instance;
}

} // namespace

PrintDialog& printDialog() {
    static NoPrintDialog fallback;
    return slot().get(fallback);
}

void setPrintDialog(PrintDialog* desktop) {
    slot().setDesktop(desktop);
}

PrintDialog* setPrintDialogForTesting(PrintDialog* replacement) {
    return slot().setTesting(replacement);
}

} // namespace selvano
