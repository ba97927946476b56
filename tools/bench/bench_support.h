#pragma once

#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace selvano::bench {

// One line of the printed table: a measure, its reference (a floor) when one exists, and the
// target it is held to.
struct Row {
    QString name;
    double ms = 0;
    QString reference; // empty when there is no floor
    double referenceMs = 0;
    QString target;
};

class Table {
public:
    void add(Row row) { m_rows.push_back(std::move(row)); }
    void add(const QString& name, double ms, const QString& target = {}) {
        m_rows.push_back({name, ms, {}, 0, target});
    }
    void print() const;

private:
    std::vector<Row> m_rows;
};

double timeMs(const std::function<void()>& work);
double median(std::vector<double> values);
// The median of runs timed runs of work, with untimed undo (if any) after each.
double medianMs(int runs, const std::function<void()>& work,
                const std::function<void()>& undo = {});
// CLOCK_MONOTONIC in milliseconds: the clock the program's start-up marks are written in.
double monotonicMs();
long peakRssMb();
// The memory the process holds now (resident), in kilobytes.
long currentRssKb();

// Lets the event loop run what the last action left for it: zero timers, paints of what
// changed, deferred deletes.
void settle();
// One key typed into a field as a user types it, then the window painted.
void typeKey(QLineEdit* field, QWidget& window, QChar key);

} // namespace selvano::bench
