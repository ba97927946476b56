/*
 * Measures how long the program takes to reach its two start-up marks. measureStartup copies the
 * binary into root/build, writes a private preferences file and builds the child environment. It
 * then calls startOnce once to warm up, and once more for each sample run. startOnce launches the
 * copy, reads its standard output line by line, and turns the timestamps in matching lines into
 * milliseconds since launch. The medians of the painted and loaded samples are returned with the
 * run count.
 */
#include "startup_measure.h"

#include "bench_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>
#include <vector>

namespace selvano::bench {

namespace {

struct OneStart {
    double painted = -1;
    double loaded = -1;
};

OneStart startOnce(const QString& exe, const QProcessEnvironment& env) {
    // The first capture decides which mark a line carries; the second is the child's own monotonic
    // time in milliseconds.
    static const QRegularExpression mark(
        QStringLiteral("^Startup timing: (.+) at ([0-9.]+) ms monotonic"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QDir::tempPath());
    OneStart times;
    // Subtracted from each reported time, so a mark at 1450 ms when this read 1000 ms counts as
    // 450.
    const double started = monotonicMs();
    program.start(exe, {});
    if (!program.waitForStarted())
        throw std::runtime_error("the program did not start: " +
                                 program.errorString().toStdString());
    QByteArray pending;
    QElapsedTimer guard;
    guard.start();
    // Ends when the lists mark arrives, after two minutes in all, or when a one-second wait brings
    // no output and the child is no longer running.
    while (times.loaded < 0 && guard.elapsed() < 120000) {
        if (!program.waitForReadyRead(1000) && program.state() != QProcess::Running)
            break;
        pending += program.readAllStandardOutput();
        qsizetype end;
        // Only complete lines are parsed; a trailing partial line stays in pending until the rest
        // of it arrives.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch m = mark.match(line);
            if (!m.hasMatch())
                continue;
            const double at = m.captured(2).toDouble() - started;
            if (m.captured(1).startsWith(QStringLiteral("loading view")))
                times.painted = at;
            else if (m.captured(1).startsWith(QStringLiteral("lists loaded")))
                times.loaded = at;
        }
    }
    // The child is stopped once its marks are read, so it does not keep running into the next
    // sample.
    program.kill();
    program.waitForFinished();
    if (times.painted < 0 || times.loaded < 0)
        throw std::runtime_error("the program did not write both start-up marks");
    return times;
}

} // namespace

StartupTimes measureStartup(const QString& programPath, const QString& root, int runs) {
    const QString exe = root + QStringLiteral("/build/selvano");
    QDir().mkpath(root + QStringLiteral("/build"));
    // QFile::copy does not overwrite an existing file, so an old copy is removed first.
    QFile::remove(exe);
    if (!QFile::copy(programPath, exe))
        throw std::runtime_error("cannot copy the program to " + exe.toStdString());
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);

    // Preferences of its own, with the introduction seen, so the main screen comes up.
    QTemporaryDir config;
    if (!config.isValid() || !QDir().mkpath(config.filePath(QStringLiteral("Selvano"))))
        throw std::runtime_error("no temporary folder for the preferences");
    QFile settings(config.filePath(QStringLiteral("Selvano/Selvano.conf")));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write("[General]\nhas_seen_intro_v1=true\n") < 0)
        throw std::runtime_error("cannot write the preferences");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at the temporary preferences, so the user's own settings are neither read
    // nor changed.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("SELVANO_STARTUP_TIMING"), QStringLiteral("1"));
    // A platform chosen by the caller is kept; otherwise the child runs without a display.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    startOnce(exe, env); // the first start after a copy pays for reading the binary
    std::vector<double> painted;
    std::vector<double> loaded;
    for (int i = 0; i < runs; ++i) {
        const OneStart t = startOnce(exe, env);
        painted.push_back(t.painted);
        loaded.push_back(t.loaded);
    }
    QFile::remove(exe);
    return {median(painted), median(loaded), runs};
}

} // namespace selvano::bench
