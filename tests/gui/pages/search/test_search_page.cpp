/*
 * Qt Test suite for the search page. Each slot seeds the fixture's provider through the builder
 * helpers, types a query into the search field, and then checks one of three things: which page of
 * the results stack is showing, the rows of the result model, or the detail dialog opened from a
 * card's button. init places a new page in the fixture window before each slot, and cleanup calls
 * tearDownWindow after it. The helpers find the page's children by object name, so those names are
 * what ties this test to the page.
 */
#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "screens/pages/search/page_search.h"
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// Every record gets the same 10:00 time, so only the day decides the sort order. For example,
// at(2026, 3, 5) appears as "05.03.2026" in the cards and in the detail rows.
QDateTime at(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

// One record of each kind with the given name; some fields left empty on purpose.
const JobParts kJob{.phone = "0532 111",
                    .deviceType = "Telefon",
                    .model = "A50",
                    .issue = "Ekran kırık",
                    .status = "parca-bekliyor",
                    .extra = extras("repairPrice=1500")};

// Appointment builder whose created time equals the appointment date. Its partPrice=300 extra
// shows as "Parça Fiyatı=300" in the appointment detail rows.
Appointment booking(const QString& id, const QString& name, const QDateTime& date) {
    return appointment(id, name, date,
                       {.phone = "0533 222",
                        .issue = "Batarya",
                        .time = "14:30",
                        .duration = 45,
                        .status = "kayit-alindi",
                        .created = date,
                        .extra = extras("partPrice=300")});
}

// Quote builder whose fee=750 extra shows as "Ücret=750" in the quote detail rows.
Quote offer(const QString& id, const QString& name, const QDateTime& date) {
    return quote(id, name, date,
                 {.phone = "0534 333",
                  .service = "Bakım",
                  .status = "onaylandi",
                  .created = date,
                  .extra = extras("fee=750")});
}

// The price of 1500 shows as "Fiyat=1500.00" in the trade detail rows.
const TradeParts kTrade{.type = "satış",
                        .deviceType = "Tablet",
                        .brand = "Apple",
                        .condition = "Temiz",
                        .price = 1500,
                        .tc = "12345678901",
                        .phone = "0535 444"};

} // namespace

// WindowFixture supplies m_window and m_provider. Those are shared by the page and by the test's
// seeding calls.
class TestSearchPage : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    // Qt's test mode points QStandardPaths at test-only locations for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void emptyTexts_data();
    void emptyTexts();
    void cardsNewestFirstAcrossKinds();
    void detailRows_data();
    void detailRows();
    void detailCloses_data();
    void detailCloses();
    void followsProviderChanges();

private:
    void type(const QString& text);
    QString shownState() const;
    RecordDetailDialog* clickDetail(int row);

    // Owned by m_window through the layout, and replaced in every init.
    SearchPage* m_page = nullptr;
};

// The wait for exposure makes sure the list has real geometry before clickDetail computes
// rectangles from visualRect.
void TestSearchPage::init() {
    setUpWindow(QSize(1100, 800));
    auto* layout = new QVBoxLayout(m_window.get());
    m_page = new SearchPage(*m_provider, m_window.get());
    layout->addWidget(m_page);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestSearchPage::cleanup() {
    tearDownWindow();
}

// setText replaces the whole content in one step. So each entry of a "typed" list stands for the
// field's full text after a keystroke, not for a single key.
void TestSearchPage::type(const QString& text) {
    auto* field = m_page->findChild<QLineEdit*>("searchField");
    QVERIFY(field);
    field->setText(text);
}

// The grey text when it is shown, else "N cards".
QString TestSearchPage::shownState() const {
    auto* stack = m_page->findChild<QStackedWidget*>("searchResultsStack");
    auto* text = m_page->findChild<QLabel*>("searchEmptyText");
    auto* list = m_page->findChild<QListView*>("searchResults");
    // Any third page of the stack yields "nothing", which no expected value uses.
    if (stack->currentWidget() == text)
        return text->text();
    if (stack->currentWidget() == list)
        return QString("%1 cards").arg(list->model()->rowCount());
    return "nothing";
}

// Scrolling first keeps visualRect meaningful for rows below the fold. The button rectangle comes
// from the delegate's own static helper with the list font, so the click follows the delegate's
// layout. The result is null if no dialog of that object name exists.
RecordDetailDialog* TestSearchPage::clickDetail(int row) {
    auto* list = m_page->findChild<QListView*>("searchResults");
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QRect button =
        SearchResultDelegate::detailButtonRect(list->visualRect(index), list->font());
    // visualRect is in viewport coordinates, so the click goes to the viewport, not the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    return m_page->findChild<RecordDetailDialog*>("searchDetailDialog");
}

void TestSearchPage::emptyTexts_data() {
    QTest::addColumn<QStringList>("typed"); // the field's text after each keystroke
    QTest::addColumn<QString>("shown");
    // No typing at all leaves the start hint showing.
    QTest::newRow("at start") << QStringList{} << "Aramak için yukarıdan yazın.";
    // Blanks count as a query, so the no-results text replaces the hint instead of keeping it.
    QTest::newRow("blanks only") << QStringList{"  "} << "Sonuç bulunamadı.";
    QTest::newRow("no record matches") << QStringList{"o", "or", "orx"} << "Sonuç bulunamadı.";
    // Upper-case "ORTAK" still matches all four "Ortak …" names, one record of each kind.
    QTest::newRow("hits") << QStringList{"o", "or", "ORTAK"} << "4 cards";
    // Emptying the field after a query brings the start hint back.
    QTest::newRow("cleared again") << QStringList{"ortak", ""} << "Aramak için yukarıdan yazın.";
}

void TestSearchPage::emptyTexts() {
    QFETCH(QStringList, typed);
    QFETCH(QString, shown);
    // One record of each of the four kinds, all named with the prefix "Ortak" on separate days.
    m_provider->addDevice(job("d", "Ortak Bir", at(2026, 1, 1), kJob));
    m_provider->addAppointment(booking("a", "Ortak İki", at(2026, 1, 2)));
    m_provider->addQuote(offer("q", "Ortak Üç", at(2026, 1, 3)));
    m_provider->addDeviceTransaction(trade("t", "Ortak Dört", at(2026, 1, 4), kTrade));
    for (const QString& text : typed)
        type(text);
    QCOMPARE(shownState(), shown);
}

// "cagri" must match Çağrı, ÇAĞRI, çağrı and Cagri alike, while the newest record, "Başka Biri",
// is filtered out. The hits are then ordered by date across kinds: 2026-04-01, 03-01, 02-01, then
// 2025-06-01 and 2025-01-01.
void TestSearchPage::cardsNewestFirstAcrossKinds() {
    m_provider->addDevice(job("d1", "Çağrı Servis", at(2026, 3, 1), kJob));
    m_provider->addDevice(job("d2", "Çağrı Eski", at(2025, 1, 1), kJob));
    m_provider->addAppointment(booking("a1", "ÇAĞRI Randevu", at(2026, 4, 1)));
    m_provider->addQuote(offer("q1", "çağrı Teklif", at(2026, 2, 1)));
    m_provider->addDeviceTransaction(trade("t1", "Cagri Alım", at(2025, 6, 1), kTrade));
    m_provider->addDevice(job("x", "Başka Biri", at(2026, 5, 1), kJob));
    type("cagri");

    const QAbstractItemModel& model = m_page->resultModel();
    QStringList cards;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        cards << QStringList{index.data(SearchResultModel::KindNameRole).toString(),
                             index.data(Qt::DisplayRole).toString(),
                             index.data(SearchResultModel::SubtitleRole).toString(),
                             index.data(SearchResultModel::DateTextRole).toString()}
                     .join(" | ");
    }
    QCOMPARE(cards,
             (QStringList{"Randevu | ÇAĞRI Randevu | 0533 222 • Batarya | 01.04.2026",
                          "Hizmet Kaydı | Çağrı Servis | 0532 111 • Ekran kırık | 01.03.2026",
                          "Teklif | çağrı Teklif | 0534 333 • Bakım | 01.02.2026",
                          "Alım Satım | Cagri Alım | 0535 444 • Tablet | 01.06.2025",
                          "Hizmet Kaydı | Çağrı Eski | 0532 111 • Ekran kırık | 01.01.2025"}));

    // "Detay" of each card opens its kind's dialog.
    const QStringList titles{"Randevu Detayı", "Hizmet Kaydı Detayı", "Teklif Detayı",
                             "Alım Satım Detayı"};
    // Only the first four rows are clicked, which covers one card of each kind. The QPointer turns
    // null once the dialog is deleted, and the wait ensures the next findChild cannot return the
    // previous dialog.
    for (int row = 0; row < titles.size(); ++row) {
        QPointer<RecordDetailDialog> dialog = clickDetail(row);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), titles[row]);
        dialog->close();
        QTRY_VERIFY(!dialog);
    }
}

// Each row describes one record of one kind plus its form setup, and lists the exact label=value
// rows its detail dialog must show, in order.
void TestSearchPage::detailRows_data() {
    QTest::addColumn<int>("kind");
    // Custom fields of the kind's form, in order, "id:name"; "~" marks an inactive one and
    // "-" one that was defined, given its value and deleted again.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("extra"); // "key=value" added to the record's map
    QTest::addColumn<QStringList>("rows");
    // The column type is int, so SearchType values are stored as ints and cast back in detailRows.
    const int s = int(SearchType::service), a = int(SearchType::appointment),
              q = int(SearchType::quote), t = int(SearchType::deviceTransaction);

    // Baseline service rows. Ücret comes from kJob's repairPrice extra, and Tarih comes from
    // at(2026, 3, 5).
    const QStringList service{
        "Müşteri Adı=Kayıt Sahibi", "Telefon=0532 111", "Cihaz Türü=Telefon",   "Model=A50",
        "Arıza=Ekran kırık",        "Tarih=05.03.2026", "Durum=parca-bekliyor", "Ücret=1500"};
    QTest::newRow("service, empty values left out")
        << s << QStringList{} << QStringList{} << service;
    // Traced: garanti is active with a value, so it appears. renk is inactive but still shown
    // because it has a value. bos has an empty value and yok has no value, so both are dropped.
    // eski was deleted, so it is hidden despite its value. The partPrice extra adds "Parça
    // Ücreti=250" after the fixed rows and before the custom ones, which follow form order.
    QTest::newRow("service, custom rows after the fixed ones")
        << s << QStringList{"garanti:Garanti", "~renk:Renk", "bos:Boş", "yok:Yok", "-eski:Eski"}
        << QStringList{"garanti=Var", "renk=Mavi", "bos=", "eski=Gizli", "partPrice=250"}
        << service + QStringList{"Parça Ücreti=250", "Garanti=Var", "Renk=Mavi"};
    // A custom field labelled like a fixed row replaces that row's value in place rather than
    // adding a second "Telefon" row.
    QTest::newRow("service, custom field named like a fixed row")
        << s << QStringList{"tel2:Telefon"} << QStringList{"tel2=0212 000"}
        << QStringList{"Müşteri Adı=Kayıt Sahibi", "Telefon=0212 000",
                       "Cihaz Türü=Telefon",       "Model=A50",
                       "Arıza=Ekran kırık",        "Tarih=05.03.2026",
                       "Durum=parca-bekliyor",     "Ücret=1500"};
    // Two fields labelled "Renk" give one row. It sits where the first definition (r1) is, but
    // takes the last value ("Kırmızı" from r2).
    QTest::newRow("service, two custom fields of one name")
        << s << QStringList{"r1:Renk", "g:Garanti", "r2:Renk"}
        << QStringList{"r1=Mavi", "g=Var", "r2=Kırmızı"}
        << service + QStringList{"Renk=Kırmızı", "Garanti=Var"};

    // For appointments, the duration is shown with "dk" and partPrice is labelled "Parça Fiyatı".
    // The deleted eski field is dropped, and Cihaz is appended last.
    QTest::newRow("appointment")
        << a << QStringList{"cihaz:Cihaz", "-eski:Eski"} << QStringList{"cihaz=Laptop", "eski=x"}
        << QStringList{"Müşteri Adı=Kayıt Sahibi",  "Telefon=0533 222",    "Arıza=Batarya",
                       "Randevu Tarihi=05.03.2026", "Randevu Saati=14:30", "Tahmini Süre=45 dk",
                       "Parça Fiyatı=300",          "Cihaz=Laptop"};
    // The custom Arıza value replaces the fixed one in place. The fee=200 extra adds "Ücret=200"
    // ahead of "Parça Fiyatı=300".
    QTest::newRow("appointment, custom field named Arıza")
        << a << QStringList{"ariza:Arıza"} << QStringList{"ariza=Şarj", "fee=200"}
        << QStringList{"Müşteri Adı=Kayıt Sahibi",
                       "Telefon=0533 222",
                       "Arıza=Şarj",
                       "Randevu Tarihi=05.03.2026",
                       "Randevu Saati=14:30",
                       "Tahmini Süre=45 dk",
                       "Ücret=200",
                       "Parça Fiyatı=300"};

    // No validity row appears for a quote without one, and the custom Marka row follows Durum.
    QTest::newRow("quote without validity")
        << q << QStringList{"marka:Marka"} << QStringList{"marka=Asus"}
        << QStringList{"Müşteri Adı=Kayıt Sahibi",
                       "Telefon=0534 333",
                       "Teklif Tarihi=05.03.2026",
                       "Hizmet=Bakım",
                       "Ücret=750",
                       "Durum=onaylandi",
                       "Marka=Asus"};
    // The partPrice extra slots "Parça Ücreti" between Ücret and Durum, and the custom Durum value
    // "Acil" replaces the fixed "onaylandi".
    QTest::newRow("quote, custom field named Durum")
        << q << QStringList{"d:Durum"} << QStringList{"d=Acil", "partPrice=90"}
        << QStringList{"Müşteri Adı=Kayıt Sahibi",
                       "Telefon=0534 333",
                       "Teklif Tarihi=05.03.2026",
                       "Hizmet=Bakım",
                       "Ücret=750",
                       "Parça Ücreti=90",
                       "Durum=Acil"};

    // Baseline trade rows. The price is shown with two decimals, and the date row comes last among
    // the fixed rows.
    const QStringList trade{"Müşteri Adı=Kayıt Sahibi", "Telefon=0535 444",  "T.C.=12345678901",
                            "İşlem Türü=satış",         "Cihaz Türü=Tablet", "Marka=Apple",
                            "Fiziksel Durum=Temiz",     "Fiyat=1500.00",     "Tarih=05.03.2026"};
    // The only custom field is deleted, so the rows equal the baseline exactly.
    QTest::newRow("device trade") << t << QStringList{"-eski:Eski"} << QStringList{"eski=x"}
                                  << trade;
    // A custom Fiyat value replaces the formatted price with free text, and Renk is appended after
    // Tarih.
    QTest::newRow("device trade, custom field named Fiyat")
        << t << QStringList{"f:Fiyat", "renk:Renk"} << QStringList{"f=Pazarlıklı", "renk=Gri"}
        << QStringList{"Müşteri Adı=Kayıt Sahibi", "Telefon=0535 444",
                       "T.C.=12345678901",         "İşlem Türü=satış",
                       "Cihaz Türü=Tablet",        "Marka=Apple",
                       "Fiziksel Durum=Temiz",     "Fiyat=Pazarlıklı",
                       "Tarih=05.03.2026",         "Renk=Gri"};
}

void TestSearchPage::detailRows() {
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, rows);

    // Dispatches to the provider's form-field call for the row's kind. All four SearchType values
    // are handled, so every case returns.
    auto addField = [&](const FormFieldDefinition& f) {
        switch (SearchType(kind)) {
        case SearchType::service:
            return m_provider->addServiceFormField(f);
        case SearchType::appointment:
            return m_provider->addAppointmentFormField(f);
        case SearchType::quote:
            return m_provider->addQuoteFormField(f);
        case SearchType::deviceTransaction:
            return m_provider->addDeviceTransactionFormField(f);
        }
    };
    auto removeField = [&](const QString& id) {
        switch (SearchType(kind)) {
        case SearchType::service:
            return m_provider->removeServiceFormField(id);
        case SearchType::appointment:
            return m_provider->removeAppointmentFormField(id);
        case SearchType::quote:
            return m_provider->removeQuoteFormField(id);
        case SearchType::deviceTransaction:
            return m_provider->removeDeviceTransactionFormField(id);
        }
    };
    // Taken by value so the "~" or "-" prefix can be stripped before the id and name are split at
    // the first colon.
    for (QString entry : fields) {
        const bool inactive = entry.startsWith('~');
        const bool deleted = entry.startsWith('-');
        if (inactive || deleted)
            entry.remove(0, 1);
        // A "-" field is added and then removed at once. The record still carries a value under
        // its id, which lets the test check that deleted definitions hide their values.
        addField(
            field(entry.section(':', 0, 0), {.name = entry.section(':', 1), .active = !inactive}));
        if (deleted)
            removeField(entry.section(':', 0, 0));
    }
    // Entries are collected into a JsonMap and then written over the builder's extraFields. Keys
    // the builder already set, such as partPrice for appointments, stay unless the row names them
    // too.
    JsonMap map;
    for (const QString& pair : extra)
        map.setText(pair.section('=', 0, 0), pair.section('=', 1));
    // Generic so the same copy works for each record type that has extraFields.
    auto withExtra = [&map](auto record) {
        for (const QString& key : map.keys())
            record.extraFields.setText(key, map.text(key));
        return record;
    };
    const QString name = "Kayıt Sahibi";
    const QDateTime date = at(2026, 3, 5);
    switch (SearchType(kind)) {
    case SearchType::service:
        m_provider->addDevice(withExtra(job("r", name, date, kJob)));
        break;
    case SearchType::appointment:
        m_provider->addAppointment(withExtra(booking("r", name, date)));
        break;
    case SearchType::quote:
        m_provider->addQuote(withExtra(offer("r", name, date)));
        break;
    case SearchType::deviceTransaction:
        m_provider->addDeviceTransaction(withExtra(trade("r", name, date, kTrade)));
        break;
    }
    // The lower-case query without dotless ı must still find "Kayıt Sahibi".
    type("kayit sahibi");
    QCOMPARE(shownState(), QString("1 cards"));

    RecordDetailDialog* dialog = clickDetail(0);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), SearchPage::detailTitle(SearchType(kind)));
    QStringList shown;
    // Reads label/value pairs numbered from 0 until the first missing index, so the dialog's rows
    // have to be numbered without gaps.
    for (int i = 0;; ++i) {
        auto* label = dialog->findChild<QLabel*>(QString("detailLabel_%1").arg(i));
        auto* value = dialog->findChild<QLabel*>(QString("detailValue_%1").arg(i));
        if (!label || !value)
            break;
        shown << label->text() + "=" + value->text();
    }
    QCOMPARE(shown, rows);
    // Read only: no status chips, no actions, no header icons.
    QCOMPARE(dialog->findChildren<QAbstractButton*>().size(), 0);
    dialog->close();
}

void TestSearchPage::detailCloses_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    // Covers the second way to close: a click outside the dialog instead of Esc.
    QTest::newRow("click outside") << false;
}

void TestSearchPage::detailCloses() {
    QFETCH(bool, escape);
    m_provider->addDevice(job("d", "Kapanış", at(2026, 1, 1), kJob));
    type("kapanis");
    QPointer<RecordDetailDialog> dialog = clickDetail(0);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The detail dialog has a fixed width of 820.
    QCOMPARE(dialog->width(), 820);
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(-20, -20));
    // Closing either way must delete the dialog, not just hide it, while the main window stays
    // open.
    QTRY_VERIFY(!dialog);
    QVERIFY(m_window->isVisible());
    // The next query is typed at once, though the click on the card had focused the list.
    QCOMPARE(m_window->focusWidget(), m_page->findChild<QWidget*>("searchField"));
}

// The page must react to provider additions, updates and deletions without the query being typed
// again.
void TestSearchPage::followsProviderChanges() {
    type("yeni");
    QCOMPARE(shownState(), QString("Sonuç bulunamadı."));
    m_provider->addDevice(job("d", "Yeni Müşteri", at(2026, 1, 1), kJob));
    // Adding a matching record while "yeni" is in the field turns the no-results text into one
    // card.
    QCOMPARE(shownState(), QString("1 cards"));

    // An open dialog keeps the record as it was opened; the list shows the change.
    RecordDetailDialog* dialog = clickDetail(0);
    QVERIFY(dialog);
    m_provider->updateDevice(job("d", "Yeni Ad", at(2026, 1, 1), kJob));
    // detailValue_0 is the customer-name row, the first row of a service detail.
    QCOMPARE(dialog->findChild<QLabel*>("detailValue_0")->text(), QString("Yeni Müşteri"));
    QCOMPARE(m_page->resultModel().index(0, 0).data().toString(), QString("Yeni Ad"));
    dialog->close();

    // Deleting the only match brings the no-results text back.
    m_provider->deleteDevice("d");
    QCOMPARE(shownState(), QString("Sonuç bulunamadı."));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSearchPage)
#include "test_search_page.moc"
