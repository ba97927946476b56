#pragma once

#include "database/app_database.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QSize>
#include <QWidget>

#include <memory>

namespace selvano::test {

// A page over a loaded provider in a temporary data folder, with the system seams faked.
// A page test derives its own fixture from it and adds the page's readers and actions.
template <class PageT> struct PageFixture {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    std::unique_ptr<PageT> page;

    // Builds the page, has its table's model checked on every change, and shows it.
    void open(QSize size = QSize(1366, 900)) {
        page = std::make_unique<PageT>(*provider);
        new QAbstractItemModelTester(page->table()->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     page.get());
        page->resize(size);
        page->show();
    }
    // The page's child of that name; a missing one is named in the log (the caller's check fails).
    template <class T> T* child(const QString& name) const {
        return childNamed<T>(page.get(), name);
    }
};

// For a test class that builds its widgets over a fresh installation in every test: a data
// folder, the seams faked, a loaded provider and a window (not yet shown) to put them in.
// Its init() calls setUpWindow(), its cleanup() tearDownWindow().
class WindowFixture {
protected:
    void setUpWindow(QSize size) {
        m_tmp = std::make_unique<TempDataFolder>();
        m_platform = std::make_unique<FakePlatform>();
        m_provider = loadedProvider();
        m_window = std::make_unique<QWidget>();
        m_window->resize(size);
    }
    // The window and what it holds go first, the database is closed before its folder goes.
    void tearDownWindow() {
        m_window.reset();
        m_provider.reset();
        m_platform.reset();
        AppDatabase::instance().closeDatabase();
        m_tmp.reset();
    }

    std::unique_ptr<TempDataFolder> m_tmp;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<AppProvider> m_provider;
    std::unique_ptr<QWidget> m_window;
};

} // namespace selvano::test
