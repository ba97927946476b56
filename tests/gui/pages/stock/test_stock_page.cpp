/*
 * Drives the stock management page through its widgets: the paged product table with its filters
 * and search, the add-stock dialog, the add card, the product edit dialog, barcode label printing
 * and a barcode scanner's keystrokes. Before each test, init makes a fresh temporary data folder,
 * a fake platform and a loaded provider. A test adds products through the provider, then open
 * builds and shows the page, and the test acts on child widgets found by object name. Results are
 * checked in the widgets and also straight in the database through stored, so a value that is
 * shown but not stored fails. Failures are forced with SQLite triggers or a dropped table, and
 * cleanup tears the objects down in reverse order of creation.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/pages/stock/add_stock_dialog.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/stock/product_add_card.h"
#include "screens/pages/stock/product_edit_dialog.h"
#include "services/ean13.h"
#include "stored_rows.h"
#include "test_support.h"
#include "timed_keys.h"
#include "widgets/filter_bar.h"
#include "widgets/message_bar.h"
#include "widgets/paged_record_table.h"
#include "widgets/photo_picker.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Table columns, left to right.
constexpr int kPhotoColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kStockColumn = 4;
constexpr int kPriceColumn = 5;
// The actions cell holds the row's tool buttons, which rowButton finds by object name inside this
// cell.
constexpr int kActionsColumn = 6;

// Every product made here costs 10 to buy and 15 to sell, with no photo and no description. With
// no barcode given, the code is "200000000" followed by the id, so id "1" gets "2000000001" and id
// "2" gets "2000000002"; later rows compare against exactly these texts.
Product product(const QString& id, const QString& name, int stock,
                const QString& category = QStringLiteral("Aksesuar"),
                const QString& barcode = QString()) {
    return selvano::test::product(
        id, name,
        {.category = category,
         .buyPrice = 10,
         .sellPrice = 15,
         .stock = stock,
         .barcode = barcode.isEmpty() ? QStringLiteral("200000000") + id : barcode,
         .imagePath = QString(),
         .description = QString()});
}

// One products row as read back from the database by stored, independent of what the provider
// holds in memory.
struct StoredProduct {
    QString name, category, barcode, description, imagePath;
    double buyPrice = 0, sellPrice = 0;
    qint64 stock = 0;
};

// Reads the row with this id straight from the database, bypassing the provider, and gives nullopt
// when no row has the id, which deletion tests rely on.
std::optional<StoredProduct> stored(const QString& id) {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT name, category, barcode, description, image_path, buy_price, "
                        "sell_price, stock FROM products WHERE id = ?");
    q.bind(1, id.toStdString());
    if (!q.executeStep())
        return std::nullopt;
    // A NULL column reads as "<null>" so that NULL never compares equal to an empty text; a test
    // expecting QString() therefore proves an empty text was stored, not NULL.
    auto text = [&](int i) {
        return q.getColumn(i).isNull() ? QStringLiteral("<null>")
                                       : QString::fromStdString(q.getColumn(i).getString());
    };
    return StoredProduct{text(0),
                         text(1),
                         text(2),
                         text(3),
                         text(4),
                         q.getColumn(5).getDouble(),
                         q.getColumn(6).getDouble(),
                         q.getColumn(7).getInt64()};
}

// Every update of a product row fails from now on, as a full disk would; reading still works.
void failProductUpdates() {
    // The abort message 'disk dolu' reaches the error text the page shows, which tests look for;
    // the trigger's name lets a test drop it to let updates through again.
    AppDatabase::instance().database().exec("CREATE TRIGGER fail_update BEFORE UPDATE ON products "
                                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
}

// Text of the last message the MessageBar showed. Tests that expect no message call
// MessageBar::clearLastMessage first, so an older message cannot leak into the check.
QString lastMessage() {
    return MessageBar::lastMessage().text;
}

// The widget lies wholly inside the view of the scroll area around it.
bool inScrolledView(QWidget* widget) {
    // Climbs the parent chain to the nearest QScrollArea; a widget with none counts as being in
    // view.
    QWidget* view = widget->parentWidget();
    while (view && !qobject_cast<QScrollArea*>(view))
        view = view->parentWidget();
    if (!view)
        return true;
    QWidget* viewport = static_cast<QScrollArea*>(view)->viewport();
    // The widget's rectangle is mapped into viewport coordinates, so a widget cut off even partly
    // at the bottom fails the check.
    return viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
}

} // namespace

// Qt Test runs each private slot as one test, calling init before it and cleanup after it; a slot
// ending in _data supplies the rows that the slot of the same name fetches with QFETCH.
class TestStockPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableShowsProducts();
    void pillColours_data();
    void pillColours();
    void prices_data();
    void prices();
    void searchLowerCasesNamesButNotBarcodes();
    void searchFoldsTurkishLetters_data();
    void searchFoldsTurkishLetters();
    void categoryAndLowStockFilters();
    void filterChangesReturnToPageOne();
    void pagingWithFortyOneProducts();
    void addStock_data();
    void addStock();
    void addStockFailureKeepsDialog();
    void addStockDialogShowsWholeWithoutScrolling();
    void deleteRemovesRowAndPhotoKeepsSaleLines();
    void printBarcode_data();
    void printBarcode();

    void addCardToggleKeepsWhatWasTyped();
    void addCardRequiredFields_data();
    void addCardRequiredFields();
    void inputFilters_data();
    void inputFilters();
    void pricesTakeADecimalComma_data();
    void pricesTakeADecimalComma();
    void addCardStoresProduct();
    void addCardWithPhoto();
    void addCardPhotoFromKeyboard();
    void addCardSaveTwiceStoresOne();
    void addCardFailureKeepsInput();

    void editDialogPresetsAndSaves();
    void editDialogEmptiedFieldSaysWhy();
    void editPhotoChanges_data();
    void editPhotoChanges();
    void editFailedUpdateKeepsOldPhoto();
    void editOfAHalfReadProductKeepsWhatWasNotRead();
    void photoCopiesNoProductTookAreRemoved_data();
    void photoCopiesNoProductTookAreRemoved();
    void barcodeOfAnotherProductIsRefused_data();
    void barcodeOfAnotherProductIsRefused();
    void twinsOfAnOlderFileCanBeEdited_data();
    void twinsOfAnOlderFileCanBeEdited();
    void barcodeTypedWithBlanksPrintsItsLabel_data();
    void barcodeTypedWithBlanksPrintsItsLabel();

    void scansNeverChangeAProduct_data();
    void scansNeverChangeAProduct();

private:
    // Searches recursively by object name; on a miss it warns with the name and returns null, so
    // the test that then dereferences it fails with the missing name in the log.
    template <class T> T* child(QWidget* parent, const QString& name) {
        T* w = parent->findChild<T*>(name);
        if (!w)
            qWarning("no child %s", qPrintable(name));
        return w;
    }
    // Builds the page from the provider's current data, so products must be added before it unless
    // the test checks how the page follows later changes.
    void open();
    void add(const Product& p) { m_provider->addProduct(p); }
    QString photoFile(const QString& name, const QColor& color = Qt::red);
    QStringList listedNames() const;
    QWidget* cell(int row, int column) const;
    QToolButton* rowButton(int row, const QString& name) const;
    AddStockDialog* openAddStock(int row);
    ProductEditDialog* openEdit(int row);
    void search(const QString& text);
    void fillCard(const QString& name);
    ProductAddCard* card() const { return m_page->addCard(); }
    // The files of the images folder that no stored product names.
    QStringList unnamedImages() const;

    // All four are destroyed by cleanup, page first and temporary folder last.
    std::unique_ptr<TempDataFolder> m_tmp;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<AppProvider> m_provider;
    std::unique_ptr<StokManagementPage> m_page;
};

void TestStockPage::init() {
    // The temporary folder comes first so that the provider and its database live inside it.
    m_tmp = std::make_unique<TempDataFolder>();
    m_platform = std::make_unique<FakePlatform>();
    m_provider = loadedProvider();
    // Exactly these two categories are defined; categoryAndLowStockFilters expects them, after
    // "Tüm Kategoriler", as the whole filter list, and fillCard chooses "Kılıf".
    m_provider->addProductCategory(QStringLiteral("Aksesuar"));
    m_provider->addProductCategory(QStringLiteral("Kılıf"));
}

void TestStockPage::cleanup() {
    // The page was built on the provider, so it goes before the provider; the temporary folder
    // goes last, once nothing uses its files.
    m_page.reset();
    m_provider.reset();
    m_platform.reset();
    m_tmp.reset();
}

void TestStockPage::open() {
    m_page = std::make_unique<StokManagementPage>(*m_provider);
    // A fixed size gives every run the same geometry for the scroll and visibility checks, and
    // show is needed because isVisible is false for widgets never shown.
    m_page->resize(1366, 768);
    m_page->show();
}

QString TestStockPage::photoFile(const QString& name, const QColor& color) {
    // The picture is written to the folder's root, outside the images folder, so that picking it
    // makes the app copy it in. The explicit "PNG" format lets a name without an extension, as in
    // addCardWithPhoto, still be written.
    const QString path = m_tmp->root() + QStringLiteral("/") + name;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    if (!image.save(path, "PNG"))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QStringList TestStockPage::listedNames() const {
    QStringList names;
    // The records on the current page in the order shown; visibleRecords gives positions that
    // productAt turns into products.
    for (int r : m_page->table()->visibleRecords())
        names << m_page->productAt(r).name;
    return names;
}

QWidget* TestStockPage::cell(int row, int column) const {
    // Rows count from the top of the current page, and the result is null for a cell that holds no
    // widget.
    QTableView* view = m_page->table()->view();
    return view->indexWidget(view->model()->index(row, column));
}

QToolButton* TestStockPage::rowButton(int row, const QString& name) const {
    QWidget* actions = cell(row, kActionsColumn);
    // Null when the row has no actions cell, so callers that do not check would crash on a missing
    // row.
    return actions ? actions->findChild<QToolButton*>(name) : nullptr;
}

AddStockDialog* TestStockPage::openAddStock(int row) {
    QToolButton* button = rowButton(row, QStringLiteral("addStockButton"));
    if (!button)
        return nullptr;
    button->click();
    // The dialog is looked up among the page's children, so this finds it only when the page owns
    // it, and gives null otherwise.
    return m_page->findChild<AddStockDialog*>();
}

ProductEditDialog* TestStockPage::openEdit(int row) {
    QToolButton* button = rowButton(row, QStringLiteral("detailButton"));
    if (!button)
        return nullptr;
    button->click();
    return m_page->findChild<ProductEditDialog*>();
}

void TestStockPage::search(const QString& text) {
    auto* box = child<QLineEdit>(m_page.get(), QStringLiteral("searchField"));
    // Clearing first makes each search stand alone; typing key by key lets the page react to every
    // change of text as it would for a person.
    box->clear();
    typeText(box, text);
}

void TestStockPage::fillCard(const QString& name) {
    // Fills every required field but the barcode, which the card already holds from the clock; the
    // buy price "120,4" uses a decimal comma and reads as 120.4, as addCardStoresProduct shows.
    typeText(child<QLineEdit>(card(), QStringLiteral("productNameInput")), name);
    choose(child<QComboBox>(card(), QStringLiteral("productCategoryInput")),
           QStringLiteral("Kılıf"));
    typeText(child<QLineEdit>(card(), QStringLiteral("buyPriceInput")), QStringLiteral("120,4"));
    typeText(child<QLineEdit>(card(), QStringLiteral("sellPriceInput")), QStringLiteral("150"));
    typeText(child<QLineEdit>(card(), QStringLiteral("stockInput")), QStringLiteral("12"));
}

QStringList TestStockPage::unnamedImages() const {
    // Hidden files are listed too, so leftovers with a leading dot are caught.
    QStringList files = QDir(m_tmp->imagesFolder()).entryList(QDir::Files | QDir::Hidden);
    for (const Product& p : m_provider->products())
        files.removeAll(QFileInfo(p.imagePath.value_or(QString())).fileName());
    return files;
}

// --- The table ------------------------------------------------------------------------------

void TestStockPage::tableShowsProducts() {
    add(product(QStringLiteral("1"), QStringLiteral("Çay bardağı"), 3));
    add(product(QStringLiteral("2"), QStringLiteral("Bardak"), 3));
    add(product(QStringLiteral("3"), QStringLiteral("açacak"), 3));
    Product withPhoto = product(QStringLiteral("4"), QStringLiteral("Kalem"), 3);
    withPhoto.imagePath = m_provider->saveImageFile(photoFile(QStringLiteral("kalem.png")));
    add(withPhoto);
    Product missing = product(QStringLiteral("5"), QStringLiteral("Silgi"), 3);
    // A path inside the images folder where no file exists, which gives the Broken tile below.
    missing.imagePath = m_tmp->imagesFolder() + QStringLiteral("/gone.png");
    add(missing);
    open();

    // Binary name order, as the database gives it.
    QCOMPARE(listedNames(), (QStringList{"Bardak", "Kalem", "Silgi", "açacak", "Çay bardağı"}));
    QCOMPARE(m_page->table()->model()->headerData(kPriceColumn, Qt::Horizontal).toString(),
             QStringLiteral("Alış / Satış Fiyatı"));
    // Five products fit on one page, so no pager is shown.
    QVERIFY(!m_page->table()->pager()->isVisible());

    // Photo cells: the picture, a broken-image tile for a missing file, a grey tile for none.
    auto tile = [&](int row) { return cell(row, kPhotoColumn)->findChild<PhotoThumbnail*>(); };
    // By the name order above, row 0 is Bardak without a photo, row 1 is Kalem with its photo and
    // row 2 is Silgi with the missing file.
    QCOMPARE(tile(1)->state(), PhotoThumbnail::State::Shown);
    QCOMPARE(tile(1)->size(), QSize(60, 60));
    QCOMPARE(tile(2)->state(), PhotoThumbnail::State::Broken);
    QCOMPARE(tile(0)->state(), PhotoThumbnail::State::Empty);

    // A click on the name opens the edit dialog.
    QTableView* view = m_page->table()->view();
    // Row 1 is Kalem, so the dialog that opens must show that name.
    const QRect nameRect = view->visualRect(view->model()->index(1, kNameColumn));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, nameRect.center());
    auto* edit = m_page->findChild<ProductEditDialog*>();
    QVERIFY(edit);
    QCOMPARE(edit->entry().name, QStringLiteral("Kalem"));
    edit->close();

    // With no match only the header row stays, no pager, no empty text.
    search(QStringLiteral("yok böyle"));
    // A search that matches nothing leaves the model with zero rows while the view, and with it
    // the header, stays visible.
    QCOMPARE(m_page->table()->model()->rowCount(), 0);
    QVERIFY(!m_page->table()->emptyTextShown());
    QVERIFY(m_page->table()->view()->isVisible());
    QVERIFY(!m_page->table()->pager()->isVisible());
}

void TestStockPage::pillColours_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textColour");
    // The rows sit on both sides of each colour boundary: up to 20 is red, 21 to 50 yellow, 51 and
    // up green.
    QTest::newRow("0 red") << 0 << "0 adet"
                           << "rgba(198, 40, 40, 255)";
    QTest::newRow("20 red") << 20 << "20 adet"
                            << "rgba(198, 40, 40, 255)";
    QTest::newRow("21 yellow") << 21 << "21 adet"
                               << "rgba(249, 168, 37, 255)";
    QTest::newRow("50 yellow") << 50 << "50 adet"
                               << "rgba(249, 168, 37, 255)";
    QTest::newRow("51 green") << 51 << "51 adet"
                              << "rgba(46, 125, 50, 255)";
}

void TestStockPage::pillColours() {
    QFETCH(int, stock);
    QFETCH(QString, text);
    QFETCH(QString, textColour);
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), stock));
    open();
    auto* pill = cell(0, kStockColumn)->findChild<QLabel*>(QStringLiteral("pillText"));
    QVERIFY(pill);
    QCOMPARE(pill->text(), text);
    // The colour is found as a case-insensitive substring of the pill's style sheet, and the style
    // sheet is printed when the check fails.
    QVERIFY2(
        pill->styleSheet().contains(QStringLiteral("color: ") + textColour, Qt::CaseInsensitive),
        qPrintable(pill->styleSheet()));
    QCOMPARE(pill->font().pointSize(), 14);
}

void TestStockPage::prices_data() {
    QTest::addColumn<double>("buy");
    QTest::addColumn<double>("sell");
    QTest::addColumn<QString>("shown");
    // Prices are shown as whole lira after "TL": 120.4 gives 120, 99.5 rounds up to 100, 149.49
    // rounds down to 149 and 0.49 shows as 0.
    QTest::newRow("120.4 / 150") << 120.4 << 150.0 << "TL120 / TL150";
    QTest::newRow("99.5 / 149.49") << 99.5 << 149.49 << "TL100 / TL149";
    QTest::newRow("0 / 0.49") << 0.0 << 0.49 << "TL0 / TL0";
}

void TestStockPage::prices() {
    QFETCH(double, buy);
    QFETCH(double, sell);
    QFETCH(QString, shown);
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 1);
    p.buyPrice = buy;
    p.sellPrice = sell;
    add(p);
    open();
    QCOMPARE(m_page->table()->model()->index(0, kPriceColumn).data().toString(), shown);
}

void TestStockPage::searchLowerCasesNamesButNotBarcodes() {
    // The barcodes are chosen so that one query hits two barcodes at different places and an
    // upper-case query meets an upper-case barcode.
    add(product(QStringLiteral("1"), QStringLiteral("abc kalem"), 1, QStringLiteral("Aksesuar"),
                QStringLiteral("1111")));
    add(product(QStringLiteral("2"), QStringLiteral("Defter"), 1, QStringLiteral("Aksesuar"),
                QStringLiteral("8690001")));
    add(product(QStringLiteral("3"), QStringLiteral("Silgi"), 1, QStringLiteral("Aksesuar"),
                QStringLiteral("1869")));
    add(product(QStringLiteral("4"), QStringLiteral("Kutu"), 1, QStringLiteral("Aksesuar"),
                QStringLiteral("AB12")));
    open();
    search(QStringLiteral("ABC"));
    QCOMPARE(listedNames(), QStringList{"abc kalem"});
    search(QStringLiteral("869"));
    // "869" starts Defter's "8690001" and ends Silgi's "1869", so a match may fall anywhere in the
    // barcode.
    QCOMPARE(listedNames(), (QStringList{"Defter", "Silgi"}));
    // The query is lower-cased, the barcode is not.
    search(QStringLiteral("AB"));
    // "AB" is lowered to "ab", which is found in the name "abc kalem" but not in Kutu's barcode
    // "AB12", kept upper-case.
    QCOMPARE(listedNames(), QStringList{"abc kalem"});
    // An empty query lists all four products again.
    search(QString());
    QCOMPARE(listedNames().size(), 4);
}

// Names are found with the search page's Turkish table, however the name or the query is
// cased.
void TestStockPage::searchFoldsTurkishLetters_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    // Dotless ı and capital I, dotted i and capital İ each have to find their product from either
    // case; Silgi is never expected, so a query that matched everything would fail.
    QTest::newRow("ışık") << "ışık" << QStringList{"IŞIK Çubuğu"};
    QTest::newRow("IŞIK") << "IŞIK" << QStringList{"IŞIK Çubuğu"};
    QTest::newRow("İSMAİL") << "İSMAİL" << QStringList{"İsmail Usta Kalemi"};
    QTest::newRow("ismail") << "ismail" << QStringList{"İsmail Usta Kalemi"};
}

void TestStockPage::searchFoldsTurkishLetters() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    add(product(QStringLiteral("1"), QStringLiteral("IŞIK Çubuğu"), 1));
    add(product(QStringLiteral("2"), QStringLiteral("İsmail Usta Kalemi"), 1));
    add(product(QStringLiteral("3"), QStringLiteral("Silgi"), 1));
    open();
    search(query);
    QCOMPARE(listedNames(), found);
}

void TestStockPage::categoryAndLowStockFilters() {
    // The stocks 4, 5 and 0 sit around the low-stock limit: 4 and 0 are below 5, while 5 itself is
    // not.
    add(product(QStringLiteral("1"), QStringLiteral("Dört"), 4));
    add(product(QStringLiteral("2"), QStringLiteral("Beş"), 5));
    add(product(QStringLiteral("3"), QStringLiteral("Sıfır kılıf"), 0, QStringLiteral("Kılıf")));
    open();
    auto* category = child<QComboBox>(m_page.get(), QStringLiteral("categoryFilter"));
    QVERIFY(category);
    QCOMPARE(category->currentText(), QStringLiteral("Tüm Kategoriler"));
    QStringList items;
    for (int i = 0; i < category->count(); ++i)
        items << category->itemText(i);
    QCOMPARE(items, (QStringList{"Tüm Kategoriler", "Aksesuar", "Kılıf"}));

    auto* low = child<QCheckBox>(m_page.get(), QStringLiteral("lowStockToggle"));
    QCOMPARE(low->text(), QStringLiteral("Düşük stokları göster (<5)"));
    // Beş, with exactly 5 in stock, drops out.
    low->click();
    QCOMPARE(listedNames(), (QStringList{"Dört", "Sıfır kılıf"}));
    choose(category, QStringLiteral("Aksesuar"));
    // The category filter and the low-stock filter apply together, leaving only Dört.
    QCOMPARE(listedNames(), QStringList{"Dört"});
    low->click();
    // With the low-stock toggle off again, Beş comes before Dört in binary name order.
    QCOMPARE(listedNames(), (QStringList{"Beş", "Dört"}));
    choose(category, QStringLiteral("Tüm Kategoriler"));
    QCOMPARE(listedNames().size(), 3);
}

void TestStockPage::filterChangesReturnToPageOne() {
    // Stocks run 0 to 3, all below 5, every product is in "Aksesuar" and every name starts with
    // "Ürün", so none of the three filters below removes any product. Three pages of 20 remain
    // after each change, so the return to page 1 comes from the change itself and not from a
    // shorter list.
    for (int i = 0; i < 45; ++i)
        add(product(QString::number(100 + i), QStringLiteral("Ürün %1").arg(100 + i), i % 4));
    open();
    PagedRecordTable* table = m_page->table();
    auto toPageThree = [&] {
        // The helper asserts the move really took, so each later check starts from page 3.
        table->setCurrentPage(3);
        QCOMPARE(table->currentPage(), 3);
    };
    toPageThree();
    child<QCheckBox>(m_page.get(), QStringLiteral("lowStockToggle"))->click();
    QCOMPARE(table->currentPage(), 1);
    toPageThree();
    choose(child<QComboBox>(m_page.get(), QStringLiteral("categoryFilter")),
           QStringLiteral("Aksesuar"));
    QCOMPARE(table->currentPage(), 1);
    toPageThree();
    typeText(child<QLineEdit>(m_page.get(), QStringLiteral("searchField")), QStringLiteral("Ü"));
    QCOMPARE(table->currentPage(), 1);
}

void TestStockPage::pagingWithFortyOneProducts() {
    // 41 products at 20 to a page make three pages, the third holding only the last one, id 140.
    for (int i = 0; i < 41; ++i)
        add(product(QString::number(100 + i), QStringLiteral("Ürün %1").arg(100 + i), 10));
    open();
    PagedRecordTable* table = m_page->table();
    QCOMPARE(table->pageCount(), 3);
    QVERIFY(table->pager()->isVisible());
    QCOMPARE(table->visibleRecords().size(), size_t(20));
    table->setCurrentPage(3);
    QCOMPARE(listedNames(), QStringList{"Ürün 140"});

    // Deleted down to 20 while page 3 is shown: the next draw shows page 1, without a pager.
    for (int i = 20; i < 41; ++i)
        m_provider->deleteProduct(QString::number(100 + i));
    // Only the provider is called here, so the table follows the provider's deletions without any
    // call on the page.
    QCOMPARE(table->currentPage(), 1);
    QCOMPARE(table->visibleRecords().size(), size_t(20));
    QVERIFY(!table->pager()->isVisible());
}

void TestStockPage::addStock_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("storedStock");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("problem");
    // Each row starts from a stock of 12: 5 stores 17 and closes the dialog; an empty field
    // neither stores nor shows a reason.
    QTest::newRow("5 to 12") << "5" << 17 << true << "";
    QTest::newRow("empty") << "" << 12 << false << "";
    QTest::newRow("0") << "0" << 12 << false << "Eklenecek miktar en az 1 olmalı";
    QTest::newRow("-3") << "-3" << 12 << false << "Eklenecek miktar en az 1 olmalı";

    QTest::newRow("abc") << "abc" << 12 << false << "Geçerli bir tam sayı girin (örnek: 12)";
    QTest::newRow("2.5") << "2.5" << 12 << false << "Geçerli bir tam sayı girin (örnek: 12)";
    // Twenty digits are more than any int holds, and the reason names the stock's upper limit.
    QTest::newRow("20 digits") << "12345678901234567890" << 12 << false
                               << "Bu miktar eklenemez: stok en fazla 2147483647 olabilir";
    // 12 + 2147483636 = 2147483648, one past 2147483647, so it is refused; 12 + 2147483635 =
    // 2147483647 exactly, the next row, which is accepted and stored.
    QTest::newRow("just past the column") << "2147483636" << 12 << false
                                          << "Bu miktar eklenemez: stok en fazla 2147483647 "
                                             "olabilir";
    QTest::newRow("up to the column") << "2147483635" << 2147483647 << true << "";
}

void TestStockPage::addStock() {
    QFETCH(QString, typed);
    QFETCH(int, storedStock);
    QFETCH(bool, closes);
    QFETCH(QString, problem);
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 12));
    open();
    MessageBar::clearLastMessage();
    // A QPointer turns null once the dialog is deleted, which is what QTRY_VERIFY(!dialog) waits
    // for below.
    QPointer<AddStockDialog> dialog = openAddStock(0);
    QVERIFY(dialog);
    QCOMPARE(child<QLabel>(dialog.data(), QStringLiteral("currentStockLabel"))->text(),
             QStringLiteral("Mevcut Stok: 12"));
    // A person's typing: ten digits and Enter at a scanner's pace would be a scan.
    test::TimedKeys person;
    // The keys go to the dialog's own window, as a person typing into the just-opened dialog would
    // send them.
    person.window = dialog->windowHandle();
    person.type(typed);
    // Enter 150 ms after the last key keeps the whole entry at a person's pace.
    person.enter(150); // Enter is "Ekle"
    settleEvents();
    // The stock is checked in the database and in the provider's list, so neither can lag behind
    // the other.
    QCOMPARE(stored(QStringLiteral("1"))->stock, qint64(storedStock));
    QCOMPARE(m_provider->products().value(0).stock, storedStock);
    if (closes) {
        QTRY_VERIFY(!dialog);
        QCOMPARE(lastMessage(), QStringLiteral("Stok eklendi: +") + typed);
        return;
    }
    QVERIFY(dialog && dialog->isVisible());
    // isVisibleTo(dialog) asks whether the label would show with the dialog, independent of the
    // window's own state.
    QCOMPARE(dialog->problemLabel()->isVisibleTo(dialog), !problem.isEmpty());
    if (!problem.isEmpty())
        QCOMPARE(dialog->problemLabel()->text(), problem);
    // A refusal is shown under the input only, never on the message bar.
    QCOMPARE(lastMessage(), QString());
    dialog->close();
}

void TestStockPage::addStockFailureKeepsDialog() {
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 12));
    open();
    QPointer<AddStockDialog> dialog = openAddStock(0);
    // Stock changed elsewhere meanwhile: the dialog adds to the stock it showed.
    m_provider->updateProduct(m_provider->products().first().copyWith({.stock = 30}));
    failProductUpdates();
    typeText(dialog->quantityInput(), QStringLiteral("5"));
    dialog->saveButton()->click();
    // The message carries the trigger's abort text after its fixed opening.
    QVERIFY(lastMessage().startsWith(QStringLiteral("Stok eklenirken hata oluştu: ")));
    QVERIFY(lastMessage().contains(QStringLiteral("disk dolu")));
    settleEvents();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->saveButton()->isEnabled());
    // The failed save left the stored 30 untouched, and the dialog stays open with its button
    // enabled for another try.
    QCOMPARE(stored(QStringLiteral("1"))->stock, qint64(30));

    AppDatabase::instance().database().exec("DROP TRIGGER fail_update");
    // With the trigger gone the same press succeeds and stores 17, which is the 12 shown plus 5,
    // replacing the 30.
    dialog->saveButton()->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(stored(QStringLiteral("1"))->stock, qint64(17));
}

// "Barkod Yazdır" prints the label on the company's label size and then offers it as
// "barkod_<code>.pdf"; a code that is no EAN-13 opens neither dialog and says why.
void TestStockPage::addStockDialogShowsWholeWithoutScrolling() {
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 12));
    open();
    QPointer<AddStockDialog> dialog = openAddStock(0);
    QVERIFY(dialog);
    auto* scroll = child<QScrollArea>(dialog.data(), QStringLiteral("editDialogScroll"));
    // Waiting until the dialog is exposed lets the layout settle to real geometry before the
    // scroll bars are checked.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // A reason under the input moves nothing and needs no scrolling either.
    typeText(dialog->quantityInput(), QStringLiteral("12345678901234567890"));
    QTest::keyClick(dialog->quantityInput(), Qt::Key_Return);
    QVERIFY(dialog->problemLabel()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    dialog->close();
}

void TestStockPage::printBarcode_data() {
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("fileName"); // empty: refused
    // A 12-digit code is accepted and its file name uses the code as stored; a wrong last digit
    // and codes with path characters are refused, so no file name is built from them.
    QTest::newRow("13 digits") << "4006381333931"
                               << "barkod_4006381333931.pdf";
    QTest::newRow("12 digits, as stored") << "978020163361"
                                          << "barkod_978020163361.pdf";
    QTest::newRow("five digits") << "12345"
                                 << "";
    QTest::newRow("wrong check digit") << "4006381333932"
                                       << "";
    QTest::newRow("a path") << "../400638133393"
                            << "";
    QTest::newRow("a Windows path") << "..\\40063813339"
                                    << "";
}

void TestStockPage::printBarcode() {
    QFETCH(QString, barcode);
    QFETCH(QString, fileName);
    // The label size comes from the company info, and the printed page size is compared with it to
    // within half a millimetre.
    m_provider->updateCompanyInfo(
        m_provider->companyInfo().copyWith({.barcodeWidthMm = 40, .barcodeHeightMm = 25}));
    add(product(QStringLiteral("1"), QStringLiteral("Şarj Aleti"), 3, QStringLiteral("Aksesuar"),
                barcode));
    open();
    QToolButton* button = rowButton(0, QStringLiteral("printBarcodeButton"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Barkod Yazdır"));
    button->click();
    const FakePlatform& platform = *m_platform;
    if (fileName.isEmpty()) {
        // A refused code reaches neither the printer nor the save dialog, and the reason is shown
        // in red.
        QVERIFY(platform.print.jobs.isEmpty());
        QVERIFY(platform.save.requests.isEmpty());
        QCOMPARE(lastMessage(),
                 QStringLiteral("Barkod yazdırma hatası: geçerli bir EAN-13 kodu değil"));
        QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
        return;
    }
    QCOMPARE(platform.print.jobs.size(), 1);
    QCOMPARE(platform.save.requests.size(), 1);
    const SaveRequest& request = platform.save.requests.first();
    QCOMPARE(request.suggestedName, fileName);
    // The offered file holds PDF bytes identical to the PDF that was printed.
    QVERIFY(request.bytes && request.bytes->startsWith("%PDF"));
    QCOMPARE(*request.bytes, platform.print.jobs.first().pdf);
    const QSizeF page = platform.print.jobs.first().pageSizeMm;
    QVERIFY2(qAbs(page.width() - 40) < 0.5 && qAbs(page.height() - 25) < 0.5,
             qPrintable(QStringLiteral("%1×%2").arg(page.width()).arg(page.height())));
    QCOMPARE(lastMessage(), QString());
}

void TestStockPage::deleteRemovesRowAndPhotoKeepsSaleLines() {
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 3);
    const QString photo = m_provider->saveImageFile(photoFile(QStringLiteral("k.png")));
    p.imagePath = photo;
    add(p);
    add(product(QStringLiteral("2"), QStringLiteral("Priz"), 3));
    // A sale line naming product 1 shows whether deleting the product touches the sales table.
    SalesTransaction line;
    line.id = QStringLiteral("s1");
    line.productId = QStringLiteral("1");
    line.productName = QStringLiteral("Kablo");
    line.quantity = 1;
    line.date = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    m_provider->addSalesTransaction(line);
    open();

    // "İptal" changes nothing.
    m_platform->confirmer.answer = false;
    rowButton(0, QStringLiteral("deleteProductButton"))->click();
    QCOMPARE(m_platform->confirmer.asked.size(), 1);
    QCOMPARE(m_platform->confirmer.asked.first().title, QStringLiteral("Ürünü Sil?"));
    QCOMPARE(m_platform->confirmer.asked.first().message,
             QStringLiteral("Kablo ürününü silmek istediğinize emin misiniz?"));
    QCOMPARE(storedCount("products"), 2);

    // A failed delete asks again (the dialog stays); the second answer is no.
    AppDatabase::instance().database().exec("CREATE TRIGGER fail_delete BEFORE DELETE ON products "
                                            "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    // queued answers come before the fixed answer: the first press is answered yes, the delete
    // fails, the question comes again and the still-false answer says no, so three questions have
    // been asked in all.
    m_platform->confirmer.queued = {true};
    rowButton(0, QStringLiteral("deleteProductButton"))->click();
    QCOMPARE(m_platform->confirmer.asked.size(), 3);
    QVERIFY(lastMessage().startsWith(QStringLiteral("Ürün silinirken hata oluştu: ")));
    // A failed delete leaves the photo file and both rows in place.
    QVERIFY(QFileInfo::exists(photo));
    QCOMPARE(storedCount("products"), 2);
    AppDatabase::instance().database().exec("DROP TRIGGER fail_delete");

    m_platform->confirmer.answer = true;
    rowButton(0, QStringLiteral("deleteProductButton"))->click();
    QCOMPARE(lastMessage(), QStringLiteral("Ürün silindi"));
    QVERIFY(!stored(QStringLiteral("1")));
    // A successful delete removes the row and its photo file, while the sale line stays.
    QVERIFY(!QFileInfo::exists(photo));
    QCOMPARE(storedCount("sales_transactions"), 1);
    QCOMPARE(listedNames(), QStringList{"Priz"});
}

// --- The add card ---------------------------------------------------------------------------

void TestStockPage::addCardToggleKeepsWhatWasTyped() {
    open();
    auto* toggle = child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"));
    QCOMPARE(toggle->text(), QStringLiteral("Ürün Ekle"));
    QVERIFY(!card()->isVisible());
    // The first code is there from the start: thirteen digits ending in their check digit.
    const QString code = card()->entry().barcode;
    // The barcode depends only on the fixed clock, so the same value gives the same code; the last
    // digit must be the EAN-13 check digit of the first twelve.
    QCOMPARE(code, generateEan13Code(m_platform->clock.fixed.toMSecsSinceEpoch()));
    QCOMPARE(code.size(), 13);
    QCOMPARE(QString::number(*calculateEAN13Checksum(code.left(12))), code.right(1));

    toggle->click();
    QVERIFY(card()->isVisible());
    // Showing the card puts the keyboard on the name input.
    QCOMPARE(m_page->focusWidget(), card()->nameInput());
    typeText(card()->nameInput(), QStringLiteral("Şarj kablosu"));
    // Hiding the card with the toggle keeps what was typed, so a second click shows the same text.
    toggle->click();
    QVERIFY(!card()->isVisible());
    toggle->click();
    QCOMPARE(card()->entry().name, QStringLiteral("Şarj kablosu"));
    // "Vazgeç" hides it too, keeping the text.
    child<QPushButton>(card(), QStringLiteral("cancelProductButton"))->click();
    QVERIFY(!card()->isVisible());
    QCOMPARE(card()->entry().name, QStringLiteral("Şarj kablosu"));
    QCOMPARE(storedCount("products"), 0);

    // "Barkod Oluştur" makes a code from the clock at that moment.
    m_platform->clock.fixed = QDateTime::fromMSecsSinceEpoch(1765700000000);
    toggle->click();
    child<QToolButton>(card(), QStringLiteral("generateBarcodeButton"))->click();
    QCOMPARE(card()->entry().barcode, QStringLiteral("7657000000009"));
}

void TestStockPage::addCardRequiredFields_data() {
    // Each row names the input left empty and the single error label that must show for it.
    QTest::addColumn<QString>("emptied"); // the input left empty, or "category"
    QTest::addColumn<QString>("error");
    QTest::newRow("name") << "productNameInput"
                          << "productNameError";
    QTest::newRow("category") << "category"
                              << "productCategoryError";
    QTest::newRow("buy price") << "buyPriceInput"
                               << "buyPriceError";
    QTest::newRow("sell price") << "sellPriceInput"
                                << "sellPriceError";
    QTest::newRow("stock") << "stockInput"
                           << "stockError";
    QTest::newRow("barcode") << "barcodeInput"
                             << "barcodeError";
}

void TestStockPage::addCardRequiredFields() {
    QFETCH(QString, emptied);
    QFETCH(QString, error);
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    // fillCard fills everything, and the barcode is preset, so only the input emptied below is
    // missing.
    fillCard(QStringLiteral("Kılıf"));
    if (emptied == QStringLiteral("category"))
        child<QComboBox>(card(), QStringLiteral("productCategoryInput"))->setCurrentIndex(-1);
    else
        child<QLineEdit>(card(), emptied)->clear();
    card()->saveButton()->click();
    QCOMPARE(storedCount("products"), 0);
    QVERIFY(card()->isVisible());
    // Every label whose name ends in "Error" is looked at, and only those visible with the card
    // are collected; exactly the one expected must be among them, with the text "Zorunlu alan".
    const QList<QLabel*> errors = card()->findChildren<QLabel*>(QRegularExpression("Error$"));
    QStringList shown;
    for (QLabel* label : errors) {
        if (label->isVisibleTo(card())) {
            shown << label->objectName();
            QCOMPARE(label->text(), QStringLiteral("Zorunlu alan"));
        }
    }
    QCOMPARE(shown, QStringList{error});
}

void TestStockPage::inputFilters_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted"); // else typed key by key
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // No filter cuts what was typed or pasted: the save reads it as meant or refuses it.
    QTest::newRow("three decimals typed") << "buyPriceInput" << false << "12.345"
                                          << "12.345";
    QTest::newRow("three decimals pasted") << "buyPriceInput" << true << "12.345"
                                           << "12.345";
    QTest::newRow("a point first pasted") << "sellPriceInput" << true << ".5"
                                          << ".5";
    QTest::newRow("a second point typed") << "buyPriceInput" << false << "1.2.3"
                                          << "1.2.3";
    QTest::newRow("thousands pasted") << "buyPriceInput" << true << "1.250,50"
                                      << "1.250,50";
    QTest::newRow("letters typed in a price") << "sellPriceInput" << false << "7a5"
                                              << "7a5";
    QTest::newRow("whole price") << "sellPriceInput" << false << "150"
                                 << "150";
    QTest::newRow("sign in the stock") << "stockInput" << false << "-3"
                                       << "-3";
    QTest::newRow("any barcode") << "barcodeInput" << false << "AB-12 x"
                                 << "AB-12 x";
}

void TestStockPage::inputFilters() {
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // A pasted text arrives in one insert, a typed one key by key through typeText, so both paths
    // into the input are covered.
    auto enter = [&](QLineEdit* edit) {
        edit->clear();
        if (pasted)
            edit->insert(typed);
        else
            typeText(edit, typed);
    };
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    auto* edit = child<QLineEdit>(card(), input);
    enter(edit);
    QCOMPARE(edit->text(), kept);

    // The edit dialog keeps it the same way.
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 3));
    QPointer<ProductEditDialog> dialog = openEdit(0);
    QVERIFY(dialog);
    // The edit dialog's input name is "edit" plus the card's name with its first letter raised:
    // "buyPriceInput" becomes "editBuyPriceInput".
    const QString editName = QStringLiteral("edit") + input.left(1).toUpper() + input.mid(1);
    auto* editInput = child<QLineEdit>(dialog.data(), editName);
    QVERIFY(editInput);
    enter(editInput);
    QCOMPARE(editInput->text(), kept);
    dialog->close();
}

// Both prices, in the add card and in the edit dialog, read as the Turkish user means them;
// a text that reads as no one amount is refused: the card shows the reason under each
// price, the dialog stays open with it, nothing is stored and no success is shown.
void TestStockPage::pricesTakeADecimalComma_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("price"); // < 0: nothing stored
    // "1.250,50" reads the point as a thousands mark and "1250.50" the point as decimal, both
    // giving 1250.5; "1.25.000", "12,345", "abc" and "nan" read as no single amount.
    QTest::newRow("decimal comma") << "1250,50" << 1250.5;
    QTest::newRow("thousands") << "1.250,50" << 1250.5;
    QTest::newRow("decimal point") << "1250.50" << 1250.5;
    QTest::newRow("a point that reads as no amount") << "1.25.000" << -1.0;
    QTest::newRow("a third decimal") << "12,345" << -1.0;
    QTest::newRow("abc") << "abc" << -1.0;
    QTest::newRow("nan") << "nan" << -1.0;
}

void TestStockPage::pricesTakeADecimalComma() {
    QFETCH(QString, typed);
    QFETCH(double, price);
    const bool refused = price < 0;
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 3));
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    // The clock is fixed before saving, so the new product's id is "1765700000123", which stored
    // reads back below.
    m_platform->clock.fixed = QDateTime::fromMSecsSinceEpoch(1765700000123);
    fillCard(QStringLiteral("Kılıf"));
    for (const QString& name :
         {QStringLiteral("buyPriceInput"), QStringLiteral("sellPriceInput")}) {
        auto* input = child<QLineEdit>(card(), name);
        input->clear();
        typeText(input, typed);
    }
    MessageBar::clearLastMessage();
    card()->saveButton()->click();
    // Nothing stored under the clock's id proves a refusal; a stored row must hold the price in
    // both columns.
    const std::optional<StoredProduct> added = stored(QStringLiteral("1765700000123"));
    QCOMPARE(added.has_value(), !refused);
    QCOMPARE(lastMessage(), refused ? QString() : QStringLiteral("Ürün eklendi"));
    if (refused) {
        QVERIFY(child<QLabel>(card(), QStringLiteral("buyPriceError"))->isVisible());
        QVERIFY(child<QLabel>(card(), QStringLiteral("sellPriceError"))->isVisible());
    } else {
        QCOMPARE(added->buyPrice, price);
        QCOMPARE(added->sellPrice, price);
    }

    // When the save was refused only Kablo exists, row 0; otherwise the new "Kılıf" follows
    // "Kablo" in binary order ("a" before "ı") and is row 1.
    QPointer<ProductEditDialog> dialog = openEdit(refused ? 0 : 1);
    QVERIFY(dialog);
    const QString editedId = refused ? QStringLiteral("1") : QStringLiteral("1765700000123");
    const double before = stored(editedId)->sellPrice;
    for (const QString& name :
         {QStringLiteral("editBuyPriceInput"), QStringLiteral("editSellPriceInput")}) {
        auto* input = child<QLineEdit>(dialog.data(), name);
        input->clear();
        typeText(input, typed);
    }
    MessageBar::clearLastMessage();
    dialog->saveButton()->click();
    QCoreApplication::processEvents();
    // A refused save shows on the message bar the same text as the error under the buy price
    // input.
    if (refused)
        QCOMPARE(lastMessage(),
                 child<QLabel>(dialog.data(), QStringLiteral("editBuyPriceInputError"))->text());
    else
        QCOMPARE(lastMessage(), QStringLiteral("Ürün güncellendi"));
    QCOMPARE(stored(editedId)->sellPrice, refused ? before : price);
    // The refused edit keeps the buy price 10 from the product helper; an accepted one stores the
    // typed price in both columns.
    QCOMPARE(stored(editedId)->buyPrice, refused ? 10.0 : price);
    // The dialog survives only a refused save.
    QCOMPARE(bool(dialog), refused);
    if (dialog)
        dialog->close();
}

void TestStockPage::addCardStoresProduct() {
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    const QString code = card()->entry().barcode;
    // A name of blanks passes, and is stored as typed.
    typeText(card()->nameInput(), QStringLiteral("  Kılıf "));
    choose(child<QComboBox>(card(), QStringLiteral("productCategoryInput")),
           QStringLiteral("Kılıf"));
    typeText(child<QLineEdit>(card(), QStringLiteral("buyPriceInput")), QStringLiteral("120,4"));
    typeText(child<QLineEdit>(card(), QStringLiteral("sellPriceInput")), QStringLiteral("150"));
    typeText(child<QLineEdit>(card(), QStringLiteral("stockInput")), QStringLiteral("12"));
    // The clock is fixed just before saving, since the new product's id is taken at save time.
    m_platform->clock.fixed = QDateTime::fromMSecsSinceEpoch(1765700000123);
    card()->saveButton()->click();

    const QString id = QStringLiteral("1765700000123");
    const std::optional<StoredProduct> row = stored(id);
    QVERIFY(row);
    QCOMPARE(row->name, QStringLiteral("  Kılıf "));
    QCOMPARE(row->category, QStringLiteral("Kılıf"));
    QCOMPARE(row->buyPrice, 120.4);
    QCOMPARE(row->sellPrice, 150.0);
    QCOMPARE(row->stock, qint64(12));
    QCOMPARE(row->barcode, code);
    QCOMPARE(row->description, QString());
    QCOMPARE(row->imagePath, QString());
    QCOMPARE(lastMessage(), QStringLiteral("Ürün eklendi"));

    // Hidden, emptied, no category, and a new code for the next product.
    QVERIFY(!card()->isVisible());
    const ProductEntry e = card()->entry();
    QCOMPARE(e.name, QString());
    QCOMPARE(e.category, QString());
    QCOMPARE(e.buyPrice, QString());
    QCOMPARE(e.stock, QString());
    QCOMPARE(e.barcode, QStringLiteral("7657000001235"));
    QCOMPARE(child<QPlainTextEdit>(card(), QStringLiteral("descriptionInput"))->toPlainText(),
             QString());
    QCOMPARE(listedNames(), QStringList{"  Kılıf "});
}

void TestStockPage::addCardWithPhoto() {
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    // A path that is gone is refused, saying why.
    m_platform->picker.answer = {m_tmp->root() + QStringLiteral("/gone.jpg")};
    QTest::mouseClick(child<PhotoThumbnail>(card(), QStringLiteral("productPhotoTile")),
                      Qt::LeftButton);
    QCOMPARE(m_platform->picker.requests.size(), 1);
    // The picker is asked for a single file.
    QVERIFY(!m_platform->picker.requests.first().multiple);
    QCOMPARE(card()->photoPath(), QString());
    QCOMPARE(lastMessage(), QStringLiteral("Fotoğraf seçme hatası: gone.jpg (dosya bulunamadı)"));

    // A source without an extension still gives a copy ending in ".jpg" in the images folder.
    m_platform->picker.answer = {photoFile(QStringLiteral("foto"))}; // no extension
    QTest::mouseClick(child<PhotoThumbnail>(card(), QStringLiteral("productPhotoTile")),
                      Qt::LeftButton);
    const QString copy = card()->photoPath();
    QVERIFY(copy.startsWith(m_tmp->imagesFolder() + QStringLiteral("/image_")));
    QVERIFY(copy.endsWith(QStringLiteral(".jpg")));
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(lastMessage(), QStringLiteral("Fotoğraf kaydedildi"));
    QTRY_COMPARE(child<PhotoThumbnail>(card(), QStringLiteral("productPhotoTile"))->state(),
                 PhotoThumbnail::State::Shown);

    fillCard(QStringLiteral("Kapak"));
    typeText(child<QPlainTextEdit>(card(), QStringLiteral("descriptionInput")),
             QStringLiteral("Şeffaf"));
    card()->saveButton()->click();
    const std::optional<StoredProduct> row = stored(newRecordId());
    QVERIFY(row);
    QCOMPARE(row->imagePath, copy);
    QCOMPARE(row->description, QStringLiteral("Şeffaf"));
    // The save hands the copy to the stored product and clears the card's photo path.
    QCOMPARE(card()->photoPath(), QString());
}

void TestStockPage::addCardPhotoFromKeyboard() {
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    // Keyboard focus only moves inside the active window, so the page is made active first.
    QApplication::setActiveWindow(m_page.get());
    auto* name = child<QLineEdit>(card(), QStringLiteral("productNameInput"));
    name->setFocus();
    QCOMPARE(QApplication::focusWidget(), name);
    // Backtab from the name reaches the photo tile, which therefore sits just before the name in
    // the Tab order.
    QTest::keyClick(name, Qt::Key_Backtab);
    auto* tile = qobject_cast<PhotoThumbnail*>(QApplication::focusWidget());
    QVERIFY(tile);
    QCOMPARE(tile->objectName(), QStringLiteral("productPhotoTile"));

    m_platform->picker.answer = {photoFile(QStringLiteral("foto.png"))};
    // Space on the focused tile opens the picker.
    QTest::keyClick(tile, Qt::Key_Space);
    QCOMPARE(m_platform->picker.requests.size(), 1);
    QVERIFY(QFileInfo::exists(card()->photoPath()));
    // The new tile keeps the focus and the old one's place in the Tab order.
    tile = qobject_cast<PhotoThumbnail*>(QApplication::focusWidget());
    QVERIFY(tile);
    QCOMPARE(tile->objectName(), QStringLiteral("productPhotoTile"));
    QCOMPARE(tile->state(), PhotoThumbnail::State::Shown);
    QTest::keyClick(tile, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), name);

    // Enter picks again.
    QTest::keyClick(name, Qt::Key_Backtab);
    m_platform->picker.answer = {photoFile(QStringLiteral("ikinci.png"), Qt::blue)};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_platform->picker.requests.size(), 2);
}

void TestStockPage::addCardSaveTwiceStoresOne() {
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    fillCard(QStringLiteral("Kapak"));
    // A second press while the first store runs (here: from its notification) stores nothing.
    int presses = 0;
    connect(m_provider.get(), &AppProvider::changed, this, [&] {
        if (presses++ == 0)
            card()->saveButton()->click();
    });
    card()->saveButton()->click();
    QCOMPARE(storedCount("products"), 1);
    // The button is enabled again once the store has finished.
    QVERIFY(card()->saveButton()->isEnabled());
}

void TestStockPage::addCardFailureKeepsInput() {
    open();
    child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
    fillCard(QStringLiteral("Kapak"));
    // With the table gone the insert fails, and every field keeps what was typed.
    AppDatabase::instance().database().exec("DROP TABLE products");
    card()->saveButton()->click();
    QVERIFY(lastMessage().startsWith(QStringLiteral("Ürün eklenirken hata oluştu: ")));
    QVERIFY(card()->isVisible());
    QCOMPARE(card()->entry().name, QStringLiteral("Kapak"));
    QCOMPARE(card()->entry().category, QStringLiteral("Kılıf"));
    QCOMPARE(card()->entry().stock, QStringLiteral("12"));
    QVERIFY(card()->saveButton()->isEnabled());
}

// --- The edit dialog ------------------------------------------------------------------------

void TestStockPage::editDialogPresetsAndSaves() {
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 7);
    p.buyPrice = 120;
    p.sellPrice = 150.5;
    p.description = QStringLiteral("Uzun açıklama");
    // The category is not among the defined ones; the dialog must still show it and keep it on
    // save.
    p.category = QStringLiteral("Eski kategori"); // no longer defined
    add(p);
    open();
    QPointer<ProductEditDialog> dialog = openEdit(0);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Ürünü Düzenle"));
    const ProductEntry preset = dialog->entry();
    // As a Turkish user types them, so that saving reads back the same prices.
    QCOMPARE(preset.buyPrice, QStringLiteral("120,00"));
    QCOMPARE(preset.sellPrice, QStringLiteral("150,50"));
    QCOMPARE(preset.stock, QStringLiteral("7"));
    QCOMPARE(preset.category, QStringLiteral("Eski kategori"));
    // Without a photo the remove button is hidden and the tile is empty.
    QVERIFY(!dialog->photo()->removeButton()->isVisibleTo(dialog));
    QCOMPARE(dialog->photo()->tile()->state(), PhotoThumbnail::State::Empty);

    auto* name = child<QLineEdit>(dialog.data(), QStringLiteral("editNameInput"));
    name->clear();
    typeText(name, QStringLiteral("Kablo 2m"));
    auto* stock = child<QLineEdit>(dialog.data(), QStringLiteral("editStockInput"));
    stock->clear();
    typeText(stock, QStringLiteral("9"));
    // Return in the stock input saves the dialog.
    QTest::keyClick(stock, Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QCOMPARE(lastMessage(), QStringLiteral("Ürün güncellendi"));
    const std::optional<StoredProduct> row = stored(QStringLiteral("1"));
    QCOMPARE(row->name, QStringLiteral("Kablo 2m"));
    QCOMPARE(row->stock, qint64(9));
    QCOMPARE(row->category, QStringLiteral("Eski kategori")); // kept without a new choice
    QCOMPARE(row->description, QStringLiteral("Uzun açıklama"));
    QCOMPARE(row->sellPrice, 150.5);

    // A new choice replaces it.
    dialog = openEdit(0);
    choose(child<QComboBox>(dialog.data(), QStringLiteral("editCategoryInput")),
           QStringLiteral("Kılıf"));
    dialog->saveButton()->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(stored(QStringLiteral("1"))->category, QStringLiteral("Kılıf"));
}

void TestStockPage::editDialogEmptiedFieldSaysWhy() {
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 7));
    open();
    QPointer<ProductEditDialog> dialog = openEdit(0);
    // An emptied stock is refused with its reason on the message bar, and the stored 7 stays.
    child<QLineEdit>(dialog.data(), QStringLiteral("editStockInput"))->clear();
    MessageBar::clearLastMessage();
    dialog->saveButton()->click();
    settleEvents();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(lastMessage(), QStringLiteral("Stok boş bırakılamaz"));
    QCOMPARE(stored(QStringLiteral("1"))->stock, qint64(7));
    dialog->close();
}

void TestStockPage::editPhotoChanges_data() {
    QTest::addColumn<QString>("change"); // "new" or "remove"
    QTest::addColumn<bool>("save");
    QTest::newRow("new photo, Kaydet") << "new" << true;
    QTest::newRow("new photo, İptal") << "new" << false;
    QTest::newRow("Fotoğrafı Sil, Kaydet") << "remove" << true;
    QTest::newRow("Fotoğrafı Sil, İptal") << "remove" << false;
}

void TestStockPage::editPhotoChanges() {
    QFETCH(QString, change);
    QFETCH(bool, save);
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 7);
    // The provider copies the photo into the images folder, and that copy is what the row names.
    const QString old = m_provider->saveImageFile(photoFile(QStringLiteral("old.png")));
    p.imagePath = old;
    add(p);
    open();
    QPointer<ProductEditDialog> dialog = openEdit(0);
    PhotoPicker* photo = dialog->photo();
    QCOMPARE(photo->path(), old);
    QVERIFY(photo->removeButton()->isVisibleTo(dialog));
    QVERIFY(photo->tile()->hasEditMark());

    QString expected;
    if (change == QStringLiteral("new")) {
        // The picked file has an upper-case ".PNG" extension; its copy ends in lower-case ".png".
        m_platform->picker.answer = {photoFile(QStringLiteral("new.PNG"), Qt::blue)};
        photo->pickButton()->click();
        expected = photo->path();
        QVERIFY(expected.endsWith(QStringLiteral(".png")));
        QVERIFY(QFileInfo::exists(expected)); // copied at once
        QCOMPARE(lastMessage(), QStringLiteral("Yeni fotoğraf seçildi"));
    } else {
        // Removing only marks the photo for deletion; the file remains until a save.
        photo->removeButton()->click();
        // Nothing is deleted yet, and the message does not say it was.
        QCOMPARE(lastMessage(), QStringLiteral("Fotoğraf kaldırıldı; Kaydet'e basınca silinecek"));
        QVERIFY(!photo->removeButton()->isVisibleTo(dialog));
        QTRY_COMPARE(photo->tile()->state(), PhotoThumbnail::State::Empty);
    }
    QVERIFY(QFileInfo::exists(old)); // nothing deleted before "Kaydet"

    // "İptal" keeps the stored path and the old file.
    if (!save) {
        dialog->cancelButton()->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(stored(QStringLiteral("1"))->imagePath, old);
        QVERIFY(QFileInfo::exists(old));
        return;
    }
    dialog->saveButton()->click();
    QTRY_VERIFY(!dialog);
    // After removal expected is empty, so the stored path is an empty text, not NULL, which stored
    // would read as "<null>".
    QCOMPARE(stored(QStringLiteral("1"))->imagePath, expected);
    // After a save the old file is gone, whether it was replaced or removed.
    QVERIFY(!QFileInfo::exists(old));
    auto* tile = cell(0, kPhotoColumn)->findChild<PhotoThumbnail*>();
    QCOMPARE(tile->state(),
             expected.isEmpty() ? PhotoThumbnail::State::Empty : PhotoThumbnail::State::Shown);
}

// A product whose description and photo path are stored as blobs is listed with defaults;
// editing only its price keeps both as stored, and its photo file stays.
void TestStockPage::editOfAHalfReadProductKeepsWhatWasNotRead() {
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 7);
    const QString photo = m_provider->saveImageFile(photoFile(QStringLiteral("old.png")));
    p.imagePath = photo;
    p.description = QStringLiteral("Uzun açıklama");
    add(p);
    // Text cast to BLOB keeps its bytes but changes its type, and the provider then reads the
    // photo path as absent.
    AppDatabase::instance().database().exec("UPDATE products SET description = "
                                            "CAST(description AS BLOB), image_path = "
                                            "CAST(image_path AS BLOB)");
    m_provider->loadAllData();
    QCOMPARE(m_provider->products().value(0).imagePath, std::nullopt);
    open();
    QPointer<ProductEditDialog> dialog = openEdit(0);
    QVERIFY(dialog);
    auto* price = child<QLineEdit>(dialog.data(), QStringLiteral("editSellPriceInput"));
    price->clear();
    typeText(price, QStringLiteral("19,90"));
    dialog->saveButton()->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(lastMessage(), QStringLiteral("Ürün güncellendi"));

    // After the save both columns are still BLOBs with their old bytes; only the price changed.
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT typeof(description), CAST(description AS TEXT), "
                        "typeof(image_path), CAST(image_path AS TEXT), sell_price FROM products");
    QVERIFY(q.executeStep());
    QCOMPARE(q.getColumn(0).getString(), std::string("blob"));
    QCOMPARE(QString::fromStdString(q.getColumn(1).getString()), QStringLiteral("Uzun açıklama"));
    QCOMPARE(q.getColumn(2).getString(), std::string("blob"));
    QCOMPARE(QString::fromStdString(q.getColumn(3).getString()), photo);
    QCOMPARE(q.getColumn(4).getDouble(), 19.9);
    QVERIFY(QFileInfo::exists(photo));
}

void TestStockPage::editFailedUpdateKeepsOldPhoto() {
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 7);
    const QString old = m_provider->saveImageFile(photoFile(QStringLiteral("old.png")));
    p.imagePath = old;
    add(p);
    open();
    QPointer<ProductEditDialog> dialog = openEdit(0);
    // A new photo is picked before the save fails, so both the new copy and the old file exist
    // during the failure.
    m_platform->picker.answer = {photoFile(QStringLiteral("new.png"), Qt::blue)};
    dialog->photo()->pickButton()->click();
    auto* name = child<QLineEdit>(dialog.data(), QStringLiteral("editNameInput"));
    name->clear();
    typeText(name, QStringLiteral("Kablo yeni"));
    failProductUpdates();
    dialog->saveButton()->click();
    QVERIFY(lastMessage().startsWith(QStringLiteral("Ürün güncellenirken hata oluştu: ")));
    settleEvents();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Kablo yeni"));
    QVERIFY(dialog->saveButton()->isEnabled());
    // After the failed update the old file, the stored path and the stored name are all unchanged,
    // and the typed name stays in the dialog.
    QVERIFY(QFileInfo::exists(old));
    QCOMPARE(stored(QStringLiteral("1"))->imagePath, old);
    QCOMPARE(stored(QStringLiteral("1"))->name, QStringLiteral("Kablo"));
    dialog->close();
}

// A photo copied for the add card or the edit dialog that no product took is removed when
// another is picked, the dialog closes or the page is left; a stored one stays.
void TestStockPage::photoCopiesNoProductTookAreRemoved_data() {
    // Each row runs its steps on the edit dialog of Kablo, which has a stored photo, or on the add
    // card.
    QTest::addColumn<QString>("where"); // "edit" or "add"
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("edit: pick, İptal") << "edit" << QStringList{"pick", "cancel"};
    QTest::newRow("edit: pick twice, Kaydet") << "edit" << QStringList{"pick", "pick", "save"};
    QTest::newRow("edit: pick, Fotoğrafı Sil, İptal")
        << "edit" << QStringList{"pick", "remove", "cancel"};
    QTest::newRow("edit: pick, failed Kaydet, İptal")
        << "edit" << QStringList{"pick", "fail", "save", "cancel"};
    QTest::newRow("edit: pick, leave the page") << "edit" << QStringList{"pick", "leave"};
    QTest::newRow("add: pick, leave the page") << "add" << QStringList{"pick", "leave"};
    QTest::newRow("add: pick twice, Kaydet") << "add" << QStringList{"pick", "pick", "save"};
    QTest::newRow("add: pick, Vazgeç, leave the page")
        << "add" << QStringList{"pick", "cancel", "leave"};
    QTest::newRow("add: pick, failed Kaydet, leave the page")
        << "add" << QStringList{"pick", "fail", "save", "leave"};
}

void TestStockPage::photoCopiesNoProductTookAreRemoved() {
    QFETCH(QString, where);
    QFETCH(QStringList, steps);
    Product p = product(QStringLiteral("1"), QStringLiteral("Kablo"), 7);
    const QString old = m_provider->saveImageFile(photoFile(QStringLiteral("old.png")));
    p.imagePath = old;
    add(p);
    open();
    QPointer<ProductEditDialog> dialog;
    if (where == QStringLiteral("edit")) {
        dialog = openEdit(0);
    } else {
        child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
        fillCard(QStringLiteral("Kapak"));
    }
    PhotoPicker* picker = dialog ? dialog->photo() : card()->findChild<PhotoPicker*>();
    QStringList copies;
    for (const QString& step : steps) {
        if (step == QStringLiteral("pick")) {
            m_platform->picker.answer = {photoFile(QStringLiteral("yeni.png"), Qt::blue)};
            // Each pick copies the picture, and the copy's path is kept to check whether it
            // survives.
            picker->pick();
            copies << picker->path();
            QVERIFY(QFileInfo::exists(copies.last()));
        } else if (step == QStringLiteral("remove")) {
            picker->remove();
        } else if (step == QStringLiteral("fail")) {
            // Both an insert and an update trigger are made, so the next save fails in the card
            // and in the dialog alike.
            AppDatabase::instance().database().exec(
                "CREATE TRIGGER fail_write BEFORE INSERT ON products "
                "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
            failProductUpdates();
        } else if (step == QStringLiteral("save")) {
            if (dialog)
                dialog->saveButton()->click();
            else
                card()->saveButton()->click();
        } else if (step == QStringLiteral("cancel")) {
            if (dialog)
                dialog->cancelButton()->click();
            else
                child<QPushButton>(card(), QStringLiteral("cancelProductButton"))->click();
        } else if (step == QStringLiteral("leave")) {
            // Destroying the page takes any open dialog with it.
            m_page.reset();
        }
    }
    // In the add rows the pointer was never set, so this passes at once.
    QTRY_VERIFY(!dialog);
    // Only rows ending in "save" stored anything; failed saves are always followed by "cancel" or
    // "leave".
    const bool stored = steps.last() == QStringLiteral("save");
    // Only the copy a stored product names is left of the copies; the old photo goes with
    // a replacement, and stays otherwise.
    for (int i = 0; i < copies.size(); ++i)
        QCOMPARE(QFileInfo::exists(copies[i]), stored && i == copies.size() - 1);
    // A stored edit replaced the old photo, so the old file goes; in every other row it stays.
    QCOMPARE(QFileInfo::exists(old), !(stored && where == QStringLiteral("edit")));
    QCOMPARE(unnamedImages(), QStringList());
    // No leftover ".unsaved-files-*" list remains in the data folder.
    QCOMPARE(QDir(m_tmp->dataFolder()).entryList({".unsaved-files-*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

// A scan finds one product: a barcode another product has is refused with its name, in the
// add card under "Barkod *" and in the edit dialog; a product may keep its own.
void TestStockPage::barcodeOfAnotherProductIsRefused_data() {
    QTest::addColumn<QString>("where"); // "add" or "edit" (of "Priz")
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("add, Kablo's code") << "add"
                                       << "8691234567890" << true;
    // Kablo's code without its final check digit 0 is still refused, so a 12-digit code counts as
    // the same as its 13-digit form.
    QTest::newRow("add, Kablo's code without its check digit") << "add"
                                                               << "869123456789" << true;
    QTest::newRow("add, a new code") << "add"
                                     << "8690000000001" << false;
    QTest::newRow("edit, Kablo's code") << "edit"
                                        << "8691234567890" << true;
    // Priz's own code, "200000000" followed by its id "2", is kept without a refusal.
    QTest::newRow("edit, its own code") << "edit"
                                        << "2000000002" << false;
}

void TestStockPage::barcodeOfAnotherProductIsRefused() {
    QFETCH(QString, where);
    QFETCH(QString, barcode);
    QFETCH(bool, refused);
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 3, QStringLiteral("Kılıf"),
                QStringLiteral("8691234567890")));
    add(product(QStringLiteral("2"), QStringLiteral("Priz"), 3));
    open();
    const QString taken = QStringLiteral("Bu barkod \u201CKablo\u201D ürününde kayıtlı");
    QLineEdit* input = nullptr;
    // The page must be active for the focus check after a refusal.
    QApplication::setActiveWindow(m_page.get());
    if (where == QStringLiteral("add")) {
        child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
        fillCard(QStringLiteral("Kapak"));
        input = child<QLineEdit>(card(), QStringLiteral("barcodeInput"));
        input->clear();
        typeText(input, barcode);
        card()->saveButton()->click();
        auto* error = child<QLabel>(card(), QStringLiteral("barcodeError"));
        QCOMPARE(error->isVisible(), refused);
        if (refused) {
            QCOMPARE(error->text(), taken);
            QTRY_COMPARE(QApplication::focusWidget(), input);
        }
        // Kablo and Priz were stored before, so a refused add leaves 2 and an accepted one makes
        // 3.
        QCOMPARE(storedCount("products"), refused ? 2 : 3);
    } else {
        QPointer<ProductEditDialog> dialog = openEdit(1);
        QCOMPARE(dialog->entry().name, QStringLiteral("Priz"));
        input = child<QLineEdit>(dialog.data(), QStringLiteral("editBarcodeInput"));
        input->clear();
        typeText(input, barcode);
        dialog->saveButton()->click();
        if (refused) {
            QCOMPARE(lastMessage(), taken);
            QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
            settleEvents();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(stored(QStringLiteral("2"))->barcode, QStringLiteral("2000000002"));
            dialog->close();
        } else {
            QTRY_VERIFY(!dialog);
            QCOMPARE(lastMessage(), QStringLiteral("Ürün güncellendi"));
        }
    }
}

// Two products of one code, as a file from before a code was refused to a second product
// holds them: each opens in "Ürünü Düzenle" and saves whatever field is changed; only giving
// the code to another product is refused.
void TestStockPage::twinsOfAnOlderFileCanBeEdited_data() {
    QTest::addColumn<int>("row"); // in name order: Kablo, Kalem (the twins), Priz
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the first twin's price") << 0 << "editSellPriceInput"
                                            << "12.50" << false;
    QTest::newRow("the second twin's price") << 1 << "editSellPriceInput"
                                             << "12,50" << false;
    QTest::newRow("the second twin's name") << 1 << "editNameInput"
                                            << "Kalem Mavi" << false;
    QTest::newRow("another product to the twins' code") << 2 << "editBarcodeInput"
                                                        << "869123456789" << true;
}

void TestStockPage::twinsOfAnOlderFileCanBeEdited() {
    QFETCH(int, row);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    add(product(QStringLiteral("3"), QStringLiteral("Priz"), 3));
    // The raw insert gives two products the same code, and loadAllData brings them into the
    // provider.
    AppDatabase::instance().database().exec(
        "INSERT INTO products (id, name, category, buy_price, sell_price, stock, barcode) VALUES "
        "('1', 'Kablo', 'Aksesuar', 5, 10, 4, '8691234567890'), "
        "('2', 'Kalem', 'Aksesuar', 5, 10, 4, '8691234567890')");
    m_provider->loadAllData();
    open();
    QApplication::setActiveWindow(m_page.get());
    QPointer<ProductEditDialog> dialog = openEdit(row);
    QVERIFY(dialog);
    // In name order Kablo, Kalem and Priz have ids 1, 2 and 3, so the id is the row plus one.
    const QString id = QString::number(row + 1);
    const StoredProduct before = *stored(id);
    auto* edit = child<QLineEdit>(dialog.data(), input);
    // Selecting all and pressing Backspace clears the text as a person would.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, typed);
    dialog->saveButton()->click();
    if (refused) {
        QCOMPARE(lastMessage(), QStringLiteral("Bu barkod \u201CKablo\u201D ürününde kayıtlı"));
        settleEvents();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(stored(id)->barcode, before.barcode);
        dialog->close();
        return;
    }
    QTRY_VERIFY(!dialog);
    QCOMPARE(lastMessage(), QStringLiteral("Ürün güncellendi"));
    const StoredProduct after = *stored(id);
    // Saving either twin keeps the code they share.
    QCOMPARE(after.barcode, QStringLiteral("8691234567890"));
    if (input == QStringLiteral("editSellPriceInput"))
        QCOMPARE(after.sellPrice, 12.5);
    else
        QCOMPARE(after.name, typed);
}

// A code typed with blanks around it is stored without them, so its label prints.
void TestStockPage::barcodeTypedWithBlanksPrintsItsLabel_data() {
    QTest::addColumn<QString>("where"); // "add" or "edit"
    QTest::newRow("the edit dialog") << "edit";
    QTest::newRow("the add card") << "add";
}

void TestStockPage::barcodeTypedWithBlanksPrintsItsLabel() {
    QFETCH(QString, where);
    if (where == QStringLiteral("edit"))
        add(product(QStringLiteral("1"), QStringLiteral("Priz"), 3));
    open();
    QApplication::setActiveWindow(m_page.get());
    // The blanks around the code are dropped on save, leaving "869123456789".
    const QString typed = QStringLiteral(" 869123456789 ");
    if (where == QStringLiteral("edit")) {
        QPointer<ProductEditDialog> dialog = openEdit(0);
        QVERIFY(dialog);
        auto* input = child<QLineEdit>(dialog.data(), QStringLiteral("editBarcodeInput"));
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        typeText(input, typed);
        dialog->saveButton()->click();
        QTRY_VERIFY(!dialog);
    } else {
        child<QPushButton>(m_page.get(), QStringLiteral("addProductButton"))->click();
        fillCard(QStringLiteral("Priz"));
        auto* input = child<QLineEdit>(card(), QStringLiteral("barcodeInput"));
        input->clear();
        typeText(input, typed);
        card()->saveButton()->click();
        QCOMPARE(lastMessage(), QStringLiteral("Ürün eklendi"));
    }
    QCOMPARE(m_provider->products().size(), 1);
    QCOMPARE(stored(m_provider->products().first().id)->barcode, QStringLiteral("869123456789"));
    MessageBar::clearLastMessage();
    // The trimmed 12-digit code prints with no message, on one job with its own file name.
    rowButton(0, QStringLiteral("printBarcodeButton"))->click();
    QCOMPARE(lastMessage(), QString());
    QCOMPARE(m_platform->print.jobs.size(), 1);
    QCOMPARE(m_platform->save.requests.first().suggestedName,
             QStringLiteral("barkod_869123456789.pdf"));
}

// --- A barcode scanner on the page -----------------------------------------------------------

// A scanner types its code and Enter into whatever has the keyboard: right after a dialog
// opens too. The code goes into "Barkod" in the edit dialog and the add card, into the search
// elsewhere, and "Stok Ekle" refuses it; no name, price or count takes it and its Enter saves
// nothing. A person's typing, however fast, is typing.
void TestStockPage::scansNeverChangeAProduct_data() {
    QTest::addColumn<QString>("where");  // "edit", "stock", "card" or "page"
    QTest::addColumn<QString>("input");  // given the keyboard, all its text selected; "": as opened
    QTest::addColumn<QString>("typed");  // by the person first, 150 ms a key
    QTest::addColumn<QString>("way");    // as TimedKeys::scan
    QTest::addColumn<QString>("digits"); // then Enter
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QString>("after"); // the product's name|sell price|stock|barcode after
    QTest::addColumn<QString>("shown"); // the barcode input's, the search's or the quantity's text
    QTest::addColumn<QString>("word");  // shown under it, or none
    QTest::addColumn<QString>("saved"); // stored after the person's "Kaydet" or "Ekle"; "" closed
    // Kablo as made by the product helper: sell price 15, stock 12 and barcode "2000000001".
    const QString before = QStringLiteral("Kablo|15|12|2000000001");
    const QString code = QStringLiteral("7975578299978");
    const QString ean8 = QStringLiteral("96385074");
    const QString intoBarcode = QStringLiteral("Okutulan barkod buraya yazıldı");
    const QString refused = QStringLiteral("Okutulan barkod stok miktarı olarak alınmadı");
    // An empty input keeps whatever focus the dialog gives as it opens; the scan's code lands in
    // the barcode input, and the person's "Kaydet" later stores it.
    QTest::newRow("edit: the name, as the dialog opens")
        << "edit"
        << ""
        << ""
        << "" << code << 5 << before << code << intoBarcode << "Kablo|15|12|" + code;
    QTest::newRow("edit: the scanner's Enter late")
        << "edit"
        << ""
        << ""
        << "late Enter" << code << 5 << before << code << intoBarcode << "Kablo|15|12|" + code;
    QTest::newRow("edit: an EAN-8 into the sell price")
        << "edit"
        << "editSellPriceInput"
        << ""
        << "" << ean8 << 5 << before << ean8 << intoBarcode << "Kablo|15|12|" + ean8;
    QTest::newRow("edit: the stock, Shift around the digits")
        << "edit"
        << "editStockInput"
        << ""
        << "shift" << code << 5 << before << code << intoBarcode << "Kablo|15|12|" + code;
    QTest::newRow("edit: the barcode")
        << "edit"
        << "editBarcodeInput"
        << ""
        << "" << code << 5 << before << code << intoBarcode << "Kablo|15|12|" + code;
    // The person's 3 stays, the scan is refused, and the person's press adds 3 to 12, storing 15.
    QTest::newRow("add stock: an EAN-8 after the person's 3")
        << "stock"
        << ""
        << "3"
        << "" << ean8 << 5 << before << "3" << refused << "Kablo|15|15|2000000001";
    // Keypad digits are refused as well, the quantity stays empty, and the person's press stores
    // nothing new.
    QTest::newRow("add stock: keypad digits in Num_Lock")
        << "stock"
        << ""
        << ""
        << "numlock" << code << 5 << before << "" << refused << before;
    // Card rows leave saved empty; the card is checked in its own branch, where nothing may be
    // stored.
    QTest::newRow("card: the name typed, then a scan")
        << "card"
        << ""
        << "Kapak"
        << "" << code << 5 << before << code << intoBarcode << "";
    QTest::newRow("card: the stock") << "card"
                                     << "stockInput"
                                     << "4"
                                     << "" << code << 5 << before << code << intoBarcode << "";
    // The scan goes from the focused low-stock box into the search, which then lists Kılıf Mavi,
    // whose barcode it is.
    QTest::newRow("page: the low-stock box") << "page"
                                             << "lowStockToggle"
                                             << ""
                                             << ""
                                             << "8690000000012" << 5 << before << "8690000000012"
                                             << ""
                                             << "";
    // A person.
    QTest::newRow("edit: a price typed") << "edit"
                                         << "editSellPriceInput"
                                         << ""
                                         << ""
                                         << "45" << 150 << "Kablo|45|12|2000000001"
                                         << "2000000001"
                                         << ""
                                         << "";
    // A 70 ms gap is above the 50 ms bound, so even thirteen digits count as typing and their
    // Enter saves the code.
    QTest::newRow("edit: a barcode typed by hand, fast")
        << "edit"
        << "editBarcodeInput"
        << ""
        << "" << code << 70 << "Kablo|15|12|" + code << code << ""
        << "";
    QTest::newRow("edit: a barcode typed by hand, slowly")
        << "edit"
        << "editBarcodeInput"
        << ""
        << "" << code << 150 << "Kablo|15|12|" + code << code << ""
        << "";
    // A person's 3 followed by Enter adds to the stock and closes the dialog, storing 15.
    QTest::newRow("add stock: a count typed") << "stock"
                                              << ""
                                              << ""
                                              << ""
                                              << "3" << 150 << "Kablo|15|15|2000000001"
                                              << ""
                                              << ""
                                              << "";
}

void TestStockPage::scansNeverChangeAProduct() {
    QFETCH(QString, where);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, digits);
    QFETCH(int, gapMs);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    QFETCH(QString, word);
    QFETCH(QString, saved);
    add(product(QStringLiteral("1"), QStringLiteral("Kablo"), 12));
    add(product(QStringLiteral("2"), QStringLiteral("Kılıf Mavi"), 30, QStringLiteral("Kılıf"),
                QStringLiteral("8690000000012")));
    open();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    MessageBar::clearLastMessage();
    // Formats the stored row the same way as the data columns; QString::number writes 15 as "15"
    // and 12.5 as "12.5".
    auto row = [] {
        const std::optional<StoredProduct> p = stored(QStringLiteral("1"));
        return p ? QStringList{p->name, QString::number(p->sellPrice), QString::number(p->stock),
                               p->barcode}
                       .join(QLatin1Char('|'))
                 : QStringLiteral("<gone>");
    };

    // Stays null for the card and the page rows.
    QPointer<QDialog> dialog;
    // The widget that must contain the keyboard focus before any key is sent.
    QWidget* part = m_page.get();
    // For the page row the search field is the input whose text is checked.
    QLineEdit* shownInput = child<QLineEdit>(m_page.get(), QStringLiteral("searchField"));
    QLabel* wordLabel = nullptr;
    if (where == "edit") {
        dialog = openEdit(0);
        shownInput = child<QLineEdit>(dialog, QStringLiteral("editBarcodeInput"));
        wordLabel = child<QLabel>(dialog, QStringLiteral("editBarcodeScanNote"));
    } else if (where == "stock") {
        AddStockDialog* adding = openAddStock(0);
        dialog = adding;
        shownInput = adding ? adding->quantityInput() : nullptr;
        wordLabel = adding ? adding->problemLabel() : nullptr;
    } else if (where == "card") {
        QTest::mouseClick(child<QPushButton>(m_page.get(), QStringLiteral("addProductButton")),
                          Qt::LeftButton);
        part = card();
        shownInput = child<QLineEdit>(card(), QStringLiteral("barcodeInput"));
        wordLabel = child<QLabel>(card(), QStringLiteral("barcodeScanNote"));
    }
    if (dialog) {
        part = dialog;
        QVERIFY(QTest::qWaitForWindowActive(dialog));
    }
    QVERIFY(shownInput);
    if (!input.isEmpty()) {
        auto* focus = child<QWidget>(part, input);
        QVERIFY(focus);
        // Tab focus with all text selected mirrors what a Tab into the field would leave.
        focus->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(focus))
            edit->selectAll(); // as Tab leaves it
    }
    // Waits until the focus has reached inside the dialog, card or page, which can come late after
    // a dialog opens.
    QTRY_VERIFY(QApplication::focusWidget() && part->isAncestorOf(QApplication::focusWidget()));
    QWidget* focus = QApplication::focusWidget();
    test::TimedKeys keys;
    keys.type(typed);
    auto* edit = qobject_cast<QLineEdit*>(focus);
    // Recorded before the scan, so the focused input can be shown to keep its text.
    const QString focusText = edit ? edit->text() : QString();
    // The rows count as scans when the gap is under 50 ms and at least eight digits come: 5 ms
    // with 13 or 8 digits is a scan, while 70 ms or 150 ms, or "45", is typing.
    const bool scan = gapMs < 50 && digits.size() >= 8;

    // Two seconds between the person's keys and the scan keep them from reading as one burst.
    keys.time += 2000; // a while later
    keys.scan(digits, gapMs, way);
    settleEvents();
    QCOMPARE(row(), after);
    // The scanned code never lands in the focused input unless that input is the one the code is
    // shown in.
    if (scan && edit && edit != shownInput)
        QCOMPARE(edit->text(), focusText); // it keeps what it had
    const bool inDialog = where == "edit" || where == "stock";
    // In these dialog rows the scan's Enter saved nothing, so the dialog is still open for the
    // checks.
    if (inDialog && !saved.isEmpty()) {
        QVERIFY(dialog && dialog->isVisible()); // no Enter saved it
        QCOMPARE(shownInput->text(), shown);
        QCOMPARE(wordLabel->isVisible() ? wordLabel->text() : QString(), word);
        // The word must be scrolled into view, not left out of sight in the dialog's scroll area.
        QTRY_VERIFY(inScrolledView(wordLabel)); // not below the dialog's fold
        // The person's own press stores the product as the dialog shows it.
        child<QPushButton>(dialog, QStringLiteral("editSaveButton"))->click();
        settleEvents();
        QCOMPARE(row(), saved);
    } else if (inDialog) {
        // An empty saved means the person's own Enter closed the dialog.
        QTRY_VERIFY(!dialog); // the person's Enter saved it
    } else {
        QCOMPARE(shownInput->text(), shown);
        QCOMPARE(wordLabel ? (wordLabel->isVisible() ? wordLabel->text() : QString()) : QString(),
                 word);
        // The card and the page rows store no new product.
        QCOMPARE(m_provider->products().size(), 2); // the card stored nothing
    }
    if (where == "page")
        QCOMPARE(listedNames(), QStringList{QStringLiteral("Kılıf Mavi")});
}

// QTEST_MAIN creates the application and runs every test slot of the class.
QTEST_MAIN(TestStockPage)
#include "test_stock_page.moc"
