#pragma once

#include "platform/date_time_picker.h"
#include "platform/file_opener.h"
#include "platform/file_picker.h"
#include "platform/link_opener.h"
#include "platform/print_dialog.h"
#include "platform/save_dialog.h"

namespace selvano {

// Registers the desktop implementations below as the program's system seams. Call once after
// the QApplication exists.
void installDesktopPlatform();

// Links through QDesktopServices (xdg-open on Linux, started without a shell).
class DesktopLinkOpener : public LinkOpener {
public:
    // Web and mail links always have a handler on a desktop; a local file must exist.
    bool canOpen(const QUrl& url) override;
    bool open(const QUrl& url) override;
};

class DesktopFileOpener : public FileOpener {
public:
    bool open(const QString& path) override;
};

class DesktopFilePicker : public FilePicker {
public:
    // Paths that do not fit the filter (a name typed by hand) are dropped.
    QStringList pick(const FilePickRequest& request) override;
};

class DesktopSaveDialog : public SaveDialog {
public:
    std::optional<QString> save(const SaveRequest& request) override;
};

// QPrintDialog + QPrinter: the page is painted again on the chosen printer (through CUPS on
// Linux); "print to file" receives the finished PDF bytes themselves.
class DesktopPrintDialog : public PrintDialog {
public:
    void print(const PrintJob& job) override;
};

class DesktopDateTimePicker : public DateTimePicker {
public:
    std::optional<QDate> pickDate(const QDate& initial, const QDate& first,
                                  const QDate& last) override;
    std::optional<QTime> pickTime(const QTime& initial) override;
};

// The name filter a file dialog shows for the given extensions or kind.
QString fileDialogFilter(FileKind kind, const QStringList& extensions);

} // namespace selvano
