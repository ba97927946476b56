#pragma once

#include <QString>

#include <functional>

namespace selvano {

// One English line per event on standard output, flushed at once.
void logLine(const QString& line);

// Routes qDebug/qWarning/... to the same place as logLine.
void installLogMessageHandler();

// Tests observe the log through a sink; the program itself has none.
using LogSink = std::function<void(const QString&)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);

} // namespace selvano
