#include "builders.h"
#include "database/app_database.h"
#include "database/transaction_scope.h"
#include "providers/app_provider.h"
#include "stored_rows.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace selvano;
using namespace selvano::test;

namespace {

QDateTime at(int day, int hour = 10) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, 0));
}

// Every row the batches below may touch, as stored.
QStringList storedRows() {
    QStringList rows = storedIds("sales_transactions") + storedIds("appointments");
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT id, stock, image_path FROM products ORDER BY id");
    while (q.executeStep())
        rows << QString::fromStdString(q.getColumn(0).getString()) + ":" +
                    QString::number(q.getColumn(1).getInt()) + ":" +
                    QString::fromStdString(q.getColumn(2).getString());
    return rows;
}

// The provider's lists the batches touch, in list order.
QStringList listed(const AppProvider& p) {
    QStringList rows;
    for (const Product& product : p.products())
        rows << "product " + product.id + ":" + QString::number(product.stock);
    for (const SalesTransaction& line : p.salesTransactions())
        rows << "line " + line.id;
    for (const Appointment& a : p.appointments())
        rows << "appointment " + a.id;
    return rows;
}

// A file picked from outside the data folder.
QString pickedFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.path() + "/" + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(f.fileName()));
    return f.fileName();
}

Product product(const QString& id, int stock) {
    return selvano::test::product(
        id, "Ürün " + id,
        {.category = "Aksesuar", .sellPrice = 100, .stock = stock, .barcode = "869" + id});
}

SalesTransaction line(const QString& id, const QString& productId, int day) {
    SalesTransaction s;
    s.id = id;
    s.productId = productId;
    s.productName = "Ürün " + productId;
    s.quantity = 1;
    s.sellPrice = 100;
    s.date = at(day);
    return s;
}

// One write of a batch: "stock:<product>:<new stock>", "rename:<product>:<name>" (stock 4),
// "line:<id>", "sameline:<id>" (a line
// of the moment of the line "old1"), "unline:<id>", "appointment:<id>",
// "move:<id>:<day>:<hour>" (an appointment moved), "unappointment:<id>", "fail" (the caller's
// own code throws) or "nested" (a provider operation called from inside the batch).
void step(AppProvider& provider, AppProvider::Batch& batch, const QString& text, int n) {
    const QStringList parts = text.split(':');
    if (parts[0] == "stock")
        batch.updateProduct(product(parts[1], parts[2].toInt()));
    else if (parts[0] == "line")
        batch.addSalesTransaction(line(parts[1], "p1", 10 + n));
    else if (parts[0] == "sameline")
        batch.addSalesTransaction(line(parts[1], "p2", 1));
    else if (parts[0] == "move")
        batch.updateAppointment(appointment(
            parts[1], "Taşınan", at(parts[2].toInt(), parts[3].toInt()), {.time = "08:00"}));
    else if (parts[0] == "unappointment")
        batch.deleteAppointment(parts[1]);
    else if (parts[0] == "rename") {
        Product renamed = product(parts[1], 4);
        renamed.name = parts[2];
        batch.updateProduct(renamed);
    } else if (parts[0] == "unline")
        batch.deleteSalesTransaction(parts[1]);
    else if (parts[0] == "appointment")
        batch.addAppointment(appointment(parts[1], "Randevu", at(1 + n % 28, 9 + n % 8),
                                         {.time = "09:00", .status = "bekliyor"}));
    else if (parts[0] == "fail")
        throw AppError("Kasa kapalı");
    else if (parts[0] == "nested")
        provider.addDevice(job("d1", "Ara", at(1)));
}

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void scopeKeepsOrDrops_data();
    void scopeKeepsOrDrops();
    void batchKeepsAllOrNothing_data();
    void batchKeepsAllOrNothing();
    void freedPhotosGoOnlyOnceKept_data();
    void freedPhotosGoOnlyOnceKept();
    void storedFileOperations();
};

// A scope keeps its rows only when it and every scope around it commit.
void TestTransactions::scopeKeepsOrDrops_data() {
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("both commit") << true << true << QStringList{"a", "b", "c"};
    QTest::newRow("inner rolled back") << true << false << QStringList{"a", "c"};
    QTest::newRow("outer rolled back") << false << true << QStringList{};
    QTest::newRow("neither commits") << false << false << QStringList{};
}

void TestTransactions::scopeKeepsOrDrops() {
    QFETCH(bool, outerCommits);
    QFETCH(bool, innerCommits);
    QFETCH(QStringList, kept);
    TempDataFolder tmp;
    SQLite::Database& db = AppDatabase::instance().database();
    auto insert = [&](const char* id) {
        SQLite::Statement q(db, "INSERT INTO product_categories (category) VALUES (?)");
        q.bind(1, id);
        q.exec();
    };
    {
        TransactionScope outer(db);
        QVERIFY(!outer.isNested());
        insert("a");
        {
            TransactionScope inner(db);
            QVERIFY(inner.isNested());
            insert("b");
            if (innerCommits)
                inner.commit();
        }
        insert("c");
        if (outerCommits)
            outer.commit();
    }
    QStringList stored;
    SQLite::Statement q(db, "SELECT category FROM product_categories ORDER BY category");
    while (q.executeStep())
        stored << QString::fromStdString(q.getColumn(0).getString());
    QCOMPARE(stored, kept);
    QVERIFY(sqlite3_get_autocommit(db.getHandle()) != 0); // nothing left open

    TransactionScope once(db);
    once.commit();
    QVERIFY_THROWS_EXCEPTION(std::logic_error, once.commit());
}

// The writes of a checkout, an appointment series and a sale deletion are kept together or
// not at all; a kept batch reloads what it touched and notifies once, a dropped one leaves
// the database and the lists exactly as they were and notifies nothing.
void TestTransactions::batchKeepsAllOrNothing_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("error"); // empty: the batch is kept
    QStringList series;
    for (int i = 1; i <= 20; ++i)
        series << QString("appointment:a%1").arg(i, 2, 10, QChar('0'));
    const QString duplicate = "UNIQUE constraint failed: sales_transactions.id";
    QTest::newRow("checkout kept")
        << QStringList{"stock:p1:3", "stock:p2:0", "line:s1", "line:s2"} << QString();
    QTest::newRow("checkout, a duplicate line third")
        << QStringList{"stock:p1:3", "line:s1", "line:s1", "line:s2"} << duplicate;
    QTest::newRow("checkout, the caller fails third")
        << QStringList{"stock:p1:3", "line:s1", "fail", "line:s2"} << "Kasa kapalı";
    QTest::newRow("series of twenty kept") << series << QString();
    QTest::newRow("series, a duplicate third")
        << QStringList{"appointment:a01", "appointment:a02", "appointment:a01"}
        << "UNIQUE constraint failed: appointments.id";
    QTest::newRow("sale deletion kept") << QStringList{"unline:old1", "unline:old2"} << QString();
    // Rows of one moment list in the order they were stored, after the rows stored before.
    QTest::newRow("checkout at the moment of an earlier line")
        << QStringList{"stock:p2:0", "sameline:s1", "sameline:s2", "sameline:s3"} << QString();
    QTest::newRow("a line deleted, another of its moment added")
        << QStringList{"unline:old1", "sameline:s1", "line:s2"} << QString();
    QTest::newRow("appointments moved onto each other's moments")
        << QStringList{"appointment:a01", "move:a00:1:9", "move:a01:1:10", "appointment:a02"}
        << QString();
    // A renamed product may move in the name order: the products load whole.
    QTest::newRow("a product renamed in a checkout")
        << QStringList{"stock:p1:3", "rename:p2:Aaa Kılıf", "line:s1"} << QString();
    QTest::newRow("an appointment moved, another deleted")
        << QStringList{"appointment:a01", "appointment:a02", "move:a00:3:9", "unappointment:a01"}
        << QString();
    QTest::newRow("sale deletion, the caller fails third")
        << QStringList{"unline:old1", "unline:old2", "fail"} << "Kasa kapalı";
    QTest::newRow("an operation from inside refused third")
        << QStringList{"line:s1", "unline:old1", "nested"}
        << "an operation was called inside runInTransaction";
}

void TestTransactions::batchKeepsAllOrNothing() {
    QFETCH(QStringList, steps);
    QFETCH(QString, error);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->addProduct(product("p1", 5));
    provider->addProduct(product("p2", 1));
    provider->addSalesTransaction(line("old1", "p1", 1));
    provider->addSalesTransaction(line("old2", "p2", 2));
    provider->addAppointment(appointment("a00", "Önceki", at(1), {.time = "08:00"}));
    const QStringList rowsBefore = storedRows();
    const QStringList listedBefore = listed(*provider);

    LogCapture log;
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    QString thrown;
    try {
        provider->runInTransaction("Error completing sale: ", [&](AppProvider::Batch& batch) {
            for (int i = 0; i < steps.size(); ++i)
                step(*provider, batch, steps[i], i);
        });
    } catch (const std::exception& e) {
        thrown = errorText(e);
    }

    // A kept batch reads back only its rows' moments, never the whole sale or appointment
    // list, and only the products it updated unless it renamed one.
    const QStringList wholeLoads = log.startingWith("Loaded ");
    const bool renames = !steps.filter(QRegularExpression("^rename:")).isEmpty();
    auto fresh = loadedProvider(); // what the database holds now, as a full load lists it
    if (error.isEmpty()) {
        QCOMPARE(wholeLoads.filter("sales transactions"), QStringList());
        QCOMPARE(wholeLoads.filter("appointments"), QStringList());
        QCOMPARE(wholeLoads.filter("products").size(), renames ? 1 : 0);
        QCOMPARE(thrown, QString());
        QCOMPARE(spy.count(), 1);
        QVERIFY(storedRows() != rowsBefore);
        QCOMPARE(listed(*provider), listed(*fresh));
        QVERIFY(log.startingWith("Error completing sale: ").isEmpty());
    } else {
        QCOMPARE(thrown, error);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(storedRows(), rowsBefore);
        QCOMPARE(listed(*provider), listedBefore);
        QCOMPARE(listed(*fresh), listedBefore);
        QCOMPARE(log.startingWith("Error completing sale: "),
                 QStringList{"Error completing sale: " + error});
    }
    // The provider takes operations again afterwards.
    provider->addSalesTransaction(line("after", "p1", 20));
    QCOMPARE(provider->salesTransactions().first().id, QStringLiteral("after"));
}

// A product photo that a batch frees is deleted only once the batch is kept: a dropped batch
// leaves the stored row pointing at a file that is still there.
void TestTransactions::freedPhotosGoOnlyOnceKept_data() {
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << true;
    QTest::newRow("dropped") << false;
}

void TestTransactions::freedPhotosGoOnlyOnceKept() {
    QFETCH(bool, kept);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    QTemporaryDir picked;
    const QString source = pickedFile(picked, "urun.png", "png");
    Product withPhoto = product("p1", 5);
    withPhoto.imagePath = provider->saveImageFile(source);
    provider->addProduct(withPhoto);
    QVERIFY(QFile::exists(*withPhoto.imagePath));

    try {
        provider->runInTransaction("Error updating products: ", [&](AppProvider::Batch& batch) {
            batch.updateProduct(withPhoto.copyWith({.imagePath = QString()}));
            if (!kept)
                throw AppError("Vazgeçildi");
        });
    } catch (const AppError&) {
    }
    QCOMPARE(QFile::exists(*withPhoto.imagePath), !kept);
    QCOMPARE(provider->products().first().imagePath == withPhoto.imagePath, !kept);
}

// Copies and deletions of stored files go through the provider like every other write: a
// failure is logged after the operation's text and passed on, and nothing is notified.
void TestTransactions::storedFileOperations() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    QSignalSpy spy(provider.get(), &AppProvider::changed);
    QTemporaryDir picked;
    const QString source = pickedFile(picked, "belge.pdf", "%PDF");
    const QString document = provider->saveStoredFile(source);
    QVERIFY(document.startsWith(tmp.filesFolder() + "/documents/document_"));
    const QString logo = provider->saveCompanyLogoFile(source);
    QCOMPARE(logo, tmp.imagesFolder() + "/company_logo.jpg");
    provider->deleteStoredFile(document);
    QVERIFY(!QFile::exists(document));
    provider->deleteStoredFile(source); // outside the files folder: left alone
    QVERIFY(QFile::exists(source));

    LogCapture log;
    QVERIFY_THROWS_EXCEPTION(AppError, provider->saveImageFile(picked.path() + "/yok.png"));
    const QStringList lines = log.startingWith("Error saving image: ");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("Resim kaydedilemedi: "), qPrintable(lines.first()));
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestTransactions)
#include "test_transactions.moc"
