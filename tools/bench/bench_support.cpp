/*
 * Measuring helpers for the bench tool: wall-clock timing and medians of repeated runs, memory
 * readings of the process, a printed table of results against reference floors, and ways to drain
 * the Qt event loop and type keys into a field.
 */
#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace selvano::bench {

void Table::print() const {
    std::printf("\n%-52s %10s  %-22s %10s %7s  %s\n", "measure", "ms", "reference", "ref ms",
                "ratio", "target");
    // A row with a reference prints its ratio, ms over referenceMs: 30 ms against a 10 ms floor
    // shows 3.00; a zero floor shows 0.00.
    for (const Row& r : m_rows) {
        if (r.reference.isEmpty()) {
            std::printf("%-52s %10.1f  %-22s %10s %7s  %s\n", qPrintable(r.name), r.ms, "", "", "",
                        qPrintable(r.target));
        } else {
            std::printf("%-52s %10.1f  %-22s %10.1f %7.2f  %s\n", qPrintable(r.name), r.ms,
                        qPrintable(r.reference), r.referenceMs,
                        r.referenceMs > 0 ? r.ms / r.referenceMs : 0.0, qPrintable(r.target));
        }
    }
    std::fflush(stdout);
}

double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The element at size/2 of the sorted copy, the upper middle for an even count: 1, 2, 3, 4
    // gives 3.
    return values[values.size() / 2];
}

double medianMs(int runs, const std::function<void()>& work, const std::function<void()>& undo) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(timeMs(work));
        if (undo)
            undo();
    }
    return median(times);
}

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds joined into one millisecond value: 12 s and 500000 ns give 12000.5.
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Truncated to whole megabytes: 1536000 KB gives 1500.
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

long currentRssKb() {
    // statm: total and resident size in pages.
    long total = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &total, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    // Resident pages times the page size in KB: 25000 pages of 4096 bytes give 100000 KB; a file
    // that cannot be opened or read gives 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void settle() {
    // Two rounds, so that events posted by the first round's handlers are delivered too; deferred
    // deletes are sent explicitly since processEvents called from here does not run them.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void typeKey(QLineEdit* field, QWidget& window, QChar key) {
    const QString text(key);
    const int code = key.toUpper().unicode(); // Qt's key codes of letters and digits
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
    // repaint paints at once rather than scheduling it, so a timed typeKey includes the paint.
    window.repaint();
}

} // namespace selvano::bench
