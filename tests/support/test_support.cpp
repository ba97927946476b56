#include "test_support.h"

#include "database/app_database.h"
#include "utils/log.h"

#include <QDir>

namespace selvano::test {

LogCapture::LogCapture() {
    m_id = addLogSink([this](const QString& line) { m_lines << line; });
}

LogCapture::~LogCapture() { removeLogSink(m_id); }

QStringList LogCapture::startingWith(const QString& prefix) const {
    QStringList result;
    for (const QString& line : m_lines)
        if (line.startsWith(prefix))
            result << line;
    return result;
}

TempDataFolder::TempDataFolder() {
    QDir().mkpath(m_dir.path() + QStringLiteral("/build/bin"));
    AppDatabase::instance().setExecutablePathForTesting(m_dir.path() +
                                                        QStringLiteral("/build/bin/selvano"));
}

TempDataFolder::~TempDataFolder() { AppDatabase::instance().setExecutablePathForTesting({}); }

} // namespace selvano::test
