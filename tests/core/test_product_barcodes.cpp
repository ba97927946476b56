/*
 * Checks the barcode rules the product provider keeps: a code that a scan would take for another
 * product's is refused on add, edit and batch edit, while a product keeps its own code. Each test
 * starts a provider on a temporary data folder, writes products through it, catches the AppError a
 * refusal throws and compares its message, then rereads what was stored through a fresh provider.
 * The lookup productWithBarcode, the scan search findProductByScan and sameBarcode are checked to
 * agree on what counts as one code, including twelve digits against the same digits with a check
 * digit. Two products sharing a code are made by writing rows straight into the database, so their
 * edits can be checked to go through.
 */
#include "builders.h"
#include "database/app_database.h"
#include "providers/app_provider.h"
#include "services/ean13.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// Every product built here has the same category, so rows differ only by id, name and barcode.
Product productWith(const QString& id, const QString& name, const QString& barcode) {
    return product(id, name, {.category = QStringLiteral("Kalem"), .barcode = barcode});
}

// Flattens the provider's list into "id=barcode" strings in the provider's own order, so a before
// and after compare with one QCOMPARE and a failure prints both lists.
QStringList barcodesOf(const AppProvider& provider) {
    QStringList r;
    for (const Product& p : provider.products())
        r << p.id + "=" + p.barcode;
    return r;
}

} // namespace

class TestProductBarcodes : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths lookups to Qt's test locations, so no run touches the user's
    // own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void barcodeBelongsToOneProduct_data();
    void barcodeBelongsToOneProduct();
    void twinsOfAnOlderFileKeepTheirCode_data();
    void twinsOfAnOlderFileKeepTheirCode();
    void barcodeIsStoredTrimmed_data();
    void barcodeIsStoredTrimmed();
    void takenCodeIsWhatAScanFinds_data();
    void takenCodeIsWhatAScanFinds();
};

// A scan finds one product: a barcode that a scan would take for another product's is refused
// (saying whose it is), on adding and on editing, in a batch too; a product keeps its own.
void TestProductBarcodes::barcodeBelongsToOneProduct_data() {
    QTest::addColumn<QString>("stored"); // the barcode of "Kırmızı Kalem", product "1"
    QTest::addColumn<QString>(
        "change"); // "add" a product "3", "edit" product "2", "own" edit of "1"
    QTest::addColumn<QString>("barcode");
    // True when the change must throw an AppError naming product "1", false when it must go
    // through.
    QTest::addColumn<bool>("refused");
    const QString code = "8691234567890"; // 869123456789 and its check digit
    QTest::newRow("add, the same code") << code << "add" << code << true;
    QTest::newRow("add, with blanks around") << code << "add"
                                             << " " + code + " " << true;
    // Twelve digits and the same digits with a check digit count as one code, in either direction;
    // the next row checks the other way round.
    QTest::newRow("add, the twelve digits of a stored thirteen") << code << "add"
                                                                 << "869123456789" << true;
    QTest::newRow("add, thirteen digits of a stored twelve") << "869123456789"
                                                             << "add" << code << true;
    // One digit off in the check position, or one digit more, makes a different code, so it is
    // accepted.
    QTest::newRow("add, a wrong check digit is another code") << code << "add"
                                                              << "8691234567891" << false;
    QTest::newRow("add, a longer code holding it") << code << "add" << code + "5" << false;
    QTest::newRow("add, another code") << code << "add"
                                       << "8690000000001" << false;
    QTest::newRow("edit, to the other product's code") << code << "edit" << code << true;
    QTest::newRow("edit, another code") << code << "edit"
                                        << "8690000000001" << false;
    QTest::newRow("edit, keeping its own code") << code << "own" << code << false;
    // The same refusal must come from inside runInTransaction.
    QTest::newRow("batch edit, to the other product's code") << code << "batch" << code << true;
}

void TestProductBarcodes::barcodeBelongsToOneProduct() {
    QFETCH(QString, stored);
    QFETCH(QString, change);
    QFETCH(QString, barcode);
    QFETCH(bool, refused);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->addProduct(productWith("1", "Kırmızı Kalem", stored));
    // Product "2" holds an unrelated code, so the "edit" and "batch" rows move it onto product
    // "1"'s code.
    provider->addProduct(productWith("2", "Mavi Kalem", "1111111111116"));
    // Taken after both adds, so a refused change must leave exactly these two entries.
    const QStringList before = barcodesOf(*provider);

    QString error;
    try {
        if (change == "add")
            provider->addProduct(productWith("3", "Yeşil Kalem", barcode));
        else if (change == "edit")
            provider->updateProduct(productWith("2", "Mavi Kalem", barcode));
        else if (change == "own")
            provider->updateProduct(productWith("1", "Kırmızı Kalem 2", barcode));
        else
            provider->runInTransaction("Error updating products: ", [&](AppProvider::Batch& b) {
                b.updateProduct(productWith("2", "Mavi Kalem", barcode));
            });
    } catch (const AppError& e) {
        error = e.message();
    }
    // The message names the product holding the code; even from the batch it is the bare refusal,
    // without the "Error updating products: " text passed to runInTransaction.
    QCOMPARE(error, refused ? QStringLiteral("Bu barkod \u201CKırmızı Kalem\u201D ürününde kayıtlı")
                            : QString());
    if (refused) {
        QCOMPARE(barcodesOf(*provider), before);
        // A second provider rereads the stored data, showing the refused write was not saved
        // either, not only kept out of the list in memory.
        QCOMPARE(barcodesOf(*loadedProvider()), before);
    }
    // The lookup the forms ask first says the same, and a product is never its own owner.
    const std::optional<Product> owner =
        provider->productWithBarcode(barcode, change == "add" ? QString("3") : QString("2"));
    QCOMPARE(owner.has_value(), refused || change == "own");
    // Asked as product "1" about its own stored code, nothing comes back, since each accepted
    // change left that code with product "1" alone.
    QCOMPARE(provider->productWithBarcode(stored, "1").has_value(), false);
}

// A file from before a code was refused to a second product may hold two with one code: each
// keeps its code through any edit (a price, its name, its code written with its check digit,
// a checkout's stock), while another product is still refused that code.
void TestProductBarcodes::twinsOfAnOlderFileKeepTheirCode_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("barcode"); // the changed product's barcode
    QTest::addColumn<bool>("refused");
    const QString code = "8691234567890";
    QTest::newRow("the first twin's price") << "edit 1" << code << false;
    QTest::newRow("the second twin's price") << "edit 2"
                                             << "869123456789" << false;
    QTest::newRow("the second twin's code with its check digit") << "edit 2" << code << false;
    QTest::newRow("the first twin's code with blanks") << "edit 1"
                                                       << " " + code + " " << false;
    QTest::newRow("both twins' stock in one checkout") << "batch" << code << false;
    QTest::newRow("the first twin to a new code") << "edit 1"
                                                  << "8690000000001" << false;
    QTest::newRow("a third product to the twins' code") << "edit 3" << code << true;
    QTest::newRow("a new product with the twins' code") << "add" << code << true;
}

void TestProductBarcodes::twinsOfAnOlderFileKeepTheirCode() {
    QFETCH(QString, change);
    QFETCH(QString, barcode);
    QFETCH(bool, refused);
    const QString code = "8691234567890";
    TempDataFolder tmp;
    auto provider = loadedProvider();
    // Product "3" gets stock 4, the same as the two raw rows, so the checkout row can expect 3 for
    // all of them.
    Product third = productWith("3", "Mavi Kalem", "1111111111116");
    third.stock = 4;
    provider->addProduct(third);
    // The rows go straight into the table because the provider would refuse the second; one holds
    // thirteen digits, the other the twelve without the check digit.
    AppDatabase::instance().database().exec(
        "INSERT INTO products (id, name, category, buy_price, sell_price, stock, barcode) VALUES "
        "('1', 'Kırmızı Kalem', 'Kalem', 5, 10, 4, '8691234567890'), "
        "('2', 'Siyah Kalem', 'Kalem', 5, 10, 4, '869123456789')");
    // The raw insert is not in the provider's list until it reloads.
    provider->loadAllData();
    QCOMPARE(provider->products().size(), 3);

    // Builds the changed product under its existing name with the row's barcode and a new sell
    // price, so the reread can check the edit was stored.
    auto changed = [&](const QString& id) {
        Product p = productWith(id,
                                id == "1"   ? "Kırmızı Kalem"
                                : id == "2" ? "Siyah Kalem"
                                            : "Mavi Kalem",
                                barcode);
        p.sellPrice = 12.5;
        return p;
    };
    QString error;
    try {
        if (change == "add")
            provider->addProduct(changed("4"));
        else if (change == "batch")
            provider->runInTransaction("Error updating products: ", [&](AppProvider::Batch& b) {
                const QList<Product> all = provider->products(); // a write reloads the list
                // Each product, twins included, is written back with its own barcode and one less
                // in stock: 4 becomes 3.
                for (const Product& p : all)
                    b.updateProduct(p.copyWith({.stock = p.stock - 1}));
            });
        else
            provider->updateProduct(changed(change.mid(5)));
    } catch (const AppError& e) {
        error = e.message();
    }
    // Although "Siyah Kalem" shares the code, the refusal names "Kırmızı Kalem".
    QCOMPARE(error, refused ? QStringLiteral("Bu barkod \u201CKırmızı Kalem\u201D ürününde kayıtlı")
                            : QString());
    const auto reread = loadedProvider();
    if (refused) {
        // A refused add leaves the three products.
        QCOMPARE(reread->products().size(), 3);
    } else if (change.startsWith("edit")) {
        const QString id = change.mid(5);
        for (const Product& p : reread->products())
            if (p.id == id) {
                QCOMPARE(p.sellPrice, 12.5);
                // The stored barcode is the typed one without blanks, so the twelve-digit twin
                // edited to thirteen digits keeps the new form.
                QCOMPARE(p.barcode, barcode.trimmed());
            }
    } else {
        QStringList stocks;
        for (const Product& p : reread->products())
            stocks << p.id + "=" + QString::number(p.stock);
        // Sorted so the check does not depend on the reread's order.
        stocks.sort();
        QCOMPARE(stocks, (QStringList{"1=3", "2=3", "3=3"}));
    }
    // What the stock forms ask first says the same: a twin's own code is not taken from it.
    if (!sameBarcode(barcode, code))
        return; // the first twin has another code now
    // Asked as either twin, the code is not taken even though the other twin holds it; asked as
    // product "3", it is, and the match is "Kırmızı Kalem".
    QCOMPARE(provider->productWithBarcode(code, "1").has_value(), false);
    QCOMPARE(provider->productWithBarcode(code, "2").has_value(), false);
    QCOMPARE(provider->productWithBarcode(code, "3")->name, QStringLiteral("Kırmızı Kalem"));
}

// Blanks around a typed code are no part of it: it is stored without them, so its label draws.
void TestProductBarcodes::barcodeIsStoredTrimmed_data() {
    QTest::addColumn<QString>("change"); // "add" or "edit"
    QTest::addColumn<QString>("typed");
    QTest::newRow("added with blanks") << "add"
                                       << " 869123456789 ";
    // QString::trimmed strips tabs and line breaks too, not only spaces.
    QTest::newRow("edited with a tab and a line break") << "edit"
                                                        << "\t8691234567890\n";
    QTest::newRow("edited with blanks before") << "edit"
                                               << "   869123456789";
}

void TestProductBarcodes::barcodeIsStoredTrimmed() {
    QFETCH(QString, change);
    QFETCH(QString, typed);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    if (change == "add") {
        provider->addProduct(productWith("1", "Kalem", typed));
    } else {
        // Edit rows start from an unrelated code so the update really changes the barcode.
        provider->addProduct(productWith("1", "Kalem", "1111111111116"));
        provider->updateProduct(productWith("1", "Kalem", typed));
    }
    // Reread from the database; section('=', 1) keeps what follows the id, e.g. "1=869123456789"
    // gives "869123456789".
    const QString stored = barcodesOf(*loadedProvider()).first().section('=', 1);
    QCOMPARE(stored, typed.trimmed());
    // The stored form, twelve or thirteen digits, must still give an EAN-13 symbol.
    QVERIFY(Ean13Symbol::fromBarcode(stored));
}

// Whatever the stock page calls the same code (refusing it to a second product), a scan finds
// the product by, and the other way round.
void TestProductBarcodes::takenCodeIsWhatAScanFinds_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("other"); // typed for a second product, or scanned
    QTest::addColumn<bool>("same");
    QTest::newRow("the same code") << "8691234567890"
                                   << "8691234567890" << true;
    QTest::newRow("the twelve digits of a stored thirteen") << "8691234567890"
                                                            << "869123456789" << true;
    QTest::newRow("the thirteen digits of a stored twelve") << "869123456789"
                                                            << "8691234567890" << true;
    QTest::newRow("blanks around") << "869123456789"
                                   << "  869123456789 " << true;
    QTest::newRow("a wrong check digit") << "869123456789"
                                         << "8691234567891" << false;
    QTest::newRow("a longer code") << "8691234567890"
                                   << "86912345678905" << false;
    // Eleven digits are neither the twelve nor the thirteen, so a shorter prefix does not match.
    QTest::newRow("part of the code") << "8691234567890"
                                      << "86912345678" << false;
    // Codes that are not all digits are compared as written: the same letters in another case are
    // a different code.
    QTest::newRow("letters, same case") << "ABC-12"
                                        << "ABC-12" << true;
    QTest::newRow("letters, other case") << "ABC-12"
                                         << "abc-12" << false;
}

void TestProductBarcodes::takenCodeIsWhatAScanFinds() {
    QFETCH(QString, stored);
    QFETCH(QString, other);
    QFETCH(bool, same);
    TempDataFolder tmp;
    auto provider = loadedProvider();
    provider->addProduct(productWith("1", "Kalem", stored));
    // With no asking product the lookup sees every product; all three checks must give the same
    // answer for each row.
    QCOMPARE(provider->productWithBarcode(other).has_value(), same);
    QCOMPARE(findProductByScan(provider->products(), other).has_value(), same);
    QCOMPARE(sameBarcode(stored, other), same);
}

// QTEST_MAIN makes the application object and runs the slots; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestProductBarcodes)
#include "test_product_barcodes.moc"
