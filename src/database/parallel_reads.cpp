#include "database/parallel_reads.h"

#include "utils/log.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace selvano {

void runReadsInParallel(AppDatabase& db, const std::vector<std::function<void()>>& reads) {
    const std::size_t workers =
        std::min<std::size_t>(reads.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<SQLite::Database>> readers;
    // Opened here: opening touches the program's connection, which stays on this thread.
    if (workers > 1) {
        try {
            for (std::size_t i = 0; i < workers; ++i) {
                auto reader = db.openReader();
                if (!reader)
                    break;
                readers.push_back(std::move(reader));
            }
        } catch (...) {
            // A reader that cannot be opened leaves the reads to this thread.
        }
        if (readers.size() < workers)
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

    std::vector<QStringList> lines(reads.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&](SQLite::Database& reader) {
        const AppDatabase::ReaderScope scope(reader);
        for (std::size_t i = next++; i < reads.size(); i = next++) {
            DeferredLog log;
            try {
                reads[i]();
            } catch (...) {
                failures[i] = std::current_exception();
            }
            lines[i] = log.take();
        }
    };
    {
        // This thread takes a share too, and all of it if no thread can be started.
        std::vector<std::jthread> threads;
        std::size_t started = 0;
        try {
            threads.reserve(readers.size() - 1);
            for (; started + 1 < readers.size(); ++started)
                threads.emplace_back(work, std::ref(*readers[started]));
        } catch (...) {
        }
        work(*readers[started]);
    } // joins
    readers.clear();
    for (const QStringList& read : lines)
        for (const QString& line : read)
            logLine(line);
    rethrowFirst();
}

} // namespace selvano
