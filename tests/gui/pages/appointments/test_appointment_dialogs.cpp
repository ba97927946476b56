/*
 * GUI tests for the appointment page's detail and edit dialogs, driven the way a shop user would
 * drive them. Each slot builds a Page fixture, seeds the provider with appointments, staff, form
 * fields and templates, shows the page so its template map gets read, and opens the detail dialog
 * through the page and the edit dialog through the detail dialog's pencil button. Results are
 * checked in three places: the rows a separate, freshly loaded provider reads from the database,
 * the last message-bar text, and what the test platform recorded (questions asked, picker
 * requests, links opened, print jobs and save requests). cleanup closes the shared database after
 * every slot, so dropped tables and added triggers never reach the next one.
 */
#include "builders.h"
#include "database/app_database.h"
#include "dialog_checks.h"
#include "fakes.h"
#include "page_fixture.h"
#include "pdf_text.h"
#include "providers/app_provider.h"
#include "screens/pages/appointments/appointment_detail_dialog.h"
#include "screens/pages/appointments/appointment_edit_dialog.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "test_support.h"
#include "typed_amounts.h"
#include "widgets/chip.h"
#include "widgets/custom_form_fields.h"
#include "widgets/message_bar.h"
#include "widgets/page_templates.h"
#include "widgets/paged_record_table.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// The fake clock's today is 16 December 2026; these are coming appointments.
// The appointment the dialogs show: every fixed value filled, series keys and an address.
Appointment shownAppointment(const QString& id = QStringLiteral("1765000000000")) {
    // The default id is also the one in the expected receipt file name
    // "randevu_fis_1765000000000.pdf". The fee 1500 and part price 400 are what the detail rows,
    // the edit inputs and the untouched-value checks expect. The stored extras keep their order,
    // and editSavesEveryInput expects them in that order at the head of the saved list.
    return appointment(id, QStringLiteral("Çağrı Işık"), december(20),
                       {.phone = QStringLiteral("+90 532 111 22 33"),
                        .issue = QStringLiteral("Ekran değişimi"),
                        .notes = QStringLiteral("Kasa çizik"),
                        .time = QStringLiteral("14:30"),
                        .duration = 45,
                        .status = QStringLiteral("kayit-alindi"),
                        .extra = extras(QStringLiteral("fee=1500;partPrice=400;personel=Ahmet;"
                                                       "address=Kadıköy;paymentType=pesin;"
                                                       "multiGroupId=1764999999999"))});
}

// What the database holds now.
Appointment storedAppointment(const QString& id) {
    // A provider of its own, loaded from scratch, so the result shows what the database holds and
    // not what the page's provider keeps in memory.
    AppProvider fresh;
    fresh.loadAllData();
    for (const Appointment& a : fresh.appointments())
        if (a.id == id)
            return a;
    // A default Appointment with an empty id comes back when no row has this id; deleteFromASeries
    // relies on that empty id to show that a row is gone.
    return {};
}

// The active flag defaults to true; editStaff passes false to add a member who has left and must
// not be offered.
Personnel staff(const QString& id, const QString& name, bool active = true) {
    Personnel person;
    person.id = id;
    person.name = name;
    person.isActive = active;
    return person;
}

// Item texts in index order, so a comparison with an expected list also checks the order in which
// the dropdown offers them.
QStringList comboItems(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Relies on the fixture's page, provider, platform and tmp members as they are used below; page
// may be replaced before open (see templatesReadOnceAfterFirstFrame).
struct Page : PageFixture<Appointments> {
    // The page shown and its templates read.
    void openLoaded(QSize size = QSize(1366, 768)) {
        open(size);
        // The templates are read only after the page's first frame, so this polls the event loop
        // until the map says it is loaded; the template inputs and the editor's save button depend
        // on that read.
        QTRY_VERIFY(page->templates()->isLoaded());
    }
    AppointmentDetailDialog* detail() const {
        // The newest dialog is the last child found, so a reopened dialog is returned even when an
        // earlier one is still alive; the result is nullptr when none is open.
        const auto all = page->findChildren<AppointmentDetailDialog*>();
        return all.isEmpty() ? nullptr : all.last();
    }
    AppointmentDetailDialog* openDetail(const QString& id) {
        // Goes straight to showDetail and skips the list's "Detay" button, which only
        // detailFromTheList presses.
        page->showDetail(id);
        return detail();
    }
    AppointmentEditDialog* openEdit(AppointmentDetailDialog* dialog) {
        // The edit dialog is looked for among the detail dialog's children, since that dialog is
        // its parent; nullptr means the click opened nothing.
        QTest::mouseClick(childNamed<QToolButton>(dialog, "detailEditButton"), Qt::LeftButton);
        return dialog->findChild<AppointmentEditDialog*>();
    }
    QPlainTextEdit* input(QWidget* dialog, const char* name) const {
        // Object names are plain ASCII, so the Latin-1 conversion is lossless.
        return childNamed<QPlainTextEdit>(dialog, QString::fromLatin1(name));
    }
};

} // namespace

class TestAppointmentDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Test mode sends QStandardPaths lookups to test locations, so no slot touches a real
        // user's data.
        QStandardPaths::setTestModeEnabled(true);
        // The app theme is applied so sizes, fonts and colours such as material::kRed match what
        // the app draws.
        applyTheme(*qApp);
    }
    // Closing the singleton database after every slot, data rows included, means the next
    // TempDataFolder starts from a fresh file; several slots drop the appointments table or add a
    // trigger.
    void cleanup() { AppDatabase::instance().closeDatabase(); }

    void detailFromTheList();
    void detailRows_data();
    void detailRows();
    void statusChoice_data();
    void statusChoice();
    void failedStatusChangeShowsError();
    void deleteRecord_data();
    void deleteRecord();
    void deleteFromASeries_data();
    void deleteFromASeries();
    void editSavesEveryInput();
    void editAmounts_data();
    void editAmounts();
    void editDuration_data();
    void editDuration();
    void editStaff_data();
    void editStaff();
    void editDependentDropdown_data();
    void editDependentDropdown();
    void editPickersStayInRange_data();
    void editPickersStayInRange();
    void editFailureAndEscape();
    void templatesReadOnceAfterFirstFrame();
    void failedTemplateReadIsReadAgain();
    void boxTypedIntoBeforeTheReadKeepsTheOtherRead();
    void editorChipsAndSave();
    void failedTemplateSaveKeepsStoredTexts();
    void whatsappLink_data();
    void whatsappLink();
    void receiptThroughThePage_data();
    void receiptThroughThePage();
    void keyboardInTheDetailDialog();
    void shopWindows_data();
    void shopWindows();
};

// "Detay" in a row opens the dialog of that appointment, with its chips and actions.
void TestAppointmentDialogs::detailFromTheList() {
    // The only appointment is the first row of the list, which is why its button is
    // "detailButton_0".
    Page p;
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    auto* detail = p.child<QToolButton>("detailButton_0");
    QVERIFY(detail);
    detail->click();
    AppointmentDetailDialog* dialog = p.detail();
    QVERIFY(dialog);
    // The dialog becomes visible through the event loop, so this polls instead of checking once.
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->currentAppointment().id, shownAppointment().id);
    QCOMPARE(childNamed<QLabel>(dialog, "detailTitle")->text(), QStringLiteral("Randevu Detayı"));
    QStringList chips;
    // The four status keys, in the order the chips stand; each chip is looked up by "statusChip_"
    // plus its key.
    for (const QString key : {"kayit-alindi", "ertelendi", "iptal-edildi", "tamamlandi"})
        chips << childNamed<Chip>(dialog, QStringLiteral("statusChip_") + key)->text();
    QCOMPARE(chips, (QStringList{"Kayıt Alındı", "Ertelendi", "İptal Edildi", "Tamamlandı"}));
    // The stored status kayit-alindi is the one checked when the dialog opens.
    QCOMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_kayit-alindi"));
    QStringList actions;
    for (const char* name : {"whatsappSendButton", "printReceiptButton", "deleteRecordButton"})
        actions << childNamed<QPushButton>(dialog, name)->text();
    QCOMPARE(actions, (QStringList{"WhatsApp Gönder", "Fiş Yazdır", "Kaydı Sil"}));
    // The template editor names the status it edits by its shown label.
    QCOMPARE(childNamed<QLabel>(dialog, "templateEditorTitle")->text(),
             QStringLiteral("Şablonlar (Kayıt Alındı)"));
    dialog->close();
}

void TestAppointmentDialogs::detailRows_data() {
    // Key=value pairs that replace the appointment's whole extras, so fee and part price only
    // appear when a row lists them.
    QTest::addColumn<QString>("extra");      // the appointment's extra fields
    QTest::addColumn<QString>("formFields"); // id:name of the form's custom fields
    QTest::addColumn<QString>("issue");
    QTest::addColumn<QStringList>("expected");
    // The fixed rows always shown: customer name and phone first, then the date, time and duration
    // group (the duration with " dk").
    const QStringList head{"İsim Soyisim=Çağrı Işık", "Telefon=+90 532 111 22 33"};
    const QStringList when{"Randevu Tarihi=20.12.2026", "Randevu Saati=14:30",
                           "Tahmini Süre=45 dk"};
    // The issue is empty, the notes are cleared and the extras are empty, so only the five head
    // and date rows are left.
    QTest::newRow("empty issue, notes and fees leave no row") << ""
                                                              << ""
                                                              << "" << head + when;
    // Worked order: head, then "İşlem=Bakım" between phone and date, then the date rows, then fee
    // as "Ücret" and part price as "Gider", then the custom field labelled by its form name.
    QTest::newRow("fees and a custom value after the fixed rows")
        << "fee=1500;partPrice=400;renk=Mavi"
        << "renk:Renk"
        << "Bakım"
        << head + QStringList{"İşlem=Bakım"} + when +
               QStringList{"Ücret=1500", "Gider=400", "Renk=Mavi"};
    // "bos" is stored empty and "yok" is not stored at all; a form field alone never produces a
    // row.
    QTest::newRow("a custom value missing or empty gives no row") << "bos="
                                                                  << "bos:Boş;yok:Yok"
                                                                  << "" << head + when;
    // The custom value x takes the phone row's place and keeps its position; no second "Telefon"
    // row is added.
    QTest::newRow("a custom field named like a fixed row takes its place")
        << "tel2=x"
        << "tel2:Telefon"
        << "" << QStringList{"İsim Soyisim=Çağrı Işık", "Telefon=x"} + when;
    // ucret2 is empty, so the fixed "Ücret=1500" row stays as it is.
    QTest::newRow("an empty custom value named like a fixed row leaves it")
        << "fee=1500;ucret2="
        << "ucret2:Ücret"
        << "" << head + when + QStringList{"Ücret=1500"};
    // Two spaces count as a value and are shown untrimmed.
    QTest::newRow("blanks are a value") << "renk=  "
                                        << "renk:Renk"
                                        << "" << head + when + QStringList{"Renk=  "};
}

void TestAppointmentDialogs::detailRows() {
    QFETCH(QString, extra);
    QFETCH(QString, formFields);
    QFETCH(QString, issue);
    QFETCH(QStringList, expected);
    Page p;
    // Form fields are added before the page opens, so the dialog builds its rows with them.
    for (const auto& f : fields(formFields))
        p.provider->addAppointmentFormField(f);
    Appointment a = shownAppointment();
    a.issueDescription = issue;
    // Notes are cleared so no row for them appears in any expected list.
    a.notes.clear();
    a.extraFields = extras(extra);
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* dialog = p.openDetail(a.id);
    QVERIFY(dialog);
    QCOMPARE(shownDetailRows(dialog), expected);
    dialog->close();
}

void TestAppointmentDialogs::statusChoice_data() {
    // The status stored before the click; "bekliyor" is none of the four chips.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    // The chip checked before the click; empty when the stored status has no chip.
    QTest::addColumn<QString>("checkedBefore");
    QTest::addColumn<QString>("title");
    // Clicking the already checked chip still leaves it checked and the title unchanged.
    QTest::newRow("another status") << "kayit-alindi"
                                    << "tamamlandi"
                                    << "statusChip_kayit-alindi"
                                    << "Şablonlar (Tamamlandı)";
    QTest::newRow("the selected one again") << "ertelendi"
                                            << "ertelendi"
                                            << "statusChip_ertelendi"
                                            << "Şablonlar (Ertelendi)";
    // A status outside the four leaves every chip unchecked until one is clicked.
    QTest::newRow("a status outside the four") << "bekliyor"
                                               << "iptal-edildi"
                                               << ""
                                               << "Şablonlar (İptal Edildi)";
}

// A chip stores the status at once and nothing else; the dialog then shows the new status
// and the templates of it.
void TestAppointmentDialogs::statusChoice() {
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, checkedBefore);
    QFETCH(QString, title);
    Page p;
    // Templates are stored under "appointment_" plus the status, so after the click the editor can
    // show the chosen status's texts.
    p.provider->setWhatsappTemplate(QStringLiteral("appointment_") + chosen,
                                    QStringLiteral("mesaj ") + chosen);
    p.provider->setReceiptTemplate(QStringLiteral("appointment_") + chosen,
                                   QStringLiteral("fiş ") + chosen);
    Appointment a = shownAppointment();
    a.status = stored;
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* dialog = p.openDetail(a.id);
    QCOMPARE(checkedStatusChip(dialog), checkedBefore);
    // Cleared so the check below proves the chip click shows no message at all.
    MessageBar::clearLastMessage();

    QTest::mouseClick(childNamed<Chip>(dialog, QStringLiteral("statusChip_") + chosen),
                      Qt::LeftButton);
    // Read right after the click, with no polling: the status is already stored when the click
    // returns, while the extras, name and date stay as they were.
    const Appointment now = storedAppointment(a.id);
    QCOMPARE(now.status, chosen);
    QCOMPARE(extrasOf(now.extraFields), extrasOf(a.extraFields));
    QCOMPARE(now.customerName, a.customerName);
    QCOMPARE(now.appointmentDate, a.appointmentDate);
    // Polling, because the dialog redraws its chips and editor through the event loop.
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_") + chosen);
    QTRY_COMPARE(childNamed<QLabel>(dialog, "templateEditorTitle")->text(), title);
    QCOMPARE(p.input(dialog, "whatsappTemplateInput")->toPlainText(),
             QStringLiteral("mesaj ") + chosen);
    QCOMPARE(p.input(dialog, "receiptTemplateInput")->toPlainText(),
             QStringLiteral("fiş ") + chosen);
    QCOMPARE(MessageBar::lastMessage().text, QString());
    // A status change is stored without asking for confirmation.
    QCOMPARE(p.platform.confirmer.asked.size(), 0);
    dialog->close();
}

void TestAppointmentDialogs::failedStatusChangeShowsError() {
    Page p;
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    AppointmentDetailDialog* dialog = p.openDetail(shownAppointment().id);
    // Dropping the table makes the status update fail inside the provider.
    AppDatabase::instance().database().exec("DROP TABLE appointments");
    QTest::mouseClick(childNamed<Chip>(dialog, "statusChip_tamamlandi"), Qt::LeftButton);
    QVERIFY2(MessageBar::lastMessage().text.startsWith(
                 QStringLiteral("Randevu güncellenirken hata oluştu: ")),
             qPrintable(MessageBar::lastMessage().text));
    // The error is shown in the theme's red.
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    // The chip toggled itself; the dialog shows the stored status again.
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_kayit-alindi"));
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestAppointmentDialogs::deleteRecord_data() {
    // The confirmer's reply to the delete question.
    QTest::addColumn<bool>("answer");
    // When set, the appointments table is dropped so the delete fails.
    QTest::addColumn<bool>("fails");
    QTest::newRow("İptal keeps the appointment") << false << false;
    QTest::newRow("Sil deletes and closes") << true << false;
    QTest::newRow("a failed delete keeps the dialog") << true << true;
}

void TestAppointmentDialogs::deleteRecord() {
    QFETCH(bool, answer);
    QFETCH(bool, fails);
    Page p;
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    // The shared check gets the table to drop, the expected question and messages, and a count of
    // the provider's appointments to compare before and after.
    checkDetailDelete(p.platform, p.openDetail(shownAppointment().id), answer, fails,
                      {.dropTable = QStringLiteral("appointments"),
                       .question = QStringLiteral("Bu randevu kaydını silmek istiyor musunuz?"),
                       .deletedMessage = QStringLiteral("Randevu silindi"),
                       .failurePrefix = QStringLiteral("Randevu silinirken hata: "),
                       .listed = [&] { return p.provider->appointments().size(); }});
}

// A series paid in advance keeps its fee on its first appointment: deleting that one hands
// the fee and the part price to the next one, in the same transaction, and the question says
// so. Any other deletion asks the usual question and moves nothing.
void TestAppointmentDialogs::deleteFromASeries_data() {
    QTest::addColumn<QString>("payment");
    // 1 is the series' first appointment, the one holding the advance fee.
    QTest::addColumn<int>("deleted");       // its position in the series
    QTest::addColumn<QString>("secondFee"); // the second's own fee
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QStringList>("left"); // position:fee/partPrice of the ones left
    // Worked case: the second's own fee is 0, so after the first is deleted it holds 0 + 1500 =
    // 1500 and the first's part price 400; the third keeps 0/0.
    QTest::newRow("the first, paid in advance")
        << "pesin" << 1 << "0" << true << QStringList{"2:1500/400", "3:0/0"};
    // Deleting a later appointment moves nothing; the first keeps 1500/400.
    QTest::newRow("the second, paid in advance")
        << "pesin" << 2 << "0" << false << QStringList{"1:1500/400", "3:0/0"};
    // 250 + 1500 gives "1750.00", stored with two decimals, while the part price shows as "400".
    QTest::newRow("the first, the next with a fee of its own")
        << "pesin" << 1 << "250" << true << QStringList{"2:1750.00/400", "3:0/0"};
    // Paid per appointment, every appointment has its own 1500/400, so nothing moves and the
    // question has no extra sentence.
    QTest::newRow("the first, paid at each appointment")
        << "per-appointment" << 1 << "1500" << false << QStringList{"2:1500/400", "3:1500/400"};
}

void TestAppointmentDialogs::deleteFromASeries() {
    QFETCH(QString, payment);
    QFETCH(int, deleted);
    QFETCH(QString, secondFee);
    QFETCH(bool, moves);
    QFETCH(QStringList, left);
    Page p;
    const bool inAdvance = payment == QStringLiteral("pesin");
    for (int i = 1; i <= 3; ++i) {
        // Fee per position: the first 1500, the second the row's value, the third 0 in advance or
        // 1500 per appointment.
        const QString fee = i == 1      ? QStringLiteral("1500")
                            : i == 2    ? secondFee
                            : inAdvance ? QStringLiteral("0")
                                        : QStringLiteral("1500");
        // Part price 400 on the first, and on every one when paid per appointment; 0 on the later
        // ones of an advance series.
        const QString part = i == 1 || !inAdvance ? QStringLiteral("400") : QStringLiteral("0");
        // Ids s1 to s3 on december(20), (21) and (22) at 14:30, all sharing multiGroupId g1.
        Appointment a = appointment(
            QStringLiteral("s%1").arg(i), QStringLiteral("Çağrı Işık"), december(19 + i),
            {.phone = QStringLiteral("05321112233"),
             .time = QStringLiteral("14:30"),
             .status = QStringLiteral("kayit-alindi"),
             .extra = extras(QStringLiteral("fee=%1;partPrice=%2;paymentType=%3;multiGroupId=g1")
                                 .arg(fee, part, payment))});
        // The position in the series is set apart from the text extras, as a JSON number.
        a.extraFields.setValue(QStringLiteral("multiIndex"), OrderedJson(i));
        p.provider->addAppointment(a);
    }
    p.openLoaded();
    // A QPointer, so the dialog's destruction after a kept delete can be polled.
    QPointer<AppointmentDetailDialog> dialog = p.openDetail(QStringLiteral("s%1").arg(deleted));
    // Set before the click so the confirmer answers yes to the delete question.
    p.platform.confirmer.answer = true;
    QTest::mouseClick(childNamed<QPushButton>(dialog, "deleteRecordButton"), Qt::LeftButton);

    QCOMPARE(p.platform.confirmer.asked.size(), 1);
    QString question = QStringLiteral("Bu randevu kaydını silmek istiyor musunuz?");
    // The next appointment is s2, on december(21) at 14:30, which is the moment the extra sentence
    // names.
    if (moves)
        question += QStringLiteral("\n\nSerinin peşin ödenen ücreti serinin sonraki randevusuna "
                                   "(21.12.2026 14:30) aktarılacak.");
    QCOMPARE(p.platform.confirmer.asked.first().message, question);
    QTRY_VERIFY(!dialog);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Randevu silindi"));
    QStringList stored;
    // Collected in position order, skipping the deleted one, as "position:fee/partPrice" from the
    // stored extras.
    for (int i = 1; i <= 3; ++i) {
        if (i == deleted)
            continue;
        const Appointment a = storedAppointment(QStringLiteral("s%1").arg(i));
        stored << QStringLiteral("%1:%2/%3")
                      .arg(i)
                      .arg(a.extraFields.text("fee"), a.extraFields.text("partPrice"));
    }
    QCOMPARE(stored, left);
    // The deleted row no longer loads, so the lookup returns an empty id.
    QCOMPARE(storedAppointment(QStringLiteral("s%1").arg(deleted)).id, QString());
}

// Six custom fields (one with the id "fee"), staff, pickers: every input is stored as typed,
// "Ücret" wins over the custom "fee", keys the dialog does not show stay, and Enter saves.
void TestAppointmentDialogs::editSavesEveryInput() {
    Page p;
    // Two active staff, so the edit dialog offers a staff dropdown.
    p.provider->addPersonnel(staff("p1", "Ahmet"));
    p.provider->addPersonnel(staff("p2", "Zeynep"));
    p.provider->addAppointmentFormField(field("renk", {.name = "Renk"}));
    // A custom field whose id is the same "fee" key the fixed "Ücret" input stores under.
    p.provider->addAppointmentFormField(field("fee", {.name = "Ücret (alan)"}));
    p.provider->addAppointmentFormField(field("adet", {.name = "Adet", .type = "number"}));
    p.provider->addAppointmentFormField(field("not2", {.name = "Not", .type = "textarea"}));
    p.provider->addAppointmentFormField(
        field("marka", {.name = "Marka", .type = "dropdown", .options = QStringList{"A", "B"}}));
    // model depends on marka: A offers A1 and A2, B offers only B1.
    p.provider->addAppointmentFormField(
        field("model", {.name = "Model",
                        .type = "dropdown",
                        .parent = QStringLiteral("marka"),
                        .dependent = OptionMap{{"A", {"A1", "A2"}}, {"B", {"B1"}}}}));
    // A required date field, typed as text.
    p.provider->addAppointmentFormField(
        field("teslim", {.name = "Teslim", .type = "date", .required = true}));
    Appointment a = shownAppointment();
    // Stored as brand A and model A1 so switching the brand to B must clear the model.
    a.extraFields.setText(QStringLiteral("marka"), QStringLiteral("A"));
    a.extraFields.setText(QStringLiteral("model"), QStringLiteral("A1"));
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* detail = p.openDetail(a.id);
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    QVERIFY(edit);
    // The edit dialog is a child of the detail dialog, and the detail dialog stays open beneath
    // it.
    QCOMPARE(edit->parentWidget(), detail); // over the detail dialog, which stays
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(detail->isVisible());
    QCOMPARE(childNamed<QLabel>(edit.data(), "editDialogTitle")->text(),
             QStringLiteral("Randevu Düzenle"));
    QStringList labels;
    // Only labels named "customFieldLabel_" count, and they come in the form fields' order.
    for (auto* l : edit->customFields()->findChildren<QLabel*>())
        if (l->objectName().startsWith(QStringLiteral("customFieldLabel_")))
            labels << l->text();
    QCOMPARE(labels,
             (QStringList{"Renk", "Ücret (alan)", "Adet", "Not", "Marka", "Model", "Teslim"}));
    // Both inputs show the stored fee.
    auto* fee = childNamed<QLineEdit>(edit.data(), "editFeeInput");
    auto* customFee = childNamed<QLineEdit>(edit->customFields(), "customField_fee");
    QCOMPARE(fee->text(), QStringLiteral("1500"));
    QCOMPARE(customFee->text(), QStringLiteral("1500"));

    // Selecting all first makes the typed text replace the old one through key events.
    auto retype = [](QLineEdit* e, const QString& text) {
        e->selectAll();
        typeText(e, text);
    };
    retype(childNamed<QLineEdit>(edit.data(), "editNameInput"), QStringLiteral("Ayşe Öztürk "));
    retype(childNamed<QLineEdit>(edit.data(), "editIssueInput"), QStringLiteral("Batarya"));
    // The picker's answer is set before the click that asks for it.
    p.platform.dates.dateAnswer = QDate(2026, 12, 24);
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editDateButton"), Qt::LeftButton);
    p.platform.dates.timeAnswer = QTime(9, 5);
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editTimeButton"), Qt::LeftButton);
    // The time picker opens at the stored 14:30.
    QCOMPARE(p.platform.dates.timeRequests.value(0), QTime(14, 30));
    retype(childNamed<QLineEdit>(edit.data(), "editDurationInput"), QStringLiteral("90"));
    // A comma decimal, stored as "1250.50".
    retype(fee, QStringLiteral("1250,50"));
    // Stored with two decimals, as "300.00".
    retype(childNamed<QLineEdit>(edit.data(), "editPartPriceInput"), QStringLiteral("300"));
    choose(childNamed<QComboBox>(edit.data(), "editPersonnelInput"), QStringLiteral("Zeynep"));
    auto* notes = childNamed<QPlainTextEdit>(edit.data(), "editNotesInput");
    notes->selectAll();
    typeText(notes, QStringLiteral("Yeni not"));
    CustomFormFields* custom = edit->customFields();
    retype(childNamed<QLineEdit>(custom, "customField_renk"), QStringLiteral("Kırmızı"));
    // Typed into the custom fee input, but the stored fee below is the fixed input's 1250.50.
    retype(customFee, QStringLiteral("9999"));
    retype(childNamed<QLineEdit>(custom, "customField_adet"), QStringLiteral("2"));
    typeText(childNamed<QPlainTextEdit>(custom, "customField_not2"), QStringLiteral("çok satır"));
    choose(childNamed<QComboBox>(custom, "customField_marka"), QStringLiteral("B"));
    // The clear happens as soon as the brand changes, before any save.
    QCOMPARE(custom->text(QStringLiteral("model")), QString()); // A1 is not a B model
    choose(childNamed<QComboBox>(custom, "customField_model"), QStringLiteral("B1"));
    typeText(childNamed<QLineEdit>(custom, "customField_teslim"), QStringLiteral("01.01.2027"));

    // Cleared so the message checked after saving can only come from this save.
    MessageBar::clearLastMessage();
    // Enter in a one-line input saves.
    auto* phone = childNamed<QLineEdit>(edit.data(), "editPhoneInput");
    retype(phone, QStringLiteral("0532 999"));
    // Return in a one-line input saves and closes the dialog.
    QTest::keyClick(phone, Qt::Key_Return);
    QTRY_VERIFY(!edit);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Randevu güncellendi"));

    const Appointment s = storedAppointment(a.id);
    QCOMPARE(s.customerName, QStringLiteral("Ayşe Öztürk ")); // as typed, not trimmed
    QCOMPARE(s.phone, QStringLiteral("0532 999"));            // no "+90" rule here
    QCOMPARE(s.issueDescription, QStringLiteral("Batarya"));
    QCOMPARE(s.notes, QStringLiteral("Yeni not"));
    QCOMPARE(s.appointmentDate, december(24));
    QCOMPARE(s.appointmentTime, QStringLiteral("09:05"));
    QCOMPARE(s.estimatedDuration, 90);
    QCOMPARE(s.status, QStringLiteral("kayit-alindi"));
    // Keys already stored keep their places, with marka and model among them, and the new custom
    // keys follow in field order; fee is 1250.50, not the 9999 typed into the custom input.
    QCOMPARE(extrasOf(s.extraFields),
             (QStringList{"fee=1250.50", "partPrice=300.00", "personel=Zeynep", "address=Kadıköy",
                          "paymentType=pesin", "multiGroupId=1764999999999", "marka=B", "model=B1",
                          "renk=Kırmızı", "adet=2", "not2=çok satır", "teslim=01.01.2027"}));
    // The detail dialog below shows what was stored.
    QTRY_VERIFY(shownDetailRows(detail).contains(QStringLiteral("Ücret=1250,50")));
    // The detail dialog shows the fee with a comma and the new date, so it reloads after the save.
    QVERIFY(shownDetailRows(detail).contains(QStringLiteral("Randevu Tarihi=24.12.2026")));
    QVERIFY(detail->isVisible());
    detail->close();
}

void TestAppointmentDialogs::editAmounts_data() {
    // Rows shared with other edit dialogs: fee, partPrice, the expected refusal text (empty when
    // stored) and the stored fee and part price.
    addFeeAndCostRows();
}

// "Ücret" and "Gider" are stored (as "1250.50") only when they read as the amounts meant (or
// are empty); anything else keeps the dialog open, stores nothing and never says "Randevu
// güncellendi".
void TestAppointmentDialogs::editAmounts() {
    QFETCH(QString, fee);
    QFETCH(QString, partPrice);
    QFETCH(QString, refusal);
    QFETCH(QString, storedFee);
    QFETCH(QString, storedCost);
    Page p;
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    AppointmentDetailDialog* detail = p.openDetail(shownAppointment().id);
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    QVERIFY(edit);
    // setText instead of typing, so the text reaches the input exactly as given.
    childNamed<QLineEdit>(edit.data(), "editFeeInput")->setText(fee);
    auto* cost = childNamed<QLineEdit>(edit.data(), "editPartPriceInput");
    cost->setText(partPrice);
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    // Read right after the click: a refused save leaves the stored 1500 and 400.
    const JsonMap stored = storedAppointment(shownAppointment().id).extraFields;
    if (refusal.isEmpty()) {
        QTRY_VERIFY(!edit);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Randevu güncellendi"));
        QCOMPARE(stored.text(QStringLiteral("fee")), storedFee);
        QCOMPARE(stored.text(QStringLiteral("partPrice")), storedCost);
    } else {
        QCOMPARE(MessageBar::lastMessage().text, refusal);
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(stored.text(QStringLiteral("fee")), QStringLiteral("1500"));
        QCOMPARE(stored.text(QStringLiteral("partPrice")), QStringLiteral("400"));
        // The input in question has the focus, the dialog what was typed.
        QCOMPARE(edit->focusWidget() == cost, refusal.startsWith(QStringLiteral("Gider")));
        QCOMPARE(childNamed<QLineEdit>(edit.data(), "editFeeInput")->text(), fee);
        // A refusal leaves the save button enabled so the user can correct the input and try
        // again.
        QVERIFY(childNamed<QPushButton>(edit.data(), "editSaveButton")->isEnabled());
        edit->close();
    }
    detail->close();
}

void TestAppointmentDialogs::editDuration_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("refusal"); // empty: stored
    // The text is empty on rows that are stored; on the others the stored duration stays 45.
    QTest::newRow("a number") << "75" << 75 << "";
    // The dot is read as a thousands separator: "1.440" is 1440 minutes, the most allowed.
    QTest::newRow("a day") << "1.440" << 1440 << "";
    QTest::newRow("zero") << "0" << 45 << "Süre (dakika) en az 1 olmalı";
    // 123456 minutes is above the 1440 limit.
    QTest::newRow("more than a day") << "123456" << 45 << "Süre (dakika) en fazla 1.440 olabilir";
    QTest::newRow("letters") << "abc" << 45
                             << "Süre (dakika) geçerli bir sayı olmalı (örnek: 1.250)";
    // An emptied input gets the same message as letters, not the minimum one.
    QTest::newRow("emptied") << "" << 45 << "Süre (dakika) geçerli bir sayı olmalı (örnek: 1.250)";
}

// The duration is stored as typed when it reads as minutes of a day; anything else is refused
// under the input, never replaced by another duration.
void TestAppointmentDialogs::editDuration() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, refusal);
    Page p;
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    AppointmentDetailDialog* detail = p.openDetail(shownAppointment().id);
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    auto* duration = childNamed<QLineEdit>(edit.data(), "editDurationInput");
    QCOMPARE(duration->text(), QStringLiteral("45"));
    // Select all and Backspace empty the input first, so the "emptied" row leaves it blank before
    // typing nothing.
    duration->selectAll();
    QTest::keyClick(duration, Qt::Key_Backspace);
    typeText(duration, typed);
    // Return asks for a save; a refusal keeps the dialog open.
    QTest::keyClick(duration, Qt::Key_Return);
    if (refusal.isEmpty()) {
        QTRY_VERIFY(!edit);
    } else {
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(duration->text(), typed);
        // The refusal appears in a label named after the input with "Error" appended.
        QCOMPARE(childNamed<QLabel>(edit.data(), "editDurationInputError")->text(), refusal);
        edit->close();
    }
    // Checked on both paths: a refused save leaves the stored 45.
    QCOMPARE(storedAppointment(shownAppointment().id).estimatedDuration, stored);
    detail->close();
}

void TestAppointmentDialogs::editStaff_data() {
    // Active staff are added in this order, with their index as id.
    QTest::addColumn<QStringList>("active");  // active staff names
    QTest::addColumn<QString>("storedStaff"); // "personel" of the appointment
    QTest::addColumn<QStringList>("offered"); // empty: no dropdown
    QTest::addColumn<QString>("shown");
    // The stored name is active, so it is offered and already chosen.
    QTest::newRow("stored member chosen")
        << QStringList{"Ahmet", "Zeynep"} << "Ahmet" << QStringList{"Ahmet", "Zeynep"} << "Ahmet";
    // The stored name belongs to a member who is no longer active, so the dropdown shows no
    // choice.
    QTest::newRow("a member who left shows no choice")
        << QStringList{"Zeynep"} << "Ahmet" << QStringList{"Zeynep"} << "";
    QTest::newRow("blanks show no choice")
        << QStringList{"Zeynep"} << "  " << QStringList{"Zeynep"} << "";
    // With no active staff the dialog has no staff dropdown at all.
    QTest::newRow("no active staff: no dropdown")
        << QStringList{} << "Ahmet" << QStringList{} << "";
}

// Saving without a choice stores the empty text under "personel".
void TestAppointmentDialogs::editStaff() {
    QFETCH(QStringList, active);
    QFETCH(QString, storedStaff);
    QFETCH(QStringList, offered);
    QFETCH(QString, shown);
    Page p;
    for (int i = 0; i < active.size(); ++i)
        p.provider->addPersonnel(staff(QString::number(i), active[i]));
    // When the stored name is not among the active staff it is added as a member who has left, so
    // the stored value names a real but inactive person.
    if (!active.contains(QStringLiteral("Ahmet")))
        p.provider->addPersonnel(staff("left", "Ahmet", false));
    Appointment a = shownAppointment();
    a.extraFields.setText(QStringLiteral("personel"), storedStaff);
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* detail = p.openDetail(a.id);
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    // findChild, since the dropdown is missing in the last row and a missing child is the expected
    // result there.
    auto* staff = edit->findChild<QComboBox*>(QStringLiteral("editPersonnelInput"));
    QCOMPARE(staff != nullptr, !offered.isEmpty());
    if (staff) {
        QCOMPARE(comboItems(staff), offered);
        QCOMPARE(staff->currentText(), shown);
    }
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    QTRY_VERIFY(!edit);
    // Saving without touching the dropdown stores what it showed, the empty text included, over
    // the old stored name.
    QCOMPARE(storedAppointment(a.id).extraFields.text(QStringLiteral("personel")), shown);
    detail->close();
}

void TestAppointmentDialogs::editDependentDropdown_data() {
    // The field id model depends on.
    QTest::addColumn<QString>("parentId"); // "marka": a field of the dialog
    QTest::addColumn<QString>("parentValue");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("options");
    // Brand A stored, so model is enabled with A1 and A2 and shows the stored A2.
    QTest::newRow("parent shown with a value") << "marka"
                                               << "A" << true << QStringList{"A1", "A2"};
    // An empty parent value disables the dependant and shows its hint.
    QTest::newRow("parent shown, empty") << "marka"
                                         << "" << false << QStringList{};
    // The record holds a value under the parent, but the dialog has no input for it.
    QTest::newRow("parent is the staff field") << "personel"
                                               << "A" << false << QStringList{};
    // The parent id names no form field at all.
    QTest::newRow("parent is no field") << "yok"
                                        << "A" << false << QStringList{};
}

void TestAppointmentDialogs::editDependentDropdown() {
    QFETCH(QString, parentId);
    QFETCH(QString, parentValue);
    QFETCH(bool, enabled);
    QFETCH(QStringList, options);
    Page p;
    p.provider->addAppointmentFormField(
        field("marka", {.name = "Marka", .type = "dropdown", .options = QStringList{"A", "B"}}));
    // A form field with the staff field's id; the dialog gives it no custom input because staff
    // has a dropdown of its own.
    p.provider->addAppointmentFormField(
        field("personel", {.name = "Personel", .type = "dropdown"}));
    p.provider->addAppointmentFormField(
        field("model", {.name = "Model",
                        .type = "dropdown",
                        .parent = parentId,
                        .dependent = OptionMap{{"A", {"A1", "A2"}}, {"B", {"B1"}}}}));
    // A form field with the reserved id "notes", which gets no custom input either.
    p.provider->addAppointmentFormField(field("notes", {.name = "Notlar"}));
    Appointment a = shownAppointment();
    // The parent value goes under whatever id the row names, even one without an input.
    a.extraFields.setText(parentId, parentValue);
    a.extraFields.setText(QStringLiteral("model"), QStringLiteral("A2"));
    a.extraFields.setText(QStringLiteral("notes"), QStringLiteral("saklı"));
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* detail = p.openDetail(a.id);
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    CustomFormFields* custom = edit->customFields();
    // Neither the staff field nor the reserved "notes" has an input here.
    QVERIFY(!custom->hasInput(QStringLiteral("personel")));
    QVERIFY(!custom->hasInput(QStringLiteral("notes")));
    auto* combo = childNamed<QComboBox>(custom, "customField_model");
    auto* hint = childNamed<QLabel>(custom, "customFieldHint_model");
    // Enabled and hint hidden always go together; the hint text is set either way.
    QCOMPARE(combo->isEnabled(), enabled);
    QCOMPARE(hint->isHidden(), enabled);
    QCOMPARE(hint->text(), QStringLiteral("Önce bağlı alanı seçin"));
    QCOMPARE(comboItems(combo), options);
    // A disabled dependant shows nothing, even though A2 is stored.
    QCOMPARE(combo->currentText(), enabled ? QStringLiteral("A2") : QString());

    if (parentId == QLatin1String("marka") && enabled) {
        // A choice in the dependant clears nothing; a parent value that does not offer the
        // dependant's text empties it.
        choose(combo, QStringLiteral("A1"));
        // Choosing in the dependant leaves the parent's A as it was.
        QCOMPARE(custom->text(QStringLiteral("marka")), QStringLiteral("A"));
        choose(childNamed<QComboBox>(custom, "customField_marka"), QStringLiteral("B"));
        QCOMPARE(custom->text(QStringLiteral("model")), QString());
        // The options follow the new parent value.
        QCOMPARE(comboItems(combo), QStringList{"B1"});
    }
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    QTRY_VERIFY(!edit);
    // Read after the dialog has closed, so the save has finished.
    const JsonMap stored = storedAppointment(a.id).extraFields;
    // Values without an input here are saved back unchanged.
    QCOMPARE(stored.text(QStringLiteral("notes")), QStringLiteral("saklı"));
    if (!enabled)
        QCOMPARE(stored.text(QStringLiteral("model")), QStringLiteral("A2"));
    detail->close();
}

void TestAppointmentDialogs::editPickersStayInRange_data() {
    QTest::addColumn<QDateTime>("stored");
    QTest::addColumn<QDate>("opensAt");
    // Inside the range, the picker opens at the stored day.
    QTest::newRow("inside the range") << december(20) << QDate(2026, 12, 20);
    // 2019 is before the first day offered, so the picker opens at 1 January 2020.
    QTest::newRow("before 2020") << QDateTime(QDate(2019, 6, 1), QTime(9, 0)) << QDate(2020, 1, 1);
    // 2101 is after the last day offered, so the picker opens at 1 January 2100.
    QTest::newRow("after 2100") << QDateTime(QDate(2101, 3, 1), QTime(0, 0)) << QDate(2100, 1, 1);
}

// A stored day outside 2020–2100 opens the picker at the nearest day it offers; the time
// picker opens at what the stored text names.
void TestAppointmentDialogs::editPickersStayInRange() {
    QFETCH(QDateTime, stored);
    QFETCH(QDate, opensAt);
    Page p;
    Appointment a = shownAppointment();
    a.appointmentDate = stored;
    // A time text that is not a full hh:mm time.
    a.appointmentTime = QStringLiteral("9:x");
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* detail = p.openDetail(a.id);
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    auto* date = childNamed<QPushButton>(edit.data(), "editDateButton");
    // The button shows the stored day as it is, even outside the picker's range.
    QCOMPARE(date->text(), stored.date().toString(QStringLiteral("dd.MM.yyyy")));
    QTest::mouseClick(date, Qt::LeftButton); // cancelled
    QCOMPARE(p.platform.dates.dateRequests.size(), 1);
    const auto request = p.platform.dates.dateRequests.first();
    QCOMPARE(request.initial, opensAt);
    // Every date request offers 1 January 2020 to 1 January 2100.
    QCOMPARE(request.first, QDate(2020, 1, 1));
    QCOMPARE(request.last, QDate(2100, 1, 1));
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editTimeButton"), Qt::LeftButton);
    // From "9:x" the time picker opens at 09:00.
    QCOMPARE(p.platform.dates.timeRequests.value(0), QTime(9, 0));
    // Cancelled pickers change nothing.
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    QTRY_VERIFY(!edit);
    const Appointment s = storedAppointment(a.id);
    // Both cancelled pickers leave the stored day and the "9:x" text untouched when saving.
    QCOMPARE(s.appointmentDate, stored);
    QCOMPARE(s.appointmentTime, QStringLiteral("9:x"));
    detail->close();
}

void TestAppointmentDialogs::editFailureAndEscape() {
    Page p;
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    QPointer<AppointmentDetailDialog> detail = p.openDetail(shownAppointment().id);
    // Esc closes the edit dialog only, storing nothing.
    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    auto* name = childNamed<QLineEdit>(edit.data(), "editNameInput");
    name->setText(QStringLiteral("Değişti"));
    // Esc in the name input closes only the edit dialog.
    QTest::keyClick(name, Qt::Key_Escape);
    QTRY_VERIFY(!edit);
    QVERIFY(detail->isVisible());
    // The changed name was never stored.
    QCOMPARE(storedAppointment(shownAppointment().id).customerName, QStringLiteral("Çağrı Işık"));

    edit = p.openEdit(detail);
    childNamed<QLineEdit>(edit.data(), "editNameInput")->setText(QStringLiteral("Yeni Ad"));
    // Dropped after the edit dialog has opened, so only the save fails.
    AppDatabase::instance().database().exec("DROP TABLE appointments");
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Randevu güncellenemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    // A failed save keeps the dialog open with the typed name and an enabled save button.
    QVERIFY(edit && edit->isVisible());
    QCOMPARE(childNamed<QLineEdit>(edit.data(), "editNameInput")->text(),
             QStringLiteral("Yeni Ad"));
    QVERIFY(childNamed<QPushButton>(edit.data(), "editSaveButton")->isEnabled());
    edit->close();
    QTRY_VERIFY(!edit);
    // Esc closes the detail dialog too.
    QTest::keyClick(detail.data(), Qt::Key_Escape);
    // Esc on the detail dialog destroys it as well.
    QTRY_VERIFY(!detail);
}

// The texts are read once the page has shown; until then the editor cannot save (so it never
// writes its empty texts over stored ones), and when the read ends an open editor shows them.
void TestAppointmentDialogs::templatesReadOnceAfterFirstFrame() {
    Page p;
    p.provider->setWhatsappTemplate(QStringLiteral("appointment_kayit-alindi"),
                                    QStringLiteral("W"));
    p.provider->setReceiptTemplate(QStringLiteral("appointment_kayit-alindi"), QStringLiteral("R"));
    p.provider->setReceiptTemplate(QStringLiteral("appointment_tamamlandi"), QStringLiteral("T"));
    p.provider->addAppointment(shownAppointment());
    // The page is built but not shown, so no first frame has been drawn.
    p.page = std::make_unique<Appointments>(*p.provider);
    // Pending events run, and the map still has not read: nothing but a shown frame starts the
    // read.
    QCoreApplication::processEvents();
    PageTemplateMap* map = p.page->templates();
    QVERIFY(!map->isLoaded());
    AppointmentDetailDialog* dialog = p.openDetail(shownAppointment().id);
    auto* save = childNamed<QPushButton>(dialog, "templateSaveButton");
    // With nothing read the save button stays disabled, so the empty inputs cannot overwrite
    // stored templates.
    QVERIFY(!save->isEnabled());
    QCOMPARE(p.input(dialog, "whatsappTemplateInput")->toPlainText(), QString());
    // Nothing read yet: a message goes out with the empty text.
    childNamed<QPushButton>(dialog, "whatsappSendButton")->click();
    // The number's digits come from the stored "+90 532 111 22 33"; the text is empty because
    // nothing has been read.
    QCOMPARE(p.platform.links.opened.value(0).toString(),
             QStringLiteral("https://wa.me/905321112233?text="));

    p.page->resize(1366, 768);
    // Showing the page draws its first frame, which starts the read.
    p.page->show();
    QTRY_VERIFY(map->isLoaded());
    // texts returns the WhatsApp text first and the receipt text second; a template never stored
    // reads as the empty text.
    QCOMPARE(map->texts(QStringLiteral("kayit-alindi")), (QStringList{"W", "R"}));
    QCOMPARE(map->texts(QStringLiteral("tamamlandi")), (QStringList{"", "T"}));
    QCOMPARE(map->texts(QStringLiteral("ertelendi")), (QStringList{"", ""}));
    // The already open dialog's inputs take the texts when the read ends.
    QCOMPARE(p.input(dialog, "whatsappTemplateInput")->toPlainText(), QStringLiteral("W"));
    QCOMPARE(p.input(dialog, "receiptTemplateInput")->toPlainText(), QStringLiteral("R"));
    QVERIFY(save->isEnabled());
    // Read once: a text stored behind the page's back is not seen.
    AppDatabase::instance().database().exec(
        "UPDATE templates SET content = 'X' WHERE status = 'appointment_tamamlandi'");
    p.page->hide();
    p.page->show();
    QCoreApplication::processEvents();
    // Index 1 is the receipt text, still the "T" read the first time.
    QCOMPARE(map->text(QStringLiteral("tamamlandi"), 1), QStringLiteral("T"));
    dialog->close();
}

// A box typed into before the page's texts were read keeps what was typed; the other shows
// the text read, so saving does not write the empty preset over it.
void TestAppointmentDialogs::boxTypedIntoBeforeTheReadKeepsTheOtherRead() {
    Page p;
    p.provider->setReceiptTemplate(QStringLiteral("appointment_kayit-alindi"), QStringLiteral("R"));
    p.provider->addAppointment(shownAppointment());
    p.page = std::make_unique<Appointments>(*p.provider);
    QCoreApplication::processEvents();
    PageTemplateMap* map = p.page->templates();
    // Still unread, since the page has not been shown.
    QVERIFY(!map->isLoaded());
    AppointmentDetailDialog* dialog = p.openDetail(shownAppointment().id);
    QPlainTextEdit* whatsapp = p.input(dialog, "whatsappTemplateInput");
    // Focus first, so the typed keys reach the WhatsApp box.
    whatsapp->setFocus();
    typeText(whatsapp, QStringLiteral("Randevunuz alındı"));

    p.page->resize(1366, 768);
    p.page->show();
    QTRY_VERIFY(map->isLoaded());
    // The read does not overwrite the box the user typed into.
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("Randevunuz alındı"));
    // The untouched receipt box takes the text read.
    QCOMPARE(p.input(dialog, "receiptTemplateInput")->toPlainText(), QStringLiteral("R"));
    QTest::mouseClick(childNamed<QPushButton>(dialog, "templateSaveButton"), Qt::LeftButton);
    // Saving stores the typed WhatsApp text and the receipt "R" read from the database, not an
    // empty preset.
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_kayit-alindi")),
             std::optional<QString>(QStringLiteral("Randevunuz alındı")));
    QCOMPARE(p.provider->getReceiptTemplate(QStringLiteral("appointment_kayit-alindi")),
             std::optional<QString>(QStringLiteral("R")));
    dialog->close();
}

// A read that fails ends the reading and keeps the editor from saving; the next detail
// dialog reads again.
void TestAppointmentDialogs::failedTemplateReadIsReadAgain() {
    Page p;
    p.provider->setWhatsappTemplate(QStringLiteral("appointment_kayit-alindi"),
                                    QStringLiteral("W"));
    // A value of the wrong kind makes the strict row reader fail.
    AppDatabase::instance().database().exec(
        "INSERT INTO templates (type, status, content) VALUES ('receipt', "
        "'appointment_ertelendi', X'00')");
    p.provider->addAppointment(shownAppointment());
    LogCapture log;
    p.open();
    // The read ends as failed rather than staying unfinished.
    QTRY_VERIFY(p.page->templates()->loadFailed());
    QVERIFY(!log.startingWith(QStringLiteral("Error loading templates: ")).isEmpty());
    // The WhatsApp row read before the failing one is kept.
    QCOMPARE(p.page->templates()->text(QStringLiteral("kayit-alindi"), 0), QStringLiteral("W"));

    AppointmentDetailDialog* dialog = p.openDetail(shownAppointment().id);
    auto* save = childNamed<QPushButton>(dialog, "templateSaveButton");
    QVERIFY(!save->isEnabled());
    // The tooltip tells the user why the button is disabled.
    QCOMPARE(save->toolTip(), QStringLiteral("Şablonlar okunamadı"));
    // Clicking the disabled button does nothing, so the stored "W" is unchanged.
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_kayit-alindi")),
             std::optional<QString>(QStringLiteral("W")));
    dialog->close();

    // The receipt row gets a text value, so the next read succeeds.
    AppDatabase::instance().database().exec(
        "UPDATE templates SET content = 'E' WHERE status = 'appointment_ertelendi'");
    dialog = p.openDetail(shownAppointment().id);
    // Checked at once, without polling: opening a detail dialog after a failed read reads again.
    QVERIFY(p.page->templates()->isLoaded());
    QCOMPARE(p.page->templates()->text(QStringLiteral("ertelendi"), 1), QStringLiteral("E"));
    QVERIFY(childNamed<QPushButton>(dialog, "templateSaveButton")->isEnabled());
    QCOMPARE(p.input(dialog, "whatsappTemplateInput")->toPlainText(), QStringLiteral("W"));
    dialog->close();
}

// Chips: the same row for both texts; a token goes to the end of an input never focused, at
// the caret, or over the selection. "Şablonları Kaydet" stores both texts of the status shown.
void TestAppointmentDialogs::editorChipsAndSave() {
    Page p;
    p.provider->addAppointmentFormField(field("renk", {.name = "Renk"}));
    // A form field with the reserved "notes" id; it gets no chip, while "renk" gets one labelled
    // by its name.
    p.provider->addAppointmentFormField(field("notes", {.name = "Not alanı"}));
    p.provider->setReceiptTemplate(QStringLiteral("appointment_ertelendi"), QStringLiteral("eski"));
    Appointment a = shownAppointment();
    a.status = QStringLiteral("ertelendi");
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* dialog = p.openDetail(a.id);
    // The chips in their order, the same for both inputs.
    const QStringList chips{"{musteri_adi}",    "{telefon}",       "{islem}",        "{aciklama}",
                            "{randevu_tarihi}", "{randevu_saati}", "{tahmini_sure}", "{ucret}",
                            "{gider}",          "{Renk}"};
    for (const char* slot : {"whatsappTemplateInput", "receiptTemplateInput"}) {
        QStringList shown;
        // Chips are named after the input with "_chip_" and an index; the loop stops at the first
        // index not found.
        for (int i = 0;; ++i) {
            auto* chip = dialog->findChild<Chip*>(QString::fromLatin1(slot) +
                                                  QStringLiteral("_chip_%1").arg(i));
            if (!chip)
                break;
            shown << chip->text();
        }
        QCOMPARE(shown, chips);
    }
    QPlainTextEdit* whatsapp = p.input(dialog, "whatsappTemplateInput");
    QPlainTextEdit* receipt = p.input(dialog, "receiptTemplateInput");
    // Never focused: at the end.
    QTest::mouseClick(childNamed<Chip>(dialog, "receiptTemplateInput_chip_0"), Qt::LeftButton);
    // An input never focused gets the token at the end of its stored "eski".
    QCOMPARE(receipt->toPlainText(), QStringLiteral("eski{musteri_adi}"));
    // The caret after the second of three characters.
    QApplication::setActiveWindow(dialog);
    whatsapp->setFocus();
    QVERIFY(whatsapp->hasFocus());
    typeText(whatsapp, QStringLiteral("abc"));
    QTextCursor caret = whatsapp->textCursor();
    caret.setPosition(2);
    whatsapp->setTextCursor(caret);
    QTest::mouseClick(childNamed<Chip>(dialog, "whatsappTemplateInput_chip_5"), Qt::LeftButton);
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("ab{randevu_saati}c"));
    // The caret moves to after the token: 2 + 15 = 17.
    QCOMPARE(whatsapp->textCursor().position(), 2 + int(QStringLiteral("{randevu_saati}").size()));
    // A selection is replaced.
    caret.setPosition(0);
    // Selecting from 0 to 2 marks "ab", which the {Renk} chip replaces.
    caret.setPosition(2, QTextCursor::KeepAnchor);
    whatsapp->setTextCursor(caret);
    QTest::mouseClick(childNamed<Chip>(dialog, "whatsappTemplateInput_chip_9"), Qt::LeftButton);
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("{Renk}{randevu_saati}c"));

    auto* save = childNamed<QPushButton>(dialog, "templateSaveButton");
    QCOMPARE(save->text(), QStringLiteral("Şablonları Kaydet"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şablonlar kaydedildi"));
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_ertelendi")),
             std::optional<QString>(QStringLiteral("{Renk}{randevu_saati}c")));
    QCOMPARE(p.provider->getReceiptTemplate(QStringLiteral("appointment_ertelendi")),
             std::optional<QString>(QStringLiteral("eski{musteri_adi}")));
    // The page's copy takes the saved texts too.
    QCOMPARE(p.page->templates()->texts(QStringLiteral("ertelendi")),
             (QStringList{"{Renk}{randevu_saati}c", "eski{musteri_adi}"}));
    // The other statuses are untouched.
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_kayit-alindi")),
             std::nullopt);
    dialog->close();
}

// A store that fails on the second text: the error shows, the first is not stored either
// (both or neither), the page's copy holds the old texts as the database does, and the editor
// keeps what was typed.
void TestAppointmentDialogs::failedTemplateSaveKeepsStoredTexts() {
    Page p;
    p.provider->setWhatsappTemplate(QStringLiteral("appointment_kayit-alindi"),
                                    QStringLiteral("W"));
    p.provider->setReceiptTemplate(QStringLiteral("appointment_kayit-alindi"), QStringLiteral("R"));
    p.provider->addAppointment(shownAppointment());
    p.openLoaded();
    AppointmentDetailDialog* dialog = p.openDetail(shownAppointment().id);
    // Makes storing any receipt row fail while the WhatsApp row could still be written.
    AppDatabase::instance().database().exec(
        "CREATE TRIGGER no_receipts BEFORE INSERT ON templates WHEN NEW.type = 'receipt' "
        "BEGIN SELECT RAISE(ABORT, 'kapalı'); END");
    p.input(dialog, "whatsappTemplateInput")->setPlainText(QStringLiteral("W2"));
    p.input(dialog, "receiptTemplateInput")->setPlainText(QStringLiteral("R2"));
    QTest::mouseClick(childNamed<QPushButton>(dialog, "templateSaveButton"), Qt::LeftButton);
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Şablonlar kaydedilemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    // The WhatsApp text stays "W", so both texts are kept or dropped together.
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_kayit-alindi")),
             std::optional<QString>(QStringLiteral("W")));
    QCOMPARE(p.provider->getReceiptTemplate(QStringLiteral("appointment_kayit-alindi")),
             std::optional<QString>(QStringLiteral("R")));
    // The page's copy matches the database, not the editor.
    QCOMPARE(p.page->templates()->texts(QStringLiteral("kayit-alindi")), (QStringList{"W", "R"}));
    // The editor keeps what was typed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(p.input(dialog, "whatsappTemplateInput")->toPlainText(), QStringLiteral("W2"));
    QCOMPARE(p.input(dialog, "receiptTemplateInput")->toPlainText(), QStringLiteral("R2"));
    // The receipt printed now is the stored one.
    p.platform.save.answer = std::nullopt;
    childNamed<QPushButton>(dialog, "printReceiptButton")->click();
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(p.platform.print.jobs.value(0).pdf);
    QVERIFY(pdf.ok());
    // The printed receipt uses the stored "R", not the typed "R2".
    QVERIFY(pdf.lines().contains(QStringLiteral("R")));
#endif
    dialog->close();
}

void TestAppointmentDialogs::whatsappLink_data() {
    // Empty means no WhatsApp template is stored.
    QTest::addColumn<QString>("text"); // the stored message text of "kayit-alindi"
    QTest::addColumn<QString>("phone");
    // The link opener's answer to whether it can open the link.
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<QString>("link"); // empty: nothing opened
    // Every placeholder is filled from the appointment: name, 20.12.2026, 14:30, "45 dk", fee 1500
    // and the custom field's Mavi.
    QTest::newRow("filled text")
        << "Sayın {musteri_adi}, randevunuz {randevu_tarihi} {randevu_saati} ({tahmini_sure}), "
           "ücret {ucret} TL. {Renk}"
        << "+90 532 111 22 33" << true
        << "https://wa.me/905321112233?text=Say%C4%B1n%20%C3%87a%C4%9Fr%C4%B1%20I%C5%9F%C4%B1k"
           "%2C%20randevunuz%2020.12.2026%2014%3A30%20(45%20dk)%2C%20%C3%BCcret%201500%20TL.%20"
           "Mavi";
    // A leading 0 gives the same 90-prefixed digits as "+90".
    QTest::newRow("nothing stored: the empty text")
        << ""
        << "0532 111 22 33" << true << "https://wa.me/905321112233?text=";
    // No phone number gives no digits in the link, yet it is still opened.
    QTest::newRow("no number: a link without digits")
        << "{islem}"
        << "" << true << "https://wa.me/?text=Ekran%20de%C4%9Fi%C5%9Fimi";
    // When the link cannot be opened nothing opens and an error is shown.
    QTest::newRow("cannot open") << "x"
                                 << "+90 532 111 22 33" << false << "";
}

void TestAppointmentDialogs::whatsappLink() {
    QFETCH(QString, text);
    QFETCH(QString, phone);
    QFETCH(bool, canOpen);
    QFETCH(QString, link);
    Page p;
    p.provider->addAppointmentFormField(field("renk", {.name = "Renk"}));
    // The "nothing stored" row leaves the template absent rather than stored empty.
    if (!text.isEmpty())
        p.provider->setWhatsappTemplate(QStringLiteral("appointment_kayit-alindi"), text);
    Appointment a = shownAppointment();
    a.phone = phone;
    a.extraFields.setText(QStringLiteral("renk"), QStringLiteral("Mavi"));
    p.provider->addAppointment(a);
    p.openLoaded();
    p.platform.links.canOpenAnswer = canOpen;
    AppointmentDetailDialog* dialog = p.openDetail(a.id);
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(dialog, "whatsappSendButton")->click();
    // Whether the link can be opened is asked once on every row.
    QCOMPARE(p.platform.links.asked.size(), 1);
    if (link.isEmpty()) {
        QCOMPARE(p.platform.links.opened.size(), 0);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("WhatsApp açılamadı"));
    } else {
        QCOMPARE(p.platform.links.opened.size(), 1);
        // FullyEncoded so the comparison is on the percent-encoded text.
        QCOMPARE(p.platform.links.opened.first().toString(QUrl::FullyEncoded), link);
        QCOMPARE(MessageBar::lastMessage().text, QString());
    }
    dialog->close();
}

void TestAppointmentDialogs::receiptThroughThePage_data() {
    QTest::addColumn<QString>("text"); // the stored receipt text of "tamamlandi"
    QTest::addColumn<QStringList>("body");
    // The blank line in the template gives no line of text in the PDF.
    QTest::newRow("heading, lines and a gap")
        << "RANDEVU FİŞİ\n{musteri_adi}\n\nTarih: {randevu_tarihi} {randevu_saati}"
        << QStringList{"RANDEVU FİŞİ", "Çağrı Işık", "Tarih: 20.12.2026 14:30"};
    // With no receipt template the body is a single placeholder line.
    QTest::newRow("nothing stored") << "" << QStringList{"(içerik yok)"};
}

// "Fiş Yazdır": the print dialog gets the roll receipt, then the save dialog the same bytes
// as "randevu_fis_" + id + ".pdf".
void TestAppointmentDialogs::receiptThroughThePage() {
    QFETCH(QString, text);
    QFETCH(QStringList, body);
    Page p;
    // The last argument, 58, is the roll width the printed page size is checked against.
    p.provider->updateCompanyInfo(
        company(QStringLiteral("Öztürk Teknik"), QStringLiteral("0212 555 44 33"), QString(), 58));
    // Stored only on the first row, so the second prints with no template.
    if (!text.isEmpty())
        p.provider->setReceiptTemplate(QStringLiteral("appointment_tamamlandi"), text);
    Appointment a = shownAppointment();
    a.status = QStringLiteral("tamamlandi");
    p.provider->addAppointment(a);
    p.openLoaded();
    AppointmentDetailDialog* dialog = p.openDetail(a.id);
    // A path under the test folder; writeContent makes the save dialog write the bytes there.
    p.platform.save.answer = p.tmp.root() + QStringLiteral("/fis.pdf");
    p.platform.save.writeContent = true;
    auto* button = childNamed<QPushButton>(dialog, "printReceiptButton");
    // A second press while the print or the save dialog is open prints nothing more.
    QList<bool> enabledWhileOpen;
    // Both hooks record the button's state while their dialog is open.
    p.platform.print.whileOpen = [&](const PrintJob&) { enabledWhileOpen << button->isEnabled(); };
    p.platform.save.whileOpen = [&](const SaveRequest&) {
        enabledWhileOpen << button->isEnabled();
    };
    MessageBar::clearLastMessage();
    button->click();
    // Disabled during both the print and the save dialog, and enabled again afterwards.
    QCOMPARE(enabledWhileOpen, (QList<bool>{false, false}));
    QVERIFY(button->isEnabled());

    QCOMPARE(p.platform.print.jobs.size(), 1);
    const PrintJob printed = p.platform.print.jobs.first();
    // The page width in millimetres follows the company's roll width.
    QCOMPARE(qRound(printed.pageSizeMm.width()), 58);
    QCOMPARE(p.platform.save.requests.size(), 1);
    const SaveRequest shared = p.platform.save.requests.first();
    // "randevu_fis_" plus the appointment id plus ".pdf".
    QCOMPARE(shared.suggestedName, QStringLiteral("randevu_fis_1765000000000.pdf"));
    // The save request carries the same bytes that were printed, and the file written holds them
    // too.
    QCOMPARE(shared.bytes.value_or(QByteArray()), printed.pdf);
    QFile saved(p.tmp.root() + QStringLiteral("/fis.pdf"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), printed.pdf);
    QCOMPARE(MessageBar::lastMessage().text, QString());
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(printed.pdf);
    QVERIFY(pdf.ok());
    const QStringList header{"Öztürk Teknik", "0212 555 44 33"};
    // Company name and phone on top, the template body next, and the closing line last.
    QCOMPARE(pdf.lines(), header + body + QStringList{"BİLGİ FİŞİDİR"});
    if (!text.isEmpty()) {
        const auto* heading = pdf.box(QStringLiteral("RANDEVU"));
        const auto* line = pdf.box(QStringLiteral("Tarih:"));
        QVERIFY(heading && line);
        // The first template line is drawn larger: its box is more than 1.2 times the date line's
        // height.
        QVERIFY(heading->boundingBox().height() > line->boundingBox().height() * 1.2);
    }
#endif
    dialog->close();
}

// Keyboard only: Enter presses the focused button and no other (never the template box's
// save), a chip chosen from the keyboard keeps the focus after the dialog redraws, Enter on a
// focused "İptal" of the edit dialog cancels, and Esc closes.
void TestAppointmentDialogs::keyboardInTheDetailDialog() {
    Page p;
    Appointment a = shownAppointment();
    a.status = QStringLiteral("ertelendi");
    p.provider->addAppointment(a);
    p.openLoaded();
    QPointer<AppointmentDetailDialog> dialog = p.openDetail(a.id);
    QTRY_VERIFY(dialog->isVisible());
    // The dialog must be the active window before it can hold the focus.
    QApplication::setActiveWindow(dialog);
    auto focused = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    };
    // Presses Tab at most 30 times until the named widget has the focus; false if it never gets
    // there.
    auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 30 && focused() != name; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return focused() == name;
    };
    // The dialog opens with the focus on the pencil button.
    QTRY_COMPARE(focused(), QStringLiteral("detailEditButton"));
    // Typed into the box and not saved.
    p.input(dialog, "whatsappTemplateInput")->setPlainText(QStringLiteral("yazılan"));

    // Each action keeps the focus once it ran, so a second Enter does not press the next one.
    QVERIFY(tabTo(QStringLiteral("whatsappSendButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Exactly one link opens, and the unsaved template is not stored.
    QCOMPARE(p.platform.links.opened.size(), 1);
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_ertelendi")),
             std::nullopt);
    QCOMPARE(focused(), QStringLiteral("whatsappSendButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("printReceiptButton"));
    p.platform.save.answer = std::nullopt;
    // Space presses the print button; one job, and the save dialog cancelled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(p.platform.print.jobs.size(), 1);
    QCOMPARE(focused(), QStringLiteral("printReceiptButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    p.platform.confirmer.answer = false;
    // The confirmer declines, so the appointment stays and the focus stays on the delete button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(p.platform.confirmer.asked.size(), 1);
    QCOMPARE(focused(), QStringLiteral("deleteRecordButton"));
    QCOMPARE(p.provider->appointments().size(), 1);

    QVERIFY(tabTo(QStringLiteral("statusChip_tamamlandi")));
    // Key_Enter, the keypad key, works on a chip the same way Return does on a button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(storedAppointment(a.id).status, QStringLiteral("tamamlandi"));
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_tamamlandi"));
    QCOMPARE(focused(), QStringLiteral("statusChip_tamamlandi"));
    // Space on the next chip: the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("statusChip_iptal-edildi"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_iptal-edildi"));
    QCOMPARE(focused(), QStringLiteral("statusChip_iptal-edildi"));
    // Neither chip stored the typed template text.
    QCOMPARE(p.provider->getWhatsappTemplate(QStringLiteral("appointment_ertelendi")),
             std::nullopt);

    // Enter on the pencil opens the edit dialog; Enter on its "İptal" closes it unsaved.
    QVERIFY(tabTo(QStringLiteral("detailEditButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The edit dialog is a child of the detail dialog.
    QPointer<AppointmentEditDialog> edit = dialog->findChild<AppointmentEditDialog*>();
    QVERIFY(edit);
    QTRY_VERIFY(edit->isVisible());
    QApplication::setActiveWindow(edit);
    // The edit dialog opens with the focus on the name input.
    QTRY_COMPARE(focused(), QStringLiteral("editNameInput"));
    // The typed suffix is thrown away by the cancel.
    typeText(QApplication::focusWidget(), QStringLiteral(" Bey"));
    QVERIFY(tabTo(QStringLiteral("editCancelButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!edit);
    QCOMPARE(storedAppointment(a.id).customerName, a.customerName);

    // The detail dialog becomes active again, so Esc goes to it.
    QApplication::setActiveWindow(dialog);
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
}

void TestAppointmentDialogs::shopWindows_data() {
    QTest::addColumn<QSize>("window");
    // Both sizes run the same checks, the smaller one being the tighter.
    QTest::newRow("1366×768") << QSize(1366, 768);
    QTest::newRow("1024×768") << QSize(1024, 768);
}

// A shop with staff and six custom fields on a small screen: the three actions show their
// whole texts, the edit dialog fits the window and Tab runs through its inputs in the order
// they are read. Pictures of both dialogs go to the test artefacts.
void TestAppointmentDialogs::shopWindows() {
    QFETCH(QSize, window);
    Page p;
    p.provider->addPersonnel(staff("p1", "Ahmet"));
    p.provider->addPersonnel(staff("p2", "Zeynep"));
    p.provider->addAppointmentFormField(field("renk", {.name = "Renk"}));
    // Six custom fields of different types, one of them required, to fill the edit dialog.
    p.provider->addAppointmentFormField(field("adet", {.name = "Cihaz Adedi", .type = "number"}));
    p.provider->addAppointmentFormField(
        field("adres2", {.name = "Servis Adresi", .type = "textarea"}));
    p.provider->addAppointmentFormField(
        field("marka", {.name = "Marka", .type = "dropdown", .options = QStringList{"A", "B"}}));
    p.provider->addAppointmentFormField(
        field("model", {.name = "Model",
                        .type = "dropdown",
                        .parent = QStringLiteral("marka"),
                        .dependent = OptionMap{{"A", {"A1", "A2"}}, {"B", {"B1"}}}}));
    p.provider->addAppointmentFormField(
        field("yetkili", {.name = "Yetkili Kişi", .required = true}));
    p.provider->setWhatsappTemplate(QStringLiteral("appointment_kayit-alindi"),
                                    QStringLiteral("Sayın {musteri_adi}, randevunuz "
                                                   "{randevu_tarihi} {randevu_saati}."));
    Appointment a = shownAppointment();
    a.extraFields.setText(QStringLiteral("renk"), QStringLiteral("Siyah"));
    a.extraFields.setText(QStringLiteral("adet"), QStringLiteral("2"));
    a.extraFields.setText(QStringLiteral("adres2"), QStringLiteral("Moda Cad. 12 Kadıköy"));
    a.extraFields.setText(QStringLiteral("marka"), QStringLiteral("A"));
    a.extraFields.setText(QStringLiteral("model"), QStringLiteral("A2"));
    a.extraFields.setText(QStringLiteral("yetkili"), QStringLiteral("Ali Uçar"));
    p.provider->addAppointment(a);
    p.openLoaded(window);
    AppointmentDetailDialog* detail = p.openDetail(a.id);
    QTRY_VERIFY(detail->isVisible());
    // The detail dialog fits inside the window in both directions.
    QVERIFY(detail->height() <= window.height());
    QVERIFY(detail->width() <= window.width());
    for (const char* name : {"whatsappSendButton", "printReceiptButton", "deleteRecordButton"}) {
        auto* button = childNamed<QPushButton>(detail, name);
        // The width its icon, text and padding ask for.
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(name)
                                .arg(button->width())
                                .arg(button->sizeHint().width())));
    }
    QCoreApplication::processEvents(); // the scroll bars settle
    // Gives "1366x768" or "1024x768" for the picture names.
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    // SELVANO_TEST_ARTIFACTS is a string literal macro, joined with the file name at compile time;
    // its folder is created first.
    QVERIFY(QDir().mkpath(QStringLiteral(SELVANO_TEST_ARTIFACTS)));
    QVERIFY(detail->grab().save(QStringLiteral(SELVANO_TEST_ARTIFACTS "/appointment_detail_") +
                                size + QStringLiteral(".png")));
    // The scroll area's inner widget is grabbed whole, so the picture shows the content beyond the
    // visible part.
    QVERIFY(childNamed<QScrollArea>(detail, "detailBody")
                ->widget()
                ->grab()
                .save(QStringLiteral(SELVANO_TEST_ARTIFACTS "/appointment_detail_body_") + size +
                      QStringLiteral(".png")));

    QPointer<AppointmentEditDialog> edit = p.openEdit(detail);
    QTRY_VERIFY(edit->isVisible());
    // Only the height is checked here.
    QVERIFY(edit->height() <= window.height());
    QApplication::setActiveWindow(edit);
    // The dialog opens in its first input.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("editNameInput"));
    QStringList order{QApplication::focusWidget()->objectName()};
    // 17 Tabs from the name input give the 18 names below; the last is the save button.
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"editNameInput", "editPhoneInput", "editIssueInput",
                                 "editDateButton", "editTimeButton", "editDurationInput",
                                 "editFeeInput", "editPartPriceInput", "editPersonnelInput",
                                 "editNotesInput", "customField_renk", "customField_adet",
                                 "customField_adres2", "customField_marka", "customField_model",
                                 "customField_yetkili", "editCancelButton", "editSaveButton"}));
    QCoreApplication::processEvents(); // the scroll bars settle
    QVERIFY(edit->grab().save(QStringLiteral(SELVANO_TEST_ARTIFACTS "/appointment_edit_") + size +
                              QStringLiteral(".png")));
    edit->close();
    detail->close();
}

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestAppointmentDialogs)
#include "test_appointment_dialogs.moc"
