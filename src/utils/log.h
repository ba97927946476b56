#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace selvano {

// One English line per event on standard output, flushed at once.
void logLine(const QString& line);

// While alive, the lines logged on the thread that made it are kept here instead of written:
// work done on another thread hands its lines to the main thread, which writes them in order.
class DeferredLog {
public:
    DeferredLog();
    ~DeferredLog();
    DeferredLog(const DeferredLog&) = delete;
    DeferredLog& operator=(const DeferredLog&) = delete;

    QStringList take();

private:
    QStringList m_lines;
    DeferredLog* m_previous;
};

// Routes qDebug/qWarning/... to the same place as logLine.
void installLogMessageHandler();

// Tests observe the log through a sink; the program itself has none.
using LogSink = std::function<void(const QString&)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);

} // namespace selvano
