/*
 * Drives the expense management page through its widgets and the fakes in `platform`, then checks
 * what the page shows, what lands in the "expenses" table and which files end up on disk. Each
 * slot builds its own Page over a temporary data folder, seeds expenses through the provider,
 * opens the page, acts by typing, clicking or answering dialogs, and compares widget text,
 * MessageBar's last message, rows read back with storedExpenses and folder contents. Fake answers
 * such as a picked date, picked file or confirmation must be set before the click that asks for
 * them. Data-driven slots pair a `_data` table with a body that QFETCHes its columns.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/expenses/expense_detail_dialog.h"
#include "screens/pages/expenses/expense_document_preview.h"
#include "screens/pages/expenses/expense_edit_dialog.h"
#include "screens/pages/expenses/expense_form.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "services/file_service.h"
#include "stored_rows.h"
#include "test_support.h"
#include "widgets/message_bar.h"
#include "widgets/paged_record_table.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Parses a local timestamp with milliseconds; a text that does not match the full "yyyy-MM-dd
// hh:mm:ss.zzz" form gives an invalid QDateTime, so every literal below keeps all fields, e.g.
// "2026-03-12 23:59:59.500".
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// One expense row as SQLite holds it, read without going through the provider, so checks see
// exactly what was written: raw text, the amount as a double and the date as milliseconds since
// the epoch.
struct StoredExpense {
    QString category, description, documentPath, note;
    double amount = 0;
    qint64 date = 0;
    // Kept apart from `note` so a NULL note and an empty note can be told apart; formRules expects
    // NULL and editAmount expects the empty text.
    bool noteIsNull = false;
};

// Reads the same AppDatabase instance the page writes to, newest first like the page's list, so
// `value(0)` or `rows[0]` is the most recent expense.
QList<StoredExpense> storedExpenses() {
    SQLite::Statement q(AppDatabase::instance().database(),
                        "SELECT category, description, document_path, note, amount, date "
                        "FROM expenses ORDER BY date DESC");
    QList<StoredExpense> rows;
    while (q.executeStep()) {
        // Captures the statement by reference, so each call reads the column of the current step;
        // the indexes follow the SELECT order, and index 3 is read twice, once as text and once
        // for NULL.
        auto text = [&](int i) { return QString::fromStdString(q.getColumn(i).getString()); };
        rows.append({text(0), text(1), text(2), text(3), q.getColumn(4).getDouble(),
                     q.getColumn(5).getInt64(), q.getColumn(3).isNull()});
    }
    return rows;
}

// Adds page-specific helpers on top of PageFixture; every widget is found by its object name, so
// renaming one on the page breaks the lookups here.
struct Page : test::PageFixture<ExpenseManagement> {
    // The four summary cards are labels named "summaryAmount_" plus a key: total, month, top or
    // count.
    QString cardText(const QString& key) const {
        return child<QLabel>(QStringLiteral("summaryAmount_") + key)->text();
    }
    // Maps the table's visible record indexes back to expense ids through expenseAt, so the result
    // follows the current page and the active filters in shown order.
    QStringList listedIds() const {
        QStringList ids;
        for (int r : page->table()->visibleRecords())
            ids << page->expenseAt(r).id;
        return ids;
    }
    // An empty text stands for "Tümü", the entry that lifts the category filter, matching the
    // convention of filters_data.
    void chooseCategory(const QString& text) {
        choose(child<QComboBox>("categoryFilter"), text.isEmpty() ? QStringLiteral("Tümü") : text);
    }
    // The fake date dialog hands back `dateAnswer` when the button asks, so the answer is set
    // before the click.
    void pick(const char* button, const QDate& day) {
        platform.dates.dateAnswer = day;
        child<QPushButton>(button)->click();
    }
    // Document kinds are copied here; pictures, and spreadsheets as addFullExpense_data shows, go
    // to the images folder instead.
    QString documentsFolder() const { return tmp.filesFolder() + QStringLiteral("/documents"); }
    // A picked file outside the data folder.
    QString pickable(const QString& name, const QByteArray& content = "content") const {
        // Written under "picked" beside the data folder, so the form's copy lands elsewhere and
        // the two paths never coincide.
        const QString path = tmp.root() + QStringLiteral("/picked/") + name;
        writeFile(path, content);
        return path;
    }
    // The values show what the form trims: the description keeps its trailing blanks, the note is
    // stored as "fatura no 12", "1.250,50" reads as 1250.5 and the date becomes 2026-12-01 at
    // midnight.
    void fillForm() {
        typeText(child<QLineEdit>("expenseDescriptionInput"), QStringLiteral("Dükkan kirası  "));
        choose(child<QComboBox>("expenseCategoryInput"), QStringLiteral("Elektrik"));
        typeText(child<QLineEdit>("expenseAmountInput"), QStringLiteral("1.250,50"));
        typeText(child<QPlainTextEdit>("expenseNoteInput"), QStringLiteral("  fatura no 12  "));
        pick("expenseDateButton", QDate(2026, 12, 1));
    }
    // Answers the picker with one freshly written file and clicks the button; on success the form
    // holds the path of its copy, not of the picked file.
    void attach(const QString& name) {
        platform.picker.answer = {pickable(name)};
        child<QPushButton>("expenseDocumentButton")->click();
    }
    void save() { child<QPushButton>("expenseSaveButton")->click(); }
    // The detail dialog of the listed row.
    ExpenseDetailDialog* openDetail(int row = 0) {
        auto* button = child<QToolButton>(QStringLiteral("detailButton_%1").arg(row));
        if (!button)
            return nullptr;
        button->click();
        return page->findChild<ExpenseDetailDialog*>();
    }
};

// The expenses the filter cases run over, newest first: ids tell their places.
QList<Expense> filterFixture() {
    // Built around day edges: e2 at 23:59:59.500 and e4 at 23:59:59.999 sit at the last moment of
    // their days, e1 at midnight opens the 10th, and e5 carries the lowercase "kira" to show the
    // category match is exact.
    return {expense("e3", "Kira", at("2026-03-13 00:00:00.000")),
            expense("e2", "Su", at("2026-03-12 23:59:59.500")),
            expense("e5", "kira", at("2026-03-11 12:00:00.000")),
            expense("e1", "Kira", at("2026-03-10 00:00:00.000")),
            expense("e4", "Elektrik", at("2026-03-09 23:59:59.999"))};
}

} // namespace

// Every slot builds a fresh Page, so no state is carried from one slot to the next.
class TestExpensePage : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode redirects standard locations to test folders, so nothing here reads or writes
    // the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The four cards count every expense, whatever the list's filters.
    void totalsOverAllExpenses() {
        Page p;
        p.open();
        QCOMPARE(p.cardText("total"), QStringLiteral("₺0,00"));
        QCOMPARE(p.cardText("month"), QStringLiteral("₺0,00"));
        QCOMPARE(p.cardText("top"), QStringLiteral("N/A"));
        QCOMPARE(p.cardText("count"), QStringLiteral("0"));
        // The empty table keeps its visible view and header row and shows no empty-list text.
        QCOMPARE(p.page->table()->model()->rowCount(), 0);
        QVERIFY(p.page->table()->view()->isVisible()); // the header row stays, no empty text
        QVERIFY(!p.page->table()->emptyTextShown());

        // The clock says 2026-12-16.
        p.provider->addExpense(expense("1", "Su", at("2026-12-02 09:00:00.000"), {.amount = 40}));
        p.provider->addExpense(expense("2", "Kira", at("2026-11-30 09:00:00.000"), {.amount = 25}));
        p.provider->addExpense(
            expense("3", "Kira", at("2026-11-02 09:00:00.000"), {.amount = 15.5}));
        // Both filters together hide every row: only "Su" passes the category, and its 2026-12-02
        // falls after the end date.
        p.chooseCategory("Su");
        p.pick("endDateButton", QDate(2026, 11, 1));
        QCOMPARE(p.listedIds(), QStringList());
        // The cards still count all three: total 40 + 25 + 15.5 = 80.50, the month only the
        // December 2 expense at 40, top "Kira" with 25 + 15.5 = 40.5 beating "Su" at 40, count 3.
        QCOMPARE(p.cardText("total"), QStringLiteral("₺80,50"));
        QCOMPARE(p.cardText("month"), QStringLiteral("₺40,00"));
        QCOMPARE(p.cardText("top"), QStringLiteral("Kira"));
        QCOMPARE(p.cardText("count"), QStringLiteral("3"));
    }

    // Category and range filters as the user picks them; the range counts whole local days.
    void filters_data() {
        QTest::addColumn<QString>("category"); // empty: "Tümü"
        QTest::addColumn<QDate>("start");      // invalid: none
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("listed");
        const QDate none;
        QTest::newRow("none") << QString() << none << none
                              << QStringList{"e3", "e2", "e5", "e1", "e4"};
        QTest::newRow("category matches exactly")
            << "Kira" << none << none << QStringList{"e3", "e1"};
        QTest::newRow("range edges by calendar day")
            << QString() << QDate(2026, 3, 10) << QDate(2026, 3, 12)
            << QStringList{"e2", "e5", "e1"};
        QTest::newRow("category and range")
            << "Kira" << QDate(2026, 3, 10) << QDate(2026, 3, 12) << QStringList{"e1"};
        QTest::newRow("start only") << QString() << QDate(2026, 3, 13) << none << QStringList{"e3"};
        QTest::newRow("end only") << QString() << none << QDate(2026, 3, 9) << QStringList{"e4"};
        QTest::newRow("start after end")
            << QString() << QDate(2026, 3, 13) << QDate(2026, 3, 10) << QStringList();
    }
    void filters() {
        QFETCH(QString, category);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, listed);
        Page p;
        for (const Expense& e : filterFixture())
            p.provider->addExpense(e);
        p.open();
        // The category is chosen before the dates, and each control is touched only when its
        // column is set, so the untouched ones stay at their defaults.
        if (!category.isEmpty())
            p.chooseCategory(category);
        if (start.isValid())
            p.pick("startDateButton", start);
        if (end.isValid())
            p.pick("endDateButton", end);
        QCOMPARE(p.listedIds(), listed);
        // Both boxes offer 2020-01-01 to today, independent of each other.
        for (const auto& request : std::as_const(p.platform.dates.dateRequests)) {
            QCOMPARE(request.first, QDate(2020, 1, 1));
            QCOMPARE(request.last, QDate(2026, 12, 16));
        }
        // Even the "start after end" case, which lists nothing, shows no empty-list text.
        QVERIFY(!p.page->table()->emptyTextShown());
    }

    // "Temizle" shows only while a date is set and clears both dates, not the category.
    void clearKeepsCategory() {
        Page p;
        for (const Expense& e : filterFixture())
            p.provider->addExpense(e);
        p.open();
        // Choosing only a category must not reveal "Temizle"; it appears after a date is picked.
        auto* clear = p.child<QToolButton>("clearFiltersButton");
        QCOMPARE(clear->text(), QStringLiteral("Temizle"));
        QVERIFY(clear->isHidden());
        p.chooseCategory("Kira");
        QVERIFY(clear->isHidden());
        // The start is after the end on purpose, so the list empties and the clear has something
        // visible to undo.
        p.pick("startDateButton", QDate(2026, 3, 13));
        p.pick("endDateButton", QDate(2026, 3, 10));
        QVERIFY(!clear->isHidden());
        QCOMPARE(p.child<QPushButton>("startDateButton")->text(), QStringLiteral("13.03.2026"));
        QCOMPARE(p.listedIds(), QStringList());
        clear->click();
        // With "Kira" still chosen, clearing the dates brings back e3 and e1 but not e5, whose
        // category is "kira".
        QCOMPARE(p.listedIds(), QStringList({"e3", "e1"}));
        QCOMPARE(p.child<QPushButton>("startDateButton")->text(),
                 QStringLiteral("Başlangıç Tarihi"));
        QCOMPARE(p.child<QPushButton>("endDateButton")->text(), QStringLiteral("Bitiş Tarihi"));
        QCOMPARE(p.child<QComboBox>("categoryFilter")->currentText(), QStringLiteral("Kira"));
        QVERIFY(clear->isHidden());
    }

    // Twenty rows a page, newest first; a filter change returns to page 1.
    void paging_data() {
        // Twenty rows fill exactly one page; the twenty-first needs a second.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("20") << 20 << 1;
        QTest::newRow("21") << 21 << 2;
    }
    void paging() {
        QFETCH(int, count);
        QFETCH(int, pages);
        Page p;
        // Ids start at 100 and dates go up one day per id, so the newest, listed first, has id 100
        // + count - 1, e.g. "120" for 21 rows.
        for (int i = 0; i < count; ++i)
            p.provider->addExpense(expense(QString::number(100 + i), "Su",
                                           QDateTime(QDate(2026, 1, 1).addDays(i), QTime(9, 0))));
        p.open();
        QCOMPARE(p.page->table()->pageCount(), pages);
        QCOMPARE(p.page->table()->pager()->isVisible(), pages > 1);
        QCOMPARE(p.listedIds().value(0), QString::number(100 + count - 1));
        // A full page's rows scroll inside the table's 400 pixels.
        QTableView* view = p.page->table()->view();
        // The view has a fixed height of 400 pixels, and a positive scroll maximum shows that a
        // full page of rows does not fit without scrolling.
        QCOMPARE(view->height(), 400);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        if (pages < 2)
            return;
        // With 21 rows, page 2 holds only the oldest, id "100".
        p.page->table()->setCurrentPage(2);
        QCOMPARE(p.listedIds(), QStringList{"100"}); // the oldest
        // An addition keeps the page; deleting the last page's rows shows the new last page.
        p.provider->addExpense(expense("99", "Su", QDateTime(QDate(2025, 12, 31), QTime(9, 0))));
        QCOMPARE(p.page->table()->currentPage(), 2);
        QCOMPARE(p.listedIds(), QStringList({"100", "99"}));
        // The fake confirmer answers yes to both delete questions.
        p.platform.confirmer.answer = true;
        for (const char* gone : {"100", "99"}) {
            QCOMPARE(p.listedIds().value(0), QString::fromLatin1(gone));
            // Flushes deferred deletes so that child<> finds the current row's action widget and
            // not one left over from an earlier refresh of the table.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // old cells
            p.child<QWidget>("rowActions_0")
                ->findChild<QToolButton*>("deleteExpenseButton")
                ->click();
        }
        // After both page-2 rows go, the 20 left fit one page, so the table moves back to page 1
        // and hides its pager.
        QCOMPARE(p.page->table()->currentPage(), 1);
        QCOMPARE(p.listedIds().size(), 20);
        QVERIFY(!p.page->table()->pager()->isVisible());
        p.page->table()->setCurrentPage(1);
        // Brings the count back to 21 so page 2 exists again before the filter change.
        p.provider->addExpense(expense("98", "Su", QDateTime(QDate(2025, 12, 30), QTime(9, 0))));
        p.page->table()->setCurrentPage(2);
        // Moving from "Tümü" to "Su" changes the filter even though every row is "Su", and any
        // filter change returns to page 1.
        p.chooseCategory("Su");
        QCOMPARE(p.page->table()->currentPage(), 1);
    }

    void tableCells() {
        Page p;
        // Rows are newest first: "1" is row 0, the one with a description and no note.
        p.provider->addExpense(expense("1", "Parça Alımı", at("2026-03-05 18:45:00.000"),
                                       {.amount = 1234.5, .description = "Ekran"}));
        p.provider->addExpense(
            expense("2", "Su", at("2026-03-04 09:00:00.000"), {.amount = 10, .note = QString("")}));
        p.provider->addExpense(expense("3", "Su", at("2026-03-03 09:00:00.000"),
                                       {.amount = 10, .note = QString("sayaç")}));
        p.open();
        QAbstractItemModel* model = p.page->table()->model();
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Tarih", "Kategori", "Açıklama", "Not", "Tutar", "Belge",
                                       "İşlemler"}));
        auto cell = [&](int row, int column) {
            return model->data(model->index(row, column)).toString();
        };
        QCOMPARE(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4)}),
                 QStringList({"05.03.2026", "Parça Alımı", "Ekran", "-", "₺1234,50"}));
        QCOMPARE(cell(1, 3), QStringLiteral("-"));
        QCOMPARE(cell(2, 3), QStringLiteral("sayaç"));
        // The amount column is drawn in red and bold.
        QCOMPARE(model->data(model->index(0, 4), Qt::ForegroundRole).value<QColor>(),
                 QColor(0xFFF44336));
        QCOMPARE(model->data(model->index(0, 4), Qt::FontRole).value<QFont>().bold(), true);
        // Detail buttons and action widgets carry the row index in their names, so row 2 has
        // "detailButton_2" and "rowActions_2".
        QVERIFY(p.child<QToolButton>("detailButton_2"));
        QVERIFY(p.child<QWidget>("rowActions_2"));
    }

    // "Açıklama" always, "Not" only with a note.
    void detailRows() {
        Page p;
        p.provider->addExpense(
            expense("1", "Su", at("2026-03-05 18:45:00.000"), {.amount = 99.999}));
        p.provider->addExpense(expense("2", "Kira", at("2026-03-04 09:00:00.000"),
                                       {.amount = 5, .description = "Mart", .note = "elden"}));
        p.open();
        QPointer<ExpenseDetailDialog> first = p.openDetail(0);
        QVERIFY(first);
        // shownDetailRows gives each row as label, "=" and value; the first expense has no
        // description yet still shows "Açıklama:", has no "Not" row, and without a document has no
        // document section.
        QCOMPARE(shownDetailRows(first), QStringList({"Tarih:=05.03.2026", "Kategori:=Su",
                                                      "Açıklama:=", "Tutar:=₺100,00"}));
        QVERIFY(!first->findChild<QWidget*>("documentSection"));
        first->close();
        // The QPointer clears only once the dialog is destroyed, so this waits until closing has
        // deleted it and the next openDetail finds only the new dialog.
        QTRY_VERIFY(!first);
        QPointer<ExpenseDetailDialog> second = p.openDetail(1);
        QCOMPARE(shownDetailRows(second),
                 QStringList({"Tarih:=04.03.2026", "Kategori:=Kira", "Açıklama:=Mart", "Not:=elden",
                              "Tutar:=₺5,00"}));
        second->close();
    }

    // The preview follows the path's ending in any case.
    void documentPreview_data() {
        QTest::addColumn<QString>("document"); // under the files folder
        QTest::addColumn<bool>("picture");     // a readable picture is shown
        QTest::addColumn<QString>("title");
        // Only r.png and F.PDF are written below; gone.JPEG and list.xlsx never exist, so the
        // spreadsheet shows its generic title without the file.
        QTest::newRow("picture") << "images/r.png" << true << QString();
        QTest::newRow("removed picture") << "images/gone.JPEG" << false << "Fotoğraf yüklenemedi";
        QTest::newRow("PDF in capitals") << "documents/F.PDF" << false << "PDF Belgesi";
        QTest::newRow("other document") << "documents/list.xlsx" << false << "Belge";
    }
    void documentPreview() {
        QFETCH(QString, document);
        QFETCH(bool, picture);
        QFETCH(QString, title);
        Page p;
        // A real decodable picture, so the "picture" row can show it; the JPEG row names no file
        // and must fall back to the failure title.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QDir().mkpath(p.tmp.imagesFolder());
        QVERIFY(image.save(p.tmp.imagesFolder() + "/r.png"));
        writeFile(p.documentsFolder() + "/F.PDF", "pdf");
        const QString path = p.tmp.filesFolder() + "/" + document;
        p.provider->addExpense(
            expense("1", "Su", at("2026-03-05 18:45:00.000"), {.amount = 1, .document = path}));
        p.open();
        QPointer<ExpenseDetailDialog> dialog = p.openDetail();
        auto* preview = dialog->findChild<ExpenseDocumentPreview*>();
        QVERIFY(preview);
        QCOMPARE(dialog->findChild<QLabel*>("documentHeading")->text(),
                 QStringLiteral("Belge / Fotoğraf"));
        // The preview has a fixed height of 300 whatever it shows.
        QCOMPARE(preview->height(), 300);
        QCOMPARE(preview->findChild<QLabel*>("documentPicture") != nullptr, picture);
        auto* shownTitle = preview->findChild<QLabel*>("documentTitle");
        QCOMPARE(shownTitle ? shownTitle->text() : QString(), title);
        auto* hint = preview->findChild<QLabel*>("documentHint");
        // The click hint appears only for document titles, never for a picture or for a picture
        // that failed to load.
        QCOMPARE(hint ? hint->text() : QString(), title == "PDF Belgesi" || title == "Belge"
                                                      ? QStringLiteral("Tıklayarak görüntüle")
                                                      : QString());
        dialog->close();
    }

    // A document opens only through the opener seam, only from inside the stored files and of
    // a document or picture kind; anything else says why and never reaches the opener.
    void openingDocument_data() {
        QTest::addColumn<QString>("document"); // {files}, {outside} are replaced
        QTest::addColumn<bool>("reaches");
        QTest::addColumn<QString>("message");
        // Each refusal names a different check: place outside the stored files, a link that leaves
        // them, an extension that is never opened, and a file that does not exist.
        QTest::newRow("document inside files")
            << "{files}/documents/fatura.pdf" << true << QString();
        QTest::newRow("path outside files")
            << "{outside}/fatura.pdf" << false
            << "Dosya açılamadı: dosya programın kayıtlı dosyaları arasında değil";
        QTest::newRow("symlink pointing out")
            << "{files}/documents/link.pdf" << false
            << "Dosya açılamadı: dosya bir bağlantı, gerçek bir dosya değil";
        QTest::newRow("executable kind") << "{files}/images/file_1_2.sh" << false
                                         << "Dosya açılamadı: bu dosya türü açılmaz (.sh)";
        QTest::newRow("removed document")
            << "{files}/documents/gone.docx" << false << "Dosya açılamadı: dosya bulunamadı";
    }
    void openingDocument() {
        QFETCH(QString, document);
        QFETCH(bool, reaches);
        QFETCH(QString, message);
        Page p;
        const QString outside = p.tmp.root() + "/outside";
        // Real user-looking data outside the files folder; reaching it, directly or through the
        // link, would count as opening it.
        writeFile(outside + "/fatura.pdf", "user data");
        writeFile(p.documentsFolder() + "/fatura.pdf", "pdf");
        // Placed inside the stored images folder, so only its ".sh" kind can cause the refusal,
        // not its place.
        writeFile(p.tmp.imagesFolder() + "/file_1_2.sh", "#!/bin/sh\nrm -rf ~\n");
        // The link itself lies inside the documents folder, so only a check on links refuses it,
        // not the folder check.
        QVERIFY(QFile::link(outside + "/fatura.pdf", p.documentsFolder() + "/link.pdf"));
        document.replace("{files}", p.tmp.filesFolder()).replace("{outside}", outside);
        p.provider->addExpense(
            expense("1", "Su", at("2026-03-05 18:45:00.000"), {.amount = 1, .document = document}));
        p.open();
        QPointer<ExpenseDetailDialog> dialog = p.openDetail();
        auto* preview = dialog->findChild<ExpenseDocumentPreview*>();
        QVERIFY(preview);
        // Cleared so that an empty expected message means the click showed nothing at all.
        MessageBar::clearLastMessage();
        QTest::mouseClick(preview, Qt::LeftButton);
        // The opener receives the canonical path of the stored file, and nothing when refused.
        QCOMPARE(p.platform.files.opened,
                 reaches ? QStringList{QFileInfo(document).canonicalFilePath()} : QStringList());
        QCOMPARE(MessageBar::lastMessage().text, message);
        // Refusal messages stay for 2000 ms.
        if (!message.isEmpty())
            QCOMPARE(MessageBar::lastMessage().durationMs, 2000);
        dialog->close();
    }

    void openerFailureAndPicture() {
        Page p;
        writeFile(p.documentsFolder() + "/fatura.pdf", "pdf");
        // Added newest first, so the picture "2" is row 0 and the PDF "1" is row 1.
        p.provider->addExpense(expense("2", "Su", at("2026-03-06 09:00:00.000"),
                                       {.document = p.tmp.imagesFolder() + "/gone.png"}));
        p.provider->addExpense(expense("1", "Su", at("2026-03-05 09:00:00.000"),
                                       {.document = p.documentsFolder() + "/fatura.pdf"}));
        p.open();
        // The fake opener reports failure, which the page must turn into its own message.
        p.platform.files.answer = false;
        QPointer<ExpenseDetailDialog> dialog = p.openDetail(1);
        QTest::mouseClick(dialog->findChild<ExpenseDocumentPreview*>(), Qt::LeftButton);
        QCOMPARE(MessageBar::lastMessage().text,
                 QStringLiteral("Dosya açılamadı: sistem dosyayı açamadı"));
        dialog->close();
        QTRY_VERIFY(!dialog);

        // A picture opens in the viewer, never through the opener.
        p.platform.files.opened.clear();
        dialog = p.openDetail(0);
        QTest::mouseClick(dialog->findChild<ExpenseDocumentPreview*>(), Qt::LeftButton);
        auto* viewer = dialog->findChild<PhotoViewerDialog*>();
        QVERIFY(viewer);
        // The picture file does not exist, so the viewer opens in its broken state with the
        // failure text rather than asking the opener.
        QVERIFY(viewer->isBroken());
        QCOMPARE(viewer->findChild<QLabel*>("photoViewerMissing")->text(),
                 QStringLiteral("Fotoğraf yüklenemedi"));
        QCOMPARE(p.platform.files.opened, QStringList());
        viewer->close();
        dialog->close();
    }

    // A full expense through the form: the row in "expenses", its document copied into the
    // folder of its kind, then an empty form.
    void addFullExpense_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("folder");
        // The folder follows the extension in any letter case; a spreadsheet is placed under
        // "images", not "documents".
        QTest::newRow("PDF") << "fatura.pdf"
                             << "documents";
        QTest::newRow("Word file") << "teklif.DOCX"
                                   << "documents";
        QTest::newRow("spreadsheet") << "liste.xlsx"
                                     << "images";
        QTest::newRow("photographed receipt") << "fis.JPG"
                                              << "images";
    }
    void addFullExpense() {
        QFETCH(QString, picked);
        QFETCH(QString, folder);
        Page p;
        p.open();
        p.fillForm();
        p.attach(picked);
        // The picker is offered exactly the extensions FileService treats as openable.
        QCOMPARE(p.platform.picker.requests.value(0).extensions, FileService::openableExtensions());
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Belge kaydedildi"));
        QCOMPARE(p.child<QPushButton>("expenseDocumentButton")->text(),
                 QStringLiteral("Dosya Yüklendi"));
        // The form keeps the path of the copy inside the files folder, and that path is what gets
        // stored.
        const QString copy = p.page->form()->documentPath().value_or(QString());
        QCOMPARE(QFileInfo(copy).absolutePath(), p.tmp.filesFolder() + "/" + folder);
        p.save();
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Gider eklendi"));

        const QList<StoredExpense> rows = storedExpenses();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].category, QStringLiteral("Elektrik"));
        // The description is stored as typed, trailing blanks included, while the note below is
        // trimmed.
        QCOMPARE(rows[0].description, QStringLiteral("Dükkan kirası  "));
        QCOMPARE(rows[0].amount, 1250.5);
        // The picked day is stored at local midnight as milliseconds since the epoch.
        QCOMPARE(rows[0].date, QDateTime(QDate(2026, 12, 1), QTime(0, 0)).toMSecsSinceEpoch());
        QCOMPARE(rows[0].note, QStringLiteral("fatura no 12"));
        QCOMPARE(rows[0].documentPath, copy);
        QCOMPARE(readFile(copy), QByteArray("content"));
        QCOMPARE(p.listedIds().size(), 1);

        // Emptied: description, amount, note, "Kira", no document, the date now.
        QCOMPARE(p.child<QLineEdit>("expenseDescriptionInput")->text(), QString());
        QCOMPARE(p.child<QLineEdit>("expenseAmountInput")->text(), QString());
        QCOMPARE(p.child<QPlainTextEdit>("expenseNoteInput")->toPlainText(), QString());
        QCOMPARE(p.child<QComboBox>("expenseCategoryInput")->currentText(), QStringLiteral("Kira"));
        QCOMPARE(p.child<QPushButton>("expenseDocumentButton")->text(),
                 QStringLiteral("Belge Ekle (Opsiyonel)"));
        QVERIFY(!p.page->form()->documentPath());
        QCOMPARE(p.page->form()->selectedDate(), p.platform.clock.fixed);
        QCOMPARE(p.child<QPushButton>("expenseDateButton")->text(), QStringLiteral("16.12.2026"));
    }

    // Checked only at "Kaydet": empty description or amount; blanks are a description.
    void formRules_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount"); // typed through the amount filter
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("storedAmount"); // empty: nothing stored
        // `storedAmount` is compared with QString::number of the stored double, so 1250.5 must
        // print as "1250.5" and 12345 as "12345".
        QTest::newRow("both empty") << QString() << QString()
                                    << QStringList{"descriptionError", "amountError"} << QString();
        QTest::newRow("no amount")
            << "Su faturası" << QString() << QStringList{"amountError"} << QString();
        // Blanks count as a description, and "12.345" has a point before three digits, so it
        // groups thousands and stores 12345.
        QTest::newRow("blank description") << "   "
                                           << "12.345" << QStringList() << "12345";
        QTest::newRow("letters refused") << "Çay"
                                         << "7a5" << QStringList{"amountError"} << QString();
        // A decimal comma, or a point before one or two digits, is the decimal mark; points
        // before three digits group thousands; a text that reads as no one amount is refused
        // under the input.
        QTest::newRow("decimal comma") << "Kira"
                                       << "1250,50" << QStringList() << "1250.5";
        QTest::newRow("thousands") << "Kira"
                                   << "1.250,50" << QStringList() << "1250.5";
        QTest::newRow("decimal point") << "Kira"
                                       << "1250.50" << QStringList() << "1250.5";
        // "1.25.000" mixes a point before two digits with one before three, so it reads as no
        // single amount; "12,345" is refused because a comma takes at most two decimals.
        QTest::newRow("a point that reads as no amount")
            << "Kira"
            << "1.25.000" << QStringList{"amountError"} << QString();
        QTest::newRow("comma, third decimal")
            << "Kira"
            << "12,345" << QStringList{"amountError"} << QString();
        QTest::newRow("minus") << "Kira"
                               << "-12,5" << QStringList{"amountError"} << QString();
        QTest::newRow("abc") << "Kira"
                             << "abc" << QStringList{"amountError"} << QString();
        QTest::newRow("nan") << "Kira"
                             << "nan" << QStringList{"amountError"} << QString();
    }
    void formRules() {
        QFETCH(QString, description);
        QFETCH(QString, amount);
        QFETCH(QStringList, errors);
        QFETCH(QString, storedAmount);
        Page p;
        p.open();
        // Cleared so that the cases which store nothing expect an empty message.
        MessageBar::clearLastMessage();
        typeText(p.child<QLineEdit>("expenseDescriptionInput"), description);
        typeText(p.child<QLineEdit>("expenseAmountInput"), amount);
        p.save();
        QCOMPARE(MessageBar::lastMessage().text,
                 storedAmount.isEmpty() ? QString() : QStringLiteral("Gider eklendi"));
        QStringList shown;
        // "categoryError" is checked too, yet no case expects it, since the category box always
        // has a choice.
        for (const char* name : {"descriptionError", "categoryError", "amountError"})
            if (p.child<QLabel>(name)->isVisible())
                shown << name;
        QCOMPARE(shown, errors);
        const QList<StoredExpense> rows = storedExpenses();
        QCOMPARE(rows.size(), storedAmount.isEmpty() ? 0 : 1);
        if (!rows.isEmpty()) {
            QCOMPARE(QString::number(rows[0].amount), storedAmount);
            QCOMPARE(rows[0].description, description);
            // The note input was left untouched, and the form stores that as NULL, not as the
            // empty text.
            QVERIFY(rows[0].noteIsNull);
        }
    }

    // A failed store shows why and keeps every input, the picked document included.
    void failedAddKeepsInputs() {
        Page p;
        p.open();
        p.fillForm();
        p.attach("fatura.pdf");
        const QString copy = p.page->form()->documentPath().value_or(QString());
        // The trigger aborts every insert with the text "disk full", which the page must pass into
        // its error message.
        execSql("CREATE TRIGGER no_expenses BEFORE INSERT ON expenses "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        p.save();
        QVERIFY2(MessageBar::lastMessage().text.startsWith(
                     QStringLiteral("Gider eklenirken hata oluştu: ")) &&
                     MessageBar::lastMessage().text.contains(QStringLiteral("disk full")),
                 qPrintable(MessageBar::lastMessage().text));
        QCOMPARE(p.child<QLineEdit>("expenseDescriptionInput")->text(),
                 QStringLiteral("Dükkan kirası  "));
        QCOMPARE(p.child<QLineEdit>("expenseAmountInput")->text(), QStringLiteral("1.250,50"));
        QCOMPARE(p.child<QPlainTextEdit>("expenseNoteInput")->toPlainText(),
                 QStringLiteral("  fatura no 12  "));
        QCOMPARE(p.child<QComboBox>("expenseCategoryInput")->currentText(),
                 QStringLiteral("Elektrik"));
        QCOMPARE(p.page->form()->selectedDate(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        QCOMPARE(p.page->form()->documentPath(), std::optional<QString>(copy));
        QCOMPARE(p.child<QPushButton>("expenseDocumentButton")->text(),
                 QStringLiteral("Dosya Yüklendi"));
        // The save button stays enabled, so the same inputs can be saved again once the cause is
        // gone.
        QVERIFY(p.child<QPushButton>("expenseSaveButton")->isEnabled());
        QCOMPARE(storedExpenses().size(), 0);

        // Without the trigger, the unchanged form saves and keeps the same copied document.
        execSql("DROP TRIGGER no_expenses");
        p.save();
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Gider eklendi"));
        QCOMPARE(storedExpenses().value(0).documentPath, copy);
    }

    void failedDocumentCopy() {
        Page p;
        p.open();
        // A plain file where the files folder belongs makes the copy fail, so the pick must end
        // with no document held.
        QDir(p.tmp.filesFolder()).removeRecursively();
        writeFile(p.tmp.filesFolder(), "a file where the folder belongs");
        p.attach("fatura.pdf");
        QVERIFY2(MessageBar::lastMessage().text.startsWith(QStringLiteral("Belge seçme hatası: ")),
                 qPrintable(MessageBar::lastMessage().text));
        QVERIFY(!p.page->form()->documentPath());
        QCOMPARE(p.child<QPushButton>("expenseDocumentButton")->text(),
                 QStringLiteral("Belge Ekle (Opsiyonel)"));
    }

    // A pick that cannot be a document says why (and logs it) and copies nothing.
    void documentPickSaysWhyItIsRefused_data() {
        QTest::addColumn<QString>("picked"); // under the picked folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "gone.pdf"
                                 << "dosya bulunamadı";
        QTest::newRow("folder") << "klasör"
                                << "bir klasör seçildi, dosya değil";
        QTest::newRow("program") << "kur.exe"
                                 << "bu dosya türü eklenemez (.exe)";
        QTest::newRow("no extension, unknown content") << "belge"
                                                       << "dosyanın türü anlaşılamadı";
    }
    void documentPickSaysWhyItIsRefused() {
        QFETCH(QString, picked);
        QFETCH(QString, reason);
        Page p;
        p.open();
        // Both files are written for every row; only the one named by `picked` is offered, and
        // "gone.pdf" is never written.
        p.pickable("kur.exe", QByteArray("MZ\x90\x00\x03", 5));
        p.pickable("belge", QByteArray("\x01\x02\x03\xfe\xff", 5));
        // The offered path can name a folder, which must be refused as a folder rather than read.
        QDir().mkpath(p.tmp.root() + "/picked/klasör");
        const QString path = p.tmp.root() + "/picked/" + picked;
        p.platform.picker.answer = {path};
        // Collects log lines from here on, so only the refusal from this click is seen.
        LogCapture log;
        p.child<QPushButton>("expenseDocumentButton")->click();
        QCOMPARE(MessageBar::lastMessage().text,
                 QStringLiteral("Belge seçme hatası: ") + picked + " (" + reason + ")");
        QCOMPARE(MessageBar::lastMessage().color, QColor(material::kRed));
        QCOMPARE(log.startingWith("Picked document refused: "),
                 QStringList{"Picked document refused: " + path + ": " + reason});
        QVERIFY(!p.page->form()->documentPath());
        // Files are listed with hidden ones included, so even a partly written copy would be
        // caught.
        QCOMPARE(QDir(p.tmp.filesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(p.documentsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(p.tmp.imagesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A document named without an extension is stored as the kind its content is, so it
    // opens later as what it is.
    void documentWithoutExtensionKeepsItsKind_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("suffix");
        QImage receipt(8, 8, QImage::Format_RGB32);
        receipt.fill(Qt::white);
        // The PNG bytes are made in memory from a real image, so the content is a genuine picture
        // without any extension naming it.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        receipt.save(&buffer, "PNG");
        QTest::newRow("PDF") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n") << "documents"
                             << "pdf";
        QTest::newRow("photographed receipt") << png << "images"
                                              << "png";
    }
    void documentWithoutExtensionKeepsItsKind() {
        QFETCH(QByteArray, content);
        QFETCH(QString, folder);
        QFETCH(QString, suffix);
        Page p;
        p.open();
        p.platform.picker.answer = {p.pickable("tarama", content)};
        p.child<QPushButton>("expenseDocumentButton")->click();
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Belge kaydedildi"));
        const QString copy = p.page->form()->documentPath().value_or(QString());
        QCOMPARE(QFileInfo(copy).absolutePath(), p.tmp.filesFolder() + "/" + folder);
        QCOMPARE(QFileInfo(copy).suffix(), suffix);
        QCOMPARE(readFile(copy), content);
        // A fresh FileService finds no reason to refuse the copy, so it would later open as its
        // detected kind.
        QCOMPARE(FileService(AppDatabase::instance()).openRefusal(copy), std::nullopt);
    }

    // A document copied for the form that no expense took is removed when another is picked
    // or the page is left; the stored one stays.
    void documentCopiesNoExpenseTookAreRemoved_data() {
        QTest::addColumn<QStringList>("steps");
        // Steps are words read in order: "pick" attaches a copy, "fail" makes inserts abort,
        // "save" presses Kaydet, anything else destroys the page.
        QTest::newRow("pick, Kaydet") << QStringList{"pick", "save"};
        QTest::newRow("pick twice, Kaydet") << QStringList{"pick", "pick", "save"};
        QTest::newRow("pick, leave the page") << QStringList{"pick", "leave"};
        QTest::newRow("pick twice, leave the page") << QStringList{"pick", "pick", "leave"};
        // The trigger from "fail" stays, so the "save" after it fails too, and leaving must then
        // remove the only copy.
        QTest::newRow("pick, failed Kaydet, leave the page")
            << QStringList{"pick", "fail", "save", "leave"};
    }
    void documentCopiesNoExpenseTookAreRemoved() {
        QFETCH(QStringList, steps);
        Page p;
        p.open();
        p.fillForm();
        QStringList copies;
        for (const QString& step : steps) {
            if (step == "pick") {
                p.attach("fatura.pdf");
                copies << p.page->form()->documentPath().value_or(QString());
                QVERIFY(QFileInfo::exists(copies.last()));
            } else if (step == "fail") {
                execSql("CREATE TRIGGER no_expenses BEFORE INSERT ON expenses "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
            } else if (step == "save") {
                p.save();
            } else {
                // Destroying the page stands for leaving it; any copy no expense took must be
                // removed at that point.
                p.page.reset();
            }
        }
        // Only the last copy can survive, and only when the last step stored an expense; every
        // earlier copy is gone.
        const bool stored = steps.last() == "save";
        for (int i = 0; i < copies.size(); ++i)
            QCOMPARE(QFileInfo::exists(copies[i]), stored && i == copies.size() - 1);
        QCOMPARE(storedExpenses().size(), stored ? 1 : 0);
        QCOMPARE(QDir(p.documentsFolder()).entryList(QDir::Files | QDir::Hidden).size(),
                 stored ? 1 : 0);
        // No ".unsaved-files-*" file stays in the data folder in any case.
        QCOMPARE(
            QDir(p.tmp.dataFolder()).entryList({".unsaved-files-*"}, QDir::Files | QDir::Hidden),
            QStringList());
    }

    // The edit dialog reads the amount as meant and refuses what reads as no one amount,
    // staying open.
    void editAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("stored"); // none: refused
        QTest::newRow("decimal comma") << "150,75" << std::optional<double>(150.75);
        QTest::newRow("decimal point") << "150.75" << std::optional<double>(150.75);
        // A point before four digits is neither a decimal mark nor a thousands group, so it is
        // refused, while " 99 " is trimmed and stored as 99.
        QTest::newRow("a point before four digits") << "150.7500" << std::optional<double>();
        QTest::newRow("blanks around") << " 99 " << std::optional<double>(99);
        QTest::newRow("negative") << "-20,5" << std::optional<double>();
        QTest::newRow("exponent") << "1e3" << std::optional<double>();
        QTest::newRow("letters") << "abc" << std::optional<double>();
        QTest::newRow("nan") << "nan" << std::optional<double>();
        QTest::newRow("inf") << "inf" << std::optional<double>();
        // "1e400" does not fit a double; like "inf", "nan" and "1e3" it must be refused rather
        // than stored.
        QTest::newRow("overflow") << "1e400" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("grouped thousands") << "1.234,50" << std::optional<double>(1234.5);
        QTest::newRow("two commas") << "1,2,3" << std::optional<double>();
    }
    void editAmount() {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, stored);
        Page p;
        const QString document = p.documentsFolder() + "/fatura.pdf";
        writeFile(document, "pdf");
        p.provider->addExpense(expense("1", "Su", at("2026-03-05 18:45:00.000"),
                                       {.amount = 500, .note = "eski", .document = document}));
        p.open();
        QPointer<ExpenseDetailDialog> detail = p.openDetail();
        QPointer<ExpenseEditDialog> edit;
        // The dialog opens from the detail dialog's edit button; the signal hands it over so the
        // test can reach it. The QPointer clears once the dialog is destroyed.
        connect(detail, &ExpenseDetailDialog::editDialogOpened, this,
                [&edit](QDialog* d) { edit = qobject_cast<ExpenseEditDialog*>(d); });
        QTest::mouseClick(detail->findChild<QToolButton*>("detailEditButton"), Qt::LeftButton);
        QVERIFY(edit);
        auto* amount = edit->findChild<QLineEdit*>("editAmountInput");
        // The amount is prefilled with a decimal comma and two places.
        QCOMPARE(amount->text(), QStringLiteral("500,00"));
        amount->setText(typed);
        // The category and the note change too, so both outcomes show that the whole edit is
        // stored or none of it is.
        auto* category = edit->findChild<QLineEdit*>("editCategoryInput");
        category->clear();
        typeText(category, QStringLiteral("Kira artışı"));
        edit->findChild<QPlainTextEdit*>("editNoteInput")->clear();
        MessageBar::clearLastMessage();
        QTest::mouseClick(edit->findChild<QPushButton*>("editSaveButton"), Qt::LeftButton);

        const StoredExpense row = storedExpenses().value(0);
        if (stored) {
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Gider güncellendi"));
            QTRY_VERIFY(!edit);
            QCOMPARE(row.amount, *stored);
            QCOMPARE(row.category, QStringLiteral("Kira artışı"));
            // Emptying the note in the edit dialog stores the empty text, unlike the add form
            // which stores NULL.
            QCOMPARE(row.note, QString()); // emptied, stored as the empty text
            QVERIFY(!row.noteIsNull);
            // Editing leaves the document path unchanged.
            QCOMPARE(row.documentPath, document);
            // The detail dialog below shows what was stored.
            QTRY_VERIFY(shownDetailRows(detail).contains(QStringLiteral("Kategori:=Kira artışı")));
            QVERIFY(!shownDetailRows(detail).contains(QStringLiteral("Tutar:=₺500,00")));
        } else {
            // The reason, under the input and in the message bar.
            QVERIFY(MessageBar::lastMessage().text.startsWith(QStringLiteral("Tutar ")));
            // The error under the amount input repeats the message bar text word for word.
            QCOMPARE(edit->findChild<QLabel*>("editAmountInputError")->text(),
                     MessageBar::lastMessage().text);
            QVERIFY(edit && edit->isVisible());
            // The refused text stays in the input, and the stored row keeps its amount, category
            // and note.
            QCOMPARE(amount->text(), typed);
            QCOMPARE(row.amount, 500.0);
            QCOMPARE(row.category, QStringLiteral("Su"));
            QCOMPARE(row.note, QStringLiteral("eski"));
            QVERIFY(edit->findChild<QPushButton*>("editSaveButton")->isEnabled());
            edit->close();
        }
        detail->close();
    }

    // The question first; the row goes, then its document, and only from inside "files".
    void deleteExpense_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("document"); // {files}, {outside}
        QTest::addColumn<bool>("rowGone");
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<QString>("message");
        // A row is removed after a yes; its document is removed only when it lies inside the files
        // folder, and a refused removal shows a message that starts with the given prefix.
        QTest::newRow("document inside files")
            << true << false << "{files}/documents/f.pdf" << true << true << "Gider silindi";
        QTest::newRow("document outside files")
            << true << false << "{outside}/f.pdf" << true << false << "Gider silindi";
        QTest::newRow("answered no")
            << false << false << "{files}/documents/f.pdf" << false << false << QString();
        QTest::newRow("delete fails") << true << true << "{files}/documents/f.pdf" << false << false
                                      << "Gider silinirken hata oluştu: ";
    }
    void deleteExpense() {
        QFETCH(bool, answer);
        QFETCH(bool, blocked);
        QFETCH(QString, document);
        QFETCH(bool, rowGone);
        QFETCH(bool, fileGone);
        QFETCH(QString, message);
        Page p;
        const QString outside = p.tmp.root() + "/outside";
        document.replace("{files}", p.tmp.filesFolder()).replace("{outside}", outside);
        // The document is written wherever the row points, inside or outside the files folder.
        writeFile(document, "kept?");
        p.provider->addExpense(
            expense("1", "Su", at("2026-03-05 18:45:00.000"), {.amount = 1, .document = document}));
        p.open();
        // The trigger aborts every delete with "locked", so the row and its document both stay.
        if (blocked)
            execSql("CREATE TRIGGER keep BEFORE DELETE ON expenses "
                    "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        p.platform.confirmer.answer = answer;
        if (blocked) {
            // A failed removal asks again; the second answer is "İptal".
            p.platform.confirmer.queued = {true};
            p.platform.confirmer.answer = false;
        }
        MessageBar::clearLastMessage();
        // The delete button is found inside the first row's action widget.
        p.child<QWidget>("rowActions_0")->findChild<QToolButton*>("deleteExpenseButton")->click();
        QCOMPARE(p.platform.confirmer.asked.size(), blocked ? 2 : 1);
        // Only the first question's texts are checked.
        const ConfirmOptions asked = p.platform.confirmer.asked.value(0);
        QCOMPARE(asked.title, QStringLiteral("Gideri sil"));
        QCOMPARE(asked.message,
                 QStringLiteral("Bu gider kaydını silmek istediğinize emin misiniz?"));
        QCOMPARE(asked.cancelText, QStringLiteral("İptal"));
        QCOMPARE(asked.confirmText, QStringLiteral("Sil"));
        QCOMPARE(storedExpenses().isEmpty(), rowGone);
        QCOMPARE(p.listedIds().isEmpty(), rowGone);
        QCOMPARE(!QFile::exists(document), fileGone);
        // The message must start with the expected prefix and be empty exactly when no message is
        // expected, as for the "no" answer.
        QVERIFY2(MessageBar::lastMessage().text.startsWith(message) &&
                     (message.isEmpty() == MessageBar::lastMessage().text.isEmpty()),
                 qPrintable(MessageBar::lastMessage().text));
    }
};

QTEST_MAIN(TestExpensePage)
#include "test_expense_page.moc"
