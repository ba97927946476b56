/*
 * Turns a finished PDF into output. printThenShare may first send the bytes to the system print
 * dialog, where any error is logged and swallowed. Unless the output is print-only, it then gives
 * the same bytes to the save dialog under a name stripped of path separators. The ReceiptDocument
 * overload unpacks a document into that call. outputDocument runs a builder inside guarded with
 * the action's failure prefix, passes the result on, and logs any failure with the action's log
 * prefix before rethrowing it to guarded.
 */
#include "widgets/print_then_share.h"

#include "platform/print_dialog.h"
#include "platform/save_dialog.h"
#include "services/roll_receipt.h"
#include "services/sales_documents.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/page_action.h"

namespace selvano {

// Only '/' and '\\' are removed; every other character stays, so "12/3" becomes "123".
QString fileNamePart(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('/'));
    out.remove(QLatin1Char('\\'));
    return out;
}

// For example, documentFileName("servis_fis_", "12/3") gives "servis_fis_123.pdf".
QString documentFileName(const QString& prefix, const QString& id) {
    return prefix + fileNamePart(id) + QStringLiteral(".pdf");
}

void printThenShare(const QByteArray& bytes, const QSizeF& pageSizeMm, const QString& fileName,
                    const std::function<void(QPagedPaintDevice&)>& paint, DocumentOutput output) {
    if (bytes.isEmpty())
        return;
    // Only ShareOnly skips the print dialog; PrintThenShare and PrintOnly both print.
    if (output != DocumentOutput::ShareOnly) {
        PrintJob job;
        job.pdf = bytes;
        job.pageSizeMm = pageSizeMm;
        job.paint = paint;
        job.jobName = QStringLiteral("Document");
        try {
            printDialog().print(job);
        } catch (...) {
            // Printing is offered, not promised: the document is still shared below.
            logLine(QStringLiteral("Error printing document: ") + currentErrorText());
        }
    }
    if (output == DocumentOutput::PrintOnly)
        return;
    SaveRequest request;
    // The name is stripped here as well, so a fileName built without documentFileName still loses
    // its separators.
    request.suggestedName = fileNamePart(fileName);
    request.extensions = {QStringLiteral("pdf")};
    request.bytes = bytes;
    saveDialog().save(request);
}

void printThenShare(const ReceiptDocument& document, const QString& fileName,
                    DocumentOutput output) {
    printThenShare(document.pdf, document.pageSizeMm(), fileName, document.paint, output);
}

void outputDocument(QWidget* context, const DocumentAction& action,
                    const std::function<SalesDocument()>& make) {
    guarded(context, action.failurePrefix, [&] {
        try {
            const SalesDocument named = make();
            printThenShare(named.document, named.fileName, action.output);
        } catch (...) {
            logLine(action.logPrefix + currentErrorText());
            // Rethrown so guarded still gets the failure after it was logged here.
            throw;
        }
    });
}

void outputDocument(QWidget* context, const DocumentAction& action, const QString& fileName,
                    const std::function<ReceiptDocument()>& make) {
    // Pairs the built receipt with the caller's file name, so both overloads share one path.
    outputDocument(context, action, [&] { return SalesDocument{make(), fileName}; });
}

} // namespace selvano
