#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace selvano {

struct ReceiptDocument;
struct SalesDocument;

// What a page does with a finished document.
enum class DocumentOutput { PrintThenShare, ShareOnly, PrintOnly };

// The text with every path separator removed, so a record id cannot point a file name into
// another folder.
QString fileNamePart(const QString& text);
// prefix + the id without path separators + ".pdf" ("servis_fis_" + id + ".pdf").
QString documentFileName(const QString& prefix, const QString& id);

// Empty bytes end silently. Otherwise the system print dialog (job "Document"; a cancel or a
// failure is not reported), then in every case the save dialog proposing fileName with the
// same bytes. A failure of the save dialog is thrown to the caller; its cancel is not.
// paint, when given, paints the same page on the chosen printer.
void printThenShare(const QByteArray& bytes, const QSizeF& pageSizeMm, const QString& fileName,
                    const std::function<void(QPagedPaintDevice&)>& paint = {},
                    DocumentOutput output = DocumentOutput::PrintThenShare);
void printThenShare(const ReceiptDocument& document, const QString& fileName,
                    DocumentOutput output = DocumentOutput::PrintThenShare);

// A record page's print or PDF button: how it hands the document on and what it says when
// that fails.
struct DocumentAction {
    QString failurePrefix; // shown with the error on red ("Yazdırma hatası: ")
    QString logPrefix;     // logged with the error ("Error printing receipt: ")
    DocumentOutput output = DocumentOutput::PrintThenShare;
};
// Every print, PDF and label button of the program goes through this. make() builds the
// document (the filled text through the page's builder; it may throw), then printThenShare
// hands it on as fileName. A failure of either is logged and shown on context, so it never
// passes for a saved or printed document; never throws.
void outputDocument(QWidget* context, const DocumentAction& action, const QString& fileName,
                    const std::function<ReceiptDocument()>& make);
// The same for a document that comes with its own file name (a sale's receipt, a label).
void outputDocument(QWidget* context, const DocumentAction& action,
                    const std::function<SalesDocument()>& make);

} // namespace selvano
