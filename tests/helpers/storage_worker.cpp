// A test helper: runs one backup, restore, reset or change with a picked file on a temporary
// installation the way the program does, and kills itself with SIGKILL (as a crash or a power
// cut stops the program) when the step named by SELVANO_KILL_AT is reached: "name" for its
// first time, "name#n" for its n-th. With SELVANO_LIST_STEPS set it prints "step: name" for
// each step reached. Exits 0 when the operation finished, 1 when it failed.
//
//   selvano_storage_worker ROOT backup TARGET.zip | ROOT restore BACKUP.zip | ROOT reset
//   selvano_storage_worker ROOT photo PRODUCT_ID PICKED  (the product's photo replaced)
//   selvano_storage_worker ROOT expense PICKED           (an expense added with the document)
#include "database/app_database.h"
#include "providers/app_provider.h"
#include "services/backup_service.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "utils/step_hook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <stdexcept>

using namespace selvano;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: selvano_storage_worker ROOT backup|restore|reset|photo|expense "
                     "[PATH...]\n");
        return 2;
    }
    const QString operation = args[2];
    const QString path = args.value(3);

    const QString killAt = qEnvironmentVariable("SELVANO_KILL_AT");
    const QString step = killAt.section(QLatin1Char('#'), 0, 0);
    const int times =
        killAt.contains(QLatin1Char('#')) ? killAt.section(QLatin1Char('#'), 1).toInt() : 1;
    const bool listSteps = qEnvironmentVariableIsSet("SELVANO_LIST_STEPS");
    int seen = 0;
    setStepHookForTesting([&](const char* reached) {
        if (listSteps) {
            std::printf("step: %s\n", reached);
            std::fflush(stdout);
        }
        if (QLatin1String(reached) == step && ++seen == times)
            std::raise(SIGKILL);
    });

    AppDatabase::instance().setExecutablePathForTesting(args[1] +
                                                        QStringLiteral("/build/bin/selvano"));
    try {
        AppProvider provider; // loads only from the event loop
        if (operation == QLatin1String("photo") || operation == QLatin1String("expense")) {
            // As the pages do it: the pick is copied at once, the record stored after.
            while (provider.isLoading())
                QCoreApplication::processEvents();
            if (operation == QLatin1String("photo")) {
                const QString copy = provider.saveImageFile(args.value(4));
                for (const Product& product : provider.products())
                    if (product.id == path)
                        provider.updateProduct(product.copyWith({.imagePath = copy}));
            } else {
                Expense expense;
                expense.id = QStringLiteral("1");
                expense.category = QStringLiteral("Kira");
                expense.amount = 100;
                expense.date = QDateTime::currentDateTime();
                expense.description = QStringLiteral("Fatura");
                expense.documentPath = provider.saveStoredFile(path);
                provider.addExpense(expense);
            }
        } else if (operation == QLatin1String("backup"))
            provider.createBackup(path);
        else if (operation == QLatin1String("restore"))
            provider.restoreBackup(path);
        else if (operation == QLatin1String("reset"))
            provider.resetAllData();
        else
            throw std::runtime_error("unknown operation");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
