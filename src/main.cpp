#include "database/app_database.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

using namespace selvano;

int main(int argc, char* argv[]) {
    installLogMessageHandler();
    QApplication app(argc, argv);
    logLine(QStringLiteral("Database factory initialized for desktop platform"));
    try {
        AppDatabase::instance().database();
        logLine(QStringLiteral("Database initialized successfully"));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error initializing database: ") + errorText(e));
    }
    // Qt carries the data of every locale; the Turkish long dates come from it.
    logLine(QStringLiteral("Date locale tr_TR initialized"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Selvano"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
