/*
 * Qt Test suite that drives the device trade detail dialog and its edit dialog against a real
 * database and faked platform services. Each test builds a DeviceTransaction with shownTrade,
 * often stores it through the provider, then opens a DeviceTradeDetailDialog over the fixture
 * window with openDetail. It reaches the edit dialog through openEdit, which clicks the detail's
 * edit button and catches the editDialogOpened signal. Widgets are found by object name, and the
 * checks cover what the dialogs show, what the provider and a freshly loaded AppProvider hold,
 * which files exist, and the last MessageBar text. Store failures are provoked by dropping the
 * table or adding an abort trigger; init and cleanup rebuild the window fixture around every test
 * function.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/trade/device_trade_detail_dialog.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"
#include "services/file_service.h"
#include "test_support.h"
#include "widgets/custom_form_fields.h"
#include "widgets/dialog_opening.h"
#include "widgets/message_bar.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// "id:name" or "id:name:type:inactive"; a fourth part "inactive" makes the field inactive.
FormFieldDefinition fieldFrom(const QString& text) {
    // Splits on ':' and relies on QStringList::value returning a default for a missing index, so
    // "id:name" gets type "text" and stays active because the empty fourth part is not "inactive".
    // For example, "renk:Renk:text:inactive" gives id renk, name Renk, type text, active false. A
    // name that itself contains ':' would be split too.
    const QStringList parts = text.split(u':');
    return field(parts.value(0), {.name = parts.value(1),
                                  .type = parts.value(2, QStringLiteral("text")),
                                  .active = parts.value(3) != QLatin1String("inactive")});
}

// The trade the dialogs show, every field of the form filled in.
DeviceTransaction shownTrade(const QString& id, const QString& type = QStringLiteral("satış"),
                             double price = 1000) {
    // Every test shares this customer, address, TC and the date 5 March 2026 at 10:15. detailRows
    // expects "Tarih=05.03.2026" from it, and the edit dialog presets its date button from it.
    // Only the id, type and price vary per test.
    return trade(id, QStringLiteral("Çağrı Işık"), QDateTime(QDate(2026, 3, 5), QTime(10, 15)),
                 {.type = type,
                  .deviceType = QStringLiteral("Telefon"),
                  .brand = QStringLiteral("Marka"),
                  .model = QStringLiteral("Model X"),
                  .serialNo = QStringLiteral("IMEI-1"),
                  .condition = QStringLiteral("İyi"),
                  .price = price,
                  .tc = QStringLiteral("12345678901"),
                  .phone = QStringLiteral("+905321112233"),
                  .address = QStringLiteral("Kadıköy")});
}

} // namespace

// The m_window, m_provider, m_platform and m_tmp members used below are not members of QObject, so
// they come through the private WindowFixture base.
class TestDeviceTradeDialogs : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    // The program's look: its style sheet decides sizes that the widgets set too.
    void initTestCase() {
        // Test mode makes QStandardPaths return test locations, so the run does not touch the
        // user's real standard folders; it is set once, before any test function.
        QStandardPaths::setTestModeEnabled(true);
        // Applied before any dialog exists, so the pixel sizes asserted later (820 wide, 160 label
        // column, button heights) are the ones the style sheet yields.
        applyTheme(*qApp);
    }
    // QtTest calls init before and cleanup after every test function, and once per data row for
    // the data-driven ones.
    void init();
    void cleanup();
    // Each X_data fills rows that QtTest feeds, one run per row, to the matching X through QFETCH.
    void detailRows_data();
    void detailRows();
    void detailLayoutAndGallery();
    void actionsCallTheRecord();
    void clickOutsideCloses();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void failedDeleteKeepsDialog();
    void editPresets();
    void wheelOverTheOpeningTypeScrollsTheDialog();
    void editPrice_data();
    void editPrice();
    void editSavesAndDetailShowsStoredValues();
    void failedUpdateKeepsEditOpen();
    void editPhotosAddAndRemove();
    void editPhotoCopiesGoWhenNotStored_data();
    void editPhotoCopiesGoWhenNotStored();
    void failedPhotoCopyEndsThePick();
    void editCustomFields();
    void editDependentDropdown_data();
    void editDependentDropdown();

private:
    // Returns the path that FileService gives back, which deleteAsksFirst expects to lie under the
    // images folder.
    QString storedPhoto(const QString& name);
    // The actions default to empty and are moved into the dialog, which is parented to the fixture
    // window.
    DeviceTradeDetailDialog* openDetail(const DeviceTransaction& t, DeviceTradeActions a = {});
    // Returns null when the click does not emit editDialogOpened, or when the emitted dialog is
    // not a DeviceTradeEditDialog.
    DeviceTradeEditDialog* openEdit(DeviceTradeDetailDialog* detail);
};

void TestDeviceTradeDialogs::init() {
    // Both sizes are relied on: the detail dialog is expected to be 720 high, which is 90 % of
    // this 800, and wheelOverTheOpeningTypeScrollsTheDialog lowers the height to force scrolling.
    setUpWindow(QSize(1000, 800));
    m_window->show();
}

void TestDeviceTradeDialogs::cleanup() {
    tearDownWindow();
}

// A picture copied into the stored images, as the entry form does it.
QString TestDeviceTradeDialogs::storedPhoto(const QString& name) {
    // The source sits in the temp root, outside the images folder, so saveImage has to copy it and
    // the returned path differs from the source.
    const QString source = m_tmp->root() + QStringLiteral("/") + name;
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // qFatal ends the whole run, since no photo test can go on without its source picture.
    if (!image.save(source, "PNG"))
        qFatal("cannot write %s", qPrintable(source));
    // A FileService over the shared database singleton, so the copy goes to the same images folder
    // the dialogs use.
    FileService files(AppDatabase::instance());
    return files.saveImage(source);
}

DeviceTradeDetailDialog* TestDeviceTradeDialogs::openDetail(const DeviceTransaction& t,
                                                            DeviceTradeActions a) {
    // showDetailWindow takes the newly built dialog and hands it back, so callers can hold it in a
    // QPointer and see when it is deleted.
    return showDetailWindow(
        new DeviceTradeDetailDialog(*m_provider, t, std::move(a), m_window.get()));
}

DeviceTradeEditDialog* TestDeviceTradeDialogs::openEdit(DeviceTradeDetailDialog* detail) {
    DeviceTradeEditDialog* edit = nullptr;
    // The lambda fills the local edit only while the click below is being handled, so openEdit
    // sees the dialog only if the signal fires before mouseClick returns.
    connect(detail, &DeviceTradeDetailDialog::editDialogOpened, this,
            [&edit](QDialog* d) { edit = qobject_cast<DeviceTradeEditDialog*>(d); });
    QTest::mouseClick(childNamed<QToolButton>(detail, "detailEditButton"), Qt::LeftButton);
    return edit;
}

// Columns: type and price go to shownTrade; extra holds key=value pairs put into extraFields;
// record overrides the record's own notes, address or TC; fields are custom form fields in
// fieldFrom notation; expected lists the shown rows as label=value in display order.
void TestDeviceTradeDialogs::detailRows_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("price");
    QTest::addColumn<QStringList>("extra");  // key=value
    QTest::addColumn<QStringList>("record"); // field=value over the record's own
    QTest::addColumn<QStringList>(
        "fields"); // the device form's custom fields, as fieldFrom() reads them
    QTest::addColumn<QStringList>("expected");
    // The customer rows in display order, shared by the rows where none of them is emptied or
    // replaced.
    const QStringList head{"Ad Soyad=Çağrı Işık", "Telefon=+905321112233", "Adres=Kadıköy",
                           "T.C. Kimlik No=12345678901", "Fiziksel Durum=İyi"};
    const QString date = QStringLiteral("Tarih=05.03.2026");

    // A sale shows its own price as "Satış Fiyatı" and, when extraFields holds buyPrice, also a
    // purchase price row. 1000 is shown as "₺1000,00", with a comma before two decimals.
    QTest::newRow("sale with a stored purchase price")
        << "satış" << 1000.0 << QStringList{"buyPrice=800"} << QStringList{} << QStringList{}
        << head + QStringList{"İşlem Türü=Satım", "Satış Fiyatı=₺1000,00", "Alış Fiyatı=₺800,00",
                              date};
    QTest::newRow("sale without a purchase price")
        << "satış" << 1000.0 << QStringList{} << QStringList{} << QStringList{}
        << head + QStringList{"İşlem Türü=Satım", "Satış Fiyatı=₺1000,00", date};
    // A missing buyPrice and an empty one both omit the purchase price row.
    QTest::newRow("sale with an empty purchase price")
        << "satış" << 1000.0 << QStringList{"buyPrice="} << QStringList{} << QStringList{}
        << head + QStringList{"İşlem Türü=Satım", "Satış Fiyatı=₺1000,00", date};
    // A buyPrice that cannot be read as a number still gets a row, marked "Okunamadı", rather than
    // being dropped like an empty one.
    QTest::newRow("sale with an unreadable purchase price")
        << "satış" << 99.5 << QStringList{"buyPrice=1,5,0"} << QStringList{} << QStringList{}
        << head + QStringList{"İşlem Türü=Satım", "Satış Fiyatı=₺99,50", "Alış Fiyatı=Okunamadı",
                              date};
    // A comma decimal is read as one: "80,5" is shown as "₺80,50".
    QTest::newRow("sale with a purchase price typed with a comma")
        << "satış" << 99.5 << QStringList{"buyPrice=80,5"} << QStringList{} << QStringList{}
        << head +
               QStringList{"İşlem Türü=Satım", "Satış Fiyatı=₺99,50", "Alış Fiyatı=₺80,50", date};
    // A purchase shows its own price as "Alış Fiyatı" and leaves out any stored buyPrice, so there
    // is only one price row.
    QTest::newRow("purchase ignores a stored purchase price")
        << "alış" << 1500.0 << QStringList{"buyPrice=800"} << QStringList{} << QStringList{}
        << head + QStringList{"İşlem Türü=Alım", "Alış Fiyatı=₺1500,00", date};
    QTest::newRow("notes after the date")
        << "alış" << 1500.0 << QStringList{} << QStringList{"notes=Kutusuyla"} << QStringList{}
        << head + QStringList{"İşlem Türü=Alım", "Alış Fiyatı=₺1500,00", date, "Notlar=Kutusuyla"};
    // Emptying notes, address and TC drops their rows altogether, so expected is spelled out here
    // instead of starting from head.
    QTest::newRow("empty notes, address and TC give no row")
        << "alış" << 1500.0 << QStringList{}
        << QStringList{"notes=", "customerAddress=", "customerTc="} << QStringList{}
        << QStringList{"Ad Soyad=Çağrı Işık", "Telefon=+905321112233", "Fiziksel Durum=İyi",
                       "İşlem Türü=Alım",     "Alış Fiyatı=₺1500,00",  date};
    // A custom field whose name equals the "Telefon" label replaces the phone value in place
    // rather than adding a second row, and notes still follow the date.
    QTest::newRow("a field named Telefon takes the phone row")
        << "alış" << 1500.0 << QStringList{"tel2=0212 000 00 00"} << QStringList{"notes=Not"}
        << QStringList{"tel2:Telefon"}
        << QStringList{"Ad Soyad=Çağrı Işık",
                       "Telefon=0212 000 00 00",
                       "Adres=Kadıköy",
                       "T.C. Kimlik No=12345678901",
                       "Fiziksel Durum=İyi",
                       "İşlem Türü=Alım",
                       "Alış Fiyatı=₺1500,00",
                       date,
                       "Notlar=Not"};
    // With that field defined but no value stored for it, the phone row goes away even though the
    // record has a phone number.
    QTest::newRow("an empty field named Telefon removes the phone row")
        << "alış" << 1500.0 << QStringList{} << QStringList{} << QStringList{"tel2:Telefon"}
        << QStringList{"Ad Soyad=Çağrı Işık",
                       "Adres=Kadıköy",
                       "T.C. Kimlik No=12345678901",
                       "Fiziksel Durum=İyi",
                       "İşlem Türü=Alım",
                       "Alış Fiyatı=₺1500,00",
                       date};
    // Of six custom fields only garanti shows, after the notes. address and buy_price are left out
    // as reserved ids, renk is inactive, bos holds an empty value and yok has no stored value; the
    // stored "address=Başka" does not change the Adres row either.
    QTest::newRow("custom rows after the notes; reserved and inactive fields left out")
        << "alış" << 1500.0
        << QStringList{"garanti=Var", "address=Başka", "buy_price=5", "renk=Mavi", "bos="}
        << QStringList{"notes=Not"}
        << QStringList{"address:Adres",           "garanti:Garanti", "buy_price:Alış Fiyatı",
                       "renk:Renk:text:inactive", "bos:Boş",         "yok:Yok"}
        << head + QStringList{"İşlem Türü=Alım", "Alış Fiyatı=₺1500,00", date, "Notlar=Not",
                              "Garanti=Var"};
    // Two fields both named Renk give a single row holding b's value, the one defined later.
    QTest::newRow("of two fields of one name the later wins")
        << "alış" << 1500.0 << QStringList{"a=birinci", "b=ikinci"} << QStringList{}
        << QStringList{"a:Renk", "b:Renk"}
        << head + QStringList{"İşlem Türü=Alım", "Alış Fiyatı=₺1500,00", date, "Renk=ikinci"};
}

void TestDeviceTradeDialogs::detailRows() {
    QFETCH(QString, type);
    QFETCH(double, price);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, record);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, expected);
    DeviceTransaction t = shownTrade(QStringLiteral("1"), type, price);
    // section('=', 0, 0) takes the text before the first '=' and section('=', 1) everything after
    // it, so "buyPrice=" gives an empty value and "buyPrice=1,5,0" keeps its commas.
    for (const QString& pair : extra)
        t.extraFields.setText(pair.section('=', 0, 0), pair.section('=', 1));
    // Only notes, customerAddress and customerTc are known keys; any other key is ignored without
    // error.
    for (const QString& pair : record) {
        const QString key = pair.section('=', 0, 0);
        const QString value = pair.section('=', 1);
        if (key == QLatin1String("notes"))
            t.notes = value;
        else if (key == QLatin1String("customerAddress"))
            t.customerAddress = value;
        else if (key == QLatin1String("customerTc"))
            t.customerTc = value;
    }
    // The form fields are registered with the provider before the dialog is built, which is when
    // it lays out its rows.
    for (const QString& f : fields)
        m_provider->addDeviceTransactionFormField(fieldFrom(f));

    auto* dialog = openDetail(t);
    // shownDetailRows gives the dialog's rows in the same label=value form as expected.
    QCOMPARE(shownDetailRows(dialog), expected);
    dialog->close();
}

void TestDeviceTradeDialogs::detailLayoutAndGallery() {
    DeviceTransaction t = shownTrade(QStringLiteral("1"));
    QPointer<DeviceTradeDetailDialog> plain = openDetail(t);
    // A fixed 820 wide inside the 1000 wide window.
    QCOMPARE(plain->width(), 820);
    QCOMPARE(plain->height(), 720); // 90 % of the window
    QCOMPARE(childNamed<QLabel>(plain, "detailTitle")->text(), QStringLiteral("İşlem Detayı"));
    // The label column of the first row is a fixed 160 wide.
    QCOMPARE(childNamed<QLabel>(plain, "detailLabel_0")->width(), 160);
    QVERIFY(!plain->findChild<QWidget*>(QStringLiteral("detailPhotos"))); // no photos
    plain->close();

    // One copied picture and one path that never existed, to get one Shown and one Broken
    // thumbnail.
    t.photos = {storedPhoto(QStringLiteral("a.png")), m_tmp->root() + QStringLiteral("/gone.jpg")};
    auto* dialog = openDetail(t);
    QCOMPARE(childNamed<QLabel>(dialog, "detailPhotosTitle")->text(),
             QStringLiteral("Fotoğraflar"));
    auto* shown = childNamed<PhotoThumbnail>(dialog, "detailPhoto_0");
    auto* broken = childNamed<PhotoThumbnail>(dialog, "detailPhoto_1");
    QVERIFY(shown && broken);
    QCOMPARE(shown->size(), QSize(120, 120));
    QCOMPARE(shown->state(), PhotoThumbnail::State::Shown);
    QCOMPARE(broken->state(), PhotoThumbnail::State::Broken);
    QCOMPARE(broken->brokenCaption(), (QStringList{"Fotoğraf", "bulunamadı"}));
    // The photos sit inside the "Bilgiler" box.
    QVERIFY(childNamed<QWidget>(dialog, "detailInfoBox")->isAncestorOf(shown));

    // A click opens the viewer over the dialog, with the photo fitted in.
    QTest::mouseClick(shown, Qt::LeftButton);
    // The viewer is looked up as a child of the detail dialog, so this also checks that it is
    // parented to it.
    QPointer<PhotoViewerDialog> viewer = dialog->findChild<PhotoViewerDialog*>();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    // 60 by 40 is the size storedPhoto wrote, so the viewer holds the picture itself and not a
    // scaled thumbnail.
    QCOMPARE(viewer->viewer()->image().size(), QSize(60, 40));
    QTest::keyClick(viewer, Qt::Key_Escape);
    // QTRY_VERIFY is needed because Escape closes the viewer and its deletion follows in the event
    // loop, which is when the QPointer turns null.
    QTRY_VERIFY(!viewer);
    QVERIFY(dialog->isVisible()); // closing the viewer leaves the detail open
    dialog->close();
}

void TestDeviceTradeDialogs::actionsCallTheRecord() {
    QStringList calls;
    QWidget* over = nullptr;
    DeviceTradeActions actions;
    // Each action records the id it received, so the check below shows that every button passes
    // the shown record.
    actions.sendWhatsApp = [&](const DeviceTransaction& t) { calls << "wa " + t.id; };
    actions.print = [&](const DeviceTransaction& t) { calls << "print " + t.id; };
    actions.editTemplates = [&](QWidget* w, const DeviceTransaction& t) {
        over = w;
        calls << "templates " + t.id + " " + t.type;
    };
    auto* dialog = openDetail(shownTrade(QStringLiteral("42"), QStringLiteral("alış")), actions);
    // Lets the layout finish before button widths and heights are read.
    settleEvents();
    const char* names[] = {"whatsappSendButton", "printReceiptButton", "editTemplatesButton",
                           "deleteRecordButton"};
    QStringList texts;
    QList<int> widths;
    for (const char* name : names) {
        auto* button = childNamed<QPushButton>(dialog, name);
        QVERIFY(button);
        texts << button->text();
        widths << button->width();
        QVERIFY(button->height() >= 45);
        QCOMPARE(button->font().pointSize(), 14);
        QVERIFY(button->font().bold());
    }
    QCOMPARE(texts, (QStringList{"WhatsApp", "Fiş / Yazdır", "Şablon Düzenle", "Kaydı Sil"}));
    // Equal widths, however long the label.
    QCOMPARE(widths, QList<int>(4, widths.first()));
    QVERIFY(widths.first() >= 120);

    // "Kaydı Sil" is not clicked here; deleteAsksFirst covers it.
    for (const char* name : {"whatsappSendButton", "printReceiptButton", "editTemplatesButton"})
        QTest::mouseClick(childNamed<QPushButton>(dialog, name), Qt::LeftButton);
    QCOMPARE(calls, (QStringList{"wa 42", "print 42", "templates 42 alış"}));
    // editTemplates receives the detail dialog as the widget to open over.
    QCOMPARE(over, dialog);
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestDeviceTradeDialogs::clickOutsideCloses() {
    // The record is stored so that after "İptal" the provider can be read to show the name is
    // unchanged.
    m_provider->addDeviceTransaction(shownTrade(QStringLiteral("1")));
    QPointer<DeviceTradeDetailDialog> dialog = openDetail(shownTrade(QStringLiteral("1")));
    // The edit dialog above it takes clicks without closing it.
    QPointer<DeviceTradeEditDialog> edit = openEdit(dialog);
    QVERIFY(edit);
    // A click and typing inside the edit dialog must not count as a click outside the detail
    // dialog under it.
    QTest::mouseClick(childNamed<QLineEdit>(edit, "editNameInput"), Qt::LeftButton);
    QTest::keyClicks(childNamed<QLineEdit>(edit, "editNameInput"), QStringLiteral(" Yeni"));
    settleEvents();
    QVERIFY(dialog && dialog->isVisible());
    // "İptal" stores nothing.
    QTest::mouseClick(childNamed<QPushButton>(edit, "editCancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!edit);
    QVERIFY(dialog && dialog->isVisible());
    // The typed " Yeni" is thrown away by "İptal", so the stored name is still the original.
    QCOMPARE(m_provider->deviceTransactions().value(0).customerName, QStringLiteral("Çağrı Işık"));

    // A press on the window below closes it and does not reach that window.
    bool reached = false;
    // A button on the main window, added while the dialog is open, to see whether a press outside
    // reaches the window.
    auto* button = new QPushButton(QStringLiteral("arkada"), m_window.get());
    button->setGeometry(10, 10, 100, 30);
    button->show();
    connect(button, &QPushButton::clicked, this, [&reached] { reached = true; });
    // This first click only closes the dialog and is swallowed; the second click below is the one
    // that reaches the button.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QVERIFY(!reached);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(reached); // with the dialog gone the window takes clicks again
}

void TestDeviceTradeDialogs::deleteAsksFirst_data() {
    // The answer the fake confirmer gives to the delete question.
    QTest::addColumn<bool>("answer");
    QTest::newRow("İptal keeps everything") << false;
    QTest::newRow("Sil deletes the row and its photos") << true;
}

void TestDeviceTradeDialogs::deleteAsksFirst() {
    QFETCH(bool, answer);
    DeviceTransaction doomed = shownTrade(QStringLiteral("7"));
    // Two photos for the deleted record and one for a record that stays, so the test sees that
    // only the deleted record's files go.
    doomed.photos = {storedPhoto(QStringLiteral("a.png")), storedPhoto(QStringLiteral("b.png"))};
    DeviceTransaction other = shownTrade(QStringLiteral("8"));
    other.photos = {storedPhoto(QStringLiteral("c.png"))};
    m_provider->addDeviceTransaction(doomed);
    m_provider->addDeviceTransaction(other);
    // Precondition: every photo is a copy in the images folder, which is where deletion removes
    // files from.
    for (const QString& p : doomed.photos + other.photos)
        QVERIFY(p.startsWith(m_tmp->imagesFolder()));
    m_platform->confirmer.answer = answer;

    QPointer<DeviceTradeDetailDialog> dialog = openDetail(doomed);
    QTest::mouseClick(childNamed<QPushButton>(dialog, "deleteRecordButton"), Qt::LeftButton);

    // Exactly one question, asked before anything is deleted.
    QCOMPARE(m_platform->confirmer.asked.size(), 1);
    const ConfirmOptions question = m_platform->confirmer.asked.first();
    QCOMPARE(question.title, QStringLiteral("Kaydı sil"));
    QCOMPARE(question.message,
             QStringLiteral("Bu işlem kaydını silmek istediğinize emin misiniz?"));
    QCOMPARE(question.cancelText, QStringLiteral("İptal"));
    QCOMPARE(question.confirmText, QStringLiteral("Sil"));
    QCOMPARE(question.confirmColor, QColor(material::kRed));

    QStringList ids;
    for (const auto& t : m_provider->deviceTransactions())
        ids << t.id;
    // Sorted because only which ids remain is checked, not the provider's order.
    ids.sort();
    QCOMPARE(ids, (answer ? QStringList{"8"} : QStringList{"7", "8"}));
    QCOMPARE(QFileInfo::exists(doomed.photos[0]), !answer);
    QCOMPARE(QFileInfo::exists(doomed.photos[1]), !answer);
    QVERIFY(QFileInfo::exists(other.photos[0]));
    if (answer) {
        QTRY_VERIFY(!dialog);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("İşlem kaydı silindi"));
    } else {
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(MessageBar::lastMessage().text, QString());
        dialog->close();
    }
}

void TestDeviceTradeDialogs::failedDeleteKeepsDialog() {
    m_provider->addDeviceTransaction(shownTrade(QStringLiteral("7")));
    QPointer<DeviceTradeDetailDialog> dialog = openDetail(shownTrade(QStringLiteral("7")));
    // With the table gone the delete fails, while the provider keeps its loaded list.
    AppDatabase::instance().database().exec("DROP TABLE device_transactions");
    // The failure asks again; "İptal" then leaves the dialog as it was.
    m_platform->confirmer.queued = {true};
    m_platform->confirmer.answer = false;
    QTest::mouseClick(childNamed<QPushButton>(dialog, "deleteRecordButton"), Qt::LeftButton);
    QCOMPARE(m_platform->confirmer.asked.size(), 2);
    QVERIFY(MessageBar::lastMessage().text.startsWith(QStringLiteral("Silinirken hata oluştu: ")));
    QVERIFY(MessageBar::lastMessage().text.size() > 26); // the error text follows
    settleEvents();
    QVERIFY(dialog && dialog->isVisible());
    // The provider still lists the one record, even though its table no longer exists.
    QCOMPARE(m_provider->deviceTransactions().size(), 1); // the list it had
    dialog->close();
}

void TestDeviceTradeDialogs::editPresets() {
    // A purchase, so the type combo should preset to its second item.
    DeviceTransaction t = shownTrade(QStringLiteral("1"), QStringLiteral("alış"), 1500);
    t.notes = QStringLiteral("Kutusuyla");
    t.physicalCondition = QStringLiteral("Çok İyi");
    auto* detail = openDetail(t);
    auto* edit = openEdit(detail);
    QVERIFY(edit);
    // Parented to the detail dialog and not to the main window.
    QCOMPARE(edit->parentWidget(), detail); // over the detail dialog
    QCOMPARE(edit->width(), 520);
    QCOMPARE(edit->windowTitle(), QStringLiteral("İşlem Düzenle"));
    auto* type = childNamed<QComboBox>(edit, "editTypeInput");
    // The stored lower-case "alış" maps to the "Alış" item.
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("Satış"));
    QCOMPARE(type->itemText(1), QStringLiteral("Alış"));
    QCOMPARE(type->currentText(), QStringLiteral("Alış"));
    QCOMPARE(childNamed<QLineEdit>(edit, "editNameInput")->text(), t.customerName);
    QCOMPARE(childNamed<QLineEdit>(edit, "editPhoneInput")->text(), t.customerPhone);
    QCOMPARE(childNamed<QLineEdit>(edit, "editTcInput")->text(), t.customerTc);
    QCOMPARE(childNamed<QLineEdit>(edit, "editAddressInput")->text(), t.customerAddress);
    auto* condition = childNamed<QComboBox>(edit, "editConditionInput");
    // Five condition choices, with the stored "Çok İyi" selected.
    QCOMPARE(condition->count(), 5);
    QCOMPARE(condition->currentText(), QStringLiteral("Çok İyi"));
    // The price preset uses a comma and two decimals: 1500 becomes "1500,00".
    QCOMPARE(childNamed<QLineEdit>(edit, "editPriceInput")->text(), QStringLiteral("1500,00"));
    // The date button shows only the day, as dd.MM.yyyy; the 10:15 time of day does not appear.
    QCOMPARE(childNamed<QPushButton>(edit, "editDateButton")->text(), QStringLiteral("05.03.2026"));
    QCOMPARE(childNamed<QPlainTextEdit>(edit, "editNotesInput")->toPlainText(),
             QStringLiteral("Kutusuyla"));
    // Both sections are hidden when the record has no photos and no custom fields are defined.
    QVERIFY(childNamed<QWidget>(edit, "editPhotos")->isHidden()); // no photos
    QVERIFY(childNamed<QWidget>(edit, "editCustomFields")->isHidden());

    // Preset texts of other prices: each reads back as the same price when saved unchanged.
    QCOMPARE(deviceTradePriceText(1250.5), QStringLiteral("1250,50"));
    QCOMPARE(deviceTradePriceText(0), QStringLiteral("0,00"));
    QCOMPARE(deviceTradePriceText(0.1), QStringLiteral("0,10"));
    QCOMPARE(deviceTradePriceText(-20), QStringLiteral("-20,00"));
    edit->close();
    detail->close();
}

// "İşlem Düzenle" opens with the keyboard on "İşlem Türü": the wheel over it scrolls the
// dialog, and "Kaydet" then leaves a purchase a purchase.
void TestDeviceTradeDialogs::wheelOverTheOpeningTypeScrollsTheDialog() {
    // At 420 high the dialog's column no longer fits, so its scroll area gets a nonzero range.
    m_window->resize(1000, 420); // a low window: the dialog's column scrolls
    const DeviceTransaction t = shownTrade(QStringLiteral("1"), QStringLiteral("alış"), 1500);
    m_provider->addDeviceTransaction(t);
    auto* detail = openDetail(t);
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    // Focus is only checked once the edit window is exposed; QTRY_VERIFY then waits for the focus
    // to land.
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    auto* type = childNamed<QComboBox>(edit.data(), "editTypeInput");
    QTRY_VERIFY(type->hasFocus());
    auto* scroll = childNamed<QScrollArea>(edit.data(), "editDialogScroll");
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    // The wheel over the focused type combo must move the scroll area and not the combo's
    // selection.
    wheelOver(type, 1);
    QCOMPARE(type->currentText(), QStringLiteral("Alış"));
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    // Scrolling back up returns the scroll area to the top while the selection stays on "Alış".
    wheelOver(type, -1); // "Satış" is the item above
    QCOMPARE(type->currentText(), QStringLiteral("Alış"));
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editSaveButton"), Qt::LeftButton);
    QTRY_VERIFY(!edit);
    // A new AppProvider reads the database again, so the check sees what was written rather than
    // the provider's cached copy.
    AppProvider fresh;
    fresh.loadAllData();
    QCOMPARE(fresh.deviceTransactions().value(0).type, QStringLiteral("alış"));
    detail->close();
}

// stored is the expected price after saving; 1000 is the price of shownTrade's default record,
// meaning nothing was stored.
void TestDeviceTradeDialogs::editPrice_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("comma") << "1250,50" << 1250.5 << false;
    // Accepted forms: a point grouping thousands before a comma decimal, and a point decimal with
    // two digits.
    QTest::newRow("grouped") << "1.250,50" << 1250.5 << false;
    QTest::newRow("point") << "1250.50" << 1250.5 << false;
    // Refused: a point followed by four digits, and a comma followed by three, since neither reads
    // unambiguously as the price.
    QTest::newRow("a point before four digits") << "1250.5000" << 1000.0 << true;
    QTest::newRow("comma, three decimals") << "12,345" << 1000.0 << true;
    // Blanks around the number are trimmed, and "99,5" stores 99.5.
    QTest::newRow("blanks around") << "  99,5 " << 99.5 << false;
    // A negative price is refused on input.
    QTest::newRow("minus") << "-12,5" << 1000.0 << true;
    QTest::newRow("letters") << "abc" << 1000.0 << true;
    QTest::newRow("nan") << "nan" << 1000.0 << true;
    QTest::newRow("empty") << "" << 1000.0 << true;
    QTest::newRow("inf") << "inf" << 1000.0 << true;
    // "1e400" is outside the range of double and is refused like nan and inf.
    QTest::newRow("overflow") << "1e400" << 1000.0 << true;
    QTest::newRow("letters after digits") << "12a" << 1000.0 << true;
    QTest::newRow("two commas") << "12,345,6" << 1000.0 << true;
}

// A price that reads as the amount meant is stored; anything else is refused with its reason
// under the input, nothing is stored and the dialog stays open with what was typed.
void TestDeviceTradeDialogs::editPrice() {
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(bool, refused);
    m_provider->addDeviceTransaction(shownTrade(QStringLiteral("1")));
    auto* detail = openDetail(shownTrade(QStringLiteral("1")));
    QPointer<QDialog> edit = openEdit(detail);
    QVERIFY(edit);
    // The text is set directly, without typing, so no input mask or key filter gets a say.
    childNamed<QLineEdit>(edit, "editPriceInput")->setText(typed);
    QTest::mouseClick(childNamed<QPushButton>(edit, "editSaveButton"), Qt::LeftButton);
    // Read from the provider straight after the click; an unchanged 1000 means the record was not
    // updated.
    QCOMPARE(m_provider->deviceTransactions().value(0).price, stored);
    // On refusal the message bar repeats the error shown under the price input.
    if (refused)
        QCOMPARE(MessageBar::lastMessage().text,
                 childNamed<QLabel>(edit, "editPriceInputError")->text());
    else
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("İşlem güncellendi"));
    // The edit dialog stays open exactly when the price is refused.
    QCOMPARE(!edit.isNull() && edit->isVisible(), refused);
    if (refused) {
        QCOMPARE(childNamed<QLineEdit>(edit, "editPriceInput")->text(), typed);
        QVERIFY(childNamed<QLabel>(edit, "editPriceInputError")->isVisibleTo(edit));
        QVERIFY(MessageBar::lastMessage().text.startsWith(QStringLiteral("Fiyat ")));
    }
    detail->close();
}

void TestDeviceTradeDialogs::editSavesAndDetailShowsStoredValues() {
    DeviceTransaction t = shownTrade(QStringLiteral("1"), QStringLiteral("satış"), 1000);
    // Extra keys the dialog does not edit, one of them buyPrice, which the saved record must still
    // hold.
    t.extraFields.setText(QStringLiteral("buyPrice"), QStringLiteral("800"));
    t.extraFields.setText(QStringLiteral("eski"), QStringLiteral("kalır"));
    t.notes = QStringLiteral("Not");
    m_provider->addDeviceTransaction(t);
    auto* detail = openDetail(t);
    // Rows before editing, to be compared with the rows after saving.
    const QStringList before = shownDetailRows(detail);
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);

    auto* type = childNamed<QComboBox>(edit.data(), "editTypeInput");
    // activated is what QComboBox emits for a user's choice, so it is emitted by hand after
    // setCurrentIndex to stand in for one.
    type->setCurrentIndex(1);
    emit type->activated(1); // "Alış"
    auto* condition = childNamed<QComboBox>(edit.data(), "editConditionInput");
    condition->setCurrentIndex(4);
    emit condition->activated(4);                                 // "Kötü"
    // An emptied name is saved as it is; no field is required.
    childNamed<QLineEdit>(edit.data(), "editNameInput")->clear(); // nothing is checked
    childNamed<QLineEdit>(edit.data(), "editPhoneInput")->setText(QStringLiteral("0532 111"));
    childNamed<QPlainTextEdit>(edit.data(), "editNotesInput")->clear();
    // The fake date picker answers 2 January 2027; its request records the initial date and the
    // allowed range.
    m_platform->dates.dateAnswer = QDate(2027, 1, 2);
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editDateButton"), Qt::LeftButton);
    QCOMPARE(m_platform->dates.dateRequests.size(), 1);
    const auto request = m_platform->dates.dateRequests.first();
    QCOMPARE(request.initial, QDate(2026, 3, 5));
    QCOMPARE(request.first, QDate(2020, 1, 1));
    QCOMPARE(request.last, QDate(2100, 1, 1));
    QCOMPARE(childNamed<QPushButton>(edit.data(), "editDateButton")->text(),
             QStringLiteral("02.01.2027"));
    // A cancelled picker changes nothing.
    m_platform->dates.dateAnswer.reset();
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editDateButton"), Qt::LeftButton);
    QCOMPARE(m_platform->dates.dateRequests.last().initial, QDate(2027, 1, 2));

    // While the store runs "Kaydet" is disabled: a second press then stores nothing.
    auto* save = childNamed<QPushButton>(edit.data(), "editSaveButton");
    QList<bool> enabledWhileStoring;
    // Runs while the store emits changed: it records whether "Kaydet" is enabled and, the first
    // time only, clicks it again. A single false entry shows the button was disabled and the
    // second click caused no second store.
    const auto hook = connect(m_provider.get(), &AppProvider::changed, this, [&] {
        enabledWhileStoring << save->isEnabled();
        if (enabledWhileStoring.size() == 1)
            save->click();
    });
    QTest::mouseClick(save, Qt::LeftButton);
    // Disconnected before the dialog closes, so later changed signals no longer touch the save
    // button.
    disconnect(hook);
    QCOMPARE(enabledWhileStoring, QList<bool>{false});
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("İşlem güncellendi"));
    QTRY_VERIFY(!edit);

    // What the database holds.
    AppProvider fresh;
    fresh.loadAllData();
    QCOMPARE(fresh.deviceTransactions().size(), 1);
    const DeviceTransaction s = fresh.deviceTransactions().first();
    QCOMPARE(s.type, QStringLiteral("alış"));
    QCOMPARE(s.physicalCondition, QStringLiteral("Kötü"));
    QCOMPARE(s.customerName, QString());
    QCOMPARE(s.customerPhone, QStringLiteral("0532 111"));
    // Picking a date keeps only the day: the time becomes 00:00 and the original 10:15 is dropped.
    QCOMPARE(s.date, QDateTime(QDate(2027, 1, 2), QTime(0, 0)));
    // Cleared notes are stored as an empty string, not as a missing value.
    QCOMPARE(s.notes, std::optional<QString>(QString()));
    // Changing the type leaves the price as it was.
    QCOMPARE(s.price, 1000.0);
    QCOMPARE(s.extraFields.text(QStringLiteral("buyPrice")), QStringLiteral("800"));
    QCOMPARE(s.extraFields.text(QStringLiteral("eski")), QStringLiteral("kalır"));
    // Untouched by the dialog.
    QCOMPARE(s.deviceType, t.deviceType);
    QCOMPARE(s.brand, t.brand);
    QCOMPARE(s.model, t.model);
    QCOMPARE(s.serialNo, t.serialNo);

    // The open detail dialog shows the transaction as stored: a purchase now, its price as
    // "Alış Fiyatı", the stored purchase price of the sale no longer shown; and so it opens
    // again.
    const QStringList stored{"Telefon=0532 111",    "Adres=Kadıköy",   "T.C. Kimlik No=12345678901",
                             "Fiziksel Durum=Kötü", "İşlem Türü=Alım", "Alış Fiyatı=₺1000,00",
                             "Tarih=02.01.2027"};
    // The detail dialog updates after the provider changes, so QTRY_COMPARE waits. There is no "Ad
    // Soyad" row because the name is empty, no "Notlar" row, and buyPrice is no longer shown now
    // that the record is a purchase.
    QTRY_COMPARE(shownDetailRows(detail), stored);
    QVERIFY(detail->isVisible());
    QVERIFY(before != stored);
    detail->close();
    // Opening from the provider's record gives the same rows as the dialog that updated in place.
    auto* again = openDetail(m_provider->deviceTransactions().first());
    QCOMPARE(shownDetailRows(again), stored);
    again->close();
}

void TestDeviceTradeDialogs::failedUpdateKeepsEditOpen() {
    m_provider->addDeviceTransaction(shownTrade(QStringLiteral("1")));
    auto* detail = openDetail(shownTrade(QStringLiteral("1")));
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    childNamed<QLineEdit>(edit.data(), "editNameInput")->setText(QStringLiteral("Yeni Ad"));
    // The table is dropped after the dialog has opened, so only the update fails.
    AppDatabase::instance().database().exec("DROP TABLE device_transactions");
    auto* save = childNamed<QPushButton>(edit.data(), "editSaveButton");
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(MessageBar::lastMessage().text.startsWith(QStringLiteral("Güncellenemedi: ")));
    QVERIFY(MessageBar::lastMessage().text.size() > 16);
    settleEvents();
    // After the failure the dialog stays open, with the typed name still in its input.
    QVERIFY(edit && edit->isVisible());
    QCOMPARE(childNamed<QLineEdit>(edit.data(), "editNameInput")->text(),
             QStringLiteral("Yeni Ad"));
    // "Kaydet" is enabled again once the failed store returns.
    QVERIFY(save->isEnabled()); // a second try is possible
    // The provider keeps the old name, since nothing was stored.
    QCOMPARE(m_provider->deviceTransactions().value(0).customerName, QStringLiteral("Çağrı Işık"));
    detail->close();
}

void TestDeviceTradeDialogs::editPhotosAddAndRemove() {
    DeviceTransaction t = shownTrade(QStringLiteral("1"));
    t.photos = {storedPhoto(QStringLiteral("a.png")), storedPhoto(QStringLiteral("b.png"))};
    m_provider->addDeviceTransaction(t);
    auto* detail = openDetail(t);
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    auto* first = childNamed<PhotoThumbnail>(edit.data(), "editPhoto_0");
    QVERIFY(first);
    // Edit thumbnails are 80 square, smaller than the detail's 120, and carry a remove badge.
    QCOMPARE(first->size(), QSize(80, 80));
    QVERIFY(first->removeBadge());
    QVERIFY(!childNamed<QWidget>(edit.data(), "editPhotos")->isHidden());

    QTest::mouseClick(first->removeBadge(), Qt::LeftButton);
    // Removing the first photo leaves only the second; the thumbnails are rebuilt, so there is no
    // longer an editPhoto_1.
    QTRY_COMPARE(edit->photos(), QStringList{t.photos[1]});
    QTRY_VERIFY(!edit->findChild<PhotoThumbnail*>(QStringLiteral("editPhoto_1")));

    // Three picked, one of them gone meanwhile: two copies, in pick order.
    const QString source = m_tmp->root() + QStringLiteral("/new.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source));
    // The same source is picked twice with a missing file between them. The missing one is
    // skipped, and the two picks of the source become two separate copies, in pick order.
    m_platform->picker.answer = {source, m_tmp->root() + QStringLiteral("/gone.png"), source};
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editAddPhotoButton"), Qt::LeftButton);
    QCOMPARE(m_platform->picker.requests.size(), 1);
    QCOMPARE(m_platform->picker.requests.first().kind, FileKind::Image);
    // The dialog asks for images and allows several to be picked at once.
    QVERIFY(m_platform->picker.requests.first().multiple);
    const QStringList photos = edit->photos();
    QCOMPARE(photos.size(), 3);
    QCOMPARE(photos[0], t.photos[1]);
    for (const QString& copy : photos.mid(1)) {
        QVERIFY(copy.startsWith(m_tmp->imagesFolder()));
        QVERIFY(QFileInfo::exists(copy));
    }
    QVERIFY(photos[1] != photos[2]);
    QVERIFY(edit->findChild<PhotoThumbnail*>(QStringLiteral("editPhoto_2")));
    // A cancelled picker changes nothing.
    m_platform->picker.answer.clear();
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editAddPhotoButton"), Qt::LeftButton);
    QCOMPARE(edit->photos(), photos);

    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editSaveButton"), Qt::LeftButton);
    QTRY_VERIFY(!edit);
    // What is stored is exactly the dialog's list at save time.
    QCOMPARE(m_provider->deviceTransactions().value(0).photos, photos);
    // The removed photo only left the record: its file stays.
    QVERIFY(QFileInfo::exists(t.photos[0]));
    detail->close();
}

// A photo added in the dialog and not stored (removed again, "İptal", a failed store and
// then "İptal") goes; the stored photos stay, removed from the list or not.
void TestDeviceTradeDialogs::editPhotoCopiesGoWhenNotStored_data() {
    // steps are run in order: add, removeAdded, removeStored, fail, save, and any other word as
    // cancel. stored says whether the added copy should end up kept and in the record.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("stored");
    QTest::newRow("add, İptal") << QStringList{"add", "cancel"} << false;
    QTest::newRow("add, remove it, Kaydet") << QStringList{"add", "removeAdded", "save"} << false;
    QTest::newRow("remove a stored one, add, İptal")
        << QStringList{"removeStored", "add", "cancel"} << false;
    // The failed save leaves the dialog open, so the cancel that follows is what closes it.
    QTest::newRow("add, failed Kaydet, İptal")
        << QStringList{"add", "fail", "save", "cancel"} << false;
    QTest::newRow("add, Kaydet") << QStringList{"add", "save"} << true;
}

void TestDeviceTradeDialogs::editPhotoCopiesGoWhenNotStored() {
    QFETCH(QStringList, steps);
    QFETCH(bool, stored);
    DeviceTransaction t = shownTrade(QStringLiteral("1"));
    t.photos = {storedPhoto(QStringLiteral("a.png")), storedPhoto(QStringLiteral("b.png"))};
    m_provider->addDeviceTransaction(t);
    auto* detail = openDetail(t);
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    const QString source = m_tmp->root() + QStringLiteral("/new.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source));
    QString added;
    for (const QString& step : steps) {
        if (step == QStringLiteral("add")) {
            m_platform->picker.answer = {source};
            QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editAddPhotoButton"),
                              Qt::LeftButton);
            // The copy just made is the last entry, and it must already exist before anything is
            // saved.
            added = edit->photos().last();
            QVERIFY(QFileInfo::exists(added));
        } else if (step.startsWith(QStringLiteral("remove"))) {
            // removeStored removes the first photo, which was stored before; removeAdded removes
            // the last one, which is the copy just added.
            const int index =
                step == QStringLiteral("removeStored") ? 0 : int(edit->photos().size()) - 1;
            QTest::mouseClick(
                edit->findChild<PhotoThumbnail*>("editPhoto_" + QString::number(index))
                    ->removeBadge(),
                Qt::LeftButton);
        } else if (step == QStringLiteral("fail")) {
            // The trigger aborts every UPDATE on the table while the rows stay readable, so only
            // the save fails.
            AppDatabase::instance().database().exec(
                "CREATE TRIGGER no_updates BEFORE UPDATE ON device_transactions "
                "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
        } else if (step == QStringLiteral("save")) {
            QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editSaveButton"),
                              Qt::LeftButton);
        } else {
            QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editCancelButton"),
                              Qt::LeftButton);
        }
    }
    QTRY_VERIFY(!edit);
    // The added copy remains on disk only when it was saved with the record.
    QCOMPARE(QFileInfo::exists(added), stored);
    QCOMPARE(m_provider->deviceTransactions().value(0).photos.contains(added), stored);
    for (const QString& photo : t.photos)
        QVERIFY(QFileInfo::exists(photo));
    // No hidden ".unsaved-files-*" file may be left in the data folder once the dialog has closed.
    QCOMPARE(QDir(m_tmp->dataFolder()).entryList({".unsaved-files-*"}, QDir::Files | QDir::Hidden),
             QStringList());
    detail->close();
}

void TestDeviceTradeDialogs::failedPhotoCopyEndsThePick() {
#ifndef Q_OS_LINUX
    // Skipped elsewhere, since the test needs a path that is a regular file yet cannot be read.
    QSKIP("needs a file that exists but cannot be read");
#else
    m_provider->addDeviceTransaction(shownTrade(QStringLiteral("1")));
    auto* detail = openDetail(shownTrade(QStringLiteral("1")));
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    const QString source = m_tmp->root() + QStringLiteral("/new.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source));
    // A regular file whose reading fails at once, as a disk error would.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // Checked so that the path passes as an existing regular file and fails only when read.
    QVERIFY(QFileInfo(unreadable).isFile());
    // The order matters: the first source is copied, the failure stops the pick, and the third
    // entry is never copied.
    m_platform->picker.answer = {source, unreadable, source};
    // LogCapture collects the log lines written during the pick, so the failure can be counted.
    LogCapture log;
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editAddPhotoButton"), Qt::LeftButton);
    // The copy made before the failure stays; the file after it is not copied.
    QCOMPARE(edit->photos().size(), 1);
    QVERIFY(QFileInfo::exists(edit->photos().first()));
    QCOMPARE(QDir(m_tmp->imagesFolder()).entryList(QDir::Files).size(), 1);
    // The copy error does not show a message; it is only logged, once.
    QCOMPARE(MessageBar::lastMessage().text, QString());
    QCOMPARE(log.startingWith(QStringLiteral("Error copying photo: ")).size(), 1);
    QVERIFY(edit->isVisible());
    edit->close();
    detail->close();
#endif
}

void TestDeviceTradeDialogs::editCustomFields() {
    // Reserved and inactive fields are not edited; their stored values stay.
    const QStringList fields{"address:Adres",   "buy_price:Alış",    "renk:Renk:text:inactive",
                             "garanti:Garanti", "not2:Not:textarea", "tarih2:Tarih:date"};
    const QStringList shown{"garanti", "not2", "tarih2"};
    const QStringList stored{"address=eski", "buy_price=eski", "renk=eski",
                             "garanti=yeni", "not2=yeni",      "tarih2=yeni"};
    DeviceTransaction t = shownTrade(QStringLiteral("1"));
    for (const QString& f : fields) {
        m_provider->addDeviceTransactionFormField(fieldFrom(f));
        // Every defined field starts with the stored value "eski".
        t.extraFields.setText(f.section(':', 0, 0), QStringLiteral("eski"));
    }
    // A field defined after the record's values were set, so it has no stored value and should
    // appear last and empty.
    m_provider->addDeviceTransactionFormField(field("yeni", "Yeni"));
    m_provider->addDeviceTransaction(t);
    auto* detail = openDetail(t);
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    CustomFormFields* custom = edit->customFields();
    QStringList ids;
    for (const auto& f : custom->shownFields())
        ids << f.id;
    // The edited fields follow the order in which they were defined.
    QCOMPARE(ids, shown + QStringList{"yeni"});
    // Preset from the record, labelled with the name alone; a new field starts empty.
    for (const QString& id : shown)
        QCOMPARE(custom->text(id), QStringLiteral("eski"));
    QCOMPARE(custom->text(QStringLiteral("yeni")), QString());
    QVERIFY(qobject_cast<QPlainTextEdit*>(custom->inputWidget(QStringLiteral("not2"))));
    QVERIFY(qobject_cast<QLineEdit*>(custom->inputWidget(QStringLiteral("tarih2"))));
    QCOMPARE(childNamed<QLabel>(custom, "customFieldLabel_garanti")->text(),
             QStringLiteral("Garanti"));
    for (const QString& id : shown)
        custom->setText(id, QStringLiteral("yeni"));

    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editSaveButton"), Qt::LeftButton);
    QTRY_VERIFY(!edit);
    // Every key must survive the save: the untouched fields keep "eski", the edited ones hold
    // "yeni", and the new field is stored as an empty value.
    const JsonMap extra = m_provider->deviceTransactions().value(0).extraFields;
    QStringList out;
    for (const QString& key : extra.keys())
        out << key + "=" + extra.text(key);
    QCOMPARE(out, stored + QStringList{"yeni="});
    detail->close();
}

void TestDeviceTradeDialogs::editDependentDropdown_data() {
    // inactive and shown use the id uretici, reserved uses brand; parentValue is stored under that
    // id in the record.
    QTest::addColumn<QString>("parentKind"); // "inactive", "reserved" or "shown"
    QTest::addColumn<QString>("parentValue");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("parent inactive, though the record holds a value")
        << "inactive"
        << "Apple" << false << QStringList{};
    // A parent whose id is one of the dialog's own ids ("brand") is not offered, so the dependent
    // dropdown stays disabled.
    QTest::newRow("parent is one of the dialog's own ids") << "reserved"
                                                           << "Apple" << false << QStringList{};
    QTest::newRow("parent shown, empty") << "shown"
                                         << "" << false << QStringList{};
    // With Apple chosen the dependent combo offers Apple's two models and presets the stored
    // "iPhone 14".
    QTest::newRow("parent shown with a value")
        << "shown"
        << "Apple" << true << QStringList{"iPhone 13", "iPhone 14"};
}

void TestDeviceTradeDialogs::editDependentDropdown() {
    QFETCH(QString, parentKind);
    QFETCH(QString, parentValue);
    QFETCH(bool, enabled);
    QFETCH(QStringList, options);
    const OptionMap byMaker = {{QStringLiteral("Apple"), {"iPhone 13", "iPhone 14"}},
                               {QStringLiteral("Samsung"), {"S23"}}};
    const QString parentId = parentKind == QLatin1String("reserved") ? QStringLiteral("brand")
                                                                     : QStringLiteral("uretici");
    m_provider->addDeviceTransactionFormField(
        field(parentId, {.type = "dropdown",
                         .active = parentKind != QLatin1String("inactive"),
                         .options = QStringList{"Apple", "Samsung"}}));
    // cihaz takes its options from byMaker, keyed by the value of the parent field.
    m_provider->addDeviceTransactionFormField(
        field("cihaz", {.type = "dropdown", .parent = parentId, .dependent = byMaker}));
    DeviceTransaction t = shownTrade(QStringLiteral("1"));
    t.extraFields.setText(parentId, parentValue);
    t.extraFields.setText(QStringLiteral("cihaz"), QStringLiteral("iPhone 14"));
    m_provider->addDeviceTransaction(t);
    auto* detail = openDetail(t);
    QPointer<DeviceTradeEditDialog> edit = openEdit(detail);
    QVERIFY(edit);
    CustomFormFields* custom = edit->customFields();
    auto* combo = childNamed<QComboBox>(custom, "customField_cihaz");
    auto* hint = childNamed<QLabel>(custom, "customFieldHint_cihaz");
    QVERIFY(combo && hint);
    QCOMPARE(combo->isEnabled(), enabled);
    // The hint shows exactly when the combo is disabled; its text is the same in every case.
    QCOMPARE(hint->isHidden(), enabled);
    QCOMPARE(hint->text(), QStringLiteral("Önce bağlı alanı seçin"));
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    QCOMPARE(offered, options);
    // A disabled combo shows no value, even though the record holds "iPhone 14".
    QCOMPARE(combo->currentText(), enabled ? QStringLiteral("iPhone 14") : QString());

    if (parentKind == QLatin1String("shown")) {
        // Choosing a maker under which the device is not offered empties the device.
        auto* parent = childNamed<QComboBox>(custom, "customField_uretici");
        // Index 1 is Samsung, whose list holds only S23, so the stored "iPhone 14" no longer fits
        // and is cleared.
        parent->setCurrentIndex(1);
        emit parent->activated(1); // "Samsung"
        QCOMPARE(custom->text(QStringLiteral("cihaz")), QString());
        QVERIFY(combo->isEnabled());
        QVERIFY(hint->isHidden());
        QCOMPARE(combo->count(), 1);
    }
    edit->close();
    detail->close();
}

// QTEST_MAIN creates the application object that initTestCase passes to applyTheme, then runs
// every slot above.
QTEST_MAIN(TestDeviceTradeDialogs)
#include "test_device_trade_dialogs.moc"
