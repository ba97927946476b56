#include "database/parallel_reads.h"

#include "database/database_helper.h"
#include "utils/log.h"

#include <QStringList>

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace selvano {

namespace {

// The threads that run reads, kept for the life of the process, one per place a read takes:
// read i of a call always runs on the same thread. The list it makes then comes from that
// thread's memory arena, where the list it replaces lay; threads made anew for every load
// would leave the old list's memory idle in one arena while the new list fills another, and
// every reload would add a whole copy of the lists to the program's memory.
class ReadThreads {
public:
    static constexpr int kPlacesPerCall = 64;

    // Never destroyed: at exit its threads just wait for work that does not come.
    static ReadThreads& instance() {
        static auto* threads = new ReadThreads;
        return *threads;
    }

    // The place of read i of a call made on this thread: a read that starts reads of its own
    // gets places no other read of its call uses, so no thread ever waits for itself.
    static int place(std::size_t i) {
        return (t_place + 1) * kPlacesPerCall + int(i % kPlacesPerCall);
    }

    static bool isOutermost() { return t_place < 0; }

    // Runs the task on the thread of that place, after what that thread already has to do;
    // throws when the thread cannot be started.
    void post(int place, std::function<void()> task) {
        Worker& w = worker(place);
        {
            const std::lock_guard lock(w.mutex);
            w.tasks.push_back(std::move(task));
        }
        w.wake.notify_one();
    }

private:
    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
    };

    Worker& worker(int place) {
        const std::lock_guard lock(m_mutex);
        auto found = m_workers.find(place);
        if (found != m_workers.end())
            return *found->second;
        Worker* raw = m_workers.emplace(place, std::make_unique<Worker>()).first->second.get();
        try {
            std::thread([raw, place] {
                t_place = place;
                for (;;) {
                    std::function<void()> task;
                    {
                        std::unique_lock waiting(raw->mutex);
                        raw->wake.wait(waiting, [raw] { return !raw->tasks.empty(); });
                        task = std::move(raw->tasks.front());
                        raw->tasks.pop_front();
                    }
                    task(); // never throws: the posted tasks catch everything
                }
            }).detach();
        } catch (...) {
            m_workers.erase(place);
            throw;
        }
        return *raw;
    }

    static thread_local int t_place;
    std::mutex m_mutex;
    std::map<int, std::unique_ptr<Worker>> m_workers;
};

thread_local int ReadThreads::t_place = -1;

} // namespace

void runReadsInParallel(AppDatabase& db, const std::vector<std::function<void()>>& reads) {
    std::vector<std::unique_ptr<SQLite::Database>> readers;
    // Opened here: opening touches this thread's connection.
    if (reads.size() > 1 && std::thread::hardware_concurrency() > 1) {
        try {
            for (std::size_t i = 0; i < reads.size(); ++i) {
                auto reader = db.openReader();
                if (!reader)
                    break;
                readers.push_back(std::move(reader));
            }
        } catch (...) {
            // A reader that cannot be opened leaves the reads to this thread.
        }
        if (readers.size() < reads.size())
            readers.clear();
    }
    std::vector<std::exception_ptr> failures(reads.size());
    const auto rethrowFirst = [&] {
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    };
    if (readers.empty()) {
        for (std::size_t i = 0; i < reads.size(); ++i) {
            try {
                reads[i]();
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
        rethrowFirst();
        return;
    }

    DatabaseHelper::prepareDateDecoding(); // before any thread decodes a date
    std::vector<QStringList> lines(reads.size());
    std::latch done(std::ptrdiff_t(reads.size()));
    const auto runRead = [&](std::size_t i) {
        {
            const AppDatabase::ReaderScope scope(*readers[i]);
            DeferredLog log;
            try {
                reads[i]();
            } catch (...) {
                failures[i] = std::current_exception();
            }
            lines[i] = log.take();
        }
        done.count_down();
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        try {
            ReadThreads::instance().post(ReadThreads::place(i), [&runRead, i] { runRead(i); });
        } catch (...) {
            runRead(i); // no thread for it: here, then
        }
    }
    done.wait();
    readers.clear();
#ifdef __GLIBC__
    // The threads' memory arenas keep what the replaced lists and the readers' caches and
    // sorts freed; the process gives it back once the outermost load is done.
    if (ReadThreads::isOutermost())
        malloc_trim(0);
#endif
    for (const QStringList& read : lines)
        for (const QString& line : read)
            logLine(line);
    rethrowFirst();
}

} // namespace selvano
