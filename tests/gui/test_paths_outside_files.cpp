#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "picture_checks.h"
#include "providers/app_provider.h"
#include "screens/main_screen.h"
#include "screens/pages/expenses/expense_document_preview.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/sales/product_grid.h"
#include "screens/pages/settings/company_info_settings.h"
#include "screens/pages/settings/personnel_settings.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/stock/product_edit_dialog.h"
#include "test_support.h"
#include "widgets/paged_record_table.h"
#include "widgets/photo_picker.h"
#include "widgets/photo_thumbnail.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

const QDateTime kDay(QDate(2026, 5, 4), QTime(10, 0));
const QColor kOutsideColour(Qt::magenta);

void writePicture(const QString& path, const QColor& colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "PNG"))
        qFatal("cannot write the test picture");
}

// A shop whose every row that names stored files (a product's photo, a trade's and a job's
// photos, a staff photo, the logo, an expense's document) names the user's own picture outside
// the files folder, spelled one way. The picture is there and readable, so whatever shows it
// shows its colour.
class OutsideShop {
public:
    explicit OutsideShop(QString spelling) {
        m_provider = loadedProvider();
        writePicture(m_outside.path() + "/gizli.png", kOutsideColour);
        writePicture(m_tmp.dataFolder() + "/gizli.png", kOutsideColour);
        if (!QFile::link(m_outside.path() + "/gizli.png", m_tmp.imagesFolder() + "/link.png"))
            qFatal("cannot make the link");
        // Another installation's folder that is there, so its dots lead somewhere.
        QDir().mkpath(m_outside.path() + "/eski/data/files/images");
        m_path = spelling.replace("{files}", m_tmp.filesFolder())
                     .replace("{data}", m_tmp.dataFolder())
                     .replace("{outside}", m_outside.path())
                     .replace("{relative}", QDir::current().relativeFilePath(m_outside.path()));
        AppProvider& p = *m_provider;
        p.addProductCategory("Aksesuar");
        p.addProduct(product("p1", "Kılıf",
                             {.category = "Aksesuar",
                              .sellPrice = 50,
                              .stock = 10,
                              .barcode = "8690000000011",
                              .imagePath = m_path}));
        p.addDeviceTransaction(trade("t1", "Ali", kDay, {.photos = {m_path, m_path}}));
        Device d = job("d1", "Ayşe", kDay);
        d.photos = {m_path};
        p.addDevice(d);
        Personnel person;
        person.id = "s1";
        person.name = "Usta";
        person.photoPath = m_path;
        p.addPersonnel(person);
        p.updateCompanyInfo(p.companyInfo().copyWith({.name = "Usta Servis", .logo = m_path}));
        p.addExpense(expense("e1", "Kira", kDay, {.amount = 5, .document = m_path}));
    }
    ~OutsideShop() {
        m_provider.reset();
        AppDatabase::instance().closeDatabase();
    }

    AppProvider& provider() { return *m_provider; }
    const QString& path() const { return m_path; }

private:
    TempDataFolder m_tmp;
    QTemporaryDir m_outside;
    FakePlatform m_platform;
    std::unique_ptr<AppProvider> m_provider;
    QString m_path;
};

// The hostile spellings of a path to a picture outside the files folder.
void addOutsideSpellings() {
    QTest::addColumn<QString>("spelling");
    const QString nul(QChar(0));
    QTest::newRow("absolute, elsewhere") << "{outside}/gizli.png";
    QTest::newRow("relative, climbing out") << "{relative}/gizli.png";
    QTest::newRow("beside the files folder") << "{data}/gizli.png";
    QTest::newRow("climbing out of this files folder") << "{files}/images/../../gizli.png";
    QTest::newRow("climbing out of another installation's")
        << "{outside}/eski/data/files/../../../gizli.png";
    QTest::newRow("a link pointing out") << "{files}/images/link.png";
    QTest::newRow("another installation's path to a link out")
        << "/eski/data/files/images/link.png";
    QTest::newRow("cut at NUL") << "{outside}/gizli.png" + nul + ".png";
}

bool showsOutsideColour(const QImage& image, QPoint at) {
    return image.pixelColor(at) == kOutsideColour;
}

} // namespace

class TestPathsOutsideFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pagesShowTheMissingPicture_data() { addOutsideSpellings(); }
    void pagesShowTheMissingPicture();
    void backupTakesNoFileFromOutside();
};

// Every place that draws a stored picture shows what it shows for a missing file.
void TestPathsOutsideFiles::pagesShowTheMissingPicture() {
    QFETCH(QString, spelling);
    OutsideShop shop(spelling);
    AppProvider& p = shop.provider();

    // The stock list's photo cell and the edit dialog's photo.
    {
        StokManagementPage page(p);
        page.resize(1366, 768);
        page.show();
        QTableView* view = page.table()->view();
        auto* tile = view->findChild<PhotoThumbnail*>();
        QVERIFY(tile);
        QCOMPARE(tile->state(), PhotoThumbnail::State::Broken);
        auto* detail = view->findChild<QToolButton*>("detailButton");
        QVERIFY(detail);
        detail->click();
        auto* dialog = page.findChild<ProductEditDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->photo()->tile()->state(), PhotoThumbnail::State::Broken);
        dialog->close();
    }

    // The sales page's tile: the grey tile of a product without a picture.
    {
        QWidget window;
        auto* page = new SalesPage(p, &window);
        window.resize(1366, 768);
        page->resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ProductGrid* grid = page->grid();
        QCOMPARE(grid->productCount(), 1);
        QCOMPARE(grid->productModel()->photo(p.products().first(), QSize(60, 60)).state,
                 ProductGridModel::Photo::None);
        const QImage drawn = grid->viewport()->grab().toImage();
        const QRect photo = grid->tileParts(0).photo;
        QVERIFY(!photo.isEmpty());
        QVERIFY(!showsOutsideColour(drawn, photo.center() * drawn.devicePixelRatio()));
    }

    // The trade's photos in its detail dialog and on its receipt.
    const TradePictures trade = tradePictures(p, p.deviceTransactions().first());
    QCOMPARE(trade.tiles, (QList<PhotoThumbnail::State>(2, PhotoThumbnail::State::Broken)));
    QCOMPARE(trade.receiptPictures, 0);
    QVERIFY(PhotoViewerDialog(shop.path()).isBroken());
    QVERIFY(readPhotoScaled(shop.path(), QSize(8, 8)).isNull());

    // The expense's preview, the logo on the settings card and the rail, the staff photo.
    ExpenseDocumentPreview preview(shop.path(), 200);
    QCOMPARE(preview.kind(), ExpenseDocumentPreview::Kind::Image);
    QVERIFY(preview.isBroken());
    CompanyInfoSettings company(p);
    QCOMPARE(company.findChild<QPushButton*>("logoPreview")->property("readable").toBool(), false);
    CompanyBadge badge;
    badge.setCompany(p.companyInfo().name, *p.companyInfo().logo);
    QVERIFY(!badge.showsLogo());
    PersonnelSettings staff(p);
    auto* avatar = staff.findChild<QLabel*>("personnelAvatar");
    QVERIFY(avatar);
    QVERIFY(!showsOutsideColour(avatar->pixmap().toImage(), QPoint(14, 14)));

    // The rows keep the paths as stored: nothing rewrote them.
    QCOMPARE(p.products().first().imagePath, std::optional<QString>(shop.path()));
}

// A backup walks the files folder, not the rows: rows naming outside files and a link out of
// the folder bring nothing from outside into the archive, and so nothing into a restored shop.
void TestPathsOutsideFiles::backupTakesNoFileFromOutside() {
    QTemporaryDir user; // the user's own folder, where the backup goes too
    const QString backup = user.filePath("yedek.zip");
    const QString outside = user.filePath("gizli.png");
    writePicture(outside, kOutsideColour);
    {
        OutsideShop shop(outside);
        writePicture(AppDatabase::instance().getImagesDirectory() + "/kendi.png", Qt::green);
        shop.provider().createBackup(backup);
    }
    const QByteArray outsideBytes = readFile(outside);
    TempDataFolder here;
    FakePlatform platform;
    auto provider = loadedProvider();
    provider->restoreBackup(backup);
    QStringList restored;
    QDirIterator it(here.filesFolder(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        restored << QDir(here.filesFolder()).relativeFilePath(file);
        QVERIFY2(readFile(file) != outsideBytes, qPrintable(file));
    }
    QCOMPARE(restored, QStringList{"images/kendi.png"});
    // The restored rows still name the outside file, and it still reads as missing.
    const QString named = *provider->products().first().imagePath;
    QCOMPARE(named, outside);
    QCOMPARE(PhotoThumbnail(named, 60).state(), PhotoThumbnail::State::Broken);
    provider.reset();
    AppDatabase::instance().closeDatabase();
}

QTEST_MAIN(TestPathsOutsideFiles)
#include "test_paths_outside_files.moc"
