#include "builders.h"
#include "database/app_database.h"
#include "database/stored_files.h"
#include "fakes.h"
#include "picture_checks.h"
#include "providers/app_provider.h"
#include "screens/main_screen.h"
#include "screens/pages/expenses/expense_document_preview.h"
#include "screens/pages/settings/company_info_settings.h"
#include "screens/pages/settings/personnel_settings.h"
#include "test_support.h"
#include "widgets/photo_thumbnail.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

const QDateTime kDay(QDate(2026, 5, 4), QTime(10, 0));

// A picture of its own colour, outside any data folder, to be picked.
QString picture(const QString& folder, const QString& name, Qt::GlobalColor color) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(color);
    const QString path = folder + QLatin1Char('/') + name;
    if (!image.save(path, "PNG"))
        qFatal("cannot write the test picture");
    return path;
}

// The paths the rows of the shop name, as the first installation stored them.
struct StoredPaths {
    QString oldFiles; // the first installation's files folder, gone by now
    QString productPhoto, tradePhoto1, tradePhoto2, jobPhoto, staffPhoto, logo, expensePicture,
        expensePdf;
};

// A shop made and backed up in one data folder, whose folder is then removed (a new computer,
// a moved program), and its backup restored into another: every row names its files by the
// first folder's paths. The second installation is `here`.
class MovedShop {
public:
    MovedShop() {
        const QString backup = m_outside.filePath(QStringLiteral("yedek.zip"));
        {
            TempDataFolder first;
            auto provider = loadedProvider();
            AppProvider& p = *provider;
            const QString pick = m_outside.path();
            m_paths.oldFiles = first.filesFolder();
            m_paths.productPhoto = p.saveImageFile(picture(pick, "urun.png", Qt::red));
            Product product;
            product.id = QStringLiteral("p1");
            product.name = QStringLiteral("Kılıf");
            product.category = QStringLiteral("Aksesuar");
            product.barcode = QStringLiteral("8690000000011");
            product.imagePath = m_paths.productPhoto;
            p.addProduct(product);

            m_paths.tradePhoto1 = p.saveImageFile(picture(pick, "on.png", Qt::green));
            m_paths.tradePhoto2 = p.saveImageFile(picture(pick, "arka.png", Qt::blue));
            p.addDeviceTransaction(
                trade("t1", "Ali", kDay, {.photos = {m_paths.tradePhoto1, m_paths.tradePhoto2}}));
            // The service job shares the trade's first photo.
            m_paths.jobPhoto = p.saveImageFile(picture(pick, "ekran.png", Qt::yellow));
            Device d = job("d1", "Ayşe", kDay);
            d.photos = {m_paths.jobPhoto, m_paths.tradePhoto1};
            p.addDevice(d);

            m_paths.staffPhoto = p.saveImageFile(picture(pick, "usta.png", Qt::cyan),
                                                 QStringLiteral("personnel_s1"));
            Personnel person;
            person.id = QStringLiteral("s1");
            person.name = QStringLiteral("Usta");
            person.photoPath = m_paths.staffPhoto;
            p.addPersonnel(person);

            m_paths.logo = p.saveCompanyLogoFile(picture(pick, "logo.png", Qt::magenta));
            p.updateCompanyInfo(p.companyInfo().copyWith(
                {.name = QStringLiteral("Usta Servis"), .logo = m_paths.logo}));

            m_paths.expensePicture = p.saveStoredFile(picture(pick, "fis.png", Qt::darkRed));
            writeFile(pick + QStringLiteral("/fatura.pdf"), "%PDF-1.4 fatura");
            m_paths.expensePdf = p.saveStoredFile(pick + QStringLiteral("/fatura.pdf"));
            p.addExpense(
                expense("e1", "Kira", kDay, {.amount = 5, .document = m_paths.expensePicture}));
            p.addExpense(
                expense("e2", "Fatura", kDay, {.amount = 7, .document = m_paths.expensePdf}));

            p.createBackup(backup);
            AppDatabase::instance().closeDatabase();
        }
        if (QFileInfo::exists(m_paths.oldFiles))
            qFatal("the first data folder is still there");
        m_here = std::make_unique<TempDataFolder>();
        m_provider = loadedProvider();
        m_provider->restoreBackup(backup);
    }
    ~MovedShop() {
        m_provider.reset();
        AppDatabase::instance().closeDatabase();
    }

    AppProvider& provider() { return *m_provider; }
    const StoredPaths& paths() const { return m_paths; }
    const TempDataFolder& here() const { return *m_here; }
    // Where a path of the first installation's files is in this one.
    QString hereOf(const QString& oldPath) const {
        return m_here->filesFolder() + oldPath.mid(m_paths.oldFiles.size());
    }

private:
    QTemporaryDir m_outside;
    StoredPaths m_paths;
    std::unique_ptr<TempDataFolder> m_here;
    std::unique_ptr<AppProvider> m_provider;
};

QString pathOf(const MovedShop& shop, const QString& which) {
    const StoredPaths& p = shop.paths();
    if (which == "product photo")
        return p.productPhoto;
    if (which == "trade photo 1")
        return p.tradePhoto1;
    if (which == "trade photo 2")
        return p.tradePhoto2;
    if (which == "service job photo")
        return p.jobPhoto;
    if (which == "staff photo")
        return p.staffPhoto;
    if (which == "company logo")
        return p.logo;
    return p.expensePicture;
}

} // namespace

class TestRestoredElsewhere : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void rowsKeepTheFirstFolderPaths();
    void photosAreFoundAtTheirNewPlace_data();
    void photosAreFoundAtTheirNewPlace();
    void pagesShowTheRestoredPictures();
    void documentsOpenFromTheirNewPlace();
    void filesInUseByOldPathsAreKept();
};

// The fixture is what a restore elsewhere gives: rows naming a folder that is gone, and the
// files in this installation's folder.
void TestRestoredElsewhere::rowsKeepTheFirstFolderPaths() {
    FakePlatform platform;
    MovedShop shop;
    AppProvider& p = shop.provider();
    QCOMPARE(p.products().size(), 1);
    QCOMPARE(p.products().first().imagePath, std::optional<QString>(shop.paths().productPhoto));
    QCOMPARE(p.deviceTransactions().first().photos,
             (QStringList{shop.paths().tradePhoto1, shop.paths().tradePhoto2}));
    QCOMPARE(p.companyInfo().logo, std::optional<QString>(shop.paths().logo));
    QVERIFY(shop.paths().productPhoto.startsWith(shop.paths().oldFiles + "/images/"));
    QVERIFY(!QFileInfo::exists(shop.paths().productPhoto));
    QVERIFY(QFileInfo(shop.hereOf(shop.paths().productPhoto)).isFile());
    QCOMPARE(AppDatabase::instance().locateStoredFile(shop.paths().productPhoto),
             shop.hereOf(shop.paths().productPhoto));
}

void TestRestoredElsewhere::photosAreFoundAtTheirNewPlace_data() {
    QTest::addColumn<QString>("which");
    for (const char* which :
         {"product photo", "trade photo 1", "trade photo 2", "service job photo", "staff photo",
          "company logo", "expense picture"})
        QTest::newRow(which) << which;
}

// Every place a stored photo is drawn from: a tile, the viewer, a scaled read.
void TestRestoredElsewhere::photosAreFoundAtTheirNewPlace() {
    QFETCH(QString, which);
    FakePlatform platform;
    MovedShop shop;
    const QString path = pathOf(shop, which);

    PhotoThumbnail tile(path, 60);
    QCOMPARE(tile.state(), PhotoThumbnail::State::Shown);
    PhotoViewerDialog viewer(path);
    QVERIFY(!viewer.isBroken());
    QVERIFY(!readPhotoScaled(path, QSize(8, 8)).isNull());
}

// As the pages show them: the trade's photos in its detail dialog and on its receipt, the
// expense's picture, the logo on the settings card and the rail, the staff photo.
void TestRestoredElsewhere::pagesShowTheRestoredPictures() {
    FakePlatform platform;
    MovedShop shop;
    AppProvider& p = shop.provider();

    const TradePictures trade = tradePictures(p, p.deviceTransactions().first());
    QCOMPARE(trade.tiles, (QList<PhotoThumbnail::State>(2, PhotoThumbnail::State::Shown)));
    QCOMPARE(trade.receiptPictures, 2);

    ExpenseDocumentPreview preview(shop.paths().expensePicture, 200);
    QCOMPARE(preview.kind(), ExpenseDocumentPreview::Kind::Image);
    QVERIFY(!preview.isBroken());

    CompanyInfoSettings company(p);
    QCOMPARE(company.findChild<QPushButton*>("logoPreview")->property("readable").toBool(), true);

    PersonnelSettings staff(p);
    auto* avatar = staff.findChild<QLabel*>("personnelAvatar");
    QVERIFY(avatar);
    // The photo, not the person icon: its middle has the photo's colour.
    QCOMPARE(avatar->pixmap().toImage().pixelColor(14, 14), QColor(Qt::cyan));

    CompanyBadge badge;
    badge.setCompany(p.companyInfo().name, *p.companyInfo().logo);
    QVERIFY(badge.showsLogo());
}

void TestRestoredElsewhere::documentsOpenFromTheirNewPlace() {
    FakePlatform platform;
    MovedShop shop;
    AppProvider& p = shop.provider();
    QCOMPARE(p.openStoredFile(shop.paths().expensePdf), std::optional<QString>());
    QCOMPARE(p.openStoredFile(shop.paths().expensePicture), std::optional<QString>());
    QCOMPARE(platform.files.opened, (QStringList{shop.hereOf(shop.paths().expensePdf),
                                                 shop.hereOf(shop.paths().expensePicture)}));

    // A path outside any files folder is still refused, even where a file is.
    const QString elsewhere = shop.here().root() + QStringLiteral("/belgeler/fatura.pdf");
    writeFile(elsewhere, "%PDF-1.4");
    QCOMPARE(p.openStoredFile(elsewhere), std::optional<QString>(QStringLiteral(
                                              "dosya programın kayıtlı dosyaları arasında değil")));
    QCOMPARE(platform.files.opened.size(), 2);
}

// The old path and the file at its new place are one file: it goes only when no row names it
// by either path, and never while one does.
void TestRestoredElsewhere::filesInUseByOldPathsAreKept() {
    FakePlatform platform;
    MovedShop shop;
    AppProvider& p = shop.provider();
    const StoredPaths& old = shop.paths();
    SQLite::Database& db = AppDatabase::instance().database();
    const QString files = shop.here().filesFolder();
    QCOMPARE(isStoredFileNamed(db, files, shop.hereOf(old.tradePhoto1)), std::optional<bool>(true));
    QCOMPARE(isStoredFileNamed(db, files, shop.hereOf(old.tradePhoto2)), std::optional<bool>(true));

    // The trade goes: its second photo with it, its first stays for the service job.
    p.deleteDeviceTransaction(QStringLiteral("t1"));
    QVERIFY(!QFileInfo::exists(shop.hereOf(old.tradePhoto2)));
    QVERIFY(QFileInfo::exists(shop.hereOf(old.tradePhoto1)));
    QCOMPARE(isStoredFileNamed(db, files, shop.hereOf(old.tradePhoto1)), std::optional<bool>(true));

    // A replaced product photo goes once no row names it.
    Product product = p.products().first();
    product.imagePath = p.saveImageFile(picture(shop.here().root(), "yeni.png", Qt::black));
    p.updateProduct(product);
    QVERIFY(!QFileInfo::exists(shop.hereOf(old.productPhoto)));
    QVERIFY(QFileInfo::exists(*product.imagePath));

    // A file a row names by its old path is not deleted through another spelling of it either.
    p.deleteStoredFile(shop.hereOf(old.jobPhoto));
    p.deleteStoredFile(old.jobPhoto);
    QVERIFY(QFileInfo::exists(shop.hereOf(old.jobPhoto)));
}

QTEST_MAIN(TestRestoredElsewhere)
#include "test_restored_elsewhere.moc"
