#include "utils/log.h"

#include <QByteArray>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace selvano {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::map<int, LogSink>& sinks() {
    static std::map<int, LogSink> s;
    return s;
}
int nextSinkId = 1;
thread_local DeferredLog* t_deferred = nullptr;
thread_local QStringList* t_deferredLines = nullptr;

void messageHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    logLine(message);
}
} // namespace

void logLine(const QString& line) {
    if (t_deferredLines) {
        t_deferredLines->append(line);
        return;
    }
    std::map<int, LogSink> copy;
    {
        std::lock_guard lock(logMutex());
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        copy = sinks();
    }
    for (auto& [id, sink] : copy)
        sink(line);
}

DeferredLog::DeferredLog() : m_previous(t_deferred) {
    t_deferred = this;
    t_deferredLines = &m_lines;
}

DeferredLog::~DeferredLog() {
    t_deferred = m_previous;
    t_deferredLines = m_previous ? &m_previous->m_lines : nullptr;
}

QStringList DeferredLog::take() {
    return std::exchange(m_lines, {});
}

void installLogMessageHandler() {
    qInstallMessageHandler(messageHandler);
}

int addLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    const int id = nextSinkId++;
    sinks()[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    std::lock_guard lock(logMutex());
    sinks().erase(id);
}

} // namespace selvano
