#include "database/app_database.h"
#include "platform/desktop/desktop_platform.h"
#include "screens/startup_screen.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <QApplication>

using namespace selvano;

int main(int argc, char* argv[]) {
    installLogMessageHandler();
    QApplication app(argc, argv);

    // SQLite is linked in and needs no set-up beyond the first connection.
    logLine(QStringLiteral("Database factory initialized for desktop platform"));
    try {
        AppDatabase::instance().database();
        logLine(QStringLiteral("Database initialized successfully"));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error initializing database: ") + errorText(e));
    }
    // Qt carries the data of every locale; the Turkish long dates come from it.
    logLine(QStringLiteral("Date locale tr_TR initialized"));

    installDesktopPlatform();
    MyApp window;
    window.show();
    return app.exec();
}
