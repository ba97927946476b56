#pragma once

#include <QString>

namespace selvano {

// Opens a stored file with the system's default application for its kind.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // False when the file does not exist or the system refused it.
    virtual bool open(const QString& path) = 0;
};

FileOpener& fileOpener();
void setFileOpener(FileOpener* desktop);
FileOpener* setFileOpenerForTesting(FileOpener* replacement);

} // namespace selvano
