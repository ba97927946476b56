#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "page_fixture.h"
#include "providers/app_provider.h"
#include "test_support.h"

#include "models/quote_status.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "services/roll_receipt.h"
#include "utils/app_error.h"
#include "widgets/message_bar.h"
#include "widgets/print_then_share.h"
#include "widgets/record_page.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// A record page of the kit alone: one column, no parts of its own; it records the records its
// detail was asked for and hands out its guarded actions.
class BarePage : public RecordPageOf<Quote> {
public:
    explicit BarePage(AppProvider& provider)
        : RecordPageOf(provider, &AppProvider::quotes, settings(), nullptr) {
        finish();
    }

    QStringList opened;
    DetailActions<Quote> guardedActions(DetailActions<Quote> actions) {
        return whilePageLives(std::move(actions));
    }

protected:
    void openDetail(const Quote& quote) override { opened << quote.customerName; }
    QList<FormFieldDefinition> columnFields() const override { return {}; }
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>&) override {
        return {fixedColumn(QStringLiteral("Ad"), 80, 200,
                            [this](int r) { return m_records[r].customerName; })};
    }

private:
    static RecordPageConfig settings() {
        RecordPageConfig c =
            RecordPageConfig::named(QStringLiteral("BarePage"), QStringLiteral("bare"));
        c.cards = statusCountCards(quoteStatuses());
        return c;
    }
};

// A detail frame of a quote with one action that counts its presses.
DetailFrameConfig<Quote> frameConfig(AppProvider& provider, std::function<void(const Quote&)> run) {
    DetailFrameConfig<Quote> f;
    f.objectName = QStringLiteral("bareDetail");
    f.dialog.title = QStringLiteral("Detay");
    f.list = &AppProvider::quotes;
    f.rows = [](const Quote& q) {
        DetailRows rows;
        rows.set(QStringLiteral("Ad"), q.customerName);
        return rows;
    };
    f.actions = {{{QStringLiteral("Gönder"), {}, {}, QStringLiteral("sendButton"), {}}, run}};
    // What opens over the dialog is given the dialog.
    DetailFrameAction<Quote> over{{QStringLiteral("Aç"), {}, {}, QStringLiteral("overButton"), {}},
                                  {}};
    over.runOver = [run](QWidget* dialog, const Quote& q) {
        if (run && dialog && dialog->objectName() == QStringLiteral("bareDetail"))
            run(q);
    };
    f.actions.append(over);
    DetailFrameDeletion deletion;
    deletion.message = QStringLiteral("Silinsin mi?");
    deletion.failurePrefix = QStringLiteral("Silinemedi: ");
    deletion.deletedMessage = QStringLiteral("Silindi");
    deletion.remove = [&provider](const QString& id) { provider.deleteQuote(id); };
    f.deletion = deletion;
    return f;
}

// Builds the page over two records, adds a third (a redraw), types a search where the page
// has one, and tells whether the page still reads the provider's list itself.
template <class PageT, class Record>
bool listStaysShared(const QList<Record>& (AppProvider::*list)() const,
                     const std::function<void(AppProvider&, int)>& add) {
    PageFixture<PageT> p;
    add(*p.provider, 1);
    add(*p.provider, 2);
    p.open();
    add(*p.provider, 3);
    if (auto* search = p.page->template findChild<QLineEdit*>(QStringLiteral("searchField")))
        QTest::keyClicks(search, QStringLiteral("a"));
    QCoreApplication::processEvents();
    return p.page->records().size() == 3 && p.page->records().isSharedWith(((*p.provider).*list)());
}

using Page = PageFixture<BarePage>;

} // namespace

class TestRecordPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        applyTheme(*qApp);
    }
    void cleanup() { AppDatabase::instance().closeDatabase(); }

    // "Detay" asks for the record the provider holds now, by the row's id; the cards count
    // over every record.
    void detailOfTheRowShown() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10),
                                   {.status = QStringLiteral("teklif-verildi")}));
        p.provider->addQuote(quote(QStringLiteral("2"), QStringLiteral("Işık"), march(2, 10),
                                   {.status = QStringLiteral("onaylandi")}));
        p.open();
        QSignalSpy asked(p.page.get(), &RecordPage::detailRequested);
        const std::vector<int> rows = p.page->table()->visibleRecords();
        QCOMPARE(rows.size(), size_t(2));
        const Quote& second = p.page->recordAt(rows[1]);
        p.child<QToolButton>(QStringLiteral("detailButton_1"))->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), second.id);
        QCOMPARE(p.page->opened, QStringList{second.customerName});
        QCOMPARE(p.page->cards()->counts(), (QList<int>{1, 1, 0, 0}));
        // An id the provider no longer holds opens nothing.
        const QString gone = second.id;
        p.provider->deleteQuote(gone);
        p.page->showDetail(gone);
        QCOMPARE(p.page->opened.size(), 1);
    }

    // A record page reads the provider's list where it lies: drawing, sorting and searching
    // it copy no record (a copy of a large shop's 50,000 jobs took longer than the page's frame).
    void pagesReadTheProvidersList() {
        const auto id = [](int n) { return QString::number(n); };
        const auto name = [](int n) { return QStringLiteral("Ayşe %1").arg(n); };
        QVERIFY((listStaysShared<ServiceDeviceManagement>(
            &AppProvider::devices,
            [&](AppProvider& a, int n) { a.addDevice(job(id(n), name(n), march(n, 10))); })));
        QVERIFY((listStaysShared<DeviceBuySell>(
            &AppProvider::deviceTransactions, [&](AppProvider& a, int n) {
                a.addDeviceTransaction(trade(id(n), name(n), march(n, 10),
                                             {.type = QStringLiteral("alış"), .price = 100}));
            })));
        QVERIFY(
            (listStaysShared<Appointments>(&AppProvider::appointments, [&](AppProvider& a, int n) {
                a.addAppointment(
                    appointment(id(n), name(n), march(n, 10), {.time = QStringLiteral("10:00")}));
            })));
        QVERIFY((listStaysShared<QuotesPage>(&AppProvider::quotes, [&](AppProvider& a, int n) {
            a.addQuote(quote(id(n), name(n), march(n, 10)));
        })));
        QVERIFY(
            (listStaysShared<ExpenseManagement>(&AppProvider::expenses, [&](AppProvider& a, int n) {
                a.addExpense(expense(id(n), QStringLiteral("Kira"), march(n, 10), {.amount = 10}));
            })));
        QVERIFY((
            listStaysShared<StokManagementPage>(&AppProvider::products, [&](AppProvider& a, int n) {
                Product product;
                product.id = id(n);
                product.name = name(n);
                product.barcode = QStringLiteral("86900000000%1").arg(n);
                product.stock = 5;
                a.addProduct(product);
            })));
    }

    // A dialog may outlive its page: its actions then do nothing.
    void actionsEndWithThePage() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10)));
        p.open();
        int sent = 0;
        DetailActions<Quote> actions;
        actions.message = [&sent](const Quote&) { ++sent; };
        actions.templateEditor = [](const Quote&) -> QWidget* { return new QLabel; };
        QList<QWidget*> editedOver;
        actions.editTemplates = [&editedOver](QWidget* over, const Quote&) { editedOver << over; };
        const DetailActions<Quote> guarded = p.page->guardedActions(actions);
        QVERIFY(!guarded.print); // an action left empty stays empty
        guarded.message(p.provider->quotes().first());
        QCOMPARE(sent, 1);
        QWidget* box = guarded.templateEditor(p.provider->quotes().first());
        QVERIFY(box);
        delete box;
        guarded.editTemplates(p.page.get(), p.provider->quotes().first());
        QCOMPARE(editedOver.size(), 1);
        p.page.reset();
        guarded.message(p.provider->quotes().first());
        guarded.editTemplates(nullptr, p.provider->quotes().first());
        QCOMPARE(sent, 1);
        QCOMPARE(editedOver.size(), 1);
        QCOMPARE(guarded.templateEditor(p.provider->quotes().first()), nullptr);
    }

    // The frame shows and acts on the record as the provider holds it, and on the one it was
    // opened with once it is gone.
    void frameRereadsByIdUntilGone() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10)));
        p.open();
        QStringList acted;
        QPointer<RecordDetailFrame<Quote>> dialog = showDetailWindow(new RecordDetailFrame<Quote>(
            *p.provider, p.provider->quotes().first(),
            frameConfig(*p.provider, [&acted](const Quote& q) { acted << q.customerName; }),
            p.page.get()));
        QCOMPARE(dialog->objectName(), QStringLiteral("bareDetail"));
        Quote renamed = p.provider->quotes().first();
        renamed.customerName = QStringLiteral("Ayşe Işık");
        p.provider->updateQuote(renamed);
        QTRY_COMPARE(dialog->findChild<QLabel*>(QStringLiteral("detailValue_0"))->text(),
                     QStringLiteral("Ayşe Işık"));
        dialog->findChild<QPushButton*>(QStringLiteral("sendButton"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("overButton"))->click();
        QCOMPARE(acted, (QStringList{QStringLiteral("Ayşe Işık"), QStringLiteral("Ayşe Işık")}));

        p.provider->deleteQuote(QStringLiteral("1"));
        QCOMPARE(dialog->current().customerName, QStringLiteral("Ayşe"));
        dialog->close();
    }

    // "Kaydı Sil": "İptal" keeps the record and the dialog; yes removes it, shows the message
    // below and closes.
    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("İptal") << false;
        QTest::newRow("Sil") << true;
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1, 10)));
        p.open();
        p.platform.confirmer.answer = answer;
        QPointer<RecordDetailFrame<Quote>> dialog = showDetailWindow(new RecordDetailFrame<Quote>(
            *p.provider, p.provider->quotes().first(), frameConfig(*p.provider, {}), p.page.get()));
        dialog->findChild<QPushButton*>(QStringLiteral("deleteRecordButton"))->click();
        QCOMPARE(p.platform.confirmer.asked.size(), 1);
        QCOMPARE(p.platform.confirmer.asked[0].message, QStringLiteral("Silinsin mi?"));
        QCOMPARE(p.provider->quotes().size(), answer ? 0 : 1);
        if (answer) {
            QTRY_VERIFY(!dialog);
            QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Silindi"));
        } else {
            QVERIFY(dialog->isVisible());
            dialog->close();
        }
    }

    // A failed removal shows its failure and asks again, as if the question had stayed open:
    // nothing passes for removed while it fails, and the removal that then stands closes the
    // dialog with its message.
    void failedRemovalAsksAgain() {
        Page p;
        p.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), march(1)));
        p.open();
        QPointer<RecordDetailFrame<Quote>> dialog = showDetailWindow(new RecordDetailFrame<Quote>(
            *p.provider, p.provider->quotes().first(), frameConfig(*p.provider, {}), p.page.get()));
        AppDatabase::instance().database().exec("CREATE TRIGGER keep BEFORE DELETE ON quotes "
                                                "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
        QStringList shownWhileAsked;
        p.platform.confirmer.whileAsked = [&](const ConfirmOptions&) {
            shownWhileAsked << MessageBar::lastMessage().text;
            if (shownWhileAsked.size() == 2)
                AppDatabase::instance().database().exec("DROP TRIGGER keep");
        };
        p.platform.confirmer.answer = true;
        MessageBar::clearLastMessage();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("deleteRecordButton")),
                          Qt::LeftButton);
        QCOMPARE(shownWhileAsked.size(), 2);
        QCOMPARE(shownWhileAsked[0], QString());
        QVERIFY2(shownWhileAsked[1].startsWith(QStringLiteral("Silinemedi: ")),
                 qPrintable(shownWhileAsked[1]));
        QCOMPARE(p.provider->quotes().size(), 0);
        QTRY_VERIFY(!dialog);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Silindi"));
    }

    // A document that cannot be made is shown with the prefix and handed to no dialog.
    void documentThatCannotBeMade() {
        Page p;
        p.open();
        outputDocument(p.page.get(),
                       {QStringLiteral("PDF kaydedilemedi: "), QStringLiteral("Error: "),
                        DocumentOutput::ShareOnly},
                       QStringLiteral("a.pdf"),
                       []() -> ReceiptDocument { throw AppError(QStringLiteral("yazı yok")); });
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("PDF kaydedilemedi: yazı yok"));
        QVERIFY(p.platform.save.requests.isEmpty());
        QVERIFY(p.platform.print.jobs.isEmpty());
    }
};

QTEST_MAIN(TestRecordPage)
#include "test_record_page.moc"
