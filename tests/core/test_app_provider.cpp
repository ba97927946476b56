#include "builders.h"
#include "database/app_database.h"
#include "providers/app_provider.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

QDateTime at(int day) {
    return QDateTime(QDate(2026, 5, day), QTime(10, 0));
}

// One record kind seen through the provider's operation family.
struct Kind {
    std::function<void(AppProvider&, const QString& id, int day, const QString& text)> add;
    std::function<void(AppProvider&, const QString& id, const QString& text)>
        update; // may be empty
    std::function<void(AppProvider&, const QString& id)> remove;
    std::function<QStringList(const AppProvider&)> texts; // "id:text" in list order
    QString addFailure;
};

template <class T, class F> QStringList textsOf(const QList<T>& list, F text) {
    QStringList r;
    for (const auto& v : list)
        r << v.id + ":" + text(v);
    return r;
}

Kind kindNamed(const QString& name) {
    if (name == "device")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    p.addDevice(job(id, t, at(day), {.status = "servise-alindi"}));
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& d : p.devices())
                        if (d.id == id) {
                            p.updateDevice(d.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteDevice(id); },
                [](const AppProvider& p) {
                    return textsOf(p.devices(), [](const Device& d) { return d.customerName; });
                },
                "Error adding device: "};
    if (name == "appointment")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    p.addAppointment(
                        appointment(id, t, at(day),
                                    {.time = "10:00", .status = "kayit-alindi", .created = at(1)}));
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& a : p.appointments())
                        if (a.id == id) {
                            p.updateAppointment(a.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteAppointment(id); },
                [](const AppProvider& p) {
                    return textsOf(p.appointments(),
                                   [](const Appointment& a) { return a.customerName; });
                },
                "Error adding appointment: "};
    if (name == "quote")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    p.addQuote(quote(id, t, at(day), {.created = at(1)}));
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& q : p.quotes())
                        if (q.id == id) {
                            p.updateQuote(q.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteQuote(id); },
                [](const AppProvider& p) {
                    return textsOf(p.quotes(), [](const Quote& q) { return q.customerName; });
                },
                "Error adding quote: "};
    if (name == "product")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    Product x;
                    x.id = id;
                    x.name = QString::number(9 - day) + t; // name order is the reverse of day
                    x.category = "Kablo";
                    x.barcode = "869" + id; // one product per barcode
                    p.addProduct(x);
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& x : p.products())
                        if (x.id == id) {
                            p.updateProduct(x.copyWith({.name = x.name.left(1) + t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteProduct(id); },
                [](const AppProvider& p) {
                    return textsOf(p.products(), [](const Product& x) { return x.name.mid(1); });
                },
                "Error adding product: "};
    if (name == "expense")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    Expense e;
                    e.id = id;
                    e.category = "Kira";
                    e.description = t;
                    e.date = at(day);
                    p.addExpense(e);
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& e : p.expenses())
                        if (e.id == id) {
                            p.updateExpense(e.copyWith({.description = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteExpense(id); },
                [](const AppProvider& p) {
                    return textsOf(p.expenses(), [](const Expense& e) { return e.description; });
                },
                "Error adding expense: "};
    if (name == "sale line")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    SalesTransaction s;
                    s.id = id;
                    s.productId = "p";
                    s.productName = t;
                    s.quantity = 1;
                    s.date = at(day);
                    p.addSalesTransaction(s);
                },
                {},
                [](AppProvider& p, const QString& id) { p.deleteSalesTransaction(id); },
                [](const AppProvider& p) {
                    return textsOf(p.salesTransactions(),
                                   [](const SalesTransaction& s) { return s.productName; });
                },
                "Error adding sales transaction: "};
    if (name == "device transaction")
        return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                    DeviceTransaction d;
                    d.id = id;
                    d.type = "alış";
                    d.customerName = t;
                    d.date = at(day);
                    p.addDeviceTransaction(d);
                },
                [](AppProvider& p, const QString& id, const QString& t) {
                    for (const auto& d : p.deviceTransactions())
                        if (d.id == id) {
                            p.updateDeviceTransaction(d.copyWith({.customerName = t}));
                            return; // the call replaced the list being walked
                        }
                },
                [](AppProvider& p, const QString& id) { p.deleteDeviceTransaction(id); },
                [](const AppProvider& p) {
                    return textsOf(p.deviceTransactions(),
                                   [](const DeviceTransaction& d) { return d.customerName; });
                },
                "Error adding device transaction: "};
    // Staff: a duplicate id replaces instead of failing, so it has no add failure here.
    return {[](AppProvider& p, const QString& id, int day, const QString& t) {
                Personnel s;
                s.id = id;
                s.name = QString::number(9 - day) + t;
                p.addPersonnel(s);
            },
            [](AppProvider& p, const QString& id, const QString& t) {
                for (const auto& s : p.personnel())
                    if (s.id == id) {
                        p.updatePersonnel(s.copyWith(s.name.left(1) + t, s.phone, s.title,
                                                     s.photoPath, s.startDate, s.endDate,
                                                     s.isActive));
                        return; // the call replaced the list being walked
                    }
            },
            [](AppProvider& p, const QString& id) { p.deletePersonnel(id); },
            [](const AppProvider& p) {
                return textsOf(p.personnel(), [](const Personnel& s) { return s.name.mid(1); });
            },
            QString()};
}

} // namespace

class TestAppProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void startLoadsAndNotifies();
    void recordOperations_data();
    void recordOperations();
    void refusedWhenDatabaseNotReady();
    void formFieldOperations();
    void templatesAndKdv();
    void staffTakeOver_data();
    void staffTakeOver();
    void resetAfterFailedStart();
    void backupAndRestoreRoundTrip();
    void changesMatchAFreshLoad_data();
    void changesMatchAFreshLoad();
    void jobsMatchAFreshLoadAcrossDateChanges();
    void changesAfterAFailedLoadMatchAFreshLoad();
};

namespace {

// The jobs as a fresh provider over the same database lists them, and as this one does.
QStringList jobPrints(const AppProvider& p) {
    QStringList r;
    for (const Device& d : p.devices())
        r << d.id + "|" + d.customerName + "|" + QString::number(d.date.toMSecsSinceEpoch()) + "|" +
                 d.extraFields.toJsonText();
    return r;
}

} // namespace

// After every change the list is the one a full load gives: in place, at its place in the
// order, with equal sort keys in the order the load gives them.
void TestAppProvider::changesMatchAFreshLoad_data() {
    recordOperations_data();
}

void TestAppProvider::changesMatchAFreshLoad() {
    QFETCH(QString, kind);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const Kind k = kindNamed(kind);
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    int notified = 0;
    const auto matchesFreshLoad = [&](const char* step) {
        ++notified;
        QCOMPARE(spy.count(), notified);
        // The step's name rides along, so a failure says which change went wrong.
        QCOMPARE(k.texts(*provider) << step, k.texts(*loadedProvider()) << step);
    };
    k.add(*provider, "a", 5, "Ali");
    matchesFreshLoad("first");
    k.add(*provider, "b", 2, "Berk");
    matchesFreshLoad("older");
    k.add(*provider, "c", 8, "Can");
    matchesFreshLoad("newer");
    k.add(*provider, "d", 5, "Deniz");
    matchesFreshLoad("same key as another");
    k.add(*provider, "e", 3, "Ece");
    matchesFreshLoad("between");
    k.add(*provider, "f", 5, "Fulya");
    matchesFreshLoad("third of the same key");
    if (k.update) {
        k.update(*provider, "d", "Derya");
        matchesFreshLoad("update keeping the key");
    }
    k.remove(*provider, "a");
    matchesFreshLoad("delete among equal keys");
    k.remove(*provider, "c");
    matchesFreshLoad("delete the first");
    k.remove(*provider, "nobody");
    matchesFreshLoad("delete of no row");
    QCOMPARE(k.texts(*provider).size(), 4);
}

void TestAppProvider::jobsMatchAFreshLoadAcrossDateChanges() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    for (int day = 1; day <= 6; ++day) {
        Device d;
        d.id = QString::number(day);
        d.customerName = "Müşteri " + QString::number(day);
        d.status = "servise-alindi";
        d.date = at(day);
        d.extraFields.setText("renk", "Mavi");
        provider->addDevice(d);
    }
    const auto redate = [&](const QString& id, const QDateTime& date) {
        for (const Device& d : provider->devices())
            if (d.id == id) {
                const Device changed = d.copyWith({.date = date});
                provider->updateDevice(changed);
                return;
            }
    };
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    redate("2", at(9));
    QCOMPARE(provider->devices().first().id, QStringLiteral("2"));
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    redate("5", at(1).addSecs(-60));
    QCOMPARE(provider->devices().last().id, QStringLiteral("5"));
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    redate("4", at(3)); // now equal to job 3
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    redate("6", at(6).addMSecs(1)); // a millisecond later: same place
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    QCOMPARE(spy.count(), 4);

    // A failed write keeps the list as it was and says nothing.
    const QStringList before = jobPrints(*provider);
    Device duplicate;
    duplicate.id = "3";
    duplicate.status = "servise-alindi";
    duplicate.date = at(20);
    QVERIFY_THROWS_EXCEPTION(std::exception, provider->addDevice(duplicate));
    QCOMPARE(jobPrints(*provider), before);
    QCOMPARE(spy.count(), 4);
}

// A list emptied by a row it cannot read is not patched: a change loads it again, and a
// delete of the unreadable row brings back the rest.
void TestAppProvider::changesAfterAFailedLoadMatchAFreshLoad() {
    TempDataFolder tmp;
    {
        auto provider = loadedProvider();
        kindNamed("device").add(*provider, "good", 2, "Ali");
    }
    AppDatabase::instance().database().exec(
        "INSERT INTO devices (id, customer_name, phone, device_type, brand, model, serial_no, "
        "issue, status, date) VALUES ('bad', 'X', '1', 'T', 'B', 'M', 'S', 'I', "
        "'servise-alindi', 'not a date')");
    auto provider = loadedProvider();
    QVERIFY(provider->devices().isEmpty());
    kindNamed("device").add(*provider, "new", 3, "Veli");
    QVERIFY(provider->devices().isEmpty());
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
    provider->deleteDevice("bad");
    QCOMPARE(provider->devices().size(), 2);
    QCOMPARE(jobPrints(*provider), jobPrints(*loadedProvider()));
}

void TestAppProvider::startLoadsAndNotifies() {
    TempDataFolder tmp;
    AppProvider provider;
    // Loading from the start: nothing may be built over the lists before the first load.
    QVERIFY(provider.isLoading());
    QVERIFY(!provider.isDatabaseReady());
    QList<bool> loadingAtNotification;
    connect(&provider, &AppProvider::changed, this,
            [&] { loadingAtNotification << provider.isLoading(); });
    QTRY_COMPARE(loadingAtNotification.size(), 3);
    QCOMPARE(loadingAtNotification, QList<bool>({true, true, false}));
    QVERIFY(provider.isDatabaseReady());
    QCOMPARE(provider.companyInfo().kdvRate, 20.0);
}

void TestAppProvider::recordOperations_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"device", "appointment", "quote", "product", "expense", "sale line",
                          "device transaction", "staff member"})
        QTest::newRow(k) << QString(k);
}

void TestAppProvider::recordOperations() {
    QFETCH(QString, kind);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    const Kind k = kindNamed(kind);
    QSignalSpy spy(provider.get(), &AppProvider::changed);

    k.add(*provider, "1", 1, "Ali");
    QCOMPARE(spy.count(), 1);
    k.add(*provider, "2", 2, "Veli");
    QCOMPARE(spy.count(), 2);
    // Newest first, or name order for products and staff: both put "2" first here.
    QCOMPARE(k.texts(*provider), QStringList({"2:Veli", "1:Ali"}));

    if (k.update) {
        k.update(*provider, "1", "Ayşe");
        QCOMPARE(spy.count(), 3);
        QCOMPARE(k.texts(*provider), QStringList({"2:Veli", "1:Ayşe"}));
    }

    if (!k.addFailure.isEmpty()) {
        const int before = spy.count();
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(std::exception, k.add(*provider, "2", 3, "Tekrar"));
        QCOMPARE(spy.count(), before);
        QCOMPARE(log.startingWith(k.addFailure).size(), 1);
        QCOMPARE(k.texts(*provider).size(), 2);
    }

    k.remove(*provider, "2");
    QCOMPARE(k.texts(*provider).size(), 1);
    QVERIFY(k.texts(*provider).first().startsWith("1:"));
}

void TestAppProvider::refusedWhenDatabaseNotReady() {
    TempDataFolder tmp;
    QDir().mkpath(tmp.dataFolder());
    {
        QFile f(tmp.dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    LogCapture log;
    auto provider = loadedProvider();
    QVERIFY(!provider->isDatabaseReady());
    QCOMPARE(log.startingWith("Error initializing data: ").size(), 1);

    QSignalSpy spy(provider.get(), &AppProvider::changed);
    log.clear();
    Device d;
    d.id = "1";
    try {
        provider->addDevice(d);
        QFAIL("a refused operation must fail");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Veritabanı hazır değil"));
        QCOMPARE(errorText(e), QStringLiteral("Exception: Veritabanı hazır değil"));
    }
    QCOMPARE(log.lines(), QStringList({"Database not ready yet"}));
    QCOMPARE(spy.count(), 0);
    QVERIFY_THROWS_EXCEPTION(AppError, provider->updateCompanyInfo(CompanyInfo()));
    QVERIFY(!provider->getWhatsappTemplate("x").has_value());
    QVERIFY(provider->devices().isEmpty());
}

void TestAppProvider::formFieldOperations() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->addServiceFormField(field("a", "Renk"));
    provider->addServiceFormField(field("b", "Seri"));
    provider->addServiceFormField(field("a", "Renk 2")); // same id: replaced in place
    QCOMPARE(provider->serviceFormSettings().fields.size(), 2);
    QCOMPARE(provider->serviceFormSettings().fields[0].fieldName, QStringLiteral("Renk 2"));
    provider->updateQuoteFormField(field("q", "Süre"));
    QCOMPARE(provider->quoteFormSettings().fields.size(), 1);
    provider->removeServiceFormField("a");
    QCOMPARE(provider->serviceFormSettings().fields.size(), 1);
    QCOMPARE(provider->serviceFormSettings().fields[0].id, QStringLiteral("b"));
    QVERIFY(provider->appointmentFormSettings().fields.isEmpty());

    provider->addProductCategory("Kılıf");
    provider->addProductCategory("Kılıf");
    provider->addProductCategory("Batarya");
    QCOMPARE(provider->productCategories(), QStringList({"Batarya", "Kılıf"}));
    provider->removeProductCategory("Kılıf");
    QCOMPARE(provider->productCategories(), QStringList({"Batarya"}));
}

void TestAppProvider::templatesAndKdv() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    CompanyInfo info;
    info.name = "Usta";
    info.receiptWidthMm = 58;
    provider->updateCompanyInfo(info);

    QSignalSpy spy(provider.get(), &AppProvider::changed);
    provider->setWhatsappTemplate("tamamlandi", "Merhaba {musteri_adi}");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(provider->getWhatsappTemplate("tamamlandi").value_or("-"),
             QStringLiteral("Merhaba {musteri_adi}"));
    QVERIFY(!provider->getReceiptTemplate("tamamlandi").has_value());

    provider->updateKdvRate(10);
    QCOMPARE(provider->companyInfo().kdvRate, 10.0);
    QCOMPARE(provider->companyInfo().name, QStringLiteral("Usta"));
    QCOMPARE(provider->companyInfo().receiptWidthMm, 58.0);
}

void TestAppProvider::staffTakeOver_data() {
    QTest::addColumn<QString>("fieldId");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("staffAlready");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("mixed case id") << "PerSonel" << QStringList{" Ali ", "", "  ", "Veli"} << false
                                   << QStringList{"Ali", "Veli"};
    QTest::newRow("staff already there")
        << "personel" << QStringList{"Ali"} << true << QStringList{"Mevcut"};
    QTest::newRow("no such field") << "usta" << QStringList{"Ali"} << false << QStringList();
    QTest::newRow("no options") << "personel" << QStringList() << false << QStringList();
}

void TestAppProvider::staffTakeOver() {
    QFETCH(QString, fieldId);
    QFETCH(QStringList, options);
    QFETCH(bool, staffAlready);
    QFETCH(QStringList, names);
    TempDataFolder tmp;
    {
        auto provider = loadedProvider();
        provider->addAppointmentFormField(field(
            fieldId,
            {.name = "Personel",
             .type = "dropdown",
             .options = options.isEmpty() ? std::nullopt : std::optional<QStringList>(options)}));
        if (staffAlready) {
            Personnel p;
            p.id = "m";
            p.name = "Mevcut";
            provider->addPersonnel(p);
        }
    }
    auto provider = loadedProvider();
    QStringList got;
    QSet<QString> idsSeen;
    for (const auto& p : provider->personnel()) {
        got << p.name;
        idsSeen.insert(p.id);
        QVERIFY(p.isActive);
    }
    QCOMPARE(got, names);
    QCOMPARE(idsSeen.size(), names.size());
}

void TestAppProvider::resetAfterFailedStart() {
    TempDataFolder tmp;
    QDir().mkpath(tmp.dataFolder());
    {
        QFile f(tmp.dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    auto provider = loadedProvider();
    QVERIFY(!provider->isDatabaseReady());

    LogCapture log;
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    provider->resetAllData();
    QVERIFY(provider->isDatabaseReady());
    QCOMPARE(spy.count(), 1);
    QVERIFY(log.contains("All data reset successfully"));
    QCOMPARE(provider->companyInfo().receiptWidthMm, 80.0);
    QVERIFY(QFileInfo(tmp.imagesFolder()).isDir());

    Device d;
    d.id = "1";
    d.date = at(1);
    provider->addDevice(d);
    QCOMPARE(provider->devices().size(), 1);
}

void TestAppProvider::backupAndRestoreRoundTrip() {
    TempDataFolder tmp;
    QTemporaryDir outside;
    auto provider = loadedProvider();
    Device d;
    d.id = "1";
    d.customerName = "Önce";
    d.date = at(1);
    provider->addDevice(d);
    const QString zip = provider->createBackup(outside.path() + "/yedek.zip");
    QCOMPARE(zip, outside.path() + "/yedek.zip");

    provider->deleteDevice("1");
    d.id = "2";
    d.customerName = "Sonra";
    provider->addDevice(d);

    QSignalSpy spy(provider.get(), &AppProvider::changed);
    provider->restoreBackup(zip);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(provider->devices().size(), 1);
    QCOMPARE(provider->devices().first().customerName, QStringLiteral("Önce"));
}

QTEST_GUILESS_MAIN(TestAppProvider)
#include "test_app_provider.moc"
