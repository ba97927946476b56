#include "utils/startup_timing.h"

#include "utils/log.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <time.h>
#include <unistd.h>

namespace selvano {

namespace {

double clockMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The process's start in milliseconds of the boot clock (in whole clock ticks), or a
// negative value when /proc cannot tell.
double processStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QString line = QString::fromLatin1(stat.readAll());
    // The command name in parentheses may hold blanks: count the fields after it.
    const QStringList fields =
        line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    // Field 22 of the line ("starttime") is the 20th after the name.
    bool ok = false;
    const double ticks = fields.value(19).toDouble(&ok);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!ok || perSecond <= 0)
        return -1;
    return ticks * 1000.0 / double(perSecond);
}

const char* markText(StartupMark mark) {
    switch (mark) {
    case StartupMark::LoadingViewPainted:
        return "loading view painted";
    case StartupMark::ListsLoaded:
        return "lists loaded and first page built";
    }
    return "";
}

} // namespace

void markStartup(StartupMark mark) {
    static const bool on = qEnvironmentVariableIsSet("SELVANO_STARTUP_TIMING");
    static bool written[2] = {false, false};
    bool& done = written[int(mark)];
    if (!on || done)
        return;
    done = true;
    const double monotonic = clockMs(CLOCK_MONOTONIC);
    const double start = processStartMs();
    const double sinceStart = start < 0 ? -1 : clockMs(CLOCK_BOOTTIME) - start;
    logLine(QStringLiteral("Startup timing: %1 at %2 ms monotonic, %3 ms after the process started")
                .arg(QString::fromLatin1(markText(mark)), QString::number(monotonic, 'f', 1),
                     QString::number(sinceStart, 'f', 0)));
}

} // namespace selvano
