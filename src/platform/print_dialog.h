#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace selvano {

// A finished one-page document for the system print dialog.
struct PrintJob {
    QByteArray pdf;    // the document as it is shared or saved
    QSizeF pageSizeMm; // its page, kept whatever paper the dialog proposes
    // Paints the same page on the printer the user chose (the device's page size is already
    // set to pageSizeMm). Without it the finished PDF bytes are sent as they are.
    std::function<void(QPagedPaintDevice& device)> paint;
    QString jobName = QStringLiteral("Document");
};

// The system print dialog. A cancel or a failure is not reported: print() never throws.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    virtual void print(const PrintJob& job) = 0;
};

PrintDialog& printDialog();
void setPrintDialog(PrintDialog* desktop);
PrintDialog* setPrintDialogForTesting(PrintDialog* replacement);

} // namespace selvano
