/*
 * Drives the settings page through its widgets against a real SQLite database in a temporary data
 * folder, while FakePlatform answers the file picker, the save dialog and the confirmation
 * questions. Each test builds a Fixture that owns the data folder, the database closer, the
 * platform, a loaded AppProvider and a window. The page is made lazily by page(), so a test can
 * seed the provider or the raw database before the page first reads them. Tests act through object
 * names by clicking, typing, choosing or sending wheel and key events. They then check the
 * provider's state, the raw columns through storedColumn, files on disk and
 * MessageBar::lastMessage.
 */
#include "database/app_database.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/pages/settings/company_info_settings.h"
#include "screens/pages/settings/page_settings.h"
#include "test_support.h"
#include "widgets/confirm_dialog.h"
#include "widgets/long_text.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"
#include "widgets/wheel_guard.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <zip.h>

#include <QtTest>
#include <QtWidgets>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// The database must be closed before its temporary folder goes.
struct DatabaseCloser {
    // Closes the process-wide database. In Fixture this member comes after folder, so its
    // destructor runs first, and the database file is closed before the temporary folder holding
    // it is removed.
    ~DatabaseCloser() { AppDatabase::instance().closeDatabase(); }
};

// Builds a timestamp at 10:00 on the given day of one fixed month, so records made with different
// days sort by that day alone.
QDateTime at(int day) {
    return QDateTime(QDate(2026, 5, day), QTime(10, 0));
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entry names of a ZIP file, in the archive's order.
QStringList zipEntries(const QString& path) {
    int error = 0;
    // The error code is read by nothing. Only a null archive matters here.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // A single marker entry replaces the names, so a comparison with the expected list fails and
    // shows why, instead of the test crashing.
    if (!archive)
        return {QStringLiteral("<not a zip>")};
    QStringList names;
    // Entries counted with flags 0 include every entry the archive records, in their stored order.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    // The archive was opened read-only, so it is discarded rather than closed with a write.
    zip_discard(archive);
    return names;
}

// A ZIP of the given entries (name, bytes), as another program would write it.
void writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries) {
    int error = 0;
    // ZIP_TRUNCATE replaces any file already at the path, so a test can reuse a name.
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot write the test archive");
    for (const auto& [name, bytes] : entries) {
        // With freep 0, libzip neither copies nor frees the buffer. The bytes must stay alive
        // until zip_close, which holds because they belong to the caller's list for the whole
        // call.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        // The name is taken as raw bytes, so entry names like "files/images/..." keep their
        // slashes as folder separators inside the archive.
        if (zip_file_add(archive, name.constData(), source, 0) < 0)
            qFatal("cannot add to the test archive");
    }
    // libzip reads the sources and writes the file only here, so a write failure shows up at this
    // call and not at zip_file_add.
    if (zip_close(archive) != 0)
        qFatal("cannot close the test archive");
}

// Every file under the folder with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included, so a snapshot before and after an action covers
    // every stored file.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, so two snapshots of the same folder compare equal as
        // maps.
        files.insert(QDir(folder).relativeFilePath(path), bytesOf(path));
    }
    return files;
}

// Stops the whole run with the missing name instead of returning null. A renamed objectName then
// fails loudly at its first lookup.
template <class T> T* child(QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no child named %s", qPrintable(name));
    return found;
}

// A data folder, the fakes, a loaded provider and a window that holds the settings page.
struct Fixture {
    // Declared first so it is destroyed last, after the provider, the window and the database
    // closer.
    TempDataFolder folder;
    DatabaseCloser closer;
    FakePlatform platform;
    // The provider is built before the window and the page. It is destroyed after the window, so
    // the page never outlives the provider it holds by reference.
    std::unique_ptr<AppProvider> provider = test::loadedProvider();
    QWidget window;
    QTemporaryDir outside; // pictures to pick and backups to write, outside the data folder
    // Stays null until page() is first called. The window owns the page as its Qt parent and
    // deletes it.
    Settings* m_page = nullptr;

    Fixture() {
        // The window owns the MessageBar, which is made once per Fixture and before any page.
        new MessageBar(&window);
        window.resize(1000, 800);
    }
    Settings* page() {
        // Making the page on first use lets a test call updateCompanyInfo or loadAllData first, so
        // the page's first read sees that state.
        if (!m_page) {
            m_page = new Settings(*provider, &window);
            // Sized to the window by hand, because the window is usually never shown and so lays
            // out nothing itself.
            m_page->resize(window.size());
        }
        return m_page;
    }
    template <class T> T* find(const QString& name) { return child<T>(page(), name); }
    void click(const QString& button) { find<QPushButton>(button)->click(); }
    // setCurrentIndex alone emits currentIndexChanged but not activated, and activated is the
    // signal of a user's pick. Emitting it by hand makes the page treat the change as chosen by
    // the user.
    void choose(const QString& combo, int index) {
        auto* box = find<QComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    CompanyInfoSettings* company() { return find<CompanyInfoSettings>("companyInfoSettings"); }
    QString nameField() { return find<QLineEdit>("companyNameEdit")->text(); }
    void typeName(const QString& text) { find<QLineEdit>("companyNameEdit")->setText(text); }
    // Uses isHidden rather than isVisible, because most tests never show the window and isVisible
    // would be false for every widget. This asks only whether the page itself hid the widget.
    bool shown(const QString& name) { return !find<QWidget>(name)->isHidden(); }

    // Writes an 8 × 6 PNG of one colour into the outside folder. A failed save stops the run,
    // since later byte comparisons would mean nothing.
    QString picture(const QString& name, Qt::GlobalColor color) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(color);
        const QString path = outside.filePath(name);
        if (!image.save(path, "PNG"))
            qFatal("cannot write the test picture");
        return path;
    }
    // The path where a logo is expected when its usual file name is free.
    QString logoFile() const { return folder.imagesFolder() + QStringLiteral("/company_logo.jpg"); }
    // Picks the picture through the page's "Logo Ekle".
    void chooseLogo(const QString& path) {
        // The picker answer is a list of paths. An empty list acts as a cancelled picker, as in
        // logoAddReplaceRemove.
        platform.picker.answer = {path};
        click("logoAddButton");
    }
    void saveCompany(const QString& name) {
        typeName(name);
        click("companySaveButton");
    }
    QString backupTo(const QString& name) {
        // The save answer is set just before the click, so the backup is written to this path. The
        // dereference at the return requires the answer to still be set.
        platform.save.answer = outside.filePath(name);
        click("backupButton");
        return *platform.save.answer;
    }
    void addDevice(const QString& id) {
        Device d;
        d.id = id;
        // Every device gets the same date, at(1), so order among devices comes from something
        // other than the date.
        d.customerName = QStringLiteral("Müşteri ") + id;
        d.status = QStringLiteral("servise-alindi");
        d.date = at(1);
        provider->addDevice(d);
    }
    QStringList deviceIds() const {
        QStringList ids;
        for (const Device& d : provider->devices())
            ids << d.id;
        return ids;
    }
    // A column of the stored company row as SQLite holds it, with its storage class.
    QString storedColumn(const char* column) {
        // The column name is pasted into the SQL, so callers pass only literal column names. The
        // typeof prefix shows the storage class, e.g. "real:80.0" or "text:...", and a blob shows
        // as "blob:" followed by its raw bytes.
        SQLite::Statement query(AppDatabase::instance().database(),
                                std::string("SELECT typeof(") + column + "), " + column +
                                    " FROM company_info WHERE id = 1");
        // "<no row>" is returned when no company row with id 1 exists, so a comparison fails
        // rather than throwing.
        if (!query.executeStep())
            return QStringLiteral("<no row>");
        return QString::fromStdString(query.getColumn(0).getString()) + QStringLiteral(":") +
               QString::fromStdString(query.getColumn(1).getString());
    }
    // Runs SQL directly on the shared connection, bypassing the provider. Tests use it to put rows
    // or triggers into states the provider would never write.
    void exec(const char* sql) { AppDatabase::instance().database().exec(sql); }
};

// kdvRate 18 differs from the default 20 that resetEmptiesEverything expects, so a test can tell a
// stored row from a default one.
CompanyInfo storedCompany(const QString& logo) {
    CompanyInfo info;
    info.name = QStringLiteral("Usta Servis");
    info.logo = logo;
    info.phone = QStringLiteral("0555 111 22 33");
    info.address = QStringLiteral("Çarşı Cad. 5");
    info.taxInfo = QStringLiteral("Kadıköy 123");
    info.kdvRate = 18.0;
    return info;
}

} // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT

private slots:
    // Points QStandardPaths at test locations for the whole run, before any fixture makes a
    // folder.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void sizesShowAndStore_data();
    void sizesShowAndStore();
    void wheelOverDropdownScrollsInstead_data();
    void wheelOverDropdownScrollsInstead();
    void unreadableCompanyRowIsNotOverwritten_data();
    void unreadableCompanyRowIsNotOverwritten();
    void companyRowNotReadAtTheLoadIsNotOverwritten();
    void backupWritesDatabaseAndStoredFiles();
    void cancelledQuestionsChangeNothing_data();
    void cancelledQuestionsChangeNothing();
    void restoreBringsBackRecordsAndLogo_data();
    void restoreBringsBackRecordsAndLogo();
    void resetEmptiesEverything();
    void companySave_data();
    void companySave();
    void logoAddReplaceRemove();
    void logoFileStaysWhenRemovalIsNotStored();
    void logoPreviewIsASquareCrop();
    void restoreRefusesWhatIsNotABackup_data();
    void restoreRefusesWhatIsNotABackup();
    void logoTakesAFileOfItsOwnWhenItsNameIsTaken_data();
    void logoTakesAFileOfItsOwnWhenItsNameIsTaken();
    void longStoredTextsShowCut_data();
    void longStoredTextsShowCut();
    void cutFieldTakesNoChangeInPart_data();
    void cutFieldTakesNoChangeInPart();
};

void TestSettingsPage::sizesShowAndStore_data() {
    // Each row stores a width and a label size, then checks what the two combos show and what is
    // stored after an optional choice.
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("labelW");
    QTest::addColumn<double>("labelH");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<QString>("shownLabel");
    QTest::addColumn<QString>("combo"); // empty: choose nothing
    QTest::addColumn<int>("choice");
    QTest::addColumn<double>("expWidth");
    QTest::addColumn<double>("expLabelW");
    QTest::addColumn<double>("expLabelH");

    // 70 mm is not a combo entry, so the combo shows 80 mm but nothing is written, and 70 stays
    // stored.
    QTest::newRow("unknown width shows 80, kept") << 70.0 << 60.0 << 40.0 << "80 mm"
                                                  << "60×40"
                                                  << "" << -1 << 70.0 << 60.0 << 40.0;
    // Index 1 of the width combo is 58 mm. Choosing it writes 58 over the unknown 70 and leaves
    // the label size as stored.
    QTest::newRow("choose 58 over unknown width")
        << 70.0 << 50.0 << 30.0 << "80 mm"
        << "50×30"
        << "receiptWidthCombo" << 1 << 58.0 << 50.0 << 30.0;
    QTest::newRow("choose 80 over stored 58") << 58.0 << 40.0 << 40.0 << "58 mm"
                                              << "40×40"
                                              << "receiptWidthCombo" << 0 << 80.0 << 40.0 << 40.0;
    // 45 × 45 is not a label entry, so 60×40 is shown while 45 × 45 stays stored.
    QTest::newRow("unknown label shows 60×40, kept") << 58.0 << 45.0 << 45.0 << "58 mm"
                                                     << "60×40"
                                                     << "" << -1 << 58.0 << 45.0 << 45.0;
    // Index 3 of the label combo is 40×25: the stored 58 / 45 × 45 become 58 / 40 × 25.
    QTest::newRow("choose 40×25") << 58.0 << 45.0 << 45.0 << "58 mm"
                                  << "60×40"
                                  << "labelSizeCombo" << 3 << 58.0 << 40.0 << 25.0;
    // Choosing index 0, the entry already shown, still stores it: 45 × 45 becomes 60 × 40, because
    // activated fires even when the index does not move.
    QTest::newRow("choose the shown 60×40 over unknown")
        << 80.0 << 45.0 << 45.0 << "80 mm"
        << "60×40"
        << "labelSizeCombo" << 0 << 80.0 << 60.0 << 40.0;
}

void TestSettingsPage::sizesShowAndStore() {
    QFETCH(double, width);
    QFETCH(double, labelW);
    QFETCH(double, labelH);
    QFETCH(QString, shownWidth);
    QFETCH(QString, shownLabel);
    QFETCH(QString, combo);
    QFETCH(int, choice);
    QFETCH(double, expWidth);
    QFETCH(double, expLabelW);
    QFETCH(double, expLabelH);
    Fixture f;
    // The logo path is only stored text here. No file is made for it.
    const QString logo = f.folder.imagesFolder() + QStringLiteral("/company_logo.jpg");
    CompanyInfo info = storedCompany(logo);
    info.receiptWidthMm = width;
    info.barcodeWidthMm = labelW;
    info.barcodeHeightMm = labelH;
    // Stored before the page exists, so the page's first read in the lines below shows these
    // sizes.
    f.provider->updateCompanyInfo(info);

    QCOMPARE(f.find<QComboBox>("receiptWidthCombo")->currentText(), shownWidth);
    QCOMPARE(f.find<QComboBox>("labelSizeCombo")->currentText(), shownLabel);
    // The name is typed before the choice, so the checks below can show that a size choice neither
    // stores the typed name nor reloads the form.
    f.typeName(QStringLiteral("Yazılan ad"));
    if (!combo.isEmpty())
        f.choose(combo, choice);

    const CompanyInfo& stored = f.provider->companyInfo();
    QCOMPARE(stored.receiptWidthMm, expWidth);
    QCOMPARE(stored.barcodeWidthMm, expLabelW);
    QCOMPARE(stored.barcodeHeightMm, expLabelH);
    // Only the size changes: the rest of the row stays as stored.
    QCOMPARE(stored.name, info.name);
    QCOMPARE(stored.logo, info.logo);
    QCOMPARE(stored.kdvRate, 18.0);
    QCOMPARE(stored.taxInfo, info.taxInfo);
    // A size choice is no reason to throw away a name being typed.
    QCOMPARE(f.nameField(), QStringLiteral("Yazılan ad"));
    // A size choice shows no message at all.
    QCOMPARE(MessageBar::lastMessage().text, QString());
}

void TestSettingsPage::unreadableCompanyRowIsNotOverwritten_data() {
    // The action names the write tried on an unreadable row, and the message column holds the
    // expected start of its shown message.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message"); // the start of the message shown
    // A size choice fails silently: only the log gets the error.
    QTest::newRow("receipt width") << "width"
                                   << "";
    QTest::newRow("label size") << "label"
                                << "";
    QTest::newRow("company save") << "save"
                                  << "Şirket bilgileri kaydedilirken hata oluştu: ";
    QTest::newRow("logo") << "logo"
                          << "Logo seçilirken hata oluştu: ";
}

void TestSettingsPage::unreadableCompanyRowIsNotOverwritten() {
    QFETCH(QString, action);
    QFETCH(QString, message);
    Fixture f;
    // The first logo is stored while the row is still readable, so a logo file exists and its
    // bytes can be compared after the failed write.
    f.chooseLogo(f.picture("eski.png", Qt::red));
    const QByteArray logoBytes = bytesOf(f.logoFile());
    CompanyInfo info = storedCompany(f.logoFile());
    f.provider->updateCompanyInfo(info);
    // A value of the wrong kind makes the whole row unreadable: the state falls back to the
    // default company info.
    f.exec("UPDATE company_info SET tax_info = X'00' WHERE id = 1");
    // The reload reads the broken row, and the provider falls back to defaults, as the next line
    // checks.
    f.provider->loadAllData();
    QCOMPARE(f.provider->companyInfo().name, QString());
    // The page is made only after the failed load, so it starts from the default state.
    f.page();
    MessageBar::clearLastMessage();
    // Captures log lines from here on, so only the action's own error is looked for.
    LogCapture log;

    if (action == "width") {
        f.choose("receiptWidthCombo", 1);
    } else if (action == "label") {
        f.choose("labelSizeCombo", 3);
    } else if (action == "save") {
        f.saveCompany(QStringLiteral("Yeni Ad"));
    } else {
        f.chooseLogo(f.picture("yeni.png", Qt::blue));
    }

    // Each column is checked against the row as it was, and tax_info is still a blob. This shows
    // that no write from the default state reached the database.
    QCOMPARE(f.storedColumn("name"), QStringLiteral("text:Usta Servis"));
    QCOMPARE(f.storedColumn("logo"), QStringLiteral("text:") + f.logoFile());
    QCOMPARE(f.storedColumn("kdv_rate"), QStringLiteral("real:18.0"));
    QCOMPARE(f.storedColumn("receipt_width_mm"), QStringLiteral("real:80.0"));
    QCOMPARE(f.storedColumn("barcode_height_mm"), QStringLiteral("real:40.0"));
    QCOMPARE(f.storedColumn("tax_info").left(5), QStringLiteral("blob:"));
    // The logo file keeps its old bytes, so a new picture is not copied over it either.
    QCOMPARE(bytesOf(f.logoFile()), logoBytes);
    QVERIFY2(!log.startingWith("Error updating company info: ").isEmpty(),
             qPrintable(log.lines().join('\n')));
    const QString shown = MessageBar::lastMessage().text;
    if (message.isEmpty())
        QCOMPARE(shown, QString());
    else
        QCOMPARE(shown.left(message.size()), message);
    // After the refused choice, the width combo still shows the default 80 mm.
    QCOMPARE(f.find<QComboBox>("receiptWidthCombo")->currentText(), QStringLiteral("80 mm"));
}

// The card showed defaults because the load could not read the row (another program held the
// database): its fields are not stored over the row even once the row can be read. The refusal
// reads the row again and shows it, and the next save goes through.
void TestSettingsPage::companyRowNotReadAtTheLoadIsNotOverwritten() {
    Fixture f;
    // The row is stored with no logo, so only text columns matter below.
    f.provider->updateCompanyInfo(storedCompany(QString()));
    {
        // While the lock object lives, the load cannot read the row, and it ends at the brace so
        // the database is free again for the saves below.
        const DatabaseLock lock(f.folder.dbFile());
        f.provider->loadAllData();
    }
    f.page();
    // The note appears only when the card holds defaults because the load failed.
    auto* note = f.company()->findChild<QLabel*>(QStringLiteral("readFailureNote"));
    QVERIFY(note);
    QVERIFY(!note->isHidden());
    QCOMPARE(f.nameField(), QString());
    MessageBar::clearLastMessage();

    // The first save is refused even though the database is now readable. The refusal re-reads the
    // row, hides the note and puts the stored name into the field.
    f.saveCompany(QStringLiteral("Yeni Ad"));
    QCOMPARE(MessageBar::lastMessage().text,
             QStringLiteral("Şirket bilgileri kaydedilirken hata oluştu: Şirket "
                            "bilgileri okunamadı"));
    QCOMPARE(f.storedColumn("name"), QStringLiteral("text:Usta Servis"));
    QCOMPARE(f.storedColumn("address"), QStringLiteral("text:Çarşı Cad. 5"));
    QCOMPARE(f.storedColumn("phone"), QStringLiteral("text:0555 111 22 33"));
    QCOMPARE(f.storedColumn("tax_info"), QStringLiteral("text:Kadıköy 123"));
    QVERIFY(note->isHidden());
    QCOMPARE(f.nameField(), QStringLiteral("Usta Servis"));

    // The same save now goes through, and only the name changes: the address written earlier is
    // kept.
    f.saveCompany(QStringLiteral("Yeni Ad"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şirket bilgileri kaydedildi"));
    QCOMPARE(f.storedColumn("name"), QStringLiteral("text:Yeni Ad"));
    QCOMPARE(f.storedColumn("address"), QStringLiteral("text:Çarşı Cad. 5"));
}

void TestSettingsPage::backupWritesDatabaseAndStoredFiles() {
    Fixture f;
    f.addDevice("d1");
    f.chooseLogo(f.picture("logo.png", Qt::red));
    // Makes a nested folder under images, so the backup is shown to keep subfolder paths.
    QDir(f.folder.filesFolder()).mkpath("images/alt");
    QFile photo(f.folder.imagesFolder() + "/alt/image_1_2.jpg");
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("photo");
    photo.close();
    // The documents folder is not made here. The open succeeds only if the data folder already has
    // it, which QVERIFY checks.
    QFile document(f.folder.filesFolder() + "/documents/document_1_2.pdf");
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("%PDF");
    document.close();

    const QString zip = f.backupTo("secilen.zip");

    // The save dialog is asked exactly once per backup.
    QCOMPARE(f.platform.save.requests.size(), 1);
    const SaveRequest& request = f.platform.save.requests.first();
    QCOMPARE(request.title, QStringLiteral("Yedekleme Dosyasını Kaydet"));
    QCOMPARE(request.suggestedName, QStringLiteral("yedekleme_2026-12-16_10-30-15.zip"));
    QCOMPARE(request.extensions, QStringList{"zip"});
    QStringList entries = zipEntries(zip);
    // The database must be the first entry. The rest are sorted before comparing because their
    // order is not checked.
    QCOMPARE(entries.value(0), QStringLiteral("app.db"));
    entries.removeFirst();
    entries.sort();
    // Every file under the files folder is stored below "files/", the logo included, with its path
    // kept.
    QCOMPARE(entries,
             QStringList({"files/documents/document_1_2.pdf", "files/images/alt/image_1_2.jpg",
                          "files/images/company_logo.jpg"}));
    const ShownMessage shown = MessageBar::lastMessage();
    QCOMPARE(shown.text, QStringLiteral("Yedekleme başarıyla oluşturuldu!\n") + zip);
    QCOMPARE(shown.color, QColor(material::kGreen));
    QCOMPARE(shown.durationMs, 5000);

    // A path that cannot be written reports the failure after its prefix.
    f.backupTo("no/such/folder/yedek.zip");
    const QString prefix = QStringLiteral("Yedekleme oluşturulurken hata: ");
    // Only the prefix is compared, because the rest of the message is the error text.
    QCOMPARE(MessageBar::lastMessage().text.left(prefix.size()), prefix);
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
}

void TestSettingsPage::cancelledQuestionsChangeNothing_data() {
    QTest::addColumn<QString>("button");
    // picks says whether the picker answers with the backup made during setup. answers is the
    // queue of replies to the confirmation questions.
    QTest::addColumn<bool>("picks"); // the picker answers with a backup
    // asked lists the titles of the questions expected, in order, and message and color are what
    // the bar is expected to hold last.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QColor>("color");
    const QString restore = QStringLiteral("Yedeklemeyi Geri Yükle");
    const QString reset = QStringLiteral("Verileri Sıfırla");
    const QString last = QStringLiteral("⚠️ SON UYARI ⚠️");
    // With no save answer, the backup stops at the dialog and shows the cancellation in orange.
    QTest::newRow("backup save dialog cancelled")
        << "backupButton" << false << QList<bool>{} << QStringList{} << "Yedekleme iptal edildi"
        << QColor(material::kOrange);
    // A cancelled picker stops the restore before any question and shows nothing.
    QTest::newRow("restore picker cancelled")
        << "restoreButton" << false << QList<bool>{} << QStringList{} << "" << QColor();
    QTest::newRow("restore answered İptal")
        << "restoreButton" << true << QList<bool>{false} << QStringList{restore} << "" << QColor();
    // Reset asks twice. A no at the first question means the last warning is never asked.
    QTest::newRow("reset, İptal at the first question")
        << "resetButton" << false << QList<bool>{false} << QStringList{reset} << "" << QColor();
    QTest::newRow("reset, İptal at the last warning")
        << "resetButton" << false << QList<bool>{true, false} << QStringList{reset, last} << ""
        << QColor();
}

void TestSettingsPage::cancelledQuestionsChangeNothing() {
    QFETCH(QString, button);
    QFETCH(bool, picks);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, message);
    QFETCH(QColor, color);
    Fixture f;
    f.addDevice("d1");
    f.chooseLogo(f.picture("logo.png", Qt::red));
    // The backup holds only d1. d2 is added after it, so a restore that ran would visibly drop d2.
    const QString zip = f.backupTo("onceki.zip");
    f.addDevice("d2");
    // The company is saved after the backup, so its stored row also differs from the backup's.
    f.saveCompany(QStringLiteral("Usta Servis"));
    MessageBar::clearLastMessage();
    // A byte snapshot of the database file shows that no cancelled path wrote to it.
    const QByteArray dbBefore = bytesOf(f.folder.dbFile());

    // Clearing the save answer makes the save dialog act as cancelled for the backup row.
    f.platform.save.answer.reset();
    f.platform.picker.answer = picks ? QStringList{zip} : QStringList{};
    // Queued answers are given to the questions in order. The fallback answer is no, so any
    // question past the queue is refused too.
    f.platform.confirmer.queued = answers;
    f.platform.confirmer.answer = false;
    f.click(button);

    QStringList titles;
    for (const ConfirmOptions& question : f.platform.confirmer.asked)
        titles << question.title;
    // The titles show which questions were asked, and none beyond them.
    QCOMPARE(titles, asked);
    QCOMPARE(f.deviceIds(), QStringList({"d2", "d1"})); // one date: the newest first
    QCOMPARE(f.provider->companyInfo().name, QStringLiteral("Usta Servis"));
    QCOMPARE(bytesOf(f.folder.dbFile()), dbBefore);
    QVERIFY(QFile::exists(f.logoFile()));
    // Only the setup backup is in the outside folder, so a cancelled backup wrote no file.
    QCOMPARE(QDir(f.outside.path()).entryList({"*.zip"}), QStringList{"onceki.zip"});
    QCOMPARE(MessageBar::lastMessage().text, message);
    // The rows with no message expect an invalid QColor, matching the cleared bar.
    QCOMPARE(MessageBar::lastMessage().color, color);
}

void TestSettingsPage::restoreBringsBackRecordsAndLogo_data() {
    QTest::addColumn<bool>("withLogo"); // the backup was made with a logo
    QTest::newRow("backup with a logo") << true;
    QTest::newRow("backup before any logo") << false;
}

void TestSettingsPage::restoreBringsBackRecordsAndLogo() {
    QFETCH(bool, withLogo);
    Fixture f;
    f.addDevice("d1");
    if (withLogo)
        f.chooseLogo(f.picture("eski.png", Qt::red));
    // With no logo chosen, bytesOf returns empty here and the comparison at the end is skipped.
    const QByteArray oldLogo = bytesOf(f.logoFile());
    f.saveCompany(QStringLiteral("Eski Servis"));
    // The backup holds d1, the old name and, in one row, the red logo.
    const QString zip = f.backupTo("yedek.zip");

    // Every later change must be undone by the restore: d1 deleted, d2 and a category added, a
    // blue logo and a new name stored, and a name typed but not saved.
    f.provider->deleteDevice("d1");
    f.addDevice("d2");
    f.provider->addProductCategory(QStringLiteral("Kılıf"));
    f.chooseLogo(f.picture("yeni.png", Qt::blue));
    f.saveCompany(QStringLiteral("Yeni Servis"));
    f.typeName(QStringLiteral("Kaydedilmemiş"));
    // Stored empty before and after: only the restore itself can clear the typed text.
    f.find<QLineEdit>("companyPhoneEdit")->setText(QStringLiteral("0000"));

    f.platform.picker.answer = {zip};
    // A single yes covers the one restore question.
    f.platform.confirmer.answer = true;
    f.click("restoreButton");

    QCOMPARE(f.platform.confirmer.asked.size(), 1);
    const ConfirmOptions& question = f.platform.confirmer.asked.first();
    QCOMPARE(question.title, QStringLiteral("Yedeklemeyi Geri Yükle"));
    QCOMPARE(question.message,
             QStringLiteral("Mevcut verileriniz yedekleme dosyasındaki verilerle değiştirilecek. "
                            "Devam etmek istediğinize emin misiniz?"));
    QCOMPARE(question.cancelText, QStringLiteral("İptal"));
    QCOMPARE(question.confirmText, QStringLiteral("Geri Yükle"));
    QCOMPARE(question.confirmColor, QColor(material::kBlue));
    // The picker is asked only for zip files.
    QCOMPARE(f.platform.picker.requests.last().extensions, QStringList{"zip"});
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Yedekleme başarıyla geri yüklendi!"));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kGreen));

    // The restore replaces rather than merges, so d2 and the category added after the backup are
    // gone.
    QCOMPARE(f.deviceIds(), QStringList{"d1"});
    QCOMPARE(f.provider->productCategories(), QStringList());
    QCOMPARE(f.provider->companyInfo().name, QStringLiteral("Eski Servis"));
    const std::optional<QString> expectedLogo =
        withLogo ? std::optional<QString>(f.logoFile()) : std::nullopt;
    QCOMPARE(f.provider->companyInfo().logo, expectedLogo);
    if (withLogo)
        QCOMPARE(bytesOf(f.logoFile()), oldLogo);
    // The page shows the restored state, typed text included.
    QCOMPARE(f.nameField(), QStringLiteral("Eski Servis"));
    QCOMPARE(f.find<QLineEdit>("companyPhoneEdit")->text(), QString());
    QCOMPARE(f.company()->selectedLogoPath(), expectedLogo);
    // The preview and its remove button follow the restored logo.
    QCOMPARE(f.shown("logoPreview"), withLogo);
    QCOMPARE(f.shown("logoRemoveButton"), withLogo);

    // A later save writes back nothing the restore replaced.
    f.click("companySaveButton");
    QCOMPARE(f.provider->companyInfo().name, QStringLiteral("Eski Servis"));
    QCOMPARE(f.provider->companyInfo().logo, expectedLogo);
}

void TestSettingsPage::resetEmptiesEverything() {
    Fixture f;
    // Every record type is seeded below, so the reset is shown to empty each list the provider
    // keeps.
    AppProvider& p = *f.provider;
    f.addDevice("d1");
    Appointment a;
    a.id = "a1";
    a.appointmentDate = at(2);
    a.createdDate = at(1);
    a.appointmentTime = "10:00";
    a.status = "kayit-alindi";
    p.addAppointment(a);
    Quote q;
    q.id = "q1";
    q.quoteDate = at(2);
    q.createdDate = at(2);
    p.addQuote(q);
    Product product;
    product.id = "p1";
    product.name = "Kılıf";
    p.addProduct(product);
    Expense e;
    e.id = "e1";
    e.category = "Kira";
    e.date = at(3);
    p.addExpense(e);
    SalesTransaction sale;
    sale.id = "s1";
    sale.productId = "p1";
    sale.productName = "Kılıf";
    sale.date = at(3);
    p.addSalesTransaction(sale);
    DeviceTransaction trade;
    trade.id = "t1";
    trade.type = "alış";
    trade.date = at(4);
    p.addDeviceTransaction(trade);
    Personnel staff;
    staff.id = "x1";
    staff.name = "Ali";
    p.addPersonnel(staff);
    p.addProductCategory("Kılıf");
    FormFieldDefinition field;
    field.id = "renk";
    field.fieldName = "Renk";
    field.fieldType = "text";
    p.addServiceFormField(field);
    f.chooseLogo(f.picture("logo.png", Qt::red));
    f.saveCompany(QStringLiteral("Usta Servis"));
    // Non-default sizes are stored, so the reset's return to 80 mm and 60×40 is visible.
    f.choose("receiptWidthCombo", 1);
    f.choose("labelSizeCombo", 3);
    QCOMPARE(f.find<QComboBox>("labelSizeCombo")->currentText(), QStringLiteral("40×25"));

    // Two yes answers: one for the first question, one for the last warning.
    f.platform.confirmer.queued = {true, true};
    f.click("resetButton");

    QCOMPARE(f.platform.confirmer.asked.size(), 2);
    const ConfirmOptions& first = f.platform.confirmer.asked[0];
    QCOMPARE(first.title, QStringLiteral("Verileri Sıfırla"));
    QCOMPARE(first.message, QStringLiteral("Sıfırlamayı onaylıyor musunuz?"));
    QCOMPARE(first.confirmText, QStringLiteral("Onayla"));
    // The first question confirms in orange, and the last warning confirms in red with bold text
    // and a red message.
    QCOMPARE(first.confirmColor, QColor(material::kOrange));
    const ConfirmOptions& last = f.platform.confirmer.asked[1];
    QCOMPARE(last.title, QStringLiteral("⚠️ SON UYARI ⚠️"));
    QCOMPARE(last.message,
             QStringLiteral("TÜM BİLGİLERİNİZ KALICI OLARAK SİLİNECEK!\n\nBu işlem geri "
                            "alınamaz. Müşteri bilgileri, fotoğraflar, veritabanı ve tüm "
                            "dosyalar silinecek.\n\nDevam etmek istediğinize emin misiniz?"));
    QCOMPARE(last.cancelText, QStringLiteral("İptal"));
    QCOMPARE(last.confirmText, QStringLiteral("SİL"));
    QCOMPARE(last.confirmColor, QColor(material::kRed));
    QVERIFY(last.confirmBold && last.messageBold);
    QCOMPARE(last.messageColor, QColor(material::kRed));

    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Tüm veriler başarıyla sıfırlandı."));
    // The success message for a reset is red and lasts 3000 ms, unlike the green 5000 ms of a
    // backup.
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    QCOMPARE(MessageBar::lastMessage().durationMs, 3000);

    QVERIFY(p.devices().isEmpty());
    QVERIFY(p.appointments().isEmpty());
    QVERIFY(p.quotes().isEmpty());
    QVERIFY(p.products().isEmpty());
    QVERIFY(p.expenses().isEmpty());
    QVERIFY(p.salesTransactions().isEmpty());
    QVERIFY(p.deviceTransactions().isEmpty());
    QVERIFY(p.personnel().isEmpty());
    QVERIFY(p.productCategories().isEmpty());
    QVERIFY(p.serviceFormSettings().fields.isEmpty());
    const CompanyInfo& info = p.companyInfo();
    QCOMPARE(info.name, QString());
    QCOMPARE(info.logo, std::optional<QString>());
    // The company row returns to its defaults: VAT 20, receipt 80 mm and label 60 × 40.
    QCOMPARE(info.kdvRate, 20.0);
    QCOMPARE(info.receiptWidthMm, 80.0);
    QCOMPARE(info.barcodeWidthMm, 60.0);
    QCOMPARE(info.barcodeHeightMm, 40.0);
    // The logo file is deleted but the images folder itself is kept.
    QVERIFY(!QFile::exists(f.logoFile()));
    QVERIFY(QDir(f.folder.imagesFolder()).exists());

    // The page shows the defaults.
    QCOMPARE(f.nameField(), QString());
    QCOMPARE(f.find<QLineEdit>("companyPhoneEdit")->text(), QString());
    QCOMPARE(f.find<QComboBox>("receiptWidthCombo")->currentText(), QStringLiteral("80 mm"));
    QCOMPARE(f.find<QComboBox>("labelSizeCombo")->currentText(), QStringLiteral("60×40"));
    QCOMPARE(f.company()->selectedLogoPath(), std::optional<QString>());
    QVERIFY(f.shown("logoPlaceholder"));
    QVERIFY(!f.shown("logoRemoveButton"));
}

void TestSettingsPage::companySave_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("stored");
    // An empty name is refused, and nothing else in the row is stored either.
    QTest::newRow("empty name is refused") << ""
                                           << "0555"
                                           << "VD 1"
                                           << "Adres" << false;
    // The required check is on emptiness alone: three spaces count as a name and are stored.
    QTest::newRow("a name of blanks is stored") << "   "
                                                << ""
                                                << ""
                                                << "" << true;
    // Leading and trailing spaces and a line break in the address are stored as typed, with no
    // trimming.
    QTest::newRow("texts stored exactly as typed") << " Usta Servis "
                                                   << " 0555 111 "
                                                   << "Kadıköy VD 123"
                                                   << "Çarşı Cad.\nNo: 5 " << true;
}

void TestSettingsPage::companySave() {
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, tax);
    QFETCH(QString, address);
    QFETCH(bool, stored);
    Fixture f;
    // Sizes and VAT set apart from the defaults show that a save changes only the four text
    // fields.
    CompanyInfo before;
    before.name = QStringLiteral("Önceki");
    before.kdvRate = 18.0;
    before.receiptWidthMm = 58.0;
    before.barcodeWidthMm = 40.0;
    before.barcodeHeightMm = 25.0;
    f.provider->updateCompanyInfo(before);
    // The field already shows the stored name, so the page read the row when it was made, and no
    // error shows yet.
    QCOMPARE(f.nameField(), QStringLiteral("Önceki"));
    QVERIFY(!f.shown("companyNameError"));

    f.typeName(name);
    f.find<QLineEdit>("companyPhoneEdit")->setText(phone);
    f.find<QLineEdit>("companyTaxInfoEdit")->setText(tax);
    f.find<QPlainTextEdit>("companyAddressEdit")->setPlainText(address);
    f.click("companySaveButton");

    const CompanyInfo& info = f.provider->companyInfo();
    QCOMPARE(f.shown("companyNameError"), !stored);
    // The error label holds its text whether or not it is shown. Only its visibility changes with
    // the outcome.
    QCOMPARE(f.find<QLabel>("companyNameError")->text(), QStringLiteral("Şirket adı gerekli"));
    QCOMPARE(info.name, stored ? name : before.name);
    // The earlier row had empty phone, tax and address, so a refused save leaves them empty.
    QCOMPARE(info.phone, stored ? phone : QString());
    QCOMPARE(info.taxInfo, stored ? tax : QString());
    QCOMPARE(info.address, stored ? address : QString());
    QCOMPARE(MessageBar::lastMessage().text,
             stored ? QStringLiteral("Şirket bilgileri kaydedildi") : QString());
    // A save leaves the rest of the row alone; without a chosen logo there is still none.
    QCOMPARE(info.logo, std::optional<QString>());
    QCOMPARE(info.kdvRate, 18.0);
    QCOMPARE(info.receiptWidthMm, 58.0);
    QCOMPARE(info.barcodeWidthMm, 40.0);
    QCOMPARE(info.barcodeHeightMm, 25.0);
}

void TestSettingsPage::logoAddReplaceRemove() {
    Fixture f;
    // A saved name lets the later checks show that logo actions keep it.
    f.saveCompany(QStringLiteral("Usta Servis"));
    QVERIFY(f.shown("logoPlaceholder"));
    QVERIFY(!f.shown("logoPreview"));
    QVERIFY(!f.shown("logoRemoveButton"));

    // A cancelled picker and a path without a file change nothing and say nothing.
    MessageBar::clearLastMessage();
    // An empty answer list acts as a cancelled picker, and the missing file on the next line is
    // refused without a message.
    f.platform.picker.answer = {};
    f.click("logoAddButton");
    f.chooseLogo(f.outside.filePath("gone.png"));
    QCOMPARE(f.provider->companyInfo().logo, std::optional<QString>());
    QCOMPARE(MessageBar::lastMessage().text, QString());
    // The first picker request asked for image files.
    QCOMPARE(f.platform.picker.requests.first().kind, FileKind::Image);

    // A PNG lands as "company_logo.jpg" with its bytes unchanged; typed text is not stored.
    f.typeName(QStringLiteral("Yazılan"));
    const QString red = f.picture("kirmizi.png", Qt::red);
    f.chooseLogo(red);
    QCOMPARE(f.provider->companyInfo().logo, std::optional<QString>(f.logoFile()));
    // The file keeps the PNG's bytes, even though its name ends in .jpg.
    QCOMPARE(bytesOf(f.logoFile()), bytesOf(red));
    QCOMPARE(f.provider->companyInfo().name, QStringLiteral("Usta Servis"));
    QCOMPARE(f.nameField(), QStringLiteral("Yazılan"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Logo kaydedildi."));
    QVERIFY(f.shown("logoPreview"));
    QVERIFY(f.shown("logoRemoveButton"));
    QVERIFY(!f.shown("logoPlaceholder"));
    // A "readable" property on the preview says whether the stored logo file could be loaded.
    QCOMPARE(f.find<QPushButton>("logoPreview")->property("readable").toBool(), true);

    // A second logo replaces the file and keeps the path.
    const QString blue = f.picture("mavi.png", Qt::blue);
    f.chooseLogo(blue);
    QCOMPARE(f.provider->companyInfo().logo, std::optional<QString>(f.logoFile()));
    QCOMPARE(bytesOf(f.logoFile()), bytesOf(blue));
    // The same path is rewritten for a second logo, so the images folder holds one file.
    QCOMPARE(QDir(f.folder.imagesFolder()).entryList(QDir::Files), QStringList{"company_logo.jpg"});
    // The preview's icon at 80 × 80 shows the new blue picture, so the preview is redrawn after a
    // replace.
    const QImage previewed = f.find<QPushButton>("logoPreview")->icon().pixmap(80, 80).toImage();
    QCOMPARE(previewed.pixelColor(40, 40), QColor(Qt::blue));

    // "Sil" asks nothing, stores the empty path and removes the file.
    f.click("logoRemoveButton");
    QCOMPARE(f.platform.confirmer.asked.size(), 0);
    // Removal stores an empty path, which differs from nullopt, the "never set" state.
    QCOMPARE(f.provider->companyInfo().logo, std::optional<QString>(QString()));
    QVERIFY(!QFile::exists(f.logoFile()));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Logo silindi."));
    QVERIFY(f.shown("logoPlaceholder"));
    QVERIFY(!f.shown("logoRemoveButton"));
    QCOMPARE(f.provider->companyInfo().name, QStringLiteral("Usta Servis"));

    // A stored path whose file is missing still offers "Sil", with the crossed-out picture.
    f.provider->updateCompanyInfo(
        f.provider->companyInfo().copyWith({.logo = f.folder.imagesFolder() + "/yok.jpg"}));
    QVERIFY(f.shown("logoPreview"));
    QVERIFY(f.shown("logoRemoveButton"));
    QCOMPARE(f.find<QPushButton>("logoPreview")->property("readable").toBool(), false);
}

void TestSettingsPage::logoFileStaysWhenRemovalIsNotStored() {
    Fixture f;
    f.chooseLogo(f.picture("logo.png", Qt::red));
    QVERIFY(QFile::exists(f.logoFile()));
    // The trigger aborts every INSERT into company_info, which makes the removal's store fail
    // here.
    f.exec("CREATE TRIGGER refuse BEFORE INSERT ON company_info "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    MessageBar::clearLastMessage();

    f.click("logoRemoveButton");

    // The file is deleted only once the empty path is stored. With the store refused, the file,
    // the stored path and the page's preview all stay.
    QVERIFY(QFile::exists(f.logoFile()));
    QCOMPARE(f.storedColumn("logo"), QStringLiteral("text:") + f.logoFile());
    QCOMPARE(f.company()->selectedLogoPath(), std::optional<QString>(f.logoFile()));
    QVERIFY(f.shown("logoPreview"));
    // No message is shown for the refused removal.
    QCOMPARE(MessageBar::lastMessage().text, QString());
}

// The preview is an 80 × 80 square whatever the picture's shape, also under the application's
// style sheet: a wide logo fills it and is cropped, it is not squashed into the row's height.
void TestSettingsPage::logoPreviewIsASquareCrop() {
    // The application's style sheet is saved and put back at the end, because applyTheme changes
    // it for every later test in the run.
    const QString sheet = qApp->styleSheet();
    applyTheme(*qApp);
    Fixture f;
    // Shown so the widgets get a real layout and grab paints them as the user would see them.
    f.window.show();
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // For a 300 × 100 picture scaled to 80 high (240 × 80), the centred 80-wide crop covers 80–160
    // of 240. That is exactly the blue third. A picture squashed to 80 × 80 would put red at x = 6
    // and x = 75.
    QPainter(&wide).fillRect(100, 0, 100, 100, Qt::blue); // the middle third
    const QString path = f.outside.filePath(QStringLiteral("genis.png"));
    QVERIFY(wide.save(path, "PNG"));
    f.chooseLogo(path);
    // Lets pending layout and paint events run before size and pixels are read.
    QCoreApplication::processEvents();

    auto* preview = f.find<QPushButton>("logoPreview");
    // The button is 82 × 82 under the theme, and the sampled points fall inside it.
    QCOMPARE(preview->size(), QSize(82, 82));
    const QImage shown = preview->grab().toImage();
    for (const QPoint& at :
         {QPoint(41, 41), QPoint(6, 41), QPoint(75, 41), QPoint(41, 6), QPoint(41, 75)})
        QCOMPARE(shown.pixelColor(at), QColor(Qt::blue));
    qApp->setStyleSheet(sheet);
}

// Defines main, which runs every private slot. The definitions below it are found through the
// class declaration above.
QTEST_MAIN(TestSettingsPage)
// The wheel over a size dropdown scrolls the page and stores nothing, whether the dropdown
// is untouched or was just picked with the mouse or the keys (which leaves it focused).
void TestSettingsPage::wheelOverDropdownScrollsInstead_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("pick"); // "none", "mouse" or "keys"
    QTest::addColumn<QString>("picked");
    // Each way of picking is crossed with both combos, giving six rows.
    for (const char* pick : {"none", "mouse", "keys"}) {
        QTest::newRow(qPrintable(QStringLiteral("receipt width, pick: ") + pick))
            << "receiptWidthCombo"
            << "receipt_width_mm" << pick << "58 mm";
        QTest::newRow(qPrintable(QStringLiteral("label size, pick: ") + pick))
            << "labelSizeCombo"
            << "barcode_height_mm" << pick << "50×30";
    }
}

void TestSettingsPage::wheelOverDropdownScrollsInstead() {
    QFETCH(QString, combo);
    QFETCH(QString, column);
    QFETCH(QString, pick);
    QFETCH(QString, picked);
    // Kept as a Latin-1 byte array so its constData stays valid across the repeated storedColumn
    // calls.
    const QByteArray columnName = column.toLatin1();
    // Installs the wheel guard on the whole application, so it applies to every widget of this
    // page.
    installWheelGuard(*qApp);
    Fixture f;
    // A short window makes the page taller than its scroll area, and the check on the scroll bar's
    // maximum below confirms that.
    f.window.resize(1000, 300);
    f.page()->resize(f.window.size());
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* box = f.find<QComboBox>(combo);
    auto* scroll = f.page()->findChild<QScrollArea*>();
    // Brings the box into view under the viewport, then scrolls back 20 so the wheel checks start
    // away from the position ensureWidgetVisible chose.
    scroll->ensureWidgetVisible(box, 0, 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() - 20);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // StrongFocus leaves out wheel focus, so a wheel event alone never focuses the box.
    QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    const QString before = f.storedColumn(columnName.constData());
    if (pick == "mouse") {
        // A mouse pick leaves the box focused, the case where a plain combo would take wheel
        // events as choices.
        pickWithMouse(box, picked);
        QVERIFY(box->hasFocus());
    } else if (pick == "keys") {
        // Tab focus followed by Down picks the next entry, which is the 58 mm or 50×30 row value.
        box->setFocus(Qt::TabFocusReason); // reached by Tab, the next item by Down
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), picked);
    } else {
        QVERIFY(!box->hasFocus());
    }
    // A pick stores the choice at once.
    QCOMPARE(f.storedColumn(columnName.constData()) != before, pick != "none");
    const int index = box->currentIndex();
    const QString stored = f.storedColumn(columnName.constData());
    const int scrolled = scroll->verticalScrollBar()->value();
    MessageBar::clearLastMessage();
    // Two notches down over the box must move neither its index nor the stored column, and the
    // page scrolls down instead.
    wheelOver(box, 1);
    wheelOver(box, 1);
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(f.storedColumn(columnName.constData()), stored);
    QVERIFY(scroll->verticalScrollBar()->value() > scrolled);
    // Back up past where it was: up takes no choice either.
    wheelOver(box, -4);
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(f.storedColumn(columnName.constData()), stored);
    QVERIFY(scroll->verticalScrollBar()->value() < scrolled);
    // The wheel shows no message either.
    QCOMPARE(MessageBar::lastMessage().text, QString());
}

// A ZIP that holds no database of the program is refused before anything changes, saying so
// in red; no message names an exception.
void TestSettingsPage::restoreRefusesWhatIsNotABackup_data() {
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("error");
    // The message that the archive holds no app.db is shared by the first two rows.
    const QString notABackup = QStringLiteral(
        "Seçilen dosya bir Selvano yedeği değil: içinde programın veritabanı (app.db) yok");
    QTest::newRow("two photos") << "photos" << notABackup;
    QTest::newRow("stored files, no database") << "files" << notABackup;
    // A plain text file with a .zip name is refused as not a ZIP at all, before any entry is
    // looked for.
    QTest::newRow("not a ZIP at all")
        << "text" << QStringLiteral("Yedekleme dosyası geçerli bir ZIP arşivi değil");
}

void TestSettingsPage::restoreRefusesWhatIsNotABackup() {
    QFETCH(QString, archive);
    QFETCH(QString, error);
    Fixture f;
    f.addDevice("d1");
    f.chooseLogo(f.picture("logo.png", Qt::red));
    f.saveCompany(QStringLiteral("Usta Servis"));
    const QString zip = f.outside.filePath("tatil.zip");
    if (archive == "photos") {
        writeZip(zip, {{"IMG_0001.jpg", bytesOf(f.picture("a.png", Qt::blue))},
                       {"IMG_0002.jpg", bytesOf(f.picture("b.png", Qt::green))}});
    } else if (archive == "files") {
        // These entries use the paths a real backup stores its files under, but without app.db the
        // archive is still refused.
        writeZip(zip, {{"files/images/company_logo.jpg", "another logo"},
                       {"files/images/image_1_2.jpg", "photo"}});
    } else {
        // The file is closed when this object goes out of scope, before the restore reads it.
        QFile text(zip);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("plain text");
    }
    const QByteArray dbBefore = bytesOf(f.folder.dbFile());
    // A snapshot of every stored file with its bytes, so a refusal is shown to leave the files
    // folder untouched.
    const QMap<QString, QByteArray> filesBefore = filesUnder(f.folder.filesFolder());
    MessageBar::clearLastMessage();

    f.platform.picker.answer = {zip};
    f.platform.confirmer.answer = true;
    f.click("restoreButton");

    QCOMPARE(MessageBar::lastMessage().text,
             QStringLiteral("Yedekleme geri yüklenirken hata: ") + error);
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    // The shown message never carries an exception's name.
    QVERIFY(!MessageBar::lastMessage().text.contains("Exception", Qt::CaseInsensitive));
    QCOMPARE(bytesOf(f.folder.dbFile()), dbBefore);
    QCOMPARE(filesUnder(f.folder.filesFolder()), filesBefore);
    QCOMPARE(f.deviceIds(), QStringList{"d1"});
    QCOMPARE(f.provider->companyInfo().name, QStringLiteral("Usta Servis"));
}

// "company_logo.jpg" named by another row (a restored shop's product photo, readable or not)
// is never written over: the logo goes to a file of its own, and a logo file it replaces goes
// once no row names it.
void TestSettingsPage::logoTakesAFileOfItsOwnWhenItsNameIsTaken_data() {
    QTest::addColumn<QString>("namedBy");
    QTest::newRow("a product") << "product";
    QTest::newRow("a product row read with defaults") << "unreadable product";
    QTest::newRow("a staff photo") << "staff";
}

void TestSettingsPage::logoTakesAFileOfItsOwnWhenItsNameIsTaken() {
    QFETCH(QString, namedBy);
    Fixture f;
    // The usual logo name already holds a green photo before any logo is chosen, standing for a
    // restored shop's product or staff photo.
    const QByteArray photo = bytesOf(f.picture("urun.png", Qt::green));
    QFile taken(f.logoFile());
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write(photo);
    taken.close();
    // One row names the file through personnel. The other rows name it through products.
    if (namedBy == "staff") {
        Personnel person;
        person.id = QStringLiteral("s1");
        person.name = QStringLiteral("Usta");
        person.photoPath = f.logoFile();
        f.provider->addPersonnel(person);
    } else {
        // A photo path stored as a blob is read as none, but the row still names the file.
        SQLite::Statement insert(AppDatabase::instance().database(),
                                 "INSERT INTO products (id, name, category, buy_price, "
                                 "sell_price, stock, barcode, image_path) VALUES ('p1', 'Kılıf', "
                                 "'Aksesuar', 1, 2, 3, '8690000000011', ?)");
        const QByteArray path = f.logoFile().toUtf8();
        if (namedBy == "unreadable product")
            insert.bind(1, static_cast<const void*>(path.constData()), int(path.size()));
        else
            insert.bind(1, path.toStdString());
        insert.exec();
        // Reload so the provider holds the inserted product, the way a restored database would
        // arrive.
        f.provider->loadAllData();
    }

    const QString red = f.picture("kirmizi.png", Qt::red);
    f.chooseLogo(red);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Logo kaydedildi."));
    const QString first = f.provider->companyInfo().logo.value_or(QString());
    // The first logo is given its own "company_logo_..." file in the images folder, and the green
    // photo keeps its bytes.
    QVERIFY2(first != f.logoFile(), qPrintable(first));
    QCOMPARE(QFileInfo(first).absolutePath(), f.folder.imagesFolder());
    QVERIFY2(QFileInfo(first).fileName().startsWith("company_logo_"), qPrintable(first));
    QCOMPARE(bytesOf(first), bytesOf(red));
    QCOMPARE(bytesOf(f.logoFile()), photo);
    QCOMPARE(f.find<QPushButton>("logoPreview")->icon().pixmap(80, 80).toImage().pixelColor(40, 40),
             QColor(Qt::red));

    // Replaced again: the first file of its own goes, the other row's file stays.
    const QString blue = f.picture("mavi.png", Qt::blue);
    f.chooseLogo(blue);
    const QString second = f.provider->companyInfo().logo.value_or(QString());
    // A second pick makes another own file and removes the first. The photo still named by the
    // other row stays.
    QVERIFY(second != first && second != f.logoFile());
    QCOMPARE(bytesOf(second), bytesOf(blue));
    QVERIFY(!QFile::exists(first));
    QCOMPARE(bytesOf(f.logoFile()), photo);

    // Once no other row names the usual file, the logo takes it again.
    f.exec(namedBy == "staff" ? "DELETE FROM personnel" : "DELETE FROM products");
    const QString yellow = f.picture("sari.png", Qt::yellow);
    f.chooseLogo(yellow);
    QCOMPARE(f.provider->companyInfo().logo, std::optional<QString>(f.logoFile()));
    QCOMPARE(bytesOf(f.logoFile()), bytesOf(yellow));
    QVERIFY(!QFile::exists(second));
    // After the usual name is taken back, the second own file is removed and the images folder
    // holds one file.
    QCOMPARE(QDir(f.folder.imagesFolder()).entryList(QDir::Files), QStringList{"company_logo.jpg"});
}

// A stored text of any length (a megabyte of address from a restored or edited database) is
// given to the page's inputs and labels only in part: laid out whole, it froze the page for
// minutes. A field left as it was shown keeps the whole stored text at a save.
void TestSettingsPage::longStoredTextsShowCut_data() {
    QTest::addColumn<QString>("where");
    // The first four names are company columns. The other three are a staff name, a staff title
    // and a product category shown as labels.
    for (const char* where :
         {"name", "phone", "tax_info", "address", "staff name", "staff title", "category"})
        QTest::newRow(where) << where;
}

void TestSettingsPage::longStoredTextsShowCut() {
    QFETCH(QString, where);
    Fixture f;
    f.provider->updateCompanyInfo(storedCompany(QString()));
    QString longText;
    // Repeats the phrase until at least 1,000,000 characters, far past every display limit.
    while (longText.size() < 1000000)
        longText += QStringLiteral("Çarşı Mah. Atatürk Cad. No:5 Kat:2 ");
    const std::string bytes = longText.toStdString();
    // A name with no space that is not "category" is a company column, which is also pasted into
    // the UPDATE below.
    const bool company = !where.contains(' ') && where != "category";
    auto bind = [&](const std::string& sql) {
        SQLite::Statement statement(AppDatabase::instance().database(), sql);
        // Bound as a std::string, so SQLiteCpp stores the value as text, as storedColumn later
        // confirms.
        statement.bind(1, bytes);
        statement.exec();
    };
    if (company)
        bind("UPDATE company_info SET " + where.toStdString() + " = ? WHERE id = 1");
    else if (where == "staff name")
        bind("INSERT INTO personnel (id, name, is_active) VALUES ('s1', ?, 1)");
    else if (where == "staff title")
        bind("INSERT INTO personnel (id, name, title, is_active) VALUES ('s1', 'Usta', ?, 1)");
    else
        bind("INSERT INTO product_categories (category) VALUES (?)");
    // The long value reaches the page only through this reload.
    f.provider->loadAllData();
    f.window.show();
    f.page()->show();

    if (!company) {
        // For a category, the label inside its chip frame is checked. For staff, the name or title
        // label is checked.
        QLabel* label =
            where == "category"
                ? f.find<QFrame>("categoryChip")->findChild<QLabel*>()
                : f.find<QLabel>(where == "staff name" ? "personnelName" : "personnelTitle");
        QVERIFY(label);
        // The label shows the first kLabelTextLimit characters plus an ellipsis, and the tooltip
        // stays under kTooltipTextLimit + 100 while holding the escaped start.
        QCOMPARE(label->text(), longText.left(kLabelTextLimit) + QStringLiteral("…"));
        QVERIFY(label->toolTip().size() < kTooltipTextLimit + 100);
        QVERIFY(label->toolTip().contains(longText.left(kLabelTextLimit + 50).toHtmlEscaped()));
        // The question before a delete names it in part too.
        f.platform.confirmer.answer = false;
        // A no answer to the delete question keeps the record. Only the question's message length
        // is checked.
        f.find<QToolButton>(where == "category" ? "categoryDeleteButton" : "personnelDeleteButton")
            ->click();
        // QTRY_COMPARE waits, because the question may be asked after the click returns.
        QTRY_COMPARE(f.platform.confirmer.asked.size(), 1);
        QVERIFY(f.platform.confirmer.asked.first().message.size() < kLabelTextLimit + 100);
        return;
    }

    // The address uses a QPlainTextEdit. Every other company column uses a QLineEdit named here.
    const QString fieldName = where == "name"    ? "companyNameEdit"
                              : where == "phone" ? "companyPhoneEdit"
                                                 : "companyTaxInfoEdit";
    const auto shownText = [&]() -> QString {
        if (where == "address")
            return f.find<QPlainTextEdit>("companyAddressEdit")->toPlainText();
        return f.find<QLineEdit>(fieldName)->text();
    };
    // The input shows kInputTextLimit characters plus one ellipsis character.
    QCOMPARE(shownText(), longText.left(kInputTextLimit) + QStringLiteral("…"));
    auto* note = f.find<QLabel>("companyLongTextNote");
    QVERIFY(!note->isHidden());
    // The note gives the stored text's full length, e.g. "(1000020 karakter)" when the loop ends
    // just past a million.
    QVERIFY2(note->text().contains(QStringLiteral("(%1 karakter)").arg(longText.size())),
             qPrintable(note->text()));

    // Saved with the field as it was shown, the stored text stays whole; the others are stored.
    const bool phone = where == "phone";
    // Another field is changed, so the save is a real write. The tax field is used when the long
    // text is the phone.
    f.find<QLineEdit>(phone ? "companyTaxInfoEdit" : "companyPhoneEdit")
        ->setText(QStringLiteral("0212 000 00 00"));
    f.click("companySaveButton");
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şirket bilgileri kaydedildi"));
    // The field left as shown does not store its cut text. The whole megabyte stays in the column.
    QCOMPARE(f.storedColumn(where.toLatin1().constData()), QStringLiteral("text:") + longText);
    QCOMPARE(f.storedColumn(phone ? "tax_info" : "phone"), QStringLiteral("text:0212 000 00 00"));
    // After the save the field still shows the cut: the limit plus one ellipsis character.
    QCOMPARE(shownText().size(), kInputTextLimit + 1);

    // Changed, it stores what the field holds, and the note goes.
    if (where == "address")
        f.find<QPlainTextEdit>("companyAddressEdit")->setPlainText(QStringLiteral("Kısa Sok. 1"));
    else
        f.find<QLineEdit>(fieldName)->setText(QStringLiteral("Kısa Sok. 1"));
    f.click("companySaveButton");
    // Once the field's text is changed by hand, that text replaces the long value and the note is
    // hidden.
    QCOMPARE(f.storedColumn(where.toLatin1().constData()), QStringLiteral("text:Kısa Sok. 1"));
    QVERIFY(note->isHidden());
}

// A field shown cut (25,200 characters of address, cut at the input's limit with "…") takes no
// change in part: " EK" typed at its end, a Backspace or a paste are refused with a word, and a
// save keeps the stored text whole. Selected whole, what is typed, pasted or deleted there
// replaces the stored text.
void TestSettingsPage::cutFieldTakesNoChangeInPart_data() {
    // Each row names a company column holding a long text and how the whole field is later
    // replaced.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("replacement"); // "typed", "pasted" or "deleted"
    QTest::newRow("address, typed over") << "address"
                                         << "typed";
    QTest::newRow("address, pasted over") << "address"
                                          << "pasted";
    QTest::newRow("address, deleted") << "address"
                                      << "deleted";
    QTest::newRow("name, typed over") << "name"
                                      << "typed";
    QTest::newRow("tax number, pasted over") << "tax_info"
                                             << "pasted";
}

void TestSettingsPage::cutFieldTakesNoChangeInPart() {
    QFETCH(QString, column);
    QFETCH(QString, replacement);
    Fixture f;
    f.provider->updateCompanyInfo(storedCompany(QString()));
    QString longText;
    // Repeats the phrase and then cuts it to exactly 25,200 characters, so the stored length is
    // fixed for every row.
    while (longText.size() < 25200)
        longText += QStringLiteral("Çarşı Mah. Atatürk Cad. No:5 ");
    longText.truncate(25200);
    {
        SQLite::Statement statement(AppDatabase::instance().database(), "UPDATE company_info SET " +
                                                                            column.toStdString() +
                                                                            " = ? WHERE id = 1");
        // Bound as text, so the column's storage class matches what storedColumn compares later.
        statement.bind(1, longText.toStdString());
        statement.exec();
    }
    f.provider->loadAllData();
    f.window.show();
    // Waits for the window to be exposed, so key events reach a live input.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.page()->show();

    const bool address = column == "address";
    QWidget* input = address ? static_cast<QWidget*>(f.find<QPlainTextEdit>("companyAddressEdit"))
                     : column == "name" ? f.find<QLineEdit>("companyNameEdit")
                                        : f.find<QLineEdit>("companyTaxInfoEdit");
    const auto shownText = [&] {
        if (address)
            return static_cast<QPlainTextEdit*>(input)->toPlainText();
        return static_cast<QLineEdit*>(input)->text();
    };
    const QString cut = longText.left(kInputTextLimit) + QStringLiteral("…");
    QCOMPARE(shownText(), cut);
    auto* note = f.find<QLabel>("companyLongTextNote");
    QVERIFY(!note->isHidden());

    // Focus and the cursor at the end make " EK" an edit at the field's end.
    input->setFocus();
    if (address)
        static_cast<QPlainTextEdit*>(input)->moveCursor(QTextCursor::End);
    else
        static_cast<QLineEdit*>(input)->end(false);
    MessageBar::clearLastMessage();
    // Typing into a cut field is refused: the shown text stays the cut and the refusal message is
    // shown.
    typeText(input, QStringLiteral(" EK"));
    QCOMPARE(shownText(), cut);
    QCOMPARE(MessageBar::lastMessage().text, kCutRefusal);
    MessageBar::clearLastMessage();
    // Backspace and then a paste into the cut text are refused as well. Only the message after the
    // paste is checked, since the bar was cleared before both.
    QTest::keyClick(input, Qt::Key_Backspace);
    test::setClipboard(test::PastedData::WithText, QStringLiteral("Yapıştırılan"));
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shownText(), cut);
    QCOMPARE(MessageBar::lastMessage().text, kCutRefusal);
    // A save with the field untouched keeps the whole stored text and still shows the cut.
    f.click("companySaveButton");
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şirket bilgileri kaydedildi"));
    QCOMPARE(f.storedColumn(column.toLatin1().constData()), QStringLiteral("text:") + longText);
    QCOMPARE(shownText(), cut);

    // Selected whole, the field is replaced.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QString replaced = QStringLiteral("Yeni Sok. 1");
    if (replacement == "typed") {
        typeText(input, replaced);
    } else if (replacement == "pasted") {
        test::setClipboard(test::PastedData::WithText, replaced);
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Delete over the whole selection empties the field, so the expected text becomes empty.
        QTest::keyClick(input, Qt::Key_Delete);
        replaced.clear();
    }
    QCOMPARE(shownText(), replaced);
    // Once the whole field has been replaced, the note is hidden.
    QVERIFY(note->isHidden());
    // Edited in part from now on, as any field.
    typeText(input, QStringLiteral(" A"));
    replaced += QStringLiteral(" A");
    f.click("companySaveButton");
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şirket bilgileri kaydedildi"));
    QCOMPARE(f.storedColumn(column.toLatin1().constData()), QStringLiteral("text:") + replaced);
    QCOMPARE(shownText(), replaced);
}

#include "test_settings_page.moc"
