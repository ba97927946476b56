#pragma once

#include "fakes.h"
#include "providers/app_provider.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QSize>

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

} // namespace selvano::test
