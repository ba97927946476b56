/*
 * Drives the quote detail and edit dialogs of the quotes page through Qt Test, one test function
 * per behaviour. Each test builds its own Page fixture, stores quotes, form fields and template
 * texts through the provider, opens the page and works the dialogs with simulated clicks and keys.
 * Results are checked two ways: against what the database holds, read back through a fresh
 * provider, and against the platform fakes that record date requests, links, save requests and
 * print jobs. Several tests break the database partway through, by dropping the quotes table or
 * adding a trigger, to reach the error paths. Template texts live under keys built as "quote_" +
 * status + "_wa", "_rc" or "_pdf".
 */
#include "builders.h"
#include "database/app_database.h"
#include "dialog_checks.h"
#include "fakes.h"
#include "page_fixture.h"
#include "pdf_text.h"
#include "providers/app_provider.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/quotes/quote_detail_dialog.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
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

// The id every helper falls back to. storedQuote and openDetail look this id up unless given
// another, and the PDF test expects it inside the suggested file name.
const QString kId = QStringLiteral("1741170000000");

// The quote the dialogs show: every fixed value filled and a key no dialog shows ("kaynak").
Quote shownQuote() {
    // The extras carry "fee" and "partPrice", which feed the amount rows and inputs, plus
    // "kaynak", which lets tests check that keys the dialogs never show survive edits and status
    // changes. Tests copy this quote and change its status, extras or dates before adding it.
    return quote(kId, QStringLiteral("Çağrı Işık"), march2025(5, 16, 45),
                 {.phone = QStringLiteral("+90 532 111 22 33"),
                  .service = QStringLiteral("Kamera kurulumu"),
                  .status = QStringLiteral("teklif-verildi"),
                  .created = march2025(5, 16, 40),
                  .extra = extras(QStringLiteral("fee=2500;partPrice=900;kaynak=web")),
                  .notes = QStringLiteral("4 kamera"),
                  .validUntil = march2025(20)});
}

// The three stored texts of a status: message, print, PDF.
void storeTexts(AppProvider& provider, const QString& status, const QStringList& texts) {
    // texts.value(i) yields an empty string when the list is shorter than three, so a short list
    // stores empty texts instead of failing. The message text goes through the WhatsApp setter;
    // the print and PDF texts both go through the receipt setter under different suffixes.
    provider.setWhatsappTemplate(QStringLiteral("quote_") + status + QStringLiteral("_wa"),
                                 texts.value(0));
    provider.setReceiptTemplate(QStringLiteral("quote_") + status + QStringLiteral("_rc"),
                                texts.value(1));
    provider.setReceiptTemplate(QStringLiteral("quote_") + status + QStringLiteral("_pdf"),
                                texts.value(2));
}

// Reads the same three keys storeTexts writes, in message, print, PDF order.
QStringList storedTexts(AppProvider& provider, const QString& status) {
    const QString key = QStringLiteral("quote_") + status;
    // "-" marks a key with nothing stored, so a caller can tell "never stored" apart from a stored
    // empty text. editorChipsAndSave relies on this when it expects three "-" for a status it
    // never touched.
    return {
        provider.getWhatsappTemplate(key + QStringLiteral("_wa")).value_or(QStringLiteral("-")),
        provider.getReceiptTemplate(key + QStringLiteral("_rc")).value_or(QStringLiteral("-")),
        provider.getReceiptTemplate(key + QStringLiteral("_pdf")).value_or(QStringLiteral("-"))};
}

// What the database holds now.
Quote storedQuote(const QString& id = kId) {
    // A new provider loaded from scratch, so the answer reflects the database itself and not the
    // cache of the provider the page uses.
    AppProvider fresh;
    fresh.loadAllData();
    for (const Quote& q : fresh.quotes())
        if (q.id == id)
            return q;
    // With no quote of that id, as after a successful delete, a default Quote with an empty id
    // comes back. deleteRecord compares that id with QString().
    return {};
}

// The fixture for QuotesPage, extended with lookups for the dialogs the page opens and the three
// template inputs.
struct Page : PageFixture<QuotesPage> {
    // The page shown and its templates read.
    void openLoaded(QSize size = QSize(1366, 768)) {
        // Shows the page at the given size. The default size is the larger of the two windows that
        // shopWindows checks.
        open(size);
        // Waits for the page's template map, because the template save button stays disabled until
        // the texts are read (see templatesReadOnceAfterFirstFrame).
        QTRY_VERIFY(page->templates()->isLoaded());
    }
    QuoteDetailDialog* detail() const {
        // The detail dialogs are children of the page. When several exist, the last in child order
        // is taken; when none exists, the result is null.
        const auto all = page->findChildren<QuoteDetailDialog*>();
        return all.isEmpty() ? nullptr : all.last();
    }
    QuoteDetailDialog* openDetail(const QString& id = kId) {
        // Calls the page directly, skipping the list's "Detay" button, which only
        // detailFromTheList presses.
        page->showDetail(id);
        return detail();
    }
    QuoteEditDialog* openEdit(QuoteDetailDialog* dialog) {
        // The edit dialog is looked up as a child of the detail dialog, matching
        // editSavesEveryInput's check that it is parented there. The result is null if the click
        // opened nothing.
        QTest::mouseClick(childNamed<QToolButton>(dialog, "detailEditButton"), Qt::LeftButton);
        return dialog->findChild<QuoteEditDialog*>();
    }
    QPlainTextEdit* input(QWidget* dialog, const char* name) const {
        // Converts the Latin-1 object name so callers can pass plain string literals.
        return childNamed<QPlainTextEdit>(dialog, QString::fromLatin1(name));
    }
    QStringList editorTexts(QWidget* dialog) const {
        // Collects the input texts in message, print, PDF order, the same order storeTexts and
        // storedTexts use, so the three lists compare directly.
        QStringList out;
        for (const char* name :
             {"whatsappTemplateInput", "receiptTemplateInput", "pdfTemplateInput"})
            out << input(dialog, name)->toPlainText();
        return out;
    }
};

// Selecting everything first makes the typed text replace the current content instead of being
// appended to it. Typing goes through key events rather than setText.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    typeText(edit, text);
}

} // namespace

class TestQuoteDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt's test mode points the standard writable locations at test-specific directories, so
        // the database the tests open stays apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // The application theme is applied once for all tests, so sizes and colours match the real
        // look, for example the red of error messages.
        applyTheme(*qApp);
    }
    // Runs after every test function and closes the shared database connection, so each test
    // starts by opening it again.
    void cleanup() { AppDatabase::instance().closeDatabase(); }

    void detailFromTheList();
    void detailRows_data();
    void detailRows();
    void statusChoice_data();
    void statusChoice();
    void failedStatusChangeShowsError();
    void deleteRecord_data();
    void deleteRecord();
    void editSavesEveryInput();
    void editAmounts_data();
    void editAmounts();
    void editDates_data();
    void editDates();
    void editValueUnderTheFieldName();
    void editFailureAndEscape();
    void templatesReadOnceAfterFirstFrame();
    void unreadTextsAreNeverSavedOver();
    void editorChipsAndSave();
    void failedTemplateSaveKeepsStoredTexts_data();
    void failedTemplateSaveKeepsStoredTexts();
    void whatsappLink_data();
    void whatsappLink();
    void pdfThroughTheSaveDialog_data();
    void pdfThroughTheSaveDialog();
    void failedPdfSaveIsShown();
    void printThroughThePrintDialog();
    void keyboardKeepsItsPlace_data();
    void keyboardKeepsItsPlace();
    void shopWindows_data();
    void shopWindows();
};

// "Detay" in a row opens the dialog of that quote, with its chips, actions and templates.
void TestQuoteDialogs::detailFromTheList() {
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    // "_0" is the row button of the first listed quote, which is the only one stored here.
    auto* detail = p.child<QToolButton>("detailButton_0");
    QVERIFY(detail);
    detail->click();
    QuoteDetailDialog* dialog = p.detail();
    QVERIFY(dialog);
    // The dialog may become visible only after events run, so the check retries instead of reading
    // visibility once.
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->currentQuote().id, kId);
    QCOMPARE(childNamed<QLabel>(dialog, "detailTitle")->text(), QStringLiteral("Teklif Detayı"));
    QStringList chips;
    // Four chips in this order; "taslak" has none (see statusChoice_data).
    for (const QString key : {"teklif-verildi", "onaylandi", "tamamlandi", "reddedildi"})
        chips << childNamed<Chip>(dialog, QStringLiteral("statusChip_") + key)->text();
    QCOMPARE(chips, (QStringList{"Teklif Verildi", "Onaylandı", "Tamamlandı", "Reddedildi"}));
    QCOMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_teklif-verildi"));
    QStringList actions;
    QList<int> widths;
    for (const char* name :
         {"whatsappSendButton", "sharePdfButton", "printQuoteButton", "deleteRecordButton"}) {
        auto* button = childNamed<QPushButton>(dialog, name);
        actions << button->text();
        widths << button->width();
        // Each action button must be at least 45 pixels tall.
        QVERIFY(button->height() >= 45);
    }
    QCOMPARE(actions, (QStringList{"WhatsApp Gönder", "PDF", "Yazdır", "Kaydı Sil"}));
    // Four buttons of one width, whatever their texts.
    QVERIFY2(*std::max_element(widths.begin(), widths.end()) -
                     *std::min_element(widths.begin(), widths.end()) <=
                 1,
             qPrintable(QString::number(widths.first())));
    // The editor title carries the label of the quote's status.
    QCOMPARE(childNamed<QLabel>(dialog, "templateEditorTitle")->text(),
             QStringLiteral("Şablonlar (Teklif Verildi)"));
    // No template texts are stored in this test, so all three inputs start empty.
    QCOMPARE(p.editorTexts(dialog), (QStringList{"", "", ""}));
    dialog->close();
}

void TestQuoteDialogs::detailRows_data() {
    // One column per input of detailRows. The expected rows are "label=value" strings in the order
    // the dialog lays them out.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("extra");      // the quote's extra fields
    QTest::addColumn<QString>("formFields"); // id:name of the form's custom fields
    QTest::addColumn<bool>("filled");        // validity date, service and notes set
    QTest::addColumn<QStringList>("expected");
    // Name, phone and quote date come first in every row. The validity, service and notes rows
    // follow only when set.
    const QStringList head{"Müşteri Adı=Çağrı Işık", "Telefon=+90 532 111 22 33",
                           "Teklif Tarihi=05.03.2025"};
    const QStringList middle{"Geçerlilik Tarihi=20.03.2025", "Hizmet=Kamera kurulumu",
                             "İşlem Açıklaması=4 kamera"};
    // The status row comes after the fee rows and before the custom ones.
    const QStringList offered{"Durum=Teklif Verildi"};
    // The full layout: fixed rows, then the two fee rows from "fee" and "partPrice", then the
    // status, then each custom field with a value.
    QTest::newRow("every row, a custom value after the fixed ones")
        << "teklif-verildi"
        << "fee=2500;partPrice=900;renk=Mavi"
        << "renk:Renk" << true
        << head + middle + QStringList{"Ücret=2500", "Parça Ücreti=900"} + offered +
               QStringList{"Renk=Mavi"};
    // Empty extras mean no fee rows, and with filled false the middle rows go too; only the head
    // and the status remain.
    QTest::newRow("empty validity, service, notes and fees leave no row")
        << "onaylandi"
        << ""
        << "" << false << head + QStringList{"Durum=Onaylandı"};
    // "taslak" has no chip of its own but its status row reads like "teklif-verildi".
    QTest::newRow("taslak reads Teklif Verildi") << "taslak"
                                                 << ""
                                                 << "" << false << head + offered;
    // The value is stored under the display name "Renk", not the id "renk", and still shows.
    QTest::newRow("a value under the field's name")
        << "teklif-verildi"
        << "Renk=Mavi"
        << "renk:Renk" << false << head + offered + QStringList{"Renk=Mavi"};
    // When both keys hold a value, the id's "Gri" is shown instead of the name's "Mavi".
    QTest::newRow("the id wins over the name")
        << "teklif-verildi"
        << "Renk=Mavi;renk=Gri"
        << "renk:Renk" << false << head + offered + QStringList{"Renk=Gri"};
    // An empty value under the id does not fall back to the name's value; the row disappears
    // instead.
    QTest::newRow("an empty value under the id hides the name's")
        << "teklif-verildi"
        << "Renk=Mavi;renk="
        << "renk:Renk" << false << head + offered;
    // "bos" has an empty value and "yok" no key at all; neither yields a row.
    QTest::newRow("a custom value missing or empty gives no row")
        << "teklif-verildi"
        << "bos="
        << "bos:Boş;yok:Yok" << false << head + offered;
    // A custom field whose name equals a fixed label replaces that row's value in place, in its
    // position, instead of adding a second "Telefon" row.
    QTest::newRow("a custom field named like a fixed row takes its place")
        << "teklif-verildi"
        << "tel2=x"
        << "tel2:Telefon" << false
        << QStringList{"Müşteri Adı=Çağrı Işık", "Telefon=x", "Teklif Tarihi=05.03.2025"} + offered;
    // Values are not trimmed, so two blanks still count as a value and get a row.
    QTest::newRow("blanks are a value")
        << "teklif-verildi"
        << "renk=  "
        << "renk:Renk" << false << head + offered + QStringList{"Renk=  "};
}

void TestQuoteDialogs::detailRows() {
    QFETCH(QString, status);
    QFETCH(QString, extra);
    QFETCH(QString, formFields);
    QFETCH(bool, filled);
    QFETCH(QStringList, expected);
    Page p;
    // formFields holds "id:name" pairs split by ";", each turned into a quote form field before
    // the page opens.
    for (const auto& f : fields(formFields))
        p.provider->addQuoteFormField(f);
    Quote q = shownQuote();
    q.status = status;
    q.extraFields = extras(extra);
    // Rows marked unfilled drop the validity date, service and notes, so their rows must vanish
    // from the expected list.
    if (!filled) {
        q.validUntil.reset();
        q.service.clear();
        q.notes.clear();
    }
    p.provider->addQuote(q);
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    QVERIFY(dialog);
    QCOMPARE(shownDetailRows(dialog), expected);
    dialog->close();
}

void TestQuoteDialogs::statusChoice_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("checkedBefore");
    QTest::addColumn<QString>("titleBefore");
    QTest::addColumn<QStringList>("textsBefore");
    QTest::addColumn<QString>("titleAfter");
    // statusChoice always stores texts for "teklif-verildi", so rows showing that status expect
    // these three.
    const QStringList offered{"mesaj teklif-verildi", "fiş teklif-verildi", "pdf teklif-verildi"};
    QTest::newRow("another status")
        << "teklif-verildi"
        << "onaylandi"
        << "statusChip_teklif-verildi"
        << "Şablonlar (Teklif Verildi)" << offered << "Şablonlar (Onaylandı)";
    // Choosing the status already selected still stores it and shows the same title and texts.
    QTest::newRow("the selected one again")
        << "tamamlandi"
        << "tamamlandi"
        << "statusChip_tamamlandi"
        << "Şablonlar (Tamamlandı)"
        << QStringList{"mesaj tamamlandi", "fiş tamamlandi", "pdf tamamlandi"}
        << "Şablonlar (Tamamlandı)";
    // "taslak" reads "Teklif Verildi" but has texts of its own (none read).
    QTest::newRow("taslak: no chip, its own empty texts")
        << "taslak"
        << "reddedildi"
        << ""
        << "Şablonlar (Teklif Verildi)" << QStringList{"", "", ""} << "Şablonlar (Reddedildi)";
}

// A chip stores the status at once and nothing else; the dialog then shows the new status
// and its templates.
void TestQuoteDialogs::statusChoice() {
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, checkedBefore);
    QFETCH(QString, titleBefore);
    QFETCH(QStringList, textsBefore);
    QFETCH(QString, titleAfter);
    Page p;
    // Texts are stored for "teklif-verildi" and for the chosen status. When the stored status is
    // "taslak", nothing is stored under its key, so its editor starts empty.
    for (const QString& status : {QStringLiteral("teklif-verildi"), chosen})
        storeTexts(*p.provider, status,
                   {QStringLiteral("mesaj ") + status, QStringLiteral("fiş ") + status,
                    QStringLiteral("pdf ") + status});
    Quote q = shownQuote();
    q.status = stored;
    p.provider->addQuote(q);
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    QCOMPARE(checkedStatusChip(dialog), checkedBefore);
    QCOMPARE(childNamed<QLabel>(dialog, "templateEditorTitle")->text(), titleBefore);
    QCOMPARE(p.editorTexts(dialog), textsBefore);
    // Clearing the last message lets the final check prove that a successful status change posts
    // no message.
    MessageBar::clearLastMessage();

    QTest::mouseClick(childNamed<Chip>(dialog, QStringLiteral("statusChip_") + chosen),
                      Qt::LeftButton);
    // Read right after the click with no retry, so the status must already be in the database when
    // the click returns.
    const Quote now = storedQuote();
    QCOMPARE(now.status, chosen);
    // Only the status may change; extras, name and every date must match the quote as added.
    QCOMPARE(extrasOf(now.extraFields), extrasOf(q.extraFields));
    QCOMPARE(now.customerName, q.customerName);
    QCOMPARE(now.quoteDate, q.quoteDate);
    QCOMPARE(now.validUntil, q.validUntil);
    QCOMPARE(now.createdDate, q.createdDate);
    // The chips and title are rebuilt with the new status, possibly after further events, so these
    // checks retry.
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_") + chosen);
    QTRY_COMPARE(childNamed<QLabel>(dialog, "templateEditorTitle")->text(), titleAfter);
    QCOMPARE(p.editorTexts(dialog),
             (QStringList{QStringLiteral("mesaj ") + chosen, QStringLiteral("fiş ") + chosen,
                          QStringLiteral("pdf ") + chosen}));
    // The status row uses the chip's own text, so the label stays the same in both places.
    QVERIFY(shownDetailRows(dialog).contains(
        QStringLiteral("Durum=") +
        childNamed<Chip>(dialog, QStringLiteral("statusChip_") + chosen)->text()));
    QCOMPARE(MessageBar::lastMessage().text, QString());
    dialog->close();
}

void TestQuoteDialogs::failedStatusChangeShowsError() {
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    // Dropping the table makes the next status update fail in the database.
    AppDatabase::instance().database().exec("DROP TABLE quotes");
    QTest::mouseClick(childNamed<Chip>(dialog, "statusChip_tamamlandi"), Qt::LeftButton);
    QVERIFY2(MessageBar::lastMessage().text.startsWith(
                 QStringLiteral("Teklif güncellenirken hata oluştu: ")),
             qPrintable(MessageBar::lastMessage().text));
    // The error is posted in the theme's red.
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    // The chip toggled itself; the dialog shows the stored status again.
    QTRY_COMPARE(checkedStatusChip(dialog), QStringLiteral("statusChip_teklif-verildi"));
    // A failed change leaves the dialog open.
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestQuoteDialogs::deleteRecord_data() {
    // answer is the reply to the delete confirmation; fails drops the table before the delete.
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("fails");
    QTest::newRow("İptal keeps the quote") << false << false;
    QTest::newRow("Sil deletes and closes") << true << false;
    QTest::newRow("a failed delete keeps the dialog") << true << true;
}

void TestQuoteDialogs::deleteRecord() {
    QFETCH(bool, answer);
    QFETCH(bool, fails);
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    // The shared delete check takes the table to drop, the expected question and messages, and a
    // way to count the quotes the page's provider still lists.
    checkDetailDelete(p.platform, p.openDetail(), answer, fails,
                      {.dropTable = QStringLiteral("quotes"),
                       .question = QStringLiteral("Bu teklif kaydını silmek istiyor musunuz?"),
                       .deletedMessage = QStringLiteral("Teklif silindi"),
                       .failurePrefix = QStringLiteral("Teklif silinirken hata: "),
                       .listed = [&] { return p.provider->quotes().size(); }});
    // Only in the row that deletes and succeeds, and only when the shared check passed, must the
    // database no longer hold the quote; storedQuote then returns an empty id.
    if (answer && !fails && !QTest::currentTestFailed())
        QCOMPARE(storedQuote().id, QString());
}

// Seven custom fields, two of them with the ids "fee" and "partPrice": every input is stored
// as typed, "Ücret" and "Gider" win over the custom fields of their ids, keys the dialog does
// not show stay, the status stays, and Enter saves.
void TestQuoteDialogs::editSavesEveryInput() {
    Page p;
    // Eight fields in all. The second and third reuse the ids of the fixed amounts, and the third
    // is inactive.
    p.provider->addQuoteFormField(field("renk", {.name = "Renk"}));
    p.provider->addQuoteFormField(field("fee", {.name = "Ücret (alan)"}));
    p.provider->addQuoteFormField(field("partPrice", {.name = "Parça (alan)", .active = false}));
    p.provider->addQuoteFormField(field("adet", {.name = "Adet", .type = "number"}));
    p.provider->addQuoteFormField(field("not2", {.name = "Not", .type = "textarea"}));
    p.provider->addQuoteFormField(
        field("marka", {.name = "Marka", .type = "dropdown", .options = QStringList{"A", "B"}}));
    // "model" depends on "marka": its options come from the OptionMap entry for the parent's
    // current value.
    p.provider->addQuoteFormField(
        field("model", {.name = "Model",
                        .type = "dropdown",
                        .parent = QStringLiteral("marka"),
                        .dependent = OptionMap{{"A", {"A1", "A2"}}, {"B", {"B1"}}}}));
    p.provider->addQuoteFormField(
        field("teslim", {.name = "Teslim", .type = "date", .required = true}));
    Quote q = shownQuote();
    // The quote starts on a valid pair, brand A with model A1, so the dependent list is checked
    // when the brand changes.
    q.extraFields.setText(QStringLiteral("marka"), QStringLiteral("A"));
    q.extraFields.setText(QStringLiteral("model"), QStringLiteral("A1"));
    p.provider->addQuote(q);
    p.openLoaded();
    QuoteDetailDialog* detail = p.openDetail();
    // A QPointer turns null when the dialog is deleted, which lets later checks wait for the
    // dialog to close itself.
    QPointer<QuoteEditDialog> edit = p.openEdit(detail);
    QVERIFY(edit);
    QCOMPARE(edit->parentWidget(), detail); // over the detail dialog, which stays
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(detail->isVisible());
    QCOMPARE(childNamed<QLabel>(edit.data(), "editDialogTitle")->text(),
             QStringLiteral("Teklif Düzenle"));
    // Every field, the inactive one too, by its name alone.
    QStringList labels;
    // The labels are filtered by object name so that other labels inside the custom field area are
    // left out.
    for (auto* l : edit->customFields()->findChildren<QLabel*>())
        if (l->objectName().startsWith(QStringLiteral("customFieldLabel_")))
            labels << l->text();
    QCOMPARE(labels, (QStringList{"Renk", "Ücret (alan)", "Parça (alan)", "Adet", "Not", "Marka",
                                  "Model", "Teslim"}));
    CustomFormFields* custom = edit->customFields();
    // Both inputs of each amount show the stored text.
    auto* fee = childNamed<QLineEdit>(edit.data(), "editFeeInput");
    auto* cost = childNamed<QLineEdit>(edit.data(), "editPartPriceInput");
    auto* customFee = childNamed<QLineEdit>(custom, "customField_fee");
    auto* customCost = childNamed<QLineEdit>(custom, "customField_partPrice");
    QCOMPARE(fee->text(), QStringLiteral("2500"));
    QCOMPARE(customFee->text(), QStringLiteral("2500"));
    QCOMPARE(cost->text(), QStringLiteral("900"));
    QCOMPARE(customCost->text(), QStringLiteral("900"));
    QCOMPARE(childNamed<QPushButton>(edit.data(), "editValidUntilButton")->text(),
             QStringLiteral("20.03.2025"));

    retype(childNamed<QLineEdit>(edit.data(), "editNameInput"), QStringLiteral("Ayşe Öztürk "));
    retype(childNamed<QLineEdit>(edit.data(), "editServiceInput"), QStringLiteral("Alarm"));
    // The fake answers date requests in queue order: the first date goes to the quote date picker
    // and the second to the validity picker, matching the click order below.
    p.platform.dates.queuedDates = {QDate(2025, 3, 24), QDate(2025, 4, 10)};
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editDateButton"), Qt::LeftButton);
    QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editValidUntilButton"), Qt::LeftButton);
    QCOMPARE(p.platform.dates.dateRequests.size(), 2);
    // Each picker opens at the value it currently shows: the quote's date and the stored validity
    // date.
    QCOMPARE(p.platform.dates.dateRequests[0].initial, QDate(2025, 3, 5));
    QCOMPARE(p.platform.dates.dateRequests[1].initial, QDate(2025, 3, 20));
    QCOMPARE(childNamed<QPushButton>(edit.data(), "editDateButton")->text(),
             QStringLiteral("24.03.2025"));
    // The comma decimal is accepted. It is stored with a point and two decimals, as the extras
    // check below shows, and shown again with a comma in the detail rows.
    retype(fee, QStringLiteral("1250,50"));
    retype(cost, QStringLiteral("300"));
    auto* notes = childNamed<QPlainTextEdit>(edit.data(), "editNotesInput");
    notes->selectAll();
    typeText(notes, QStringLiteral("Yeni not"));
    retype(childNamed<QLineEdit>(custom, "customField_renk"), QStringLiteral("Kırmızı"));
    // The custom inputs for "fee" and "partPrice" get different numbers. The stored extras still
    // hold the fixed amounts' 1250.50 and 300.00, because the fixed inputs win.
    retype(customFee, QStringLiteral("9999"));
    retype(customCost, QStringLiteral("8888"));
    retype(childNamed<QLineEdit>(custom, "customField_adet"), QStringLiteral("2"));
    typeText(childNamed<QPlainTextEdit>(custom, "customField_not2"), QStringLiteral("çok satır"));
    choose(childNamed<QComboBox>(custom, "customField_marka"), QStringLiteral("B"));
    // Choosing brand B clears the model, since A1 is not among B's options.
    QCOMPARE(custom->text(QStringLiteral("model")), QString()); // A1 is not a B model
    choose(childNamed<QComboBox>(custom, "customField_model"), QStringLiteral("B1"));
    // A date field takes typed text, and that text is stored as typed.
    typeText(childNamed<QLineEdit>(custom, "customField_teslim"), QStringLiteral("01.04.2025"));

    MessageBar::clearLastMessage();
    // Enter in a one-line input saves.
    auto* phone = childNamed<QLineEdit>(edit.data(), "editPhoneInput");
    retype(phone, QStringLiteral("0532 999"));
    QTest::keyClick(phone, Qt::Key_Return);
    // Saving closes and deletes the edit dialog, so the QPointer turns null.
    QTRY_VERIFY(!edit);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Teklif güncellendi"));

    const Quote s = storedQuote();
    QCOMPARE(s.customerName, QStringLiteral("Ayşe Öztürk ")); // as typed, not trimmed
    QCOMPARE(s.phone, QStringLiteral("0532 999"));            // no "+90" rule here
    QCOMPARE(s.service, QStringLiteral("Alarm"));
    QCOMPARE(s.notes, QStringLiteral("Yeni not"));
    QCOMPARE(s.quoteDate, march2025(24));
    QCOMPARE(s.validUntil, std::optional<QDateTime>(QDateTime(QDate(2025, 4, 10), QTime(0, 0))));
    QCOMPARE(s.status, QStringLiteral("teklif-verildi"));
    QCOMPARE(s.createdDate, q.createdDate);
    // The expected extras: "kaynak" survives untouched, and "partPrice" gets two decimals even for
    // the whole number 300.
    QCOMPARE(extrasOf(s.extraFields),
             (QStringList{"fee=1250.50", "partPrice=300.00", "kaynak=web", "marka=B", "model=B1",
                          "renk=Kırmızı", "adet=2", "not2=çok satır", "teslim=01.04.2025"}));
    // The detail dialog below shows what was stored.
    QTRY_VERIFY(shownDetailRows(detail).contains(QStringLiteral("Ücret=1250,50")));
    QVERIFY(shownDetailRows(detail).contains(QStringLiteral("Teklif Tarihi=24.03.2025")));
    QVERIFY(detail->isVisible());
    detail->close();
}

void TestQuoteDialogs::editAmounts_data() {
    // The rows come from a shared helper that supplies the fee, partPrice, refusal, storedFee and
    // storedCost columns fetched below.
    addFeeAndCostRows();
}

// "Ücret" and "Gider" are stored (as "1250.50") only when they read as the amounts meant (or
// are empty); anything else keeps the dialog open, stores nothing and never says "Teklif
// güncellendi".
void TestQuoteDialogs::editAmounts() {
    QFETCH(QString, fee);
    QFETCH(QString, partPrice);
    QFETCH(QString, refusal);
    QFETCH(QString, storedFee);
    QFETCH(QString, storedCost);
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* detail = p.openDetail();
    QPointer<QuoteEditDialog> edit = p.openEdit(detail);
    QVERIFY(edit);
    // setText skips key events, so any text reaches the validation, including text the input might
    // not let a user type.
    childNamed<QLineEdit>(edit.data(), "editFeeInput")->setText(fee);
    auto* cost = childNamed<QLineEdit>(edit.data(), "editPartPriceInput");
    cost->setText(partPrice);
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    // Read right after the click. In refused rows this must still be the original "2500" and
    // "900".
    const JsonMap stored = storedQuote().extraFields;
    // An empty refusal means the amounts are accepted and stored in the normalised form of the
    // row.
    if (refusal.isEmpty()) {
        QTRY_VERIFY(!edit);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Teklif güncellendi"));
        QCOMPARE(stored.text(QStringLiteral("fee")), storedFee);
        QCOMPARE(stored.text(QStringLiteral("partPrice")), storedCost);
    } else {
        QCOMPARE(MessageBar::lastMessage().text, refusal);
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(stored.text(QStringLiteral("fee")), QStringLiteral("2500"));
        QCOMPARE(stored.text(QStringLiteral("partPrice")), QStringLiteral("900"));
        // The input in question has the focus, the dialog what was typed.
        QCOMPARE(edit->focusWidget() == cost, refusal.startsWith(QStringLiteral("Gider")));
        QCOMPARE(childNamed<QLineEdit>(edit.data(), "editFeeInput")->text(), fee);
        // The save button stays enabled so the user can correct the input and try again.
        QVERIFY(childNamed<QPushButton>(edit.data(), "editSaveButton")->isEnabled());
        edit->close();
    }
    detail->close();
}

void TestQuoteDialogs::editDates_data() {
    QTest::addColumn<QDateTime>("quoteDate");
    QTest::addColumn<QDateTime>("validUntil");  // invalid: none
    QTest::addColumn<QDate>("quoteDayOpensAt"); // invalid: that picker is not opened
    QTest::addColumn<QDate>("quoteDayAnswer");  // invalid: cancelled
    QTest::addColumn<QString>("validityText");
    QTest::addColumn<QDate>("validityOpensAt");
    QTest::addColumn<QDate>("validityAnswer");     // invalid: cancelled
    QTest::addColumn<QDateTime>("storedValidity"); // invalid: none
    // An invalid QDateTime means no validity date, and an invalid QDate means a picker that is not
    // opened or an answer that cancels.
    const QDateTime none;
    const QDate no;
    // With no validity date, the button reads "Seçiniz" and the picker opens at the quote date. A
    // cancel leaves the quote without a validity date.
    QTest::newRow("none: Seçiniz, opens at the quote date, cancelled stays none")
        << march2025(5, 16, 45) << none << no << no << "Seçiniz" << QDate(2025, 3, 5) << no << none;
    // The quote date is picked first, and the validity picker then opens at that newly picked day,
    // not at the stored one.
    QTest::newRow("none: opens at the quote date just picked")
        << march2025(5, 16, 45) << none << QDate(2025, 3, 5) << QDate(2025, 3, 24) << "Seçiniz"
        << QDate(2025, 3, 24) << QDate(2025, 3, 30) << march2025(30);
    // A stored validity date is shown and opened at. A pick earlier than the quote date is
    // accepted and stored.
    QTest::newRow("set: opens at it, a pick moves it, an earlier day too")
        << march2025(5, 16, 45) << march2025(20) << no << no << "20.03.2025" << QDate(2025, 3, 20)
        << QDate(2025, 2, 1) << QDateTime(QDate(2025, 2, 1), QTime(0, 0));
    // A quote date before the picker's range opens both pickers at the range's first day, and the
    // cancelled validity stays empty.
    QTest::newRow("a quote date before 2020 opens both at the first day")
        << QDateTime(QDate(2019, 6, 1), QTime(9, 0)) << none << QDate(2020, 1, 1) << no << "Seçiniz"
        << QDate(2020, 1, 1) << no << none;
    // A validity date past the range opens at the range's last day. The cancel still keeps the
    // stored date unchanged.
    QTest::newRow("a validity date after 2100 opens at the last day")
        << march2025(5, 16, 45) << QDateTime(QDate(2101, 3, 1), QTime(0, 0)) << no << no
        << "01.03.2101" << QDate(2100, 1, 1) << no << QDateTime(QDate(2101, 3, 1), QTime(0, 0));
}

// Both pickers offer 2020–2100 and open inside it; the validity picker opens at the validity
// date, or at the quote date as it stands in the dialog; a cancel changes nothing, and a quote
// without a validity date keeps none.
void TestQuoteDialogs::editDates() {
    QFETCH(QDateTime, quoteDate);
    QFETCH(QDateTime, validUntil);
    QFETCH(QDate, quoteDayOpensAt);
    QFETCH(QDate, quoteDayAnswer);
    QFETCH(QString, validityText);
    QFETCH(QDate, validityOpensAt);
    QFETCH(QDate, validityAnswer);
    QFETCH(QDateTime, storedValidity);
    // An invalid day becomes nullopt, which the date fake treats as a cancelled picker.
    auto answer = [](const QDate& day) {
        return day.isValid() ? std::optional(day) : std::nullopt;
    };
    Page p;
    Quote q = shownQuote();
    q.quoteDate = quoteDate;
    q.validUntil = validUntil.isValid() ? std::optional(validUntil) : std::nullopt;
    p.provider->addQuote(q);
    p.openLoaded();
    QuoteDetailDialog* detail = p.openDetail();
    QPointer<QuoteEditDialog> edit = p.openEdit(detail);
    auto* validity = childNamed<QPushButton>(edit.data(), "editValidUntilButton");
    QCOMPARE(validity->text(), validityText);
    // The quote date picker is opened only in rows that say where it opens.
    if (quoteDayOpensAt.isValid()) {
        p.platform.dates.dateAnswer = answer(quoteDayAnswer);
        QTest::mouseClick(childNamed<QPushButton>(edit.data(), "editDateButton"), Qt::LeftButton);
        QCOMPARE(p.platform.dates.dateRequests.last().initial, quoteDayOpensAt);
    }
    p.platform.dates.dateAnswer = answer(validityAnswer);
    QTest::mouseClick(validity, Qt::LeftButton);
    // The last request belongs to the validity picker just clicked; the range checks below apply
    // to that picker.
    const auto request = p.platform.dates.dateRequests.last();
    QCOMPARE(request.initial, validityOpensAt);
    QCOMPARE(request.first, QDate(2020, 1, 1));
    // The range's upper bound is the first day of its last year.
    QCOMPARE(request.last, QDate(2100, 1, 1));
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    QTRY_VERIFY(!edit);
    const Quote s = storedQuote();
    // A picked quote date is stored at midnight. A cancelled or unopened picker keeps the original
    // date with its time of day.
    QCOMPARE(s.quoteDate,
             quoteDayAnswer.isValid() ? QDateTime(quoteDayAnswer, QTime(0, 0)) : quoteDate);
    QCOMPARE(s.validUntil, storedValidity.isValid() ? std::optional(storedValidity) : std::nullopt);
    detail->close();
}

// A value stored under the field's name shows in the detail dialog; the edit dialog reads
// the id alone, so the field is empty there, and after "Kaydet" the id holds what was typed.
void TestQuoteDialogs::editValueUnderTheFieldName() {
    Page p;
    p.provider->addQuoteFormField(field("renk", {.name = "Renk"}));
    Quote q = shownQuote();
    // The value sits under the field's display name, not its id.
    q.extraFields.setText(QStringLiteral("Renk"), QStringLiteral("Mavi"));
    p.provider->addQuote(q);
    p.openLoaded();
    QuoteDetailDialog* detail = p.openDetail();
    QVERIFY(shownDetailRows(detail).contains(QStringLiteral("Renk=Mavi")));
    QPointer<QuoteEditDialog> edit = p.openEdit(detail);
    auto* renk = childNamed<QLineEdit>(edit->customFields(), "customField_renk");
    // The edit input reads only the id key, so it starts empty even though the detail dialog shows
    // "Mavi".
    QCOMPARE(renk->text(), QString());
    typeText(renk, QStringLiteral("Gri"));
    QTest::keyClick(renk, Qt::Key_Return);
    QTRY_VERIFY(!edit);
    const JsonMap stored = storedQuote().extraFields;
    QCOMPARE(stored.text(QStringLiteral("renk")), QStringLiteral("Gri"));
    // Saving writes the id key and leaves the name key alone, so both stay stored. The detail
    // dialog then shows the id's value, because the id wins.
    QCOMPARE(stored.text(QStringLiteral("Renk")), QStringLiteral("Mavi"));
    QTRY_VERIFY(shownDetailRows(detail).contains(QStringLiteral("Renk=Gri")));
    detail->close();
}

void TestQuoteDialogs::editFailureAndEscape() {
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QPointer<QuoteDetailDialog> detail = p.openDetail();
    // Esc closes the edit dialog only, storing nothing.
    QPointer<QuoteEditDialog> edit = p.openEdit(detail);
    auto* name = childNamed<QLineEdit>(edit.data(), "editNameInput");
    name->setText(QStringLiteral("Değişti"));
    // The name was changed with setText only; Esc throws it away.
    QTest::keyClick(name, Qt::Key_Escape);
    QTRY_VERIFY(!edit);
    QVERIFY(detail->isVisible());
    QCOMPARE(storedQuote().customerName, QStringLiteral("Çağrı Işık"));

    // The same QPointer is reused for a second edit dialog over the same detail dialog.
    edit = p.openEdit(detail);
    childNamed<QLineEdit>(edit.data(), "editNameInput")->setText(QStringLiteral("Yeni Ad"));
    // With the table gone, the save fails in the database.
    AppDatabase::instance().database().exec("DROP TABLE quotes");
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(edit.data(), "editSaveButton")->click();
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Teklif güncellenemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    // A failed save keeps the dialog open with the typed name, and the button enabled so the user
    // can retry.
    QVERIFY(edit && edit->isVisible());
    QCOMPARE(childNamed<QLineEdit>(edit.data(), "editNameInput")->text(),
             QStringLiteral("Yeni Ad"));
    QVERIFY(childNamed<QPushButton>(edit.data(), "editSaveButton")->isEnabled());
    edit->close();
    // Closing deletes the dialog, as Esc did above.
    QTRY_VERIFY(!edit);
    // Esc closes the detail dialog too.
    QTest::keyClick(detail.data(), Qt::Key_Escape);
    QTRY_VERIFY(!detail);
}

// The three texts of each status are read once the page has shown; until then the editor
// cannot save, and when the read ends an open editor shows them.
void TestQuoteDialogs::templatesReadOnceAfterFirstFrame() {
    Page p;
    // Three texts for "teklif-verildi", and only the PDF text for "onaylandi", to show a partly
    // stored status.
    storeTexts(*p.provider, QStringLiteral("teklif-verildi"), {"W", "R", "P"});
    p.provider->setReceiptTemplate(QStringLiteral("quote_onaylandi_pdf"), QStringLiteral("O"));
    p.provider->addQuote(shownQuote());
    // The page is built but not shown, so the template read has not started yet.
    p.page = std::make_unique<QuotesPage>(*p.provider);
    // Running events alone must not start the read; only showing the page does.
    QCoreApplication::processEvents();
    PageTemplateMap* map = p.page->templates();
    QVERIFY(!map->isLoaded());
    // A detail dialog can open before the read. Its save button is disabled with a tooltip saying
    // the texts are not read yet.
    QuoteDetailDialog* dialog = p.openDetail();
    auto* save = childNamed<QPushButton>(dialog, "templateSaveButton");
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->toolTip(), QStringLiteral("Şablonlar henüz okunmadı"));
    QCOMPARE(p.editorTexts(dialog), (QStringList{"", "", ""}));

    // Showing the page starts the read, and the check below waits for it to finish.
    p.page->resize(1366, 768);
    p.page->show();
    QTRY_VERIFY(map->isLoaded());
    QCOMPARE(map->texts(QStringLiteral("teklif-verildi")), (QStringList{"W", "R", "P"}));
    QCOMPARE(map->texts(QStringLiteral("onaylandi")), (QStringList{"", "", "O"}));
    // A status with nothing stored reads as three empty texts.
    QCOMPARE(map->texts(QStringLiteral("reddedildi")), (QStringList{"", "", ""}));
    // The dialog opened before the read now shows the texts it missed.
    QCOMPARE(p.editorTexts(dialog), (QStringList{"W", "R", "P"}));
    QVERIFY(save->isEnabled());
    // Read once: a text stored behind the page's back is not seen.
    AppDatabase::instance().database().exec(
        "UPDATE templates SET content = 'X' WHERE status = 'quote_onaylandi_pdf'");
    // Hiding and showing again does not start a new read, so the text changed directly in the
    // table stays unseen.
    p.page->hide();
    p.page->show();
    QCoreApplication::processEvents();
    // Index 2 is the PDF text.
    QCOMPARE(map->text(QStringLiteral("onaylandi"), 2), QStringLiteral("O"));
    dialog->close();
}

// A read that fails ends the reading: no status, read or not, can be saved over (the Part
// would store the empty texts the page starts with). The next detail dialog reads again.
void TestQuoteDialogs::unreadTextsAreNeverSavedOver() {
    Page p;
    storeTexts(*p.provider, QStringLiteral("tamamlandi"), {"T1", "T2", "T3"});
    // A value of the wrong kind under the second status makes the strict row reader fail.
    AppDatabase::instance().database().exec(
        "INSERT INTO templates (type, status, content) VALUES ('receipt', "
        "'quote_onaylandi_rc', X'00')");
    Quote q = shownQuote();
    q.status = QStringLiteral("tamamlandi");
    p.provider->addQuote(q);
    // Captures log output from here on, so the failed read's error line can be found.
    LogCapture log;
    p.open();
    // The read ends in failure instead of leaving the map half loaded.
    QTRY_VERIFY(p.page->templates()->loadFailed());
    QVERIFY(!log.startingWith(QStringLiteral("Error loading templates: ")).isEmpty());

    QuoteDetailDialog* dialog = p.openDetail();
    auto* save = childNamed<QPushButton>(dialog, "templateSaveButton");
    // Saving stays disabled after a failed read, with a tooltip of its own that differs from the
    // not-yet-read case.
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->toolTip(), QStringLiteral("Şablonlar okunamadı"));
    p.input(dialog, "whatsappTemplateInput")->setPlainText(QStringLiteral("yeni"));
    // The click on the disabled button stores nothing, so the status read before the failure keeps
    // its texts.
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(storedTexts(*p.provider, QStringLiteral("tamamlandi")),
             (QStringList{"T1", "T2", "T3"}));
    dialog->close();

    // Repairing the bad row lets the next read succeed.
    AppDatabase::instance().database().exec(
        "UPDATE templates SET content = 'O' WHERE status = 'quote_onaylandi_rc'");
    // A new detail dialog starts the read again; this time it loads and saving is enabled.
    dialog = p.openDetail();
    QVERIFY(p.page->templates()->isLoaded());
    QCOMPARE(p.editorTexts(dialog), (QStringList{"T1", "T2", "T3"}));
    QVERIFY(childNamed<QPushButton>(dialog, "templateSaveButton")->isEnabled());
    dialog->close();
}

// Chips: the same row for the three texts, one per field of the form; a token goes to the end
// of an input never focused, at the caret, or over the selection. "Şablonları Kaydet" stores
// the three texts of the status shown under their keys.
void TestQuoteDialogs::editorChipsAndSave() {
    Page p;
    p.provider->addQuoteFormField(field("renk", {.name = "Renk"}));
    // The inactive field still gets a chip, named after its display name in braces. Its id "notes"
    // does not clash with the fixed "{aciklama}" token.
    p.provider->addQuoteFormField(field("notes", {.name = "Not alanı", .active = false}));
    p.provider->setReceiptTemplate(QStringLiteral("quote_onaylandi_pdf"), QStringLiteral("eski"));
    Quote q = shownQuote();
    q.status = QStringLiteral("onaylandi");
    p.provider->addQuote(q);
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    // Eight fixed tokens in this order, then one per custom field by name. Every one of the three
    // inputs has the same row.
    const QStringList chips{"{musteri_adi}", "{telefon}",  "{teklif_tarihi}", "{gecerlilik_tarihi}",
                            "{hizmet}",      "{aciklama}", "{ucret}",         "{gider}",
                            "{Renk}",        "{Not alanı}"};
    QStringList captions;
    for (const char* slot : {"whatsappTemplateInput", "receiptTemplateInput", "pdfTemplateInput"}) {
        QStringList shown;
        // Chips are numbered from 0 per input. The loop stops at the first missing index, so a
        // missing or extra chip shows up in the comparison.
        for (int i = 0;; ++i) {
            auto* chip = dialog->findChild<Chip*>(QString::fromLatin1(slot) +
                                                  QStringLiteral("_chip_%1").arg(i));
            if (!chip)
                break;
            shown << chip->text();
        }
        QCOMPARE(shown, chips);
    }
    for (auto* label : dialog->findChild<TemplateEditor*>()->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Değişkenler")) ||
            label->text().endsWith(QStringLiteral("Şablonu")))
            captions << label->text();
    QCOMPARE(captions, (QStringList{"Değişkenler (WhatsApp)", "WhatsApp Mesaj Şablonu",
                                    "Değişkenler (Fiş / Yazdırma)", "Fiş / Yazdırma Şablonu",
                                    "Değişkenler (PDF)", "PDF Şablonu"}));
    QPlainTextEdit* whatsapp = p.input(dialog, "whatsappTemplateInput");
    // Never focused: at the end.
    QTest::mouseClick(childNamed<Chip>(dialog, "pdfTemplateInput_chip_2"), Qt::LeftButton);
    QCOMPARE(p.input(dialog, "pdfTemplateInput")->toPlainText(),
             QStringLiteral("eski{teklif_tarihi}"));
    // The caret after the second of three characters.
    QApplication::setActiveWindow(dialog);
    whatsapp->setFocus();
    QVERIFY(whatsapp->hasFocus());
    typeText(whatsapp, QStringLiteral("abc"));
    QTextCursor caret = whatsapp->textCursor();
    // Position 2 lies between "b" and "c".
    caret.setPosition(2);
    whatsapp->setTextCursor(caret);
    QTest::mouseClick(childNamed<Chip>(dialog, "whatsappTemplateInput_chip_4"), Qt::LeftButton);
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("ab{hizmet}c"));
    // The caret ends after the inserted token: 2 plus the 8 characters of "{hizmet}" gives 10.
    QCOMPARE(whatsapp->textCursor().position(), 2 + int(QStringLiteral("{hizmet}").size()));
    // A selection is replaced.
    caret.setPosition(0);
    caret.setPosition(2, QTextCursor::KeepAnchor);
    whatsapp->setTextCursor(caret);
    QTest::mouseClick(childNamed<Chip>(dialog, "whatsappTemplateInput_chip_8"), Qt::LeftButton);
    QCOMPARE(whatsapp->toPlainText(), QStringLiteral("{Renk}{hizmet}c"));
    // setPlainText bypasses the chips, so the receipt text is stored exactly as set.
    p.input(dialog, "receiptTemplateInput")->setPlainText(QStringLiteral("FİŞ"));

    auto* save = childNamed<QPushButton>(dialog, "templateSaveButton");
    QCOMPARE(save->text(), QStringLiteral("Şablonları Kaydet"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Şablonlar kaydedildi"));
    // The three texts of "onaylandi" as the editor holds them; the page's map must hold the same
    // after saving.
    const QStringList saved{"{Renk}{hizmet}c", "FİŞ", "eski{teklif_tarihi}"};
    QCOMPARE(storedTexts(*p.provider, QStringLiteral("onaylandi")), saved);
    QCOMPARE(p.page->templates()->texts(QStringLiteral("onaylandi")), saved);
    // The other statuses are untouched.
    QCOMPARE(storedTexts(*p.provider, QStringLiteral("teklif-verildi")),
             (QStringList{"-", "-", "-"}));
    dialog->close();
}

// A store that fails on one of the three texts: the error shows, none of them is stored (all
// or none), the page's copy holds the old texts as the database does, and the editor keeps
// what was typed.
void TestQuoteDialogs::failedTemplateSaveKeepsStoredTexts_data() {
    // Each row names the key suffix whose insert fails: the second or the third of the three texts
    // written.
    QTest::addColumn<QString>("refused"); // the ending of the key whose store fails
    QTest::newRow("the print text, second") << "_rc";
    QTest::newRow("the PDF text, third") << "_pdf";
}

void TestQuoteDialogs::failedTemplateSaveKeepsStoredTexts() {
    QFETCH(QString, refused);
    Page p;
    storeTexts(*p.provider, QStringLiteral("teklif-verildi"), {"W", "R", "P"});
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    // The trigger aborts every insert whose status ends with the refused suffix. A negative start
    // in substr takes that many trailing characters, 3 for "_rc" and 4 for "_pdf".
    AppDatabase::instance().database().exec(
        QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON templates WHEN substr(NEW.status, "
                       "-%1) = '%2' BEGIN SELECT RAISE(ABORT, 'kapalı'); END")
            .arg(refused.size())
            .arg(refused)
            .toStdString());
    p.input(dialog, "whatsappTemplateInput")->setPlainText(QStringLiteral("W2"));
    p.input(dialog, "receiptTemplateInput")->setPlainText(QStringLiteral("R2"));
    p.input(dialog, "pdfTemplateInput")->setPlainText(QStringLiteral("P2"));
    QTest::mouseClick(childNamed<QPushButton>(dialog, "templateSaveButton"), Qt::LeftButton);
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Şablonlar kaydedilemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    // Even the message text, written before the refused one, must still be the old "W", so the
    // three texts are stored all or none.
    QCOMPARE(storedTexts(*p.provider, QStringLiteral("teklif-verildi")),
             (QStringList{"W", "R", "P"}));
    QCOMPARE(p.page->templates()->texts(QStringLiteral("teklif-verildi")),
             (QStringList{"W", "R", "P"}));
    // The editor keeps what was typed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(p.editorTexts(dialog), (QStringList{"W2", "R2", "P2"}));
    // The PDF made now is the stored one.
    childNamed<QPushButton>(dialog, "sharePdfButton")->click();
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(p.platform.save.requests.value(0).bytes.value_or(QByteArray()));
    QVERIFY(pdf.ok());
    // The PDF carries the stored "P", not the typed "P2".
    QVERIFY(pdf.lines().contains(QStringLiteral("P")));
#endif
    dialog->close();
}

void TestQuoteDialogs::whatsappLink_data() {
    // An empty text means nothing is stored for the message key.
    QTest::addColumn<QString>("text"); // the stored message text of "teklif-verildi"
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<QString>("link"); // empty: nothing opened
    // Every placeholder is filled, including "{Renk}", which takes the value stored under the id
    // "renk". The number in the link keeps only digits.
    QTest::newRow("filled text")
        << "Sayın {musteri_adi}, {hizmet} teklifimiz {ucret} TL, {gecerlilik_tarihi} tarihine "
           "kadar geçerli. {Renk}"
        << "+90 532 111 22 33" << true
        << "https://wa.me/905321112233?text=Say%C4%B1n%20%C3%87a%C4%9Fr%C4%B1%20I%C5%9F%C4%B1k"
           "%2C%20Kamera%20kurulumu%20teklifimiz%202500%20TL%2C%2020.03.2025%20tarihine%20kadar"
           "%20ge%C3%A7erli.%20Mavi";
    // Nothing stored gives an empty message text. A number starting with 0 gets 90 in place of
    // that 0.
    QTest::newRow("nothing stored: the empty text")
        << ""
        << "0532 111 22 33" << true << "https://wa.me/905321112233?text=";
    // An empty phone still opens a link, with no number in it.
    QTest::newRow("no number: a link without digits")
        << "{hizmet}"
        << "" << true << "https://wa.me/?text=Kamera%20kurulumu";
    // When the fake reports the link cannot be opened, nothing opens and an error message shows
    // instead.
    QTest::newRow("cannot open") << "x"
                                 << "+90 532 111 22 33" << false << "";
}

void TestQuoteDialogs::whatsappLink() {
    QFETCH(QString, text);
    QFETCH(QString, phone);
    QFETCH(bool, canOpen);
    QFETCH(QString, link);
    Page p;
    p.provider->addQuoteFormField(field("renk", {.name = "Renk"}));
    if (!text.isEmpty())
        p.provider->setWhatsappTemplate(QStringLiteral("quote_teklif-verildi_wa"), text);
    Quote q = shownQuote();
    q.phone = phone;
    // The custom value that "{Renk}" fills from.
    q.extraFields.setText(QStringLiteral("renk"), QStringLiteral("Mavi"));
    p.provider->addQuote(q);
    p.openLoaded();
    // The fake's answer to whether the link can be opened.
    p.platform.links.canOpenAnswer = canOpen;
    QuoteDetailDialog* dialog = p.openDetail();
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(dialog, "whatsappSendButton")->click();
    // Each press asks once whether the link can be opened, whatever the answer.
    QCOMPARE(p.platform.links.asked.size(), 1);
    if (link.isEmpty()) {
        QCOMPARE(p.platform.links.opened.size(), 0);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("WhatsApp açılamadı"));
    } else {
        QCOMPARE(p.platform.links.opened.size(), 1);
        // The link is compared in its fully encoded form, so the escaping of every character
        // counts.
        QCOMPARE(p.platform.links.opened.first().toString(QUrl::FullyEncoded), link);
        QCOMPARE(MessageBar::lastMessage().text, QString());
    }
    // Sending the message neither prints nor saves anything.
    QCOMPARE(p.platform.print.jobs.size(), 0);
    QCOMPARE(p.platform.save.requests.size(), 0);
    dialog->close();
}

void TestQuoteDialogs::pdfThroughTheSaveDialog_data() {
    QTest::addColumn<QString>("text"); // the stored PDF text of "teklif-verildi"
    QTest::addColumn<QStringList>("body");
    // The blank line between the name and "Hizmet:" adds no text line in the PDF.
    QTest::newRow("heading, lines and a gap")
        << "TEKLİF\n{musteri_adi}\n\nHizmet: {hizmet}\nToplam: {ucret} TL"
        << QStringList{"TEKLİF", "Çağrı Işık", "Hizmet: Kamera kurulumu", "Toplam: 2500 TL"};
    // Nothing stored yields one placeholder line.
    QTest::newRow("nothing stored") << "" << QStringList{"(içerik yok)"};
}

// "PDF": the save dialog alone gets the quote PDF as "teklif_" + id + ".pdf": the company
// header, the filled PDF text, no footer, as wide as the company's paper; no print dialog.
void TestQuoteDialogs::pdfThroughTheSaveDialog() {
    QFETCH(QString, text);
    QFETCH(QStringList, body);
    Page p;
    // The last argument is the width the PDF page checks below read as 58 mm.
    p.provider->updateCompanyInfo(company(QStringLiteral("Öztürk Teknik"),
                                          QStringLiteral("0212 555 44 33"),
                                          QStringLiteral("Kadıköy"), 58));
    // The message and print texts are not the PDF's.
    p.provider->setWhatsappTemplate(QStringLiteral("quote_teklif-verildi_wa"),
                                    QStringLiteral("mesaj"));
    p.provider->setReceiptTemplate(QStringLiteral("quote_teklif-verildi_rc"),
                                   QStringLiteral("fiş"));
    if (!text.isEmpty())
        p.provider->setReceiptTemplate(QStringLiteral("quote_teklif-verildi_pdf"), text);
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    // The path the save dialog fake answers with; writeContent makes it write the bytes there.
    p.platform.save.answer = p.tmp.root() + QStringLiteral("/teklif.pdf");
    p.platform.save.writeContent = true;
    auto* button = childNamed<QPushButton>(dialog, "sharePdfButton");
    bool enabledWhileOpen = true;
    // Runs while the save request is pending, capturing whether the button was enabled during it.
    p.platform.save.whileOpen = [&](const SaveRequest&) { enabledWhileOpen = button->isEnabled(); };
    MessageBar::clearLastMessage();
    button->click();

    QCOMPARE(p.platform.print.jobs.size(), 0);
    QCOMPARE(p.platform.save.requests.size(), 1);
    const SaveRequest shared = p.platform.save.requests.first();
    QCOMPARE(shared.suggestedName, QStringLiteral("teklif_1741170000000.pdf"));
    // The button is disabled while the save dialog is open and enabled again afterwards.
    QVERIFY(!enabledWhileOpen);
    QVERIFY(button->isEnabled());
    QFile saved(p.tmp.root() + QStringLiteral("/teklif.pdf"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The file on disk holds exactly the bytes handed to the save request.
    QCOMPARE(bytes, shared.bytes.value_or(QByteArray()));
    QCOMPARE(MessageBar::lastMessage().text, QString());
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(bytes);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.page->pageSizeF().width(), 164.0); // 58 mm in whole points
    // The company's three lines come first, then the body; nothing follows them, so there is no
    // footer.
    QCOMPARE(pdf.lines(), QStringList({"Öztürk Teknik", "0212 555 44 33", "Kadıköy"}) + body);
    if (!text.isEmpty()) {
        const auto* heading = pdf.box(QStringLiteral("TEKLİF"));
        const auto* line = pdf.box(QStringLiteral("Toplam:"));
        QVERIFY(heading && line);
        // The first line of the text is drawn more than 1.2 times as tall as a body line.
        QVERIFY(heading->boundingBox().height() > line->boundingBox().height() * 1.2);
    }
#endif
    dialog->close();
}

// A PDF that could not be written is never passed over in silence.
void TestQuoteDialogs::failedPdfSaveIsShown() {
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    // The "yok" directory does not exist under the temporary root, so writing the file fails.
    p.platform.save.answer = p.tmp.root() + QStringLiteral("/yok/teklif.pdf");
    p.platform.save.writeContent = true;
    LogCapture log;
    MessageBar::clearLastMessage();
    childNamed<QPushButton>(dialog, "sharePdfButton")->click();
    QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("PDF kaydedilemedi: ")),
             qPrintable(MessageBar::lastMessage().text));
    QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
    // The failure is logged as well as shown.
    QVERIFY(!log.startingWith(QStringLiteral("Error sharing quote PDF: ")).isEmpty());
    // No file is left behind at the failed path.
    QVERIFY(!QFile::exists(p.tmp.root() + QStringLiteral("/yok/teklif.pdf")));
    QVERIFY(dialog->isVisible());
    dialog->close();
}

// "Yazdır": the print dialog alone gets the roll print of the filled print text: no company
// header, no footer, every line plain; the printer is painted the same page.
void TestQuoteDialogs::printThroughThePrintDialog() {
    Page p;
    p.provider->updateCompanyInfo(company(QStringLiteral("Öztürk Teknik"),
                                          QStringLiteral("0212 555 44 33"),
                                          QStringLiteral("Kadıköy"), 58));
    p.provider->setReceiptTemplate(QStringLiteral("quote_teklif-verildi_rc"),
                                   QStringLiteral("TEKLİF\n{musteri_adi}\n\nToplam: {ucret} TL"));
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    // The print fake also paints the page it gets onto a PDF, recorded in paintedPdfs.
    p.platform.print.paintToPdf = true;
    auto* button = childNamed<QPushButton>(dialog, "printQuoteButton");
    bool enabledWhileOpen = true;
    p.platform.print.whileOpen = [&](const PrintJob&) { enabledWhileOpen = button->isEnabled(); };
    MessageBar::clearLastMessage();
    button->click();

    QCOMPARE(p.platform.save.requests.size(), 0);
    QCOMPARE(p.platform.print.jobs.size(), 1);
    // The button is disabled while the print dialog is open and enabled again afterwards.
    QVERIFY(!enabledWhileOpen);
    QVERIFY(button->isEnabled());
    const PrintJob job = p.platform.print.jobs.first();
    // The page width rounds to the company's 58 mm paper.
    QCOMPARE(qRound(job.pageSizeMm.width()), 58);
    QCOMPARE(MessageBar::lastMessage().text, QString());
#ifdef SELVANO_HAVE_POPPLER
    const QStringList body{"TEKLİF", "Çağrı Işık", "Toplam: 2500 TL"};
    QCOMPARE(p.platform.print.paintedPdfs.size(), 1);
    // The PDF of the job and the page painted to the printer are checked alike.
    for (const QByteArray& bytes : {job.pdf, p.platform.print.paintedPdfs.first()}) {
        Pdf pdf(bytes);
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.lines(), body);
        // The capitals are a plain 9-point line too.
        const auto* capitals = pdf.box(QStringLiteral("TEKLİF"));
        const auto* line = pdf.box(QStringLiteral("Toplam:"));
        QVERIFY(capitals && line);
        // The first line's height matches a body line to within half a point, unlike the PDF,
        // where it is enlarged.
        QVERIFY(qAbs(capitals->boundingBox().height() - line->boundingBox().height()) < 0.5);
        // No bold font is embedded in the printout.
        QVERIFY(!pdf.fontNames().contains(QStringLiteral("Roboto-Bold")));
    }
#endif
    dialog->close();
}

void TestQuoteDialogs::keyboardKeepsItsPlace_data() {
    QTest::addColumn<QString>("pressed");
    // The status the database must hold after the press.
    QTest::addColumn<QString>("status"); // stored afterwards
    QTest::newRow("WhatsApp Gönder") << "whatsappSendButton"
                                     << "teklif-verildi";
    QTest::newRow("PDF") << "sharePdfButton"
                         << "teklif-verildi";
    QTest::newRow("Yazdır") << "printQuoteButton"
                            << "teklif-verildi";
    // The confirmation fake answers no, so the quote remains.
    QTest::newRow("Kaydı Sil answered İptal") << "deleteRecordButton"
                                              << "teklif-verildi";
    // The only row that changes the stored status; the chip is rebuilt with the dialog's body.
    QTest::newRow("a status chip, the body rebuilt") << "statusChip_onaylandi"
                                                     << "onaylandi";
    QTest::newRow("Şablonları Kaydet") << "templateSaveButton"
                                       << "teklif-verildi";
}

// Space on a button of the detail dialog leaves the focus on that button, so the next Space
// does not press its neighbour ("Yazdır" after "PDF", "Kaydı Sil" after "Yazdır"): a button
// disabled while it runs hands the focus on, and a chosen chip is rebuilt with the body.
void TestQuoteDialogs::keyboardKeepsItsPlace() {
    QFETCH(QString, pressed);
    QFETCH(QString, status);
    Page p;
    p.provider->addQuote(shownQuote());
    p.openLoaded();
    QuoteDetailDialog* dialog = p.openDetail();
    QTRY_VERIFY(dialog->isVisible());
    QApplication::setActiveWindow(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    // Cancels the delete confirmation in the "Kaydı Sil" row.
    p.platform.confirmer.answer = false;
    // With no answer, the save dialog fake cancels, so "PDF" writes nothing.
    p.platform.save.answer.reset(); // the save dialog cancelled
    auto* button = childNamed<QWidget>(dialog, pressed);
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    // Retries until the status is stored, which covers the chip row; in the other rows the status
    // is unchanged from the start.
    QTRY_COMPARE(storedQuote().status, status);
    QCoreApplication::processEvents(); // a rebuilt body is in place
    QTRY_VERIFY(dialog->focusWidget());
    // The focus is compared by object name, because the chip holding it after a rebuild is a new
    // widget with the same name.
    QCOMPARE(dialog->focusWidget()->objectName(), pressed);
    QVERIFY(dialog->focusWidget()->isEnabled());
    // No press removed or added a quote.
    QCOMPARE(p.provider->quotes().size(), 1);
    dialog->close();
}

void TestQuoteDialogs::shopWindows_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("1366×768") << QSize(1366, 768);
    QTest::newRow("1024×768") << QSize(1024, 768);
}

// A shop with six custom fields (a required one last) on a small screen: the four actions
// show their whole texts, the edit dialog fits the window and Tab runs through its inputs in
// the order they are read. Pictures of both dialogs go to the test artefacts.
void TestQuoteDialogs::shopWindows() {
    QFETCH(QSize, window);
    Page p;
    p.provider->addQuoteFormField(field("renk", {.name = "Renk"}));
    p.provider->addQuoteFormField(field("adet", {.name = "Kamera Adedi", .type = "number"}));
    p.provider->addQuoteFormField(field("adres", {.name = "Kurulum Adresi", .type = "textarea"}));
    p.provider->addQuoteFormField(
        field("marka", {.name = "Marka", .type = "dropdown", .options = QStringList{"A", "B"}}));
    p.provider->addQuoteFormField(field("garanti", {.name = "Garanti Süresi"}));
    // The required field comes last, so it ends the Tab order checked below.
    p.provider->addQuoteFormField(field("yetkili", {.name = "Yetkili Kişi", .required = true}));
    Quote q = shownQuote();
    // Every custom field gets a value, so each one adds a detail row.
    q.extraFields =
        extras(QStringLiteral("fee=2500;partPrice=900;renk=Siyah;adet=4;adres=Moda "
                              "Cad. 12 Kadıköy;marka=A;garanti=2 yıl;yetkili=Ali Uçar"));
    p.provider->addQuote(q);
    p.openLoaded(window);
    QuoteDetailDialog* detail = p.openDetail();
    QTRY_VERIFY(detail->isVisible());
    // The detail dialog fits inside the window's height.
    QVERIFY(detail->height() <= window.height());
    for (const char* name :
         {"whatsappSendButton", "sharePdfButton", "printQuoteButton", "deleteRecordButton"}) {
        auto* button = childNamed<QPushButton>(detail, name);
        // The width its icon, text and padding ask for.
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(name)
                                .arg(button->width())
                                .arg(button->sizeHint().width())));
    }
    // Lets the scroll bars settle before the picture is taken.
    QCoreApplication::processEvents(); // the scroll bars settle
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    // The artefact directory is created if missing; the macro names it.
    QVERIFY(QDir().mkpath(QStringLiteral(SELVANO_TEST_ARTIFACTS)));
    QVERIFY(detail->grab().save(QStringLiteral(SELVANO_TEST_ARTIFACTS "/quote_detail_") + size +
                                QStringLiteral(".png")));

    // And its whole body: the rows, chips, actions and the template box.
    QVERIFY(childNamed<QScrollArea>(detail, "detailBody")
                ->widget()
                ->grab()
                .save(QStringLiteral(SELVANO_TEST_ARTIFACTS "/quote_detail_body_") + size +
                      QStringLiteral(".png")));

    // The edit dialog must fit the window's height too.
    QPointer<QuoteEditDialog> edit = p.openEdit(detail);
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(edit->height() <= window.height());
    // The edit dialog is made active so Tab moves the focus inside it.
    QApplication::setActiveWindow(edit);
    auto* name = childNamed<QLineEdit>(edit.data(), "editNameInput");
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    QStringList order{name->objectName()};
    // Fourteen Tabs from the name input give fifteen entries: the fixed inputs, the custom fields
    // in the order they were added, then "İptal"; the save button is not reached.
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order,
             (QStringList{"editNameInput", "editPhoneInput", "editDateButton",
                          "editValidUntilButton", "editServiceInput", "editFeeInput",
                          "editPartPriceInput", "editNotesInput", "customField_renk",
                          "customField_adet", "customField_adres", "customField_marka",
                          "customField_garanti", "customField_yetkili", "editCancelButton"}));
    QCoreApplication::processEvents(); // the scroll bars settle
    // The picture of the edit dialog is saved under the window size, next to those of the detail
    // dialog.
    QVERIFY(edit->grab().save(QStringLiteral(SELVANO_TEST_ARTIFACTS "/quote_edit_") + size +
                              QStringLiteral(".png")));
    edit->close();
    detail->close();
}

// Generates main, which creates the application object and runs every private slot as a test.
QTEST_MAIN(TestQuoteDialogs)
#include "test_quote_dialogs.moc"
