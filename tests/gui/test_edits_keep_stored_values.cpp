/*
 * Checks that saving an edit dialog writes only the input that was changed, and that any stored
 * value the dialog reads differently (a NULL, an empty text, a blob, an integer) stays as it was.
 * It also checks that emptying a required input refuses the save. Each case builds a fresh Shop,
 * rewrites one table so a column takes any value, and puts the odd value in with raw SQL. It then
 * reloads the provider so the dialog opens over that value. Next it types through the real widgets
 * and clicks "Kaydet". Finally it reads the row back through SQLite's typeof and quote, so a NULL
 * can be told from an empty text and an integer from a real.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "screens/pages/stock/product_edit_dialog.h"
#include "stored_rows.h"
#include "test_support.h"
#include "widgets/message_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

const QDateTime kDay(QDate(2026, 5, 4), QTime(10, 0));

// The table as another program or an older copy may have made it: the column without its type
// and its NOT NULL, so that it holds any value as given (a NULL, an integer price).
void loosen(const QString& table, const QString& column) {
    // Reads the table's own CREATE TABLE statement back from sqlite_master, so the rebuilt copy
    // keeps every other column, key and constraint.
    QString sql =
        storedText("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
    // Only a column written as its name, one type word and NOT NULL is loosened; for example
    // "barcode TEXT NOT NULL" becomes just "barcode", which has no type affinity, so SQLite stores
    // each value in the class it is given.
    sql.replace(QRegularExpression("\\b" + column + " \\w+ NOT NULL"), column);
    // The name may be bare or double-quoted; either way the statement now creates loose_copy, so
    // the original can still be read from while the copy fills.
    sql.replace(QRegularExpression("^CREATE TABLE (\\w+|\"\\w+\")"), "CREATE TABLE loose_copy");
    // Copy, drop and rename run as one batch in this order. The rows exist under the old name
    // until the drop, and the table ends under its old name for the provider's later queries.
    execSql(sql + "; INSERT INTO loose_copy SELECT * FROM " + table + "; DROP TABLE " + table +
            "; ALTER TABLE loose_copy RENAME TO " + table);
}

// A column as stored: its kind and its bytes as text ("integer:-1", "null:").
QString storedValue(const QString& table, const QString& column) {
    // coalesce turns a NULL's missing text into '', so a NULL reads "null:" and can't be mistaken
    // for an empty text, which reads "text:". A blob is cast to its bytes as text, for example
    // "blob:8690".
    return storedText("SELECT typeof(" + column + ") || ':' || coalesce(CAST(" + column +
                      " AS TEXT), '') FROM " + table);
}

// Any record name other than "job" or "quote" maps to the products table.
QString tableOf(const QString& record) {
    if (record == "job")
        return "devices";
    return record == "quote" ? "quotes" : "products";
}

// A shop of one job, one quote and one product, as the program stores them.
struct Shop {
    // Members are built top to bottom: the temporary folder first, then the fake platform, then
    // the provider loaded over them.
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    QWidget window;

    Shop() {
        provider->addDevice(job("d1", "Ayşe", kDay, {.phone = "05321112233"}));
        provider->addQuote(quote("q1", "Ali", kDay,
                                 {.phone = "05324445566",
                                  .service = "Ekran değişimi",
                                  .extra = extras("fee=100;partPrice=40")}));
        provider->addProductCategory("Kılıf");
        provider->addProduct(product("p1", "Kablo",
                                     {.category = "Kılıf",
                                      .buyPrice = 10,
                                      .sellPrice = 15,
                                      .stock = 7,
                                      .barcode = "8690000000011"}));
        window.resize(1000, 800);
        // The window owns the bar; it is there so the dialogs' messages have a bar to report to,
        // which the tests read back through MessageBar::lastMessage.
        new MessageBar(&window);
        window.show();
    }
    ~Shop() {
        // Runs before any member is destroyed, so the provider and the database connection are
        // gone before the temporary folder holding the file is removed.
        provider.reset();
        AppDatabase::instance().closeDatabase();
    }

    // The record's edit dialog, over the record the provider holds now.
    EditDialogFrame* openEdit(const QString& record) {
        EditDialogFrame* dialog = nullptr;
        if (record == "job")
            dialog = new ServiceEditDialog(*provider, provider->devices().first(),
                                           provider->serviceFormSettings().fields, &window);
        else if (record == "quote")
            dialog = new QuoteEditDialog(*provider, provider->quotes().first(), &window);
        else
            dialog = new ProductEditDialog(*provider, provider->products().first(),
                                           provider->productCategories(), &window);
        // Closing deletes the dialog, so a QPointer to it turns null on a successful save; this is
        // what the tests wait for.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }
};

// Select all and one Backspace empty the input as a user would; an empty text leaves it empty,
// which is how the refusal test blanks an input.
void retype(QLineEdit* input, const QString& text) {
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Backspace);
    if (!text.isEmpty())
        typeText(input, text);
}

} // namespace

class TestEditsKeepStoredValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void editStoresOnlyWhatChanged_data();
    void editStoresOnlyWhatChanged();
    void emptiedInputIsRefusedWithItsReason_data();
    void emptiedInputIsRefusedWithItsReason();
};

// A row holding a value its reader maps onto another (a flag of -1, a NULL status, an integer
// price) or one it cannot show (a barcode or category that is NULL, empty or a blob): an edit of
// another input stores that input and leaves the odd value as it was stored.
void TestEditsKeepStoredValues::editStoresOnlyWhatChanged_data() {
    QTest::addColumn<QString>("record"); // "job", "quote" or "product"
    QTest::addColumn<QString>("column"); // the column left untouched
    QTest::addColumn<QString>("odd");    // the value it is given, as SQL
    QTest::addColumn<QString>("kept");   // what it holds after the edit
    QTest::addColumn<QString>("input");  // the input typed into
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("changed");  // an SQL expression of the changed value
    QTest::addColumn<QString>("expected"); // its stored text
    QTest::addColumn<QString>("saved");    // the success message

    const QString phone = "editPhoneInput";
    const QString jobSaved = "Hizmet kaydı güncellendi";
    QTest::newRow("job, warranty -1") << "job"
                                      << "warranty"
                                      << "-1"
                                      << "integer:-1" << phone << "05329998877"
                                      << "phone"
                                      << "05329998877" << jobSaved;
    QTest::newRow("job, warranty 2") << "job"
                                     << "warranty"
                                     << "2"
                                     << "integer:2" << phone << "05329998877"
                                     << "phone"
                                     << "05329998877" << jobSaved;
    QTest::newRow("job, status NULL") << "job"
                                      << "status"
                                      << "NULL"
                                      << "null:" << phone << "05329998877"
                                      << "phone"
                                      << "05329998877" << jobSaved;

    // The fee lives inside the quote's JSON extra_fields, so the changed value is read with
    // json_extract rather than as a column.
    const QString fee = "json_extract(extra_fields, '$.fee')";
    QTest::newRow("quote, status NULL") << "quote"
                                        << "status"
                                        << "NULL"
                                        << "null:"
                                        << "editFeeInput"
                                        << "150" << fee << "150.00"
                                        << "Teklif güncellendi";
    QTest::newRow("quote, service NULL") << "quote"
                                         << "service"
                                         << "NULL"
                                         << "null:"
                                         << "editFeeInput"
                                         << "150" << fee << "150.00"
                                         << "Teklif güncellendi";

    const QString price = "editSellPriceInput";
    const QString productSaved = "Ürün güncellendi";
    const struct {
        const char* name;
        const char* column;
        const char* odd;
        const char* kept;
    } productOddities[] = {
        {"barcode NULL", "barcode", "NULL", "null:"},
        {"barcode empty", "barcode", "''", "text:"},
        {"barcode a blob", "barcode", "CAST('8690' AS BLOB)", "blob:8690"},
        {"category NULL", "category", "NULL", "null:"},
        {"category empty", "category", "''", "text:"},
        {"category a blob", "category", "CAST('Kılıf' AS BLOB)", "blob:Kılıf"},
        {"buy price an integer", "buy_price", "10", "integer:10"},
    };
    // Each product oddity is checked by changing the sell price: "19,90" with a comma is stored as
    // the real 19.9.
    for (const auto& o : productOddities)
        QTest::newRow(qPrintable(QStringLiteral("product, ") + o.name))
            << "product" << o.column << o.odd << o.kept << price << "19,90"
            << "sell_price"
            << "19.9" << productSaved;
    // The odd value itself typed over: the new one is written.
    QTest::newRow("product, barcode NULL, a code typed") << "product"
                                                         << "category"
                                                         << "NULL"
                                                         << "null:"
                                                         << "editBarcodeInput"
                                                         << "8690000000028"
                                                         << "barcode"
                                                         << "8690000000028" << productSaved;
}

// Every row starts from a new Shop, so no odd value from an earlier row is left in the database.
void TestEditsKeepStoredValues::editStoresOnlyWhatChanged() {
    QFETCH(QString, record);
    QFETCH(QString, column);
    QFETCH(QString, odd);
    QFETCH(QString, kept);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, changed);
    QFETCH(QString, expected);
    QFETCH(QString, saved);
    Shop shop;
    const QString table = tableOf(record);
    // The kept column is loosened first, so the odd value, for example a NULL in a NOT NULL
    // column, can be written at all.
    loosen(table, column);
    // When the barcode itself is typed into, its column is loosened and set to NULL as well, so
    // the typed code replaces a NULL while the category's NULL must stay.
    if (input == "editBarcodeInput")
        loosen(table, "barcode");
    // No WHERE clause is needed: the table holds the one row the Shop stored, as the count below
    // confirms.
    execSql("UPDATE " + table + " SET " + column + " = " + odd);
    if (input == "editBarcodeInput")
        execSql("UPDATE products SET barcode = NULL");
    // The provider reloads from the database, so the dialog is built from the odd stored value and
    // not from the copy held since the Shop was made.
    shop.provider->loadAllData();
    QCOMPARE(storedCount(table.toStdString()), 1);

    QPointer<EditDialogFrame> dialog = shop.openEdit(record);
    retype(dialog->findChild<QLineEdit*>(input), typed);
    // Clearing first means the message compared below can only come from this save.
    MessageBar::clearLastMessage();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Waits for the dialog to be deleted on close, which happens only when the save was taken.
    QTRY_VERIFY(!dialog);
    QCOMPARE(MessageBar::lastMessage().text, saved);
    QCOMPARE(storedText("SELECT CAST(" + changed + " AS TEXT) FROM " + table), expected);
    // The untouched column must keep both its storage class and its bytes, for example
    // "integer:10" and not "real:10.0" for an integer buy price.
    QCOMPARE(storedValue(table, column), kept);
}

// An input the user empties cannot be stored empty: "Kaydet" says why under it and in the
// message bar, and nothing is stored, the product's odd values included.
void TestEditsKeepStoredValues::emptiedInputIsRefusedWithItsReason_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("again"); // typed once refused
    QTest::newRow("name") << "editNameInput"
                          << "Ürün Adı boş bırakılamaz"
                          << "Kablo";
    QTest::newRow("buy price") << "editBuyPriceInput"
                               << "Alış Fiyatı boş bırakılamaz"
                               << "10";
    QTest::newRow("sell price") << "editSellPriceInput"
                                << "Satış Fiyatı boş bırakılamaz"
                                << "19,90";
    QTest::newRow("stock") << "editStockInput"
                           << "Stok boş bırakılamaz"
                           << "7";
}

void TestEditsKeepStoredValues::emptiedInputIsRefusedWithItsReason() {
    QFETCH(QString, input);
    QFETCH(QString, reason);
    QFETCH(QString, again);
    Shop shop;
    loosen("products", "barcode");
    execSql("UPDATE products SET barcode = NULL");
    shop.provider->loadAllData();
    // quote() writes each value as an SQL literal, so NULL, '' and 10 against 10.0 all differ in
    // this snapshot of the whole row.
    const QString before = storedText("SELECT quote(name) || quote(category) || quote(buy_price) "
                                      "|| quote(sell_price) || quote(stock) || quote(barcode) "
                                      "FROM products");

    QPointer<EditDialogFrame> dialog = shop.openEdit("product");
    // A real change is pending as well, so the check below shows that the refusal stores none of
    // it, not only the emptied input.
    retype(dialog->findChild<QLineEdit*>("editSellPriceInput"), "19,90");
    auto* emptied = dialog->findChild<QLineEdit*>(input);
    retype(emptied, QString());
    MessageBar::clearLastMessage();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settleEvents();
    // The dialog is still shown: a refused save neither closes nor deletes it.
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(MessageBar::lastMessage().text, reason);
    auto* error = dialog->findChild<QLabel*>(input + "Error");
    QVERIFY(error);
    QVERIFY(error->isVisibleTo(dialog));
    QCOMPARE(error->text(), QStringLiteral("Zorunlu alan"));
    // Focus is left on the emptied input, so the user can retype at once.
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(emptied));
    QCOMPARE(storedText("SELECT quote(name) || quote(category) || quote(buy_price) || "
                        "quote(sell_price) || quote(stock) || quote(barcode) FROM products"),
             before);

    // Typed again, the save goes through and the barcode stays as stored.
    typeText(emptied, again);
    // The emptied input now holds `again`, for example "Kablo" for the name, so the save must go
    // through while the other pending change, the sell price, is written.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Ürün güncellendi"));
    // The barcode NULL was read when the dialog opened, and the save must not replace it with an
    // empty text.
    QCOMPARE(storedValue("products", "barcode"), QStringLiteral("null:"));
    QCOMPARE(storedValue("products", "sell_price"), QStringLiteral("real:19.9"));
}

QTEST_MAIN(TestEditsKeepStoredValues)
#include "test_edits_keep_stored_values.moc"
