#include "database/app_database.h"
#include "providers/app_provider.h"
#include "test_support.h"
#include "utils/app_error.h"

#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

Product productWith(const QString& id, const QString& name, const QString& barcode) {
    Product p;
    p.id = id;
    p.name = name;
    p.category = QStringLiteral("Kalem");
    p.barcode = barcode;
    return p;
}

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
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void barcodeBelongsToOneProduct_data();
    void barcodeBelongsToOneProduct();
};

// A scan finds one product: a barcode that a scan would take for another product's is refused
// (saying whose it is), on adding and on editing, in a batch too; a product keeps its own.
void TestProductBarcodes::barcodeBelongsToOneProduct_data() {
    QTest::addColumn<QString>("stored"); // the barcode of "Kırmızı Kalem", product "1"
    QTest::addColumn<QString>(
        "change"); // "add" a product "3", "edit" product "2", "own" edit of "1"
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("refused");
    const QString code = "8691234567890"; // 869123456789 and its check digit
    QTest::newRow("add, the same code") << code << "add" << code << true;
    QTest::newRow("add, with blanks around") << code << "add"
                                             << " " + code + " " << true;
    QTest::newRow("add, the twelve digits of a stored thirteen") << code << "add"
                                                                 << "869123456789" << true;
    QTest::newRow("add, thirteen digits of a stored twelve") << "869123456789"
                                                             << "add" << code << true;
    QTest::newRow("add, a wrong check digit is another code") << code << "add"
                                                              << "8691234567891" << false;
    QTest::newRow("add, a longer code holding it") << code << "add" << code + "5" << false;
    QTest::newRow("add, another code") << code << "add"
                                       << "8690000000001" << false;
    QTest::newRow("edit, to the other product's code") << code << "edit" << code << true;
    QTest::newRow("edit, another code") << code << "edit"
                                        << "8690000000001" << false;
    QTest::newRow("edit, keeping its own code") << code << "own" << code << false;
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
    provider->addProduct(productWith("2", "Mavi Kalem", "1111111111116"));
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
    QCOMPARE(error, refused ? QStringLiteral("Bu barkod \u201CKırmızı Kalem\u201D ürününde kayıtlı")
                            : QString());
    if (refused) {
        QCOMPARE(barcodesOf(*provider), before);
        QCOMPARE(barcodesOf(*loadedProvider()), before);
    }
    // The lookup the forms ask first says the same, and a product is never its own owner.
    const std::optional<Product> owner =
        provider->productWithBarcode(barcode, change == "add" ? QString("3") : QString("2"));
    QCOMPARE(owner.has_value(), refused || change == "own");
    QCOMPARE(provider->productWithBarcode(stored, "1").has_value(), false);
}

QTEST_MAIN(TestProductBarcodes)
#include "test_product_barcodes.moc"
