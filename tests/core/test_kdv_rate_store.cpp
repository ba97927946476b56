/*
 * Checks that updateKdvRate writes the new rate into the company_info row with id 1 and keeps
 * whatever else that row holds, and that it leaves the row alone when the provider could not read
 * it. Each case works in a fresh TempDataFolder and stores a known company through
 * updateCompanyInfo. It can then change the table behind the provider's back with raw SQL before
 * comparing the row as SQLite reports it.
 */
#include "database/app_database.h"
#include "providers/app_provider.h"
#include "stored_rows.h"
#include "test_support.h"

#include <QtTest>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace selvano;
using namespace selvano::test;

namespace {

// "name=Usta Servis kdv_rate=18.0 ..." as SQLite holds the row, or "<no row>".
QString storedRow() {
    // typeof(tax_info) reports the storage class instead of the value, so a value of the wrong
    // kind shows up by its kind. The numeric columns come back as text such as 58.0, which is why
    // the expected rows write every width with a decimal point.
    SQLite::Statement query(AppDatabase::instance().database(),
                            "SELECT name, logo, typeof(tax_info), kdv_rate, receipt_width_mm, "
                            "barcode_width_mm, barcode_height_mm FROM company_info WHERE id = 1");
    if (!query.executeStep())
        return QStringLiteral("<no row>");
    QStringList parts;
    for (int i = 0; i < query.getColumnCount(); ++i)
        parts << QString::fromUtf8(query.getColumnName(i)) + QLatin1Char('=') +
                     QString::fromStdString(query.getColumn(i).getString());
    return parts.join(QLatin1Char(' '));
}

CompanyInfo storedCompany() {
    CompanyInfo info;
    info.name = QStringLiteral("Usta Servis");
    info.logo = QStringLiteral("/logo.png");
    info.taxInfo = QStringLiteral("Kadıköy VD");
    info.receiptWidthMm = 58;
    info.barcodeWidthMm = 40;
    info.barcodeHeightMm = 25;
    return info;
}

} // namespace

// The sales page's "Onayla" stores a new KDV rate into the company row.
class TestKdvRateStore : public QObject {
    Q_OBJECT

private slots:
    void rateGoesIntoTheStoredRow_data();
    void rateGoesIntoTheStoredRow();
    void unreadableRowIsNotOverwritten();
};

void TestKdvRateStore::rateGoesIntoTheStoredRow_data() {
    QTest::addColumn<QString>("before"); // what happens to the row after the state read it
    QTest::addColumn<QString>("row");
    QTest::newRow("row as the state read it")
        << ""
        << "name=Usta Servis logo=/logo.png typeof(tax_info)=text kdv_rate=18.0 "
           "receipt_width_mm=58.0 barcode_width_mm=40.0 barcode_height_mm=25.0";
    QTest::newRow("row changed since")
        << "UPDATE company_info SET name = 'Yeni Ad', receipt_width_mm = 80 WHERE id = 1"
        << "name=Yeni Ad logo=/logo.png typeof(tax_info)=text kdv_rate=18.0 "
           "receipt_width_mm=80.0 barcode_width_mm=40.0 barcode_height_mm=25.0";
    // With the row deleted, the expected row has an empty name and logo and widths that differ
    // from storedCompany's. The rate therefore lands in a fresh row and is not written back over
    // the provider's in-memory copy.
    QTest::newRow("no row stored")
        << "DELETE FROM company_info"
        << "name= logo= typeof(tax_info)=text kdv_rate=18.0 receipt_width_mm=80.0 "
           "barcode_width_mm=60.0 barcode_height_mm=40.0";
}

void TestKdvRateStore::rateGoesIntoTheStoredRow() {
    QFETCH(QString, before);
    QFETCH(QString, row);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->updateCompanyInfo(storedCompany());
    if (!before.isEmpty())
        execSql(before.toUtf8().constData());

    provider->updateKdvRate(18);
    QCOMPARE(storedRow(), row);
    QCOMPARE(provider->companyInfo().kdvRate, 18.0);
    // A freshly loaded provider must see the same name as this one, so the in-memory company has
    // to match the database after the update. In the second row that means the provider took up
    // Yeni Ad, which was written behind its back.
    QCOMPARE(provider->companyInfo().name, loadedProvider()->companyInfo().name);
}

void TestKdvRateStore::unreadableRowIsNotOverwritten() {
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->updateCompanyInfo(storedCompany());
    // A value of the wrong kind makes the row unreadable: the state stands on defaults.
    execSql("UPDATE company_info SET tax_info = X'00' WHERE id = 1");
    provider->loadAllData();
    QCOMPARE(provider->companyInfo().name, QString());
    const QString row = storedRow();

    LogCapture log;
    // The update must throw, the row must read back exactly as before, and an error line must be
    // logged. kdv_rate=20.0 is the rate left by updateCompanyInfo, because storedCompany never
    // sets kdvRate.
    QVERIFY_THROWS_EXCEPTION(std::exception, provider->updateKdvRate(18));
    QCOMPARE(storedRow(), row);
    QVERIFY(row.contains(QStringLiteral("name=Usta Servis")));
    QVERIFY(row.contains(QStringLiteral("kdv_rate=20.0")));
    QVERIFY2(!log.startingWith(QStringLiteral("Error updating KDV rate: ")).isEmpty(),
             qPrintable(log.lines().join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestKdvRateStore)
#include "test_kdv_rate_store.moc"
