/*
 * Drives the settings sections for staff, product categories and custom form fields through their
 * widgets, then checks both the provider and the rows read straight from SQLite. Each test builds
 * a Fixture, places one section in its window and finds controls by object name with childNamed.
 * Modal dialogs are handled by registering a driver with whenDialogShows before clicking the
 * opener, then waiting with QTRY until the driver has run and no modal widget is left. Ids and
 * photo names come from the fixed clock, which tick moves on one second at a time. Failures are
 * provoked by dropping tables, adding a trigger or holding a lock, and the tests then check that
 * stored data survived.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "pictures.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "screens/pages/settings/custom_field_editor.h"
#include "screens/pages/settings/personnel_settings.h"
#include "screens/pages/settings/product_category_settings.h"
#include "services/message_templates.h"
#include "test_support.h"
#include "widgets/long_text.h"
#include "widgets/message_bar.h"
#include "widgets/photo_thumbnail.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// The database must be closed before its temporary folder goes.
struct DatabaseCloser {
    // Runs when the Fixture is torn down; the database file sits in the temporary folder, so it
    // has to be closed while that folder still exists.
    ~DatabaseCloser() { AppDatabase::instance().closeDatabase(); }
};

// A data folder, the fakes, a loaded provider and a window to hold one section.
struct Fixture {
    // Declared first, so it is destroyed last, after the closer and every other member.
    TempDataFolder folder;
    // Declared after folder, so its destructor runs before folder's and the database is closed
    // before the folder is removed.
    DatabaseCloser closer;
    FakePlatform platform;
    // Members are built in declaration order, so the provider is loaded only after the folder, the
    // closer and the platform exist.
    std::unique_ptr<AppProvider> provider = loadedProvider();
    // Parent of every section and dialog opener in a test; sections created with new are owned by
    // it and go when the Fixture goes.
    QWidget window;
    // Source pictures live in a separate temporary folder so they never appear in the images
    // folder, whose file list some tests compare against one expected name.
    QTemporaryDir pictures;

    // A message bar is created in the window before any section, so messages the sections show can
    // be read back with lastText.
    Fixture() {
        // The window owns the bar as its child, so no pointer to it is kept.
        new MessageBar(&window);
        window.resize(900, 700);
    }
    // Moves the fake clock on, so the next record or field gets an id of its own.
    QString tick() {
        // Each call adds 1000 ms, so ids never repeat within a test; with the clock at T, tick
        // returns the text of T + 1000, and the add that follows uses that value as its id or
        // photo stamp.
        platform.clock.fixed = platform.clock.fixed.addMSecs(1000);
        return QString::number(platform.clock.fixed.toMSecsSinceEpoch());
    }
    QString picture(const QString& name, Qt::GlobalColor color) {
        // A 6 by 4 image filled with one colour; different colours give different file bytes, so a
        // copied photo can be matched to its source byte for byte.
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(color);
        const QString path = pictures.filePath(name);
        // Later comparisons would mean nothing without the picture, so the whole run stops here.
        if (!image.save(path))
            qFatal("cannot write the test picture");
        // Full path inside the pictures folder, e.g. pictures/face.png.
        return path;
    }
    // Whole file contents for byte comparisons.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, so comparing it with a real
        // picture fails instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The frame of a child found by its dynamic property (chips and tiles carry their value).
QWidget* withProperty(QWidget* parent, const QString& objectName, const char* property,
                      const QString& value) {
    // Returns the first child with this object name whose property, read as text, equals value;
    // chips and tiles carry their category or field id this way.
    for (QWidget* w : parent->findChildren<QWidget*>(objectName))
        if (w->property(property).toString() == value)
            return w;
    // No match gives nullptr.
    return nullptr;
}

// Text of the last message any bar showed; tests clear it with MessageBar::clearLastMessage when
// only later messages should count.
QString lastText() {
    return MessageBar::lastMessage().text;
}

// Names in the order the provider lists them, so comparisons check order as well as content.
QStringList names(const QList<Personnel>& staff) {
    QStringList r;
    for (const auto& p : staff)
        r << p.name;
    return r;
}

// First staff member whose name matches exactly, or nullptr; edits change names, so tests look
// staff up by the name they expect after saving.
const Personnel* staffNamed(const AppProvider& provider, const QString& name) {
    for (const auto& p : provider.personnel())
        if (p.name == name)
            return &p;
    return nullptr;
}

// Opens a staff member's edit dialog from its card, runs drive on it once it shows and returns
// once it has closed.
void editStaff(QWidget* section, const QString& id, const std::function<void(QDialog*)>& drive) {
    // Set only after drive returns, so the wait below cannot pass while drive is still running.
    bool driven = false;
    // Registered before the click because the dialog is modal and the click does not return to
    // this code until the dialog is dealt with.
    whenDialogShows([&](QDialog* dialog) {
        drive(dialog);
        driven = true;
    });
    // Each staff card is named personnelCard_ plus the staff id, and its edit button lives inside
    // it.
    childNamed<QToolButton>(childNamed<QWidget>(section, "personnelCard_" + id),
                            "personnelEditButton")
        ->click();
    // First wait until drive has run, then until the dialog has actually closed, so the next step
    // sees the stored result.
    QTRY_VERIFY(driven);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// Reads the first column of every row the query yields, straight from the database and past the
// provider, to see what was really written.
QString storedText(const char* sql) {
    SQLite::Statement query(AppDatabase::instance().database(), sql);
    QStringList values;
    while (query.executeStep())
        values << QString::fromStdString(query.getColumn(0).getString());
    // Rows are joined with '|': two rows Adaptör and Kablo give "Adaptör|Kablo"; a query with no
    // rows gives an empty string.
    return values.join(QLatin1Char('|'));
}

// Lists the values the chips carry in property, in findChildren order.
QStringList chipTexts(QWidget* section, const char* property) {
    QStringList r;
    // "category" selects the category chips; any other property reads the option chips of the
    // field dialog.
    const QString objectName =
        QString::fromLatin1(property) == "category" ? "categoryChip" : "optionChip";
    for (QWidget* w : section->findChildren<QWidget*>(objectName))
        r << w->property(property).toString();
    return r;
}

// The staff card's photo as drawn.
QImage avatarOf(QWidget* section, const QString& id) {
    QWidget* card = childNamed<QWidget>(section, "personnelCard_" + id);
    // A card or avatar that cannot be found gives an empty image, so the colour check fails
    // instead of crashing.
    QLabel* avatar = card ? childNamed<QLabel>(card, "personnelAvatar") : nullptr;
    return avatar ? avatar->grab().toImage() : QImage();
}

} // namespace

class TestSettingsSections : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode points standard locations at test folders, away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every character other than an ASCII letter, digit, '_' or '-' becomes '_'. E.g. "../../x"
    // has six such characters, giving "personnel_" + "______" + "x"; "Çağ ı" keeps only the a,
    // giving "personnel_" + "_a___".
    void photoFileName_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("digits") << "1765869015250"
                                << "personnel_1765869015250";
        QTest::newRow("letters, '_' and '-' kept") << "ab_C-9"
                                                   << "personnel_ab_C-9";
        QTest::newRow("folders climbed") << "../../x"
                                         << "personnel_______x";
        QTest::newRow("separators and dots") << "a\\b/c.d"
                                             << "personnel_a_b_c_d";
        QTest::newRow("non-ASCII letters") << "Çağ ı"
                                           << "personnel__a___";
    }
    void photoFileName() {
        QFETCH(QString, id);
        QFETCH(QString, fileName);
        // Only the name mapping is checked here; the copy itself is tested in the add and edit
        // tests.
        QCOMPARE(personnelPhotoFileName(id), fileName);
    }

    // The blank-name row has "has left" on and still gets the name message, so the name is checked
    // before the end date.
    void personnelAddRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasLeft");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << false << "Personel adı zorunludur.";
        QTest::newRow("blank name is checked before the end date")
            << "   " << true << "Personel adı zorunludur.";
        QTest::newRow("has left without an end date")
            << "Ali" << true << "İşten çıkış tarihi giriniz.";
    }
    void personnelAddRefusals() {
        QFETCH(QString, name);
        QFETCH(bool, hasLeft);
        QFETCH(QString, message);
        Fixture f;
        // The section is parented to the window, which deletes it with the Fixture.
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        childNamed<QLineEdit>(section, "personnelNameEdit")->setText(name);
        childNamed<QCheckBox>(section, "personnelHasLeftSwitch")->setChecked(hasLeft);
        childNamed<QPushButton>(section, "personnelAddButton")->click();
        // The refusal shows its message, stores nothing and leaves the typed name in the field for
        // correction.
        QCOMPARE(lastText(), message);
        QVERIFY(f.provider->personnel().isEmpty());
        QCOMPARE(childNamed<QLineEdit>(section, "personnelNameEdit")->text(), name);
    }

    void personnelAddWithPhotoAndDates() {
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        // isVisible is true only when every ancestor is shown, so the window must be shown before
        // visibility checks mean anything.
        f.window.show();
        QVERIFY(childNamed<QLabel>(section, "personnelEmptyLabel")->isVisible());

        const QString source = f.picture("face.png", Qt::red);
        f.platform.picker.answer = {source};
        // Ticked before the photo button so the copy is named with this stamp: personnel_ followed
        // by the stamp, with no id in it.
        const QString photoStamp = f.tick();
        childNamed<QPushButton>(section, "personnelPhotoButton")->click();
        // The picker must be asked for an image, not any file.
        QCOMPARE(f.platform.picker.requests.last().kind, FileKind::Image);
        const QString copy = f.folder.imagesFolder() + "/personnel_" + photoStamp;
        // The picked file is copied at once into the images folder, before the staff member is
        // added.
        QCOMPARE(Fixture::bytes(copy), Fixture::bytes(source));
        QVERIFY(childNamed<QLabel>(section, "personnelPhotoCheck")->isVisible());

        auto* startButton = childNamed<QPushButton>(section, "personnelStartDateButton");
        QCOMPARE(startButton->text(), QString("Seçiniz"));
        f.platform.dates.dateAnswer = QDate(2019, 3, 4);
        startButton->click();
        const auto request = f.platform.dates.dateRequests.last();
        // The picker offers 2000-01-01 to 2100-01-01 and starts at the fixed clock's date while no
        // start date is chosen.
        QCOMPARE(request.first, QDate(2000, 1, 1));
        QCOMPARE(request.last, QDate(2100, 1, 1));
        QCOMPARE(request.initial, f.platform.clock.fixed.date()); // today when none is set
        // Chosen dates are shown day.month.year, so 2019-03-04 reads 04.03.2019.
        QCOMPARE(startButton->text(), QString("04.03.2019"));
        // With no answer the picker counts as cancelled; it opens at the chosen date and the
        // button keeps its text.
        f.platform.dates.dateAnswer.reset(); // a cancelled picker changes nothing
        startButton->click();
        QCOMPARE(f.platform.dates.dateRequests.last().initial, QDate(2019, 3, 4));
        QCOMPARE(startButton->text(), QString("04.03.2019"));

        // A leaving day chosen and then switched off is forgotten.
        auto* hasLeft = childNamed<QCheckBox>(section, "personnelHasLeftSwitch");
        auto* endButton = childNamed<QPushButton>(section, "personnelEndDateButton");
        // The end date button is hidden while "has left" is off.
        QVERIFY(!endButton->isVisible());
        hasLeft->setChecked(true);
        QVERIFY(endButton->isVisible());
        f.platform.dates.dateAnswer = QDate(2024, 6, 30);
        // Picks 2024-06-30, then toggling the switch off and on must drop it.
        endButton->click();
        hasLeft->setChecked(false);
        hasLeft->setChecked(true);
        QCOMPARE(endButton->text(), QString("Seçiniz"));
        // dateAnswer is still 2024-06-30, so this click sets the end date again for the add below.
        endButton->click();

        // Surrounding spaces are trimmed from every text, and a phone of only spaces is stored as
        // no phone at all.
        childNamed<QLineEdit>(section, "personnelNameEdit")->setText("  Ayşe Kaya ");
        childNamed<QLineEdit>(section, "personnelPhoneEdit")->setText("  ");
        childNamed<QLineEdit>(section, "personnelTitleEdit")->setText(" Teknisyen ");
        // The tick right before "add" gives the id the new staff member must get.
        const QString id = f.tick();
        childNamed<QPushButton>(section, "personnelAddButton")->click();
        QCOMPARE(lastText(), QString("Personel eklendi"));

        QCOMPARE(f.provider->personnel().size(), 1);
        const Personnel stored = f.provider->personnel().first();
        QCOMPARE(stored.id, id);
        QCOMPARE(stored.name, QString("Ayşe Kaya"));
        QCOMPARE(stored.phone, std::nullopt);
        QCOMPARE(stored.title, std::optional<QString>("Teknisyen"));
        // The stored photo is the copy in the images folder, not the picked source file.
        QCOMPARE(stored.photoPath, std::optional<QString>(copy));
        QCOMPARE(stored.startDate->date(), QDate(2019, 3, 4));
        QCOMPARE(stored.endDate->date(), QDate(2024, 6, 30));
        // A staff member added with "has left" on is stored as inactive.
        QCOMPARE(stored.isActive, false);

        // The form starts over; the card shows the leaving day.
        QCOMPARE(childNamed<QLineEdit>(section, "personnelNameEdit")->text(), QString());
        // After a successful add every input goes back to its starting state, including the date
        // button text and the photo mark.
        QCOMPARE(startButton->text(), QString("Seçiniz"));
        QVERIFY(!hasLeft->isChecked());
        QVERIFY(!childNamed<QLabel>(section, "personnelPhotoCheck")->isVisible());
        QWidget* card = childNamed<QWidget>(section, "personnelCard_" + id);
        QVERIFY(card);
        // The card shows the end date in the same day.month.year form.
        QCOMPARE(childNamed<QLabel>(card, "personnelEndDate")->text(),
                 QString("Çıkış: 30.06.2024"));
        QVERIFY(!childNamed<QLabel>(section, "personnelEmptyLabel")->isVisible());
    }

    // Ids with folder parts must still give copies inside the images folder, named as in
    // photoFileName.
    void personnelEditPhoto_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain id") << "1700000000000"
                                  << "personnel_1700000000000";
        QTest::newRow("id with folder parts") << "../../escape"
                                              << "personnel_______escape";
    }
    // Replacing a photo twice, then cancelling a third pick.
    void personnelEditPhoto() {
        QFETCH(QString, id);
        QFETCH(QString, fileName);
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);

        // The first photo as the add form stores it.
        QDir().mkpath(f.folder.imagesFolder());
        // This name does not follow the edit naming, so the test also shows the old file is
        // removed whatever its name.
        const QString first = f.folder.imagesFolder() + "/personnel_1";
        QVERIFY(QFile::copy(f.picture("first.png", Qt::red), first));
        Personnel person;
        person.id = id;
        person.name = "Ali";
        person.phone = "0555";
        person.title = "Usta";
        person.photoPath = first;
        person.isActive = false;
        person.endDate = QDateTime(QDate(2025, 1, 2), QTime(0, 0));
        // Stored inactive with an end date, so saving with the switch off can be seen to clear
        // both.
        f.provider->addPersonnel(person);

        // Each new photo is copied under a name of its own; the old file goes once the row
        // points at the copy. The clock stands still, so the second copy needs a further mark.
        const QString stamp = QString::number(appClock().now().toMSecsSinceEpoch());
        const QString imageFolder = f.folder.imagesFolder() + "/";
        const QStringList targets{imageFolder + fileName + "_" + stamp,
                                  imageFolder + fileName + "_" + stamp + "_2"};
        const QList<Qt::GlobalColor> colours{Qt::green, Qt::blue};
        QString storedName = "Ali";
        QString previous = first;
        QString target;
        // Round 0 copies a green picture to targets[0], round 1 a blue one to targets[1]; after
        // each round the previous file must be gone.
        for (int round = 0; round < 2; ++round) {
            const Qt::GlobalColor colour = colours[round];
            target = targets[round];
            // The colour number in the name gives each round a different source file.
            const QString picked = f.picture(QString("new%1.png").arg(int(colour)), colour);
            f.platform.picker.answer = {picked};
            editStaff(section, id, [&](QDialog* dialog) {
                QCOMPARE(dialog->objectName(), QString("personnelEditDialog"));
                QCOMPARE(childNamed<QLineEdit>(dialog, "editNameEdit")->text(), storedName);
                // The photo mark shows in the dialog because the person already has a photo.
                QVERIFY(childNamed<QLabel>(dialog, "editPhotoCheck")->isVisibleTo(dialog));
                childNamed<QPushButton>(dialog, "editPhotoButton")->click();
                childNamed<QLineEdit>(dialog, "editNameEdit")->setText(" Ali Veli ");
                // A cleared phone is stored as no phone.
                childNamed<QLineEdit>(dialog, "editPhoneEdit")->clear();
                // Back to work: the leaving day goes with the switch.
                childNamed<QCheckBox>(dialog, "editHasLeftSwitch")->setChecked(false);
                childNamed<QPushButton>(dialog, "editSaveButton")->click();
            });
            // A failed QCOMPARE inside the lambda returns only from the lambda, so the test body
            // has to stop here itself.
            if (QTest::currentTestFailed())
                return;

            // The name typed with spaces is stored trimmed, and the next round's dialog must show
            // it.
            storedName = "Ali Veli";
            const Personnel* stored = staffNamed(*f.provider, storedName);
            QVERIFY(stored);
            QCOMPARE(stored->photoPath, std::optional<QString>(target));
            QCOMPARE(Fixture::bytes(target), Fixture::bytes(picked));
            QCOMPARE(stored->phone, std::nullopt);
            // Fields not touched in the dialog keep their stored values.
            QCOMPARE(stored->title, std::optional<QString>("Usta"));
            QCOMPARE(stored->isActive, true);
            QCOMPARE(stored->endDate, std::nullopt);
            QVERIFY(!QFile::exists(previous));
            previous = target;
        }
        // After two replacements only the latest copy is left in the images folder.
        QCOMPARE(QDir(f.folder.imagesFolder()).entryList(QDir::Files),
                 QStringList{QFileInfo(target).fileName()});

        // A picture picked and then cancelled leaves photo and file as they were.
        const QByteArray before = Fixture::bytes(target);
        // Picking a picture and then cancelling must neither copy it nor touch the stored photo.
        f.platform.picker.answer = {f.picture("cancelled.png", Qt::yellow)};
        editStaff(section, id, [&](QDialog* dialog) {
            childNamed<QPushButton>(dialog, "editPhotoButton")->click();
            childNamed<QPushButton>(dialog, "editCancelButton")->click();
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Fixture::bytes(target), before);
        QCOMPARE(staffNamed(*f.provider, "Ali Veli")->photoPath, std::optional<QString>(target));

        // A store that fails leaves the stored photo whole and no stray copy behind.
        f.platform.picker.answer = {f.picture("failed.png", Qt::cyan)};
        editStaff(section, id, [&](QDialog* dialog) {
            childNamed<QPushButton>(dialog, "editPhotoButton")->click();
            // Dropping the table makes the save fail after a new photo was picked; the dialog must
            // stay open so the user can retry or cancel.
            AppDatabase::instance().database().exec("DROP TABLE personnel");
            childNamed<QPushButton>(dialog, "editSaveButton")->click();
            QVERIFY(dialog->isVisible());
            childNamed<QPushButton>(dialog, "editCancelButton")->click();
        });
        if (QTest::currentTestFailed())
            return;
        // The failed save left the stored photo unchanged and did not leave the picked copy in the
        // images folder.
        QCOMPARE(Fixture::bytes(target), before);
        QCOMPARE(QDir(f.folder.imagesFolder()).entryList(QDir::Files),
                 QStringList{QFileInfo(target).fileName()});
    }

    void personnelEditRefusesInvalid() {
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        Personnel person;
        person.id = f.tick();
        person.name = "Ali";
        f.provider->addPersonnel(person);

        // Runs two refusals, then a valid save, all in one dialog.
        editStaff(section, person.id, [&](QDialog* dialog) {
            auto* save = childNamed<QPushButton>(dialog, "editSaveButton");
            childNamed<QLineEdit>(dialog, "editNameEdit")->setText("  ");
            save->click();
            // A blank name keeps the dialog open.
            QVERIFY(dialog->isVisible());
            childNamed<QLineEdit>(dialog, "editNameEdit")->setText("Ali");
            childNamed<QCheckBox>(dialog, "editHasLeftSwitch")->setChecked(true);
            save->click(); // has left, no end date
            // "Has left" without an end date also keeps the dialog open.
            QVERIFY(dialog->isVisible());
            // Picks an end date so the third save goes through.
            f.platform.dates.dateAnswer = QDate(2030, 5, 6);
            childNamed<QPushButton>(dialog, "editEndDateButton")->click();
            save->click();
        });
        if (QTest::currentTestFailed())
            return;
        // The dialog's refusals, and the successful save, leave the message bar untouched.
        QCOMPARE(MessageBar::lastMessage().text, QString()); // refusals say nothing
        QCOMPARE(f.provider->personnel().first().isActive, false);
        QCOMPARE(f.provider->personnel().first().endDate->date(), QDate(2030, 5, 6));
    }

    // A stored staff text longer than an input shows (a restored or hand-edited file) is shown
    // cut with a note; saved untouched it stays whole, typed over it stores what was typed.
    void personnelEditKeepsLongTexts() {
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        // Both texts are far longer than the input can hold.
        const QString longName = QString(40000, QChar('A'));
        const QString longTitle = QString(12000, QChar(u'ş'));
        Personnel person;
        person.id = f.tick();
        person.name = longName;
        person.title = longTitle;
        f.provider->addPersonnel(person);

        editStaff(section, person.id, [&](QDialog* dialog) {
            // The field shows the first kInputTextLimit characters followed by an ellipsis.
            QCOMPARE(childNamed<QLineEdit>(dialog, "editNameEdit")->text(),
                     longName.left(kInputTextLimit) + QStringLiteral("…"));
            const QString note = childNamed<QLabel>(dialog, "editLongTextNote")->text();
            // The note names each cut field with its full length in characters.
            QVERIFY2(note.contains("Personel Adı (40000 karakter)") &&
                         note.contains("Ünvan (12000 karakter)"),
                     qPrintable(note));
            // Only the phone changes; the cut name and title must be stored whole, not as the
            // shortened text shown.
            childNamed<QLineEdit>(dialog, "editPhoneEdit")->setText("0532 111 22 33");
            childNamed<QPushButton>(dialog, "editSaveButton")->click();
        });
        if (QTest::currentTestFailed())
            return;
        // Found by the full 40000-character name, which proves the name was stored whole.
        const Personnel* stored = staffNamed(*f.provider, longName);
        QVERIFY(stored);
        QCOMPARE(stored->title, std::optional<QString>(longTitle));
        QCOMPARE(stored->phone, std::optional<QString>("0532 111 22 33"));

        editStaff(section, person.id, [&](QDialog* dialog) {
            childNamed<QLineEdit>(dialog, "editNameEdit")->setText("Ali");
            // Typing over the cut name and clearing the cut title stores what is in the fields:
            // the new name and no title.
            childNamed<QLineEdit>(dialog, "editTitleEdit")->clear();
            childNamed<QPushButton>(dialog, "editSaveButton")->click();
        });
        if (QTest::currentTestFailed())
            return;
        stored = staffNamed(*f.provider, "Ali");
        QVERIFY(stored);
        QCOMPARE(stored->title, std::nullopt);
    }

    // A staff text shown cut takes no change in part: a letter typed at its end is refused with
    // a word and the stored name stays whole; selected whole and typed over, it is replaced.
    void personnelEditCutTextTakesNoChangeInPart() {
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        const QString longName = QString(40000, QChar('A'));
        Personnel person;
        person.id = f.tick();
        person.name = longName;
        f.provider->addPersonnel(person);
        // The text the field shows for the 40000-character name.
        const QString cut = longName.left(kInputTextLimit) + QStringLiteral("…");

        editStaff(section, person.id, [&](QDialog* dialog) {
            auto* name = childNamed<QLineEdit>(dialog, "editNameEdit");
            // Moves the cursor to the end without selecting, so the next key would change only
            // part of the cut text.
            name->end(false);
            // Cleared so the check below sees only the refusal message.
            MessageBar::clearLastMessage();
            // The letter is refused, the text stays as shown, and the refusal message appears.
            typeText(name, QStringLiteral("x"));
            QCOMPARE(name->text(), cut);
            QCOMPARE(MessageBar::lastMessage().text, kCutRefusal);
            // Deleting a character is refused the same way.
            QTest::keyClick(name, Qt::Key_Backspace);
            QCOMPARE(name->text(), cut);
            // Saving after the refusals must still store the name whole.
            childNamed<QPushButton>(dialog, "editSaveButton")->click();
        });
        if (QTest::currentTestFailed())
            return;
        // SQLite's length counts characters for text, so 40000 shows the name was stored
        // untouched.
        QCOMPARE(storedText("SELECT length(name) FROM personnel"), QStringLiteral("40000"));
        QVERIFY(staffNamed(*f.provider, longName));

        editStaff(section, person.id, [&](QDialog* dialog) {
            auto* name = childNamed<QLineEdit>(dialog, "editNameEdit");
            // Ctrl+A selects the whole cut text, and typing then replaces all of it, which is
            // allowed.
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            typeText(name, QStringLiteral("Ali Usta"));
            QCOMPARE(name->text(), QStringLiteral("Ali Usta"));
            // Once the cut text is replaced the note has nothing left to report and hides.
            QVERIFY(childNamed<QLabel>(dialog, "editLongTextNote")->isHidden());
            childNamed<QPushButton>(dialog, "editSaveButton")->click();
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedText("SELECT name FROM personnel"), QStringLiteral("Ali Usta"));
    }

    // The staff and field dialogs open window-modal, as every edit dialog does: the page below
    // goes on painting while they are open, and each deletes itself once closed.
    void settingsDialogsOpenWindowModal_data() {
        // Each row names the button that opens one dialog; both sections are placed in the same
        // window so any of them can be found there.
        QTest::addColumn<QString>("opener");
        QTest::newRow("Yeni Alan Ekle") << "addFieldButton";
        QTest::newRow("Alan Düzenle") << "fieldEditButton";
        QTest::newRow("Personel Düzenle") << "personnelEditButton";
    }

    void settingsDialogsOpenWindowModal() {
        QFETCH(QString, opener);
        Fixture f;
        // A stored field and a staff member make the field edit and staff edit buttons exist.
        f.provider->addServiceFormField(fields("a:Renk").first());
        Personnel ali;
        ali.id = f.tick();
        ali.name = "Ali";
        f.provider->addPersonnel(ali);
        new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        new PersonnelSettings(*f.provider, &f.window);

        std::optional<Qt::WindowModality> modality;
        QPointer<QDialog> shown;
        // Records the modality and rejects at once, so the dialog closes without storing anything.
        whenDialogShows([&](QDialog* d) {
            modality = d->windowModality();
            // QPointer turns null when the dialog is deleted, which the wait below relies on.
            shown = d;
            d->reject();
        });
        auto* button = f.window.findChild<QAbstractButton*>(opener);
        QVERIFY2(button, qPrintable(opener));
        button->click();
        QTRY_VERIFY(modality.has_value());
        QCOMPARE(*modality, Qt::WindowModal);
        // The pointer going null shows the dialog deleted itself after closing.
        QTRY_VERIFY(!shown);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Rows come from addOrientationRows, one per stored photo orientation.
    void staffPhotoUprightAndDecodedOnce_data() { addOrientationRows(); }
    // A phone photo stored on its side shows upright on its card, and the cards made again at
    // every change do not decode it again.
    void staffPhotoUprightAndDecodedOnce() {
        QFETCH(PhotoOrientation, orientation);
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        // The photo is written into the images folder under the name the add form would use.
        const QString photo = f.folder.imagesFolder() + "/personnel_s1";
        writeFile(photo, redOverBlueJpeg(orientation));
        Personnel ali;
        ali.id = "s1";
        ali.name = "Ali";
        ali.photoPath = photo;
        // The decode counter is read before the add, so only decodes caused by the staff card
        // count.
        const int before = storedPictureDecodes();
        f.provider->addPersonnel(ali);
        QVERIFY(showsRedOverBlue(avatarOf(section, "s1")));
        // The first card decodes the photo exactly once.
        QCOMPARE(storedPictureDecodes(), before + 1);

        Personnel zeynep;
        zeynep.id = "s2";
        zeynep.name = "Zeynep";
        // Adding a second staff member and a device changes the provider again; the photo must
        // still show upright and the counter must not rise.
        f.provider->addPersonnel(zeynep);
        f.provider->addDevice(job("j1", "Ayşe Kaya", march(3)));
        QVERIFY(showsRedOverBlue(avatarOf(section, "s1")));
        QCOMPARE(storedPictureDecodes(), before + 1);
    }

    void personnelDelete() {
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        QDir().mkpath(f.folder.imagesFolder());
        const QString photo = f.folder.imagesFolder() + "/personnel_9";
        // Both staff members point at this one file.
        QVERIFY(QFile::copy(f.picture("p.png", Qt::red), photo));
        for (const QString& name : QStringList{"Ali", "Zeynep"}) {
            Personnel p;
            p.id = f.tick();
            p.name = name;
            p.photoPath = photo;
            f.provider->addPersonnel(p);
        }
        const QString aliId = staffNamed(*f.provider, "Ali")->id;
        // Always clicks Ali's delete button, found on the card named by his id.
        auto clickDelete = [&] {
            childNamed<QToolButton>(childNamed<QWidget>(section, "personnelCard_" + aliId),
                                    "personnelDeleteButton")
                ->click();
        };

        // A declined question leaves both staff members in place and asks with this title, message
        // and confirm text.
        f.platform.confirmer.answer = false;
        clickDelete();
        QTRY_COMPARE(f.platform.confirmer.asked.size(), 1);
        QCOMPARE(f.platform.confirmer.asked.last().title, QString("Personel Sil"));
        QCOMPARE(f.platform.confirmer.asked.last().message,
                 QString("\"Ali\" personelini silmek istiyor musunuz?"));
        QCOMPARE(f.platform.confirmer.asked.last().confirmText, QString("Sil"));
        QCOMPARE(names(f.provider->personnel()), (QStringList{"Ali", "Zeynep"}));

        // A failed removal says so and asks again; "İptal" then keeps the staff member.
        AppDatabase::instance().database().exec(
            "CREATE TRIGGER keep BEFORE DELETE ON personnel BEGIN SELECT RAISE(ABORT, 'kilitli'); "
            "END");
        // The first question takes the queued true and fails; it is asked again and answered by
        // answer, still false from above, so three questions are asked in all.
        f.platform.confirmer.queued = {true};
        clickDelete();
        QTRY_COMPARE(f.platform.confirmer.asked.size(), 3);
        QVERIFY2(lastText().startsWith("Personel silinemedi: "), qPrintable(lastText()));
        QCOMPARE(names(f.provider->personnel()), (QStringList{"Ali", "Zeynep"}));
        // With the trigger gone deletes go through; the message is cleared so the success check
        // sees only new messages.
        AppDatabase::instance().database().exec("DROP TRIGGER keep");
        MessageBar::clearLastMessage();

        f.platform.confirmer.answer = true;
        clickDelete();
        // Ali is removed and his card goes with him.
        QTRY_COMPARE(names(f.provider->personnel()), QStringList{"Zeynep"});
        QVERIFY(!section->findChild<QWidget*>("personnelCard_" + aliId));
        // The photo file stays, since Zeynep still points at it.
        QVERIFY(QFile::exists(photo));
        // A successful removal shows no message.
        QCOMPARE(lastText(), QString());
    }

    void categories() {
        Fixture f;
        auto* section = new ProductCategorySettings(*f.provider, &f.window);
        auto* input = childNamed<QLineEdit>(section, "categoryInput");
        auto* add = childNamed<QPushButton>(section, "categoryAddButton");

        // One category entry: the text typed, whether it is sent with Enter or the button, the
        // input text expected after, and the expected list in both the provider and the chips.
        struct Step {
            QString typed;
            bool byEnter;
            QString inputAfter;
            QStringList chips;
        };
        // A blank entry is refused and left in the input; " Kablo " is trimmed and added; the
        // lists put Adaptör before Kablo though it came second; an exact repeat is cleared without
        // a second chip; "kablo" differs in case and is added as its own category.
        const QList<Step> steps{
            {"  ", false, "  ", {}},
            {"  Kablo ", false, "", {"Kablo"}},
            {"Adaptör", true, "", {"Adaptör", "Kablo"}},
            {"Kablo", false, "", {"Adaptör", "Kablo"}}, // left alone, no second chip
            {"kablo", false, "", {"Adaptör", "Kablo", "kablo"}},
        };
        for (const auto& step : steps) {
            input->setText(step.typed);
            if (step.byEnter)
                QTest::keyClick(input, Qt::Key_Return);
            else
                add->click();
            QCOMPARE(input->text(), step.inputAfter);
            QCOMPARE(f.provider->productCategories(), step.chips);
            QCOMPARE(chipTexts(section, "category"), step.chips);
        }
        // None of these steps shows a message, the refusals included.
        QCOMPARE(lastText(), QString());

        // The chip found here stays valid across the declined delete, so the same button is
        // clicked twice.
        QWidget* chip = withProperty(section, "categoryChip", "category", "Kablo");
        f.platform.confirmer.answer = false;
        childNamed<QToolButton>(chip, "categoryDeleteButton")->click();
        QTRY_COMPARE(f.platform.confirmer.asked.size(), 1);
        QCOMPARE(f.platform.confirmer.asked.last().title, QString("Kategori Sil"));
        QCOMPARE(f.platform.confirmer.asked.last().message,
                 QString("\"Kablo\" kategorisini silmek istiyor musunuz?"));
        // Declining keeps all three categories.
        QCOMPARE(f.provider->productCategories().size(), 3);

        f.platform.confirmer.answer = true;
        childNamed<QToolButton>(chip, "categoryDeleteButton")->click();
        // Only the exact "Kablo" goes; "kablo" stays.
        QTRY_COMPARE(f.provider->productCategories(), (QStringList{"Adaptör", "kablo"}));
        QCOMPARE(chipTexts(section, "category"), (QStringList{"Adaptör", "kablo"}));
    }

    // Products, stock and sales never touch the category list: a list that was not read is
    // not written. The refusal reads it again, so the next add goes through.
    void categoriesNotReadAreNotWritten() {
        Fixture f;
        f.provider->addProductCategory("Adaptör");
        f.provider->addProductCategory("Kablo");
        {
            // Another program holds the database while the load runs.
            const DatabaseLock lock(f.folder.dbFile());
            f.provider->loadAllData();
        }
        // Built after the failed load, so the section shows the read-failure note and no chips.
        auto* section = new ProductCategorySettings(*f.provider, &f.window);
        auto* note = childNamed<QLabel>(section, "readFailureNote");
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), QString("Ürün kategorileri okunamadı. Kayıtlı değerler korunuyor; "
                                       "okunana kadar değişiklik kaydedilmez."));
        QCOMPARE(chipTexts(section, "category"), QStringList());

        auto* input = childNamed<QLineEdit>(section, "categoryInput");
        input->setText("Kılıf");
        childNamed<QPushButton>(section, "categoryAddButton")->click();
        // The add is refused with the read failure, the stored rows stay as they were, and the
        // refusal reads the list again.
        QCOMPARE(lastText(), QString("Kategori eklenirken hata oluştu: Ürün "
                                     "kategorileri okunamadı"));
        QCOMPARE(storedText("SELECT category FROM product_categories ORDER BY category"),
                 QString("Adaptör|Kablo"));
        // The reading refusal succeeded, so the note hides and the stored categories appear as
        // chips.
        QVERIFY(note->isHidden());
        QCOMPARE(chipTexts(section, "category"), (QStringList{"Adaptör", "Kablo"}));
        // The typed category stays in the input, so clicking "add" again adds it.
        QCOMPARE(input->text(), QString("Kılıf"));

        childNamed<QPushButton>(section, "categoryAddButton")->click();
        QCOMPARE(chipTexts(section, "category"), (QStringList{"Adaptör", "Kablo", "Kılıf"}));
    }

    // A form whose stored list cannot be read whole is never written over: the card says so
    // and "Ekle" is refused with that text, the stored row staying as it was.
    void fieldsOfAnUnreadFormAreNotWritten() {
        Fixture f;
        // Four stored fields; the last gives isRequired as a string, and with this row stored the
        // load reports the service form as unreadable.
        const QString stored = QStringLiteral(
            R"([{"id":"a","fieldName":"Renk","fieldType":"text"},)"
            R"({"id":"b","fieldName":"Seri","fieldType":"text"},)"
            R"({"id":"c","fieldName":"Şifre","fieldType":"text"},)"
            R"({"id":"d","fieldName":"Kutu","fieldType":"text","isRequired":"evet"}])");
        // Written straight to the table so the provider never checks the row.
        SQLite::Statement insert(AppDatabase::instance().database(),
                                 "INSERT INTO form_settings (id, form_type, fields) VALUES "
                                 "('service', 'service', ?)");
        insert.bind(1, stored.toStdString());
        insert.exec();
        f.provider->loadAllData();
        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        auto* note = childNamed<QLabel>(editor, "readFailureNote");
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().startsWith("Hizmet formu alanları okunamadı."),
                 qPrintable(note->text()));
        // An unread form shows no tiles at all rather than part of its list.
        QCOMPARE(editor->findChildren<QFrame*>("fieldTile").size(), 0);
        // The other forms were read.
        QVERIFY(childNamed<QLabel>(new CustomFieldEditor(*f.provider, CustomForm::Quote, &f.window),
                                   "readFailureNote")
                    ->isHidden());

        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            childNamed<QLineEdit>(d, "fieldNameEdit")->setText("Garanti");
            childNamed<QPushButton>(d, "saveButton")->click();
            QCOMPARE(lastText(), QString("Alan eklenirken hata oluştu: Hizmet formu "
                                         "alanları okunamadı"));
            QVERIFY(d->isVisible());
            childNamed<QPushButton>(d, "cancelButton")->click();
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The stored JSON must match exactly what was inserted.
        QCOMPARE(storedText("SELECT fields FROM form_settings WHERE id = 'service'"), stored);
        // The refused add does not clear the note.
        QVERIFY(!note->isHidden());
    }

    // A staff row the load cannot read whole keeps nothing else from being read: the editor
    // shows the stored fields and a new one joins them.
    void fieldsReadBesideABadStaffRow() {
        Fixture f;
        // Four service fields stored through the provider.
        for (const FormFieldDefinition& stored : fields("a:Renk;b:Seri;c:Şifre;d:Kutu"))
            f.provider->addServiceFormField(stored);
        Personnel ali;
        ali.id = "s1";
        ali.name = "Ali";
        f.provider->addPersonnel(ali);
        // The start date is overwritten with text that cannot be read as a date, so the staff row
        // fails to load whole.
        AppDatabase::instance().database().exec(
            "UPDATE personnel SET start_date = 'geçen yıl' WHERE id = 's1'");
        f.provider->loadAllData();

        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        // All four fields still load despite the bad staff row.
        QCOMPARE(editor->findChildren<QFrame*>("fieldTile").size(), 4);
        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            childNamed<QLineEdit>(d, "fieldNameEdit")->setText("Garanti");
            childNamed<QPushButton>(d, "saveButton")->click();
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(lastText(), QString("Alan başarıyla eklendi ✓"));
        // SQLite's json_array_length counts the stored fields: four plus the new one gives 5.
        QCOMPARE(storedText("SELECT json_array_length(fields) FROM form_settings WHERE id = "
                            "'service'"),
                 QString("5"));
        QCOMPARE(editor->findChildren<QFrame*>("fieldTile").size(), 5);
        // The staff member is still listed by name after the reload.
        QCOMPARE(names(f.provider->personnel()), QStringList{"Ali"});
    }

    // The field dialog opens in "Alan Adı" and grows with the dropdown controls, so none of
    // them is left to scroll in the height it opened with.
    void fieldDialogFocusesNameAndGrows() {
        Fixture f;
        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        f.window.show();
        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            auto* name = childNamed<QLineEdit>(d, "fieldNameEdit");
            // Focus is set after the dialog shows, so the check retries until it lands on the name
            // field.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
            auto* scroll = d->findChild<QScrollArea*>();
            QVERIFY(scroll);
            const int opened = d->height();
            // Switching the type to dropdown shows the option controls, and the dialog must grow
            // to fit them.
            childNamed<QComboBox>(d, "fieldTypeCombo")->setCurrentText("dropdown");
            QTRY_VERIFY(d->height() > opened);
            auto* input = childNamed<QLineEdit>(d, "optionInput");
            for (const QString& o : QStringList{"Apple", "Samsung", "Xiaomi"}) {
                input->setText(o);
                childNamed<QPushButton>(d, "optionAddButton")->click();
            }
            // Focuses the last control; with room for everything the scroll area has nothing to
            // scroll, so its maximum is 0.
            childNamed<QCheckBox>(d, "requiredCheck")->setFocus();
            QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
            QVERIFY(childNamed<QCheckBox>(d, "requiredCheck")->isVisible());
            childNamed<QPushButton>(d, "cancelButton")->click();
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Enter in "Alan Adı" means "Ekle" (the default button); Enter in the option input adds
    // the option only and the dialog stays open; Esc closes and stores nothing.
    void fieldDialogKeys_data() {
        // Stored as an int and turned back into a Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("Enter adds the field") << int(Qt::Key_Return) << QStringList{"Seri No"};
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << QStringList();
    }
    void fieldDialogKeys() {
        QFETCH(int, key);
        QFETCH(QStringList, stored);
        Fixture f;
        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        f.window.show();
        bool driven = false;
        bool closed = false;
        whenDialogShows([&](QDialog* d) {
            childNamed<QComboBox>(d, "fieldTypeCombo")->setCurrentText("dropdown");
            auto* option = childNamed<QLineEdit>(d, "optionInput");
            option->setText("A");
            // Enter in the option input adds the option as a chip and leaves the dialog open.
            QTest::keyClick(option, Qt::Key_Return);
            QCOMPARE(chipTexts(d, "option"), QStringList{"A"});
            QVERIFY(d->isVisible());
            auto* name = childNamed<QLineEdit>(d, "fieldNameEdit");
            name->setText("Seri No");
            // Pressed in the name field after an option exists, so Enter adds the whole field.
            QTest::keyClick(name, Qt::Key(key));
            // A dialog still open after the key is rejected here, and the check of closed below
            // then fails.
            closed = !d->isVisible();
            if (!closed) // a key that did nothing must not leave the dialog waiting
                d->reject();
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Both Enter and Esc must close the dialog.
        QVERIFY(closed);
        QStringList names;
        // Only an Enter that saves leaves a field behind; Esc stores nothing.
        for (const auto& field : f.provider->serviceFormSettings().fields)
            names << field.fieldName;
        QCOMPARE(names, stored);
    }

    // Enter in a one-line input of the staff dialog saves; Esc closes and stores nothing.
    void personnelDialogKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("stored");
        // Enter and keypad Enter both save the changed name; Esc keeps the stored one.
        QTest::newRow("Enter saves") << int(Qt::Key_Return) << "Ali Veli";
        QTest::newRow("keypad Enter saves") << int(Qt::Key_Enter) << "Ali Veli";
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << "Ali";
    }
    void personnelDialogKeys() {
        QFETCH(int, key);
        QFETCH(QString, stored);
        Fixture f;
        auto* section = new PersonnelSettings(*f.provider, &f.window);
        Personnel person;
        person.id = f.tick();
        person.name = "Ali";
        f.provider->addPersonnel(person);
        bool driven = false;
        bool closed = false;
        whenDialogShows([&](QDialog* dialog) {
            auto* name = childNamed<QLineEdit>(dialog, "editNameEdit");
            name->setText("Ali Veli");
            // Pressed in a one-line input of the staff dialog.
            QTest::keyClick(name, Qt::Key(key));
            closed = !dialog->isVisible();
            if (!closed) // a key that did nothing must not leave the dialog waiting
                dialog->reject();
            driven = true;
        });
        childNamed<QToolButton>(childNamed<QWidget>(section, "personnelCard_" + person.id),
                                "personnelEditButton")
            ->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(closed);
        // Checks what was stored for the one staff member.
        QCOMPARE(f.provider->personnel().first().name, stored);
    }

    // A dropdown, a field that depends on it, and what the dialogs refuse on the way.
    void fieldEditorDependentDropdown() {
        Fixture f;
        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Appointment, &f.window);
        f.window.show();

        // Ticked before opening, so the field saved by this dialog gets this id.
        const QString brandId = f.tick();
        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Yeni Alan Ekle"));
            auto* save = childNamed<QPushButton>(d, "saveButton");
            QCOMPARE(save->text(), QString("Ekle"));
            // The first save with an empty name is refused.
            save->click();
            QCOMPARE(lastText(), QString("Alan adı boş bırakılamaz"));
            childNamed<QLineEdit>(d, "fieldNameEdit")->setText("Marka");
            childNamed<QComboBox>(d, "fieldTypeCombo")->setCurrentText("dropdown");
            // The parent list is disabled while no other dropdown field exists to depend on.
            QVERIFY(!childNamed<QComboBox>(d, "parentCombo")->isEnabled()); // no dropdown yet
            QVERIFY(childNamed<QLabel>(d, "noOptionsLabel")->isVisible());
            // A dropdown without options is refused.
            save->click();
            QCOMPARE(lastText(), QString("Dropdown için seçenek ekleyin"));
            auto* input = childNamed<QLineEdit>(d, "optionInput");
            // " Apple " is trimmed and added, Samsung follows, and the second Apple repeats an
            // option, so it is not added and stays in the input.
            for (const QString& o : QStringList{" Apple ", "Samsung", "Apple"}) {
                input->setText(o);
                childNamed<QPushButton>(d, "optionAddButton")->click();
            }
            QCOMPARE(input->text(), QString("Apple")); // the repeat stays in the input
            childNamed<QCheckBox>(d, "requiredCheck")->setChecked(true);
            // With a name, two options and "required" on, the save closes the dialog.
            save->click();
            QVERIFY(!d->isVisible());
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(lastText(), QString("Alan başarıyla eklendi ✓"));

        // The id the Model field will get.
        const QString modelId = f.tick();
        driven = false;
        whenDialogShows([&](QDialog* d) {
            childNamed<QLineEdit>(d, "fieldNameEdit")->setText("Model");
            childNamed<QComboBox>(d, "fieldTypeCombo")->setCurrentText("dropdown");
            auto* parents = childNamed<QComboBox>(d, "parentCombo");
            // The only dropdown stored so far, Marka, is the one parent offered.
            QCOMPARE(parents->count(), 1);
            parents->setCurrentIndex(0);
            // Choosing a parent turns option entry into mapping entry, and the label changes to
            // match.
            QCOMPARE(childNamed<QLabel>(d, "optionLabel")->text(), QString("Bağlı Seçenek Ekle"));
            // A dependent field without any mapping is refused.
            childNamed<QPushButton>(d, "saveButton")->click();
            QCOMPARE(lastText(), QString("Bağlı seçenekler için eşleme ekleyin"));
            auto* input = childNamed<QLineEdit>(d, "optionInput");
            input->setText("Galaxy");
            childNamed<QPushButton>(d, "optionAddButton")->click();
            // No parent option is chosen yet, so the option is not added and stays in the input.
            QCOMPARE(input->text(), QString("Galaxy")); // no parent option chosen yet
            auto* parentOptions = childNamed<QComboBox>(d, "parentOptionCombo");
            // The parent options are Marka's two stored options.
            QCOMPARE(parentOptions->count(), 2);
            parentOptions->setCurrentText("Samsung");
            // Adds Galaxy under Samsung; the input still holds Galaxy from above.
            childNamed<QPushButton>(d, "optionAddButton")->click();
            parentOptions->setCurrentText("Apple");
            for (const QString& o : QStringList{"iPhone", "iPad"}) {
                input->setText(o);
                QTest::keyClick(input, Qt::Key_Return);
            }
            // The chips show only the options mapped to the chosen parent option, Apple.
            QCOMPARE(chipTexts(d, "option"), (QStringList{"iPhone", "iPad"}));
            childNamed<QPushButton>(d, "saveButton")->click();
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // The fields are stored in the order they were added.
        const auto& fields = f.provider->appointmentFormSettings().fields;
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0].id, brandId);
        QCOMPARE(fields[0].isRequired, true);
        QCOMPARE(fields[0].dropdownOptions, std::optional<QStringList>({"Apple", "Samsung"}));
        QCOMPARE(fields[1].id, modelId);
        // The second field gets order 1.
        QCOMPARE(fields[1].order, 1);
        QCOMPARE(fields[1].dependsOnFieldId, std::optional<QString>(brandId));
        // A dependent field keeps its choices in the mapping and has no options of its own.
        QCOMPARE(fields[1].dropdownOptions, std::nullopt);
        const OptionMap mapping{{"Samsung", {"Galaxy"}}, {"Apple", {"iPhone", "iPad"}}};
        QCOMPARE(fields[1].dependentOptions, std::optional<OptionMap>(mapping));

        // The tiles: stored sequence, badge for the required one.
        const auto tiles = editor->findChildren<QFrame*>("fieldTile");
        QCOMPARE(tiles.size(), 2);
        // Only the required field carries the badge.
        QVERIFY(withProperty(editor, "fieldTile", "fieldId", brandId)
                    ->findChild<QLabel*>("requiredBadge"));
        QCOMPARE(
            childNamed<QLabel>(withProperty(editor, "fieldTile", "fieldId", modelId), "fieldType")
                ->text(),
            QString("Tür: dropdown"));

        // Editing the parent: its dependant is not offered, so no loop can be made.
        driven = false;
        whenDialogShows([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Alan Düzenle"));
            // Model depends on Marka, so while editing Marka no candidate is left and the parent
            // list is empty and disabled.
            QCOMPARE(childNamed<QComboBox>(d, "parentCombo")->count(), 0);
            QVERIFY(!childNamed<QComboBox>(d, "parentCombo")->isEnabled());
            childNamed<QPushButton>(d, "cancelButton")->click();
            driven = true;
        });
        childNamed<QToolButton>(withProperty(editor, "fieldTile", "fieldId", brandId),
                                "fieldEditButton")
            ->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Editing a dependent dropdown into text drops its parent and mapping; deleting the parent
    // leaves record values and the other links alone.
    void fieldEditorEditAndDelete() {
        Fixture f;
        FormFieldDefinition brand;
        brand.id = "b";
        brand.fieldName = "Marka";
        brand.fieldType = "dropdown";
        brand.dropdownOptions = QStringList{"Apple"};
        // Options, a dependency and a mapping are set on brand so the copies below start from
        // them.
        brand.dependentOptions = OptionMap{};
        FormFieldDefinition model = brand;
        model.id = "m";
        model.fieldName = "Model";
        // model keeps the mapping and parent but drops its own options.
        model.dropdownOptions.reset();
        model.dependsOnFieldId = "b";
        model.dependentOptions = OptionMap{{"Apple", {"iPhone"}}};
        model.helpText = "kept";
        // color copies model, so it also depends on b and keeps its mapping and help text.
        FormFieldDefinition color = model;
        color.id = "c";
        color.fieldName = "Renk";
        color.dependsOnFieldId = "b";
        for (const auto& field : {brand, model, color})
            f.provider->addServiceFormField(field);
        Device device;
        device.id = "d1";
        device.customerName = "Müşteri";
        device.status = "servise-alindi";
        device.date = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        // A stored record value for field b, which deleting b must leave alone.
        device.extraFields.setText("b", "Apple");
        f.provider->addDevice(device);

        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            // The edit dialog for m opens with its parent chosen.
            QCOMPARE(childNamed<QComboBox>(d, "parentCombo")->currentText(), QString("Marka"));
            childNamed<QComboBox>(d, "fieldTypeCombo")->setCurrentText("text");
            // Switching to text hides the dropdown controls.
            QVERIFY(!childNamed<QWidget>(d, "dropdownSection")->isVisibleTo(d));
            childNamed<QLineEdit>(d, "fieldNameEdit")->setText("Model Adı");
            childNamed<QPushButton>(d, "saveButton")->click();
            driven = true;
        });
        childNamed<QToolButton>(withProperty(editor, "fieldTile", "fieldId", "m"),
                                "fieldEditButton")
            ->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(lastText(), QString("Alan başarıyla güncellendi ✓"));
        const FormFieldDefinition* edited = f.provider->serviceFormSettings().fieldById("m");
        QCOMPARE(edited->fieldName, QString("Model Adı"));
        QCOMPARE(edited->fieldType, QString("text"));
        QCOMPARE(edited->dependsOnFieldId, std::nullopt);
        // The change to text drops both the parent and the mapping, while fields not shown in the
        // dialog, such as the help text, are kept.
        QCOMPARE(edited->dependentOptions, std::nullopt);
        QCOMPARE(edited->helpText, std::optional<QString>("kept"));
        // The edited field keeps its place in the list.
        QCOMPARE(f.provider->serviceFormSettings().fields[1].id, QString("m")); // kept in place

        f.platform.confirmer.answer = false;
        childNamed<QToolButton>(withProperty(editor, "fieldTile", "fieldId", "b"),
                                "fieldDeleteButton")
            ->click();
        QTRY_COMPARE(f.platform.confirmer.asked.size(), 1);
        QCOMPARE(f.platform.confirmer.asked.last().title, QString("Alan Sil"));
        QCOMPARE(f.platform.confirmer.asked.last().message,
                 QString("Marka alanını silmek istediğinize emin misiniz?"));
        // Declining the question keeps all three fields.
        QCOMPARE(f.provider->serviceFormSettings().fields.size(), 3);

        f.platform.confirmer.answer = true;
        childNamed<QToolButton>(withProperty(editor, "fieldTile", "fieldId", "b"),
                                "fieldDeleteButton")
            ->click();
        QTRY_COMPARE(f.provider->serviceFormSettings().fields.size(), 2);
        QCOMPARE(lastText(), QString("Alan başarıyla silindi ✓"));
        // Deletion messages are shown in this colour.
        QCOMPARE(MessageBar::lastMessage().color, QColor(0xF44336));
        // Deleting b leaves c's dependency on b as it was.
        QCOMPARE(f.provider->serviceFormSettings().fieldById("c")->dependsOnFieldId,
                 std::optional<QString>("b"));
        // Record values stored under the deleted field's id are kept.
        QCOMPARE(f.provider->devices().first().extraFields.text("b"), QString("Apple"));
        QCOMPARE(editor->findChildren<QFrame*>("fieldTile").size(), 2);
    }

    // A field renamed in the editor takes its token along in the stored receipt of its page,
    // so the receipt prints the value instead of the old token.
    void renamedFieldKeepsItsReceiptToken() {
        Fixture f;
        f.provider->addServiceFormField(field("s", "Şifre"));
        // The receipt refers to the field by its name in a brace token.
        f.provider->setReceiptTemplate("servise-alindi", "{musteri_adi} - Şifre: {Şifre}");
        Device device = job("d1", "Ayşe", QDateTime(QDate(2026, 1, 1), QTime(9, 0)),
                            {.status = "servise-alindi"});
        device.extraFields.setText("s", "1234");
        f.provider->addDevice(device);

        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Service, &f.window);
        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            auto* name = childNamed<QLineEdit>(d, "fieldNameEdit");
            // Selecting all and then typing replaces the old name.
            name->selectAll();
            typeText(name, "Ekran Şifresi");
            QTest::mouseClick(childNamed<QPushButton>(d, "saveButton"), Qt::LeftButton);
            driven = true;
        });
        childNamed<QToolButton>(withProperty(editor, "fieldTile", "fieldId", "s"),
                                "fieldEditButton")
            ->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(lastText(), QString("Alan başarıyla güncellendi ✓"));
        const std::optional<QString> receipt = f.provider->getReceiptTemplate("servise-alindi");
        // The stored receipt's token follows the new field name.
        QCOMPARE(receipt, std::optional<QString>("{musteri_adi} - Şifre: {Ekran Şifresi}"));
        // Filling the template from the device and the current fields prints the value stored
        // under the renamed field.
        QCOMPARE(serviceTokenTable().fill(*receipt, f.provider->devices().first(),
                                          f.provider->serviceFormSettings().fields),
                 QString("Ayşe - Şifre: 1234"));
    }

    // A failed store shows the prefix with the error, logs the routing line and keeps the
    // dialog (or the question) open.
    void fieldEditorFailures() {
        Fixture f;
        auto* editor = new CustomFieldEditor(*f.provider, CustomForm::Quote, &f.window);
        FormFieldDefinition field;
        field.id = "q";
        field.fieldName = "Not";
        field.fieldType = "textarea";
        f.provider->addQuoteFormField(field);
        // Dropped after the field was added, so its tile exists but every later write to the
        // settings fails.
        AppDatabase::instance().database().exec("DROP TABLE form_settings");
        // Collects log lines from here on.
        LogCapture log;

        bool driven = false;
        whenDialogShows([&](QDialog* d) {
            childNamed<QLineEdit>(d, "fieldNameEdit")->setText("Seri");
            childNamed<QPushButton>(d, "saveButton")->click();
            QVERIFY(lastText().startsWith("Alan eklenirken hata oluştu: "));
            QVERIFY(d->isVisible());
            // A failed add keeps the dialog open and the typed name in place.
            QCOMPARE(childNamed<QLineEdit>(d, "fieldNameEdit")->text(), QString("Seri"));
            childNamed<QPushButton>(d, "cancelButton")->click();
            driven = true;
        });
        childNamed<QPushButton>(editor, "addFieldButton")->click();
        QTRY_VERIFY(driven);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The failure writes exactly one log line with this start.
        QCOMPARE(log.startingWith("Error adding form field: ").size(), 1);

        // "Sil" fails, the question comes back, "İptal" ends it.
        f.platform.confirmer.queued = {true};
        f.platform.confirmer.answer = false;
        childNamed<QToolButton>(withProperty(editor, "fieldTile", "fieldId", "q"),
                                "fieldDeleteButton")
            ->click();
        QTRY_COMPARE(f.platform.confirmer.asked.size(), 2);
        QVERIFY(lastText().startsWith("Alan silinirken hata oluştu: "));
        QCOMPARE(log.startingWith("Error removing form field: ").size(), 1);
        // The field is still listed after both failures.
        QCOMPARE(f.provider->quoteFormSettings().fields.size(), 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSettingsSections)
#include "test_settings_sections.moc"
