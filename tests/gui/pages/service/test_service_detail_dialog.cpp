/*
 * Tests ServiceDetailDialog end to end. Each test seeds the fixture's provider with a job from
 * shownJob, opens the dialog over the fixture's window and presses its widgets, found by object
 * name. It then checks the provider, the database, what the fake platform recorded (prints, save
 * requests, opened links, confirm questions) and the last MessageBar text. init rebuilds the
 * window with a "garanti" custom form field before every test, and cleanup tears it down. Failure
 * paths are forced by dropping or corrupting database tables after the dialog is open. Each
 * data-driven test has a _data method that adds columns and rows, and a body that fetches them.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/service/service_detail_dialog.h"
#include "test_support.h"
#include "utils/app_error.h"
#include "widgets/chip.h"
#include "widgets/dialog_opening.h"
#include "widgets/message_bar.h"
#include "widgets/template_editor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#ifdef SELVANO_HAVE_POPPLER
#include <poppler-qt6.h>
#endif

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// The job the dialog shows.
Device shownJob(const QString& id, const QString& phone = QStringLiteral("+90 532 111 22 33")) {
    // Other tests rely on these values. repairPrice=1500 gives the "Ücret=1500" row and the
    // {ucret} value, and garanti=Var fills the {Garanti} placeholder. The default phone becomes
    // the digits 905321112233 in the WhatsApp link.
    return job(id, QStringLiteral("Çağrı Işık"), QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
               {.phone = phone,
                .issue = QStringLiteral("Ekran kırık"),
                .status = QStringLiteral("servise-alindi"),
                .extra = extras(QStringLiteral("repairPrice=1500;garanti=Var"))});
}

} // namespace

// WindowFixture is inherited privately. It supplies m_window, m_provider and m_platform (the fake
// confirmer, print, save and link services) and the set-up and tear-down helpers used in init and
// cleanup.
class TestServiceDetailDialog : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    // Qt's standard-path test mode sends the data paths to a test location before any test opens
    // the database. The fresh AppProvider in chipStoresStatusAtOnce then reads that same store.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void rows_data();
    void rows();
    void chipStoresStatusAtOnce_data();
    void chipStoresStatusAtOnce();
    void failedStatusSaveShowsNothing();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void failedDeleteKeepsDialog();
    void receiptPrintedThenShared_data();
    void receiptPrintedThenShared();
    void receiptFailureIsShown_data();
    void receiptFailureIsShown();
    void whatsappSend_data();
    void whatsappSend();
    void whatsappWithUnreadableTemplateSaysSo();
    void templateEditorAppendsAndSaves();
    void templateBoxesOpenWithTheTextsInUse_data();
    void templateBoxesOpenWithTheTextsInUse();
    void unreadableTemplateIsNotWrittenOver();
    void editIconClosesThenEdits();
    void clickOutsideCloses();
    void saveKeepsScrollPosition_data();
    void saveKeepsScrollPosition();

private:
};

void TestServiceDetailDialog::init() {
    // A fixed 1000x800 window; saveKeepsScrollPosition later shrinks it to make the body scroll.
    setUpWindow(QSize(1000, 800));
    // Every test starts with this custom field; rows removes it and builds its own form from the
    // row's fields column.
    m_provider->addServiceFormField(field(QStringLiteral("garanti"), QStringLiteral("Garanti")));
    m_window->show();
}

void TestServiceDetailDialog::cleanup() {
    tearDownWindow();
}

void TestServiceDetailDialog::rows_data() {
    // Each entry is a key=value pair. The value is everything after the first "=", so "bos=" sets
    // an empty value.
    QTest::addColumn<QStringList>("extra");  // key=value pairs over the job's own
    QTest::addColumn<QStringList>("fields"); // id:name of the form's custom fields
    // Each entry is one shown row as "label=value", in the order the dialog lists them.
    QTest::addColumn<QStringList>("expected");
    const QStringList fixed{"İsim Soyisim=Çağrı Işık", "Telefon=+90 532 111 22 33",
                            "Arıza=Ekran kırık"};
    // The job's garanti extra is removed in rows, so only the fixed rows remain, plus Ücret from
    // repairPrice and the date row.
    QTest::newRow("missing extras leave no row")
        << QStringList{} << QStringList{} << fixed + QStringList{"Ücret=1500", "Tarih=05.03.2026"};
    // Staff goes before the price row and the part cost (Gider) after it, so extras are placed by
    // kind, not appended in the order set.
    QTest::newRow("staff and costs")
        << QStringList{"personel=Ahmet", "partPrice=250"} << QStringList{}
        << fixed + QStringList{"Personel=Ahmet", "Ücret=1500", "Gider=250", "Tarih=05.03.2026"};
    QTest::newRow("custom field after the fixed rows")
        << QStringList{} << QStringList{"garanti:Garanti"}
        << fixed + QStringList{"Ücret=1500", "Tarih=05.03.2026", "Garanti=Var"};
    // "bos" is stored but empty and "yok" is never stored, so neither custom field produces a row.
    QTest::newRow("empty or absent custom values give no row")
        << QStringList{"bos="} << QStringList{"bos:Boş", "yok:Yok"}
        << fixed + QStringList{"Ücret=1500", "Tarih=05.03.2026"};
    // A custom field whose label equals a fixed row's label replaces that row's value in place,
    // and does not add a second Telefon row.
    QTest::newRow("custom field named like a fixed row takes its place")
        << QStringList{"tel2=0212 000"} << QStringList{"tel2:Telefon"}
        << QStringList{"İsim Soyisim=Çağrı Işık", "Telefon=0212 000", "Arıza=Ekran kırık",
                       "Ücret=1500", "Tarih=05.03.2026"};
}

void TestServiceDetailDialog::rows() {
    QFETCH(QStringList, extra);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, expected);
    Device d = shownJob(QStringLiteral("1"));
    // Drops the job's garanti value so the row's extras and fields alone decide which custom rows
    // appear.
    d.extraFields.remove(QStringLiteral("garanti"));
    for (const QString& pair : extra)
        d.extraFields.setText(pair.section('=', 0, 0), pair.section('=', 1));
    // Gives the job its garanti value back only for the row that declares that field.
    if (fields.contains(QStringLiteral("garanti:Garanti")))
        d.extraFields.setText(QStringLiteral("garanti"), QStringLiteral("Var"));
    // The form as the provider holds it.
    m_provider->removeServiceFormField(QStringLiteral("garanti"));
    for (const QString& f : fields)
        m_provider->addServiceFormField(field(f.section(':', 0, 0), f.section(':', 1)));
    m_provider->addDevice(d);

    // Built on the stack and never shown, because the rows only need to be read, not clicked.
    ServiceDetailDialog dialog(*m_provider, d, m_window.get());
    QCOMPARE(shownDetailRows(&dialog), expected);
}

void TestServiceDetailDialog::chipStoresStatusAtOnce_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    // The title column is the template editor's heading for the clicked status, so it proves the
    // editor switched to that status.
    QTest::newRow("to parca-bekliyor") << "parca-bekliyor"
                                       << "Şablonlar (Parça Bekliyor)";
    QTest::newRow("to tamamlandi") << "tamamlandi"
                                   << "Şablonlar (Tamamlandı)";
    // Clicking the chip that is already checked still stores the same status, with no question.
    QTest::newRow("the selected one again") << "servise-alindi"
                                            << "Şablonlar (Hizmete Alındı)";
}

void TestServiceDetailDialog::chipStoresStatusAtOnce() {
    QFETCH(QString, key);
    QFETCH(QString, title);
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    // A distinct stored WhatsApp text per status lets the editor check below tell which status the
    // editor was rebuilt for.
    m_provider->setWhatsappTemplate(key, QStringLiteral("metin ") + key);
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    // The dialog opens with the chip of the job's own status checked.
    QCOMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_servise-alindi"));

    auto* chip = dialog->findChild<Chip*>(QStringLiteral("statusChip_") + key);
    QVERIFY(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    // Stored before the event loop runs again, with nothing asked.
    QCOMPARE(m_provider->devices().value(0).status, key);
    QCOMPARE(m_platform->confirmer.asked.size(), 0);
    {
        // A second provider loaded from the database proves the status was written through, not
        // only changed in memory.
        AppProvider fresh; // what the database holds
        fresh.loadAllData();
        QCOMPARE(fresh.devices().value(0).status, key);
    }
    // QTRY because the chip state and the template editor are updated after the event loop runs.
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_") + key);
    QTRY_COMPARE(dialog->findChild<QLabel*>(QStringLiteral("templateEditorTitle"))->text(), title);
    QCOMPARE(
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsappTemplateInput"))->toPlainText(),
        QStringLiteral("metin ") + key);
    // A successful status change shows no message.
    QCOMPARE(MessageBar::lastMessage().text, QString());
    dialog->close();
}

void TestServiceDetailDialog::failedStatusSaveShowsNothing() {
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    // Dropping the table after the dialog is open makes only the save fail, not the loading.
    AppDatabase::instance().database().exec("DROP TABLE devices");
    LogCapture log;
    QTest::mouseClick(dialog->findChild<Chip*>(QStringLiteral("statusChip_tamamlandi")),
                      Qt::LeftButton);
    // The failure is reported only through the log, with this prefix.
    QVERIFY(!log.startingWith(QStringLiteral("Error saving device status: ")).isEmpty());
    // The checked chip returns to the stored status.
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_servise-alindi"));
    QVERIFY(dialog->isVisible());
    // No message is shown for a failed status save.
    QCOMPARE(MessageBar::lastMessage().text, QString());
    dialog->close();
}

void TestServiceDetailDialog::deleteAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Vazgeç keeps the job") << false;
    QTest::newRow("Sil deletes and closes") << true;
}

void TestServiceDetailDialog::deleteAsksFirst() {
    QFETCH(bool, answer);
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    // A second job proves the delete removes only the shown one.
    m_provider->addDevice(shownJob(QStringLiteral("8")));
    m_platform->confirmer.answer = answer;
    // QPointer because the dialog deletes itself when the delete is confirmed.
    QPointer<ServiceDetailDialog> dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("deleteRecordButton")),
                      Qt::LeftButton);

    QCOMPARE(m_platform->confirmer.asked.size(), 1);
    const ConfirmOptions question = m_platform->confirmer.asked.first();
    QCOMPARE(question.title, QStringLiteral("Kaydı Sil"));
    QCOMPARE(question.message,
             QStringLiteral("Bu servis kaydını silmek istediğinize emin misiniz?"));
    QCOMPARE(question.cancelText, QStringLiteral("Vazgeç"));
    QCOMPARE(question.confirmText, QStringLiteral("Sil"));
    // An invalid colour means no colour was passed in the options, so the button is drawn plainly.
    QVERIFY(!question.confirmColor.isValid()); // a plain button on this page

    QStringList ids;
    for (const auto& d : m_provider->devices())
        ids << d.id;
    // Sorted because the provider's device order is not what is checked here.
    ids.sort();
    const QStringList expectedIds = answer ? QStringList{"8"} : QStringList{"7", "8"};
    QCOMPARE(ids, expectedIds);
    if (answer)
        QTRY_VERIFY(dialog.isNull()); // closed and gone
    else
        QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(MessageBar::lastMessage().text, QString());
    if (dialog)
        dialog->close();
}

void TestServiceDetailDialog::failedDeleteKeepsDialog() {
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    AppDatabase::instance().database().exec("DROP TABLE devices");
    // The failure asks again; "Vazgeç" then leaves the dialog as it was.
    m_platform->confirmer.queued = {true};
    m_platform->confirmer.answer = false;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("deleteRecordButton")),
                      Qt::LeftButton);
    // One question before the delete and one after its failure.
    QCOMPARE(m_platform->confirmer.asked.size(), 2);
    QVERIFY(MessageBar::lastMessage().text.startsWith(
        QStringLiteral("Kayıt silinirken hata oluştu: ")));
    // Runs pending events so a deferred close would already have taken effect.
    QTest::qWait(0);
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestServiceDetailDialog::receiptPrintedThenShared_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("body");
    // The stored template's {musteri_adi} is replaced with the customer name, and each line of the
    // template becomes one line of the PDF text.
    QTest::newRow("stored template")
        << "1700000000000" << std::optional<QString>("SERVİS FİŞİ\n{musteri_adi}")
        << "servis_fis_1700000000000.pdf" << QStringList{"SERVİS FİŞİ", "Çağrı Işık"};
    // Path separators are removed from the id but the dots stay. In the C++ literal, "../12\\34"
    // is ../12 followed by one backslash and 34, and it becomes the file name part "..1234".
    QTest::newRow("default text, separators out of the name")
        << "../12\\34" << std::optional<QString>() << "servis_fis_..1234.pdf"
        << QStringList{"Çağrı Işık cihazınız için fiş bilgisi."};
}

void TestServiceDetailDialog::receiptPrintedThenShared() {
    QFETCH(QString, id);
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, fileName);
    QFETCH(QStringList, body);
    CompanyInfo info;
    info.name = QStringLiteral("Öztürk Teknik");
    // The receipt width in millimetres sets the page width checked below as 58 after rounding.
    info.receiptWidthMm = 58;
    m_provider->updateCompanyInfo(info);
    m_provider->addDevice(shownJob(id));
    if (stored)
        m_provider->setReceiptTemplate(QStringLiteral("servise-alindi"), *stored);
    // The print dialog records the job and answers nothing, as a cancel does.
    auto* dialog =
        showDetailWindow(new ServiceDetailDialog(*m_provider, shownJob(id), m_window.get()));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("printReceiptButton")),
                      Qt::LeftButton);

    // Exactly one print job, even though the fake dialog cancels it.
    QCOMPARE(m_platform->print.jobs.size(), 1);
    const PrintJob printed = m_platform->print.jobs.first();
    QCOMPARE(printed.jobName, QStringLiteral("Document"));
    QVERIFY(!printed.pdf.isEmpty());
    QVERIFY(printed.paint);
    QCOMPARE(qRound(printed.pageSizeMm.width()), 58);
    QCOMPARE(m_platform->save.requests.size(), 1);
    const SaveRequest shared = m_platform->save.requests.first();
    QCOMPARE(shared.suggestedName, fileName);
    // The PDF offered to the save dialog is the same bytes that were printed; value_or turns a
    // missing payload into an empty array, so the compare fails.
    QCOMPARE(shared.bytes.value_or(QByteArray()), printed.pdf);
#ifdef SELVANO_HAVE_POPPLER
    auto doc = Poppler::Document::loadFromData(printed.pdf);
    QVERIFY(doc && doc->numPages() == 1);
    QStringList lines;
    // Empty and whitespace-only lines of the extracted text are skipped so only the printed lines
    // are compared.
    for (const QString& l : doc->page(0)->text(QRectF()).split('\n'))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    // The company name heads the receipt and "BİLGİ FİŞİDİR" closes it, around the template body.
    QCOMPARE(lines, QStringList{"Öztürk Teknik"} + body + QStringList{"BİLGİ FİŞİDİR"});
#endif
    QCOMPARE(MessageBar::lastMessage().text, QString());
    dialog->close();
}

// A receipt that cannot be made or handed on says so, like every other print button.
void TestServiceDetailDialog::receiptFailureIsShown_data() {
    QTest::addColumn<bool>("unreadableTemplate");
    // A failing save still follows one finished print; an unreadable template stops before
    // anything is printed.
    QTest::addColumn<int>("printJobs");
    QTest::newRow("save dialog fails") << false << 1;
    QTest::newRow("template unreadable") << true << 0;
}

void TestServiceDetailDialog::receiptFailureIsShown() {
    QFETCH(bool, unreadableTemplate);
    QFETCH(int, printJobs);
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    if (unreadableTemplate)
        AppDatabase::instance().database().exec("DROP TABLE templates");
    else
        m_platform->save.whileOpen = [](const SaveRequest&) {
            throw AppError(QStringLiteral("disk dolu"));
        };
    // Cleared so a message left over from earlier cannot satisfy the check.
    MessageBar::clearLastMessage();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("printReceiptButton")),
                      Qt::LeftButton);
    QCOMPARE(m_platform->print.jobs.size(), printJobs);
    const QString shown = MessageBar::lastMessage().text;
    // QVERIFY2 prints the shown text when the prefix check fails.
    QVERIFY2(shown.startsWith(QStringLiteral("Yazdırma hatası: ")), qPrintable(shown));
    // Only the save case checks the full text; the database error's own wording is not fixed by
    // this test.
    if (!unreadableTemplate)
        QCOMPARE(shown, QStringLiteral("Yazdırma hatası: disk dolu"));
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestServiceDetailDialog::whatsappSend_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<std::optional<QString>>("stored");
    // The answer the fake link opener gives when asked to open the URL.
    QTest::addColumn<bool>("openAnswer");
    QTest::addColumn<QString>("link");
    // The expected last MessageBar text; empty means nothing is shown.
    QTest::addColumn<QString>("message");
    // With nothing stored, the default text is sent, with the customer name filled in and the
    // whole text percent-encoded as UTF-8. The phone keeps only its digits, 905321112233.
    QTest::newRow("default text") << "+90 532 111 22 33" << std::optional<QString>() << true
                                  << "https://wa.me/905321112233?text=%C3%87a%C4%9Fr%C4%B1%20I%"
                                     "C5%9F%C4%B1k%20cihaz%C4%B1n%C4%B1z%20hakk%C4%B1nda%20bilgi."
                                  << "";
    // An empty stored text is sent as empty, not replaced by the default. The digits 0532111 go
    // into the link as they stand.
    QTest::newRow("stored empty text")
        << "0532 111" << std::optional<QString>("") << true << "https://wa.me/0532111?text="
        << "";
    // The 10 digits 5321112233 get 90 in front. {ucret} becomes 1500 and {Garanti} becomes Var,
    // and the "&" is encoded as %26. The opener refuses, so the failure message is shown.
    QTest::newRow("stored text, not opened")
        << "5321112233" << std::optional<QString>("{ucret} TL & {Garanti}") << false
        << "https://wa.me/905321112233?text=1500%20TL%20%26%20Var"
        << "WhatsApp açılamadı";
    // A phone with no digits opens no link and only shows the message.
    QTest::newRow("no digits") << "yok" << std::optional<QString>() << true << ""
                               << "Telefon numarası bulunamadı";
}

void TestServiceDetailDialog::whatsappSend() {
    QFETCH(QString, phone);
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, openAnswer);
    QFETCH(QString, link);
    QFETCH(QString, message);
    m_provider->addDevice(shownJob(QStringLiteral("7"), phone));
    if (stored)
        m_provider->setWhatsappTemplate(QStringLiteral("servise-alindi"), *stored);
    m_platform->links.openAnswer = openAnswer;
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7"), phone), m_window.get()));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("whatsappSendButton")),
                      Qt::LeftButton);
    QStringList opened;
    for (const QUrl& url : m_platform->links.opened)
        opened << QString::fromLatin1(url.toEncoded());
    QCOMPARE(opened, link.isEmpty() ? QStringList() : QStringList{link});
    QCOMPARE(m_platform->links.asked.size(), 0); // no can-open test on this page
    QCOMPARE(MessageBar::lastMessage().text, message);
    dialog->close();
}

// A message whose template cannot be read opens no link and says so, as on the other pages.
void TestServiceDetailDialog::whatsappWithUnreadableTemplateSaysSo() {
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    // Dropped after the dialog is open, so only the send path meets the unreadable template.
    AppDatabase::instance().database().exec("DROP TABLE templates");
    MessageBar::clearLastMessage();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("whatsappSendButton")),
                      Qt::LeftButton);
    QVERIFY(m_platform->links.opened.isEmpty());
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("WhatsApp açılamadı"));
    dialog->close();
}

void TestServiceDetailDialog::templateEditorAppendsAndSaves() {
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    QPointer<QPlainTextEdit> whatsapp =
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsappTemplateInput"));
    auto* receipt = dialog->findChild<QPlainTextEdit*>(QStringLiteral("receiptTemplateInput"));
    QVERIFY(whatsapp && receipt);
    // Nothing stored: the defaults, as the job's messages and receipts use them.
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("{musteri_adi} cihazınız hakkında bilgi."));
    QCOMPARE(receipt->toPlainText(), QStringLiteral("{musteri_adi} cihazınız için fiş bilgisi."));
    // Emptied so the chip click later leaves exactly the chip's placeholder in the receipt box.
    receipt->clear();

    // The chips: the fixed ones with a chip, then the custom field.
    QStringList chips;
    // Chips are numbered from 0; the loop stops at the first index with no chip.
    for (int i = 0;; ++i) {
        auto* chip =
            dialog->findChild<Chip*>(QStringLiteral("receiptTemplateInput_chip_%1").arg(i));
        if (!chip)
            break;
        chips << chip->text();
    }
    // Fixed placeholders come first, then one per custom field, named after the field's label.
    QCOMPARE(chips, (QStringList{"{musteri_adi}", "{telefon}", "{aciklama}", "{ucret}", "{gider}",
                                 "{tarih}", "{Garanti}"}));

    whatsapp->setPlainText(QStringLiteral("Merhaba  hoşça kalın"));
    QTextCursor cursor = whatsapp->textCursor();
    // Position 8 is between the two blanks, yet the chip text lands at the end. The check after
    // the click shows the chip appends rather than inserting at the cursor.
    cursor.setPosition(8); // between the two blanks
    whatsapp->setTextCursor(cursor);
    whatsapp->setFocus();
    QTest::mouseClick(dialog->findChild<Chip*>(QStringLiteral("whatsappTemplateInput_chip_0")),
                      Qt::LeftButton);
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("Merhaba  hoşça kalın{musteri_adi}"));
    // The cursor is left after the inserted placeholder, at the end of the text.
    QCOMPARE(whatsapp->textCursor().position(), int(whatsapp->toPlainText().size()));
    // Index 6 is the custom field's chip, {Garanti}, by the order checked above.
    QTest::mouseClick(dialog->findChild<Chip*>(QStringLiteral("receiptTemplateInput_chip_6")),
                      Qt::LeftButton);
    QCOMPARE(receipt->toPlainText(), QStringLiteral("{Garanti}"));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("templateSaveButton")),
                      Qt::LeftButton);
    // value_or("-") makes a missing template fail the compare visibly instead of matching an empty
    // text.
    QCOMPARE(m_provider->getWhatsappTemplate(QStringLiteral("servise-alindi")).value_or("-"),
             QStringLiteral("Merhaba  hoşça kalın{musteri_adi}"));
    QCOMPARE(m_provider->getReceiptTemplate(QStringLiteral("servise-alindi")).value_or("-"),
             QStringLiteral("{Garanti}"));
    // This is the message shown after a successful save.
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şablonlar kaydedildi"));
    // The rebuilt editor reads the stored texts back.
    QTRY_VERIFY(whatsapp.isNull());
    auto* reloaded = dialog->findChild<QPlainTextEdit*>(QStringLiteral("receiptTemplateInput"));
    QVERIFY(reloaded);
    QCOMPARE(reloaded->toPlainText(), QStringLiteral("{Garanti}"));
    dialog->close();
}

// Each box opens with the text the job's messages and receipts use: the stored one (an empty
// stored text too), else the default; saving what was typed into one box keeps the other as
// it prints.
void TestServiceDetailDialog::templateBoxesOpenWithTheTextsInUse_data() {
    QTest::addColumn<bool>("receiptStored");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("inUse");
    QTest::newRow("nothing stored")
        << false << QString() << QStringLiteral("{musteri_adi} cihazınız için fiş bilgisi.");
    QTest::newRow("a receipt stored") << true << QStringLiteral("Fiş: {musteri_adi} {Garanti}")
                                      << QStringLiteral("Fiş: {musteri_adi} {Garanti}");
    // An empty stored receipt opens as an empty box, not as the default text.
    QTest::newRow("an empty receipt stored") << true << QString() << QString();
}

void TestServiceDetailDialog::templateBoxesOpenWithTheTextsInUse() {
    QFETCH(bool, receiptStored);
    QFETCH(QString, receipt);
    QFETCH(QString, inUse);
    if (receiptStored)
        m_provider->setReceiptTemplate(QStringLiteral("servise-alindi"), receipt);
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    auto* whatsappBox = dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsappTemplateInput"));
    auto* receiptBox = dialog->findChild<QPlainTextEdit*>(QStringLiteral("receiptTemplateInput"));
    QCOMPARE(whatsappBox->toPlainText(), QStringLiteral("{musteri_adi} cihazınız hakkında bilgi."));
    QCOMPARE(receiptBox->toPlainText(), inUse);

    whatsappBox->setFocus();
    whatsappBox->selectAll();
    // Typing replaces the selected text, so the WhatsApp box holds only the typed words.
    typeText(whatsappBox, QStringLiteral("Cihazınız hazır"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("templateSaveButton")),
                      Qt::LeftButton);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şablonlar kaydedildi"));
    QCOMPARE(m_provider->getWhatsappTemplate(QStringLiteral("servise-alindi")),
             std::optional<QString>(QStringLiteral("Cihazınız hazır")));
    // The untouched receipt box is saved with the text it opened with. In the "nothing stored"
    // row, this stores the default text.
    QCOMPARE(m_provider->getReceiptTemplate(QStringLiteral("servise-alindi")),
             std::optional<QString>(inUse));
    dialog->close();
}

// A stored text that cannot be read leaves the boxes unfilled and the editor unable to save,
// so the empty boxes are never written over it.
void TestServiceDetailDialog::unreadableTemplateIsNotWrittenOver() {
    // The receipt content is stored as a blob, not text. The provider fails to read it, and the
    // dialog then opens with unfilled boxes.
    AppDatabase::instance().database().exec(
        "INSERT INTO templates (type, status, content) VALUES ('receipt', 'servise-alindi', "
        "X'00')");
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    auto* dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("templateSaveButton"));
    // The save button is disabled, and its tooltip gives the reason.
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->toolTip(), QStringLiteral("Şablonlar okunamadı"));
    // Clicking a disabled button has no effect, so nothing can be written.
    QTest::mouseClick(save, Qt::LeftButton);
    // The content is still a blob, so the save wrote nothing over it.
    QCOMPARE(AppDatabase::instance()
                 .database()
                 .execAndGet("SELECT typeof(content) FROM templates WHERE status = "
                             "'servise-alindi'")
                 .getString(),
             std::string("blob"));
    // No WhatsApp template was written for the status either.
    QCOMPARE(m_provider->getWhatsappTemplate(QStringLiteral("servise-alindi")), std::nullopt);
    dialog->close();
}

void TestServiceDetailDialog::editIconClosesThenEdits() {
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    Device renamed = shownJob(QStringLiteral("7"));
    renamed.customerName = QStringLiteral("Yeni Ad");
    // The provider's copy is renamed while the dialog is given the old copy, so the check at the
    // end shows which copy the edit callback receives.
    m_provider->updateDevice(renamed);
    QList<Device> edited;
    QPointer<ServiceDetailDialog> dialog = showDetailWindow(new ServiceDetailDialog(
        *m_provider, shownJob(QStringLiteral("7")), m_window.get(),
        [&edited, &dialog](const Device& d) {
            // The callback runs only after the dialog has been hidden or deleted.
            QVERIFY(dialog.isNull() || !dialog->isVisible()); // closed first
            edited << d;
        }));
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("detailEditButton")),
                      Qt::LeftButton);
    // QTRY because the edit callback runs after the close, on a later pass of the event loop.
    QTRY_COMPARE(edited.size(), 1);
    // The callback gets the job as the provider now stores it, not the copy the dialog was opened
    // with.
    QCOMPARE(edited.first().customerName, QStringLiteral("Yeni Ad")); // the job as now stored
}

void TestServiceDetailDialog::clickOutsideCloses() {
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    QPointer<ServiceDetailDialog> dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    QVERIFY(dialog->isVisible());
    // A press inside keeps it open.
    QTest::mouseClick(dialog->findChild<QLabel*>(QStringLiteral("detailValue_0")), Qt::LeftButton);
    // Lets any deferred close run before the dialog is checked.
    settleEvents();
    QVERIFY(dialog && dialog->isVisible());

    // A press on the window below closes it and does not reach that window.
    bool reached = false;
    // A button on the window under the dialog is the target of the outside press.
    auto* button = new QPushButton(QStringLiteral("arkada"), m_window.get());
    button->setGeometry(10, 10, 100, 30);
    button->show();
    connect(button, &QPushButton::clicked, this, [&reached] { reached = true; });
    QTest::mouseClick(button, Qt::LeftButton);
    // The outside press closes and deletes the dialog.
    QTRY_VERIFY(!dialog);
    // That press is consumed by the close and does not click the button.
    QVERIFY(!reached);
    QTest::mouseClick(button, Qt::LeftButton);
    // With the dialog gone, a second press reaches the button normally.
    QVERIFY(reached);
}

void TestServiceDetailDialog::saveKeepsScrollPosition_data() {
    QTest::addColumn<QString>("press"); // the button that stores
    QTest::newRow("template save") << "templateSaveButton";
    QTest::newRow("status chip") << "statusChip_tamamlandi";
}

void TestServiceDetailDialog::saveKeepsScrollPosition() {
    QFETCH(QString, press);
    // A window 420 pixels high makes the dialog shorter than its body, so the body scrolls.
    m_window->resize(1000, 420); // a dialog shorter than its body
    m_provider->addDevice(shownJob(QStringLiteral("7")));
    QPointer<ServiceDetailDialog> dialog = showDetailWindow(
        new ServiceDetailDialog(*m_provider, shownJob(QStringLiteral("7")), m_window.get()));
    auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("detailBody"));
    QVERIFY(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // Half the maximum is still inside the rebuilt body's range, so restoring the same value is
    // possible.
    bar->setValue(bar->maximum() / 2); // inside the range of the rebuilt body too
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);

    // A guarded pointer to the old body shows when the save replaces it.
    QPointer<QWidget> body = scroll->widget();
    auto* button = body->findChild<QAbstractButton*>(press);
    QVERIFY(button);
    button->click();
    // The body is rebuilt from the stored data after the event loop runs.
    QTRY_VERIFY(body.isNull()); // rebuilt from what was stored
    QVERIFY(scroll->widget());
    // The scroll value is restored after the new body is laid out, hence QTRY.
    QTRY_COMPARE(bar->value(), scrolled);
    dialog->close();
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestServiceDetailDialog)
#include "test_service_detail_dialog.moc"
