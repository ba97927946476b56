#include "builders.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/pages/campaign/campaign_send.h"
#include "screens/pages/campaign/message_input.h"
#include "screens/pages/campaign/page4_campaign_messaging.h"
#include "screens/pages/campaign/recipient_list.h"
#include "test_support.h"
#include "widgets/chip.h"
#include "widgets/message_bar.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace selvano;
using namespace selvano::test;

namespace {

// Links of the shop's four customers for the message "Merhaba {müşteri_ismi}\nİndirim
// başladı": the name filled, the line break one blank, Turkish letters as UTF-8 escapes.
const QString kText = QStringLiteral("%20%C4%B0ndirim%20ba%C5%9Flad%C4%B1");
const QString kAliLink = "https://wa.me/905551112233?text=Merhaba%20Ali%20Veli" + kText;
const QString kBurakLink = "https://wa.me/905320001122?text=Merhaba%20Burak" + kText;
const QString kIsilLink =
    "https://wa.me/905440001122?text=Merhaba%20I%C5%9F%C4%B1l%20%C3%87a%C4%9F" + kText;
const QString kDenizLink = "https://wa.me/902163334455?text=Merhaba%20Deniz" + kText;
const QString kMessage = QStringLiteral("Merhaba {müşteri_ismi}\nİndirim başladı");

const QString kAli = QStringLiteral("Ali Veli (+90 555 111 22 33)");
const QString kBurak = QStringLiteral("Burak (0532 000 11 22)");
const QString kIsil = QStringLiteral("Işıl Çağ (05440001122)");
const QString kDeniz = QStringLiteral("Deniz (+90 (216) 333 44 55)");

struct Page {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = test::loadedProvider();
    std::unique_ptr<CampaignMessaging> page;

    // Four customers over the four kinds, newest first in each list. Ali's number is spelled
    // two ways (and the older job calls him "Ali V."); Ayşe's job has no number.
    void seed() {
        provider->addDevice(job("1", "Ali Veli", march(5), {.phone = "+90 555 111 22 33"}));
        provider->addDevice(job("2", "Ali V.", march(3), {.phone = "+90 555 111 22 33"}));
        provider->addDevice(job("3", "Ayşe", march(2), {.phone = ""}));
        provider->addAppointment(
            appointment("4", "Ali Başka", march(4), {.phone = "+905551112233"}));
        provider->addAppointment(appointment("5", "Burak", march(1), {.phone = "0532 000 11 22"}));
        provider->addDeviceTransaction(trade("6", "Işıl Çağ", march(6), {.phone = "05440001122"}));
        provider->addQuote(quote("7", "Deniz", march(7), {.phone = "+90 (216) 333 44 55"}));
    }
    // n customers of service jobs, each with a number of their own, in list order.
    void seedMany(int n) {
        for (int i = 0; i < n; ++i)
            provider->addDevice(job(QString::number(i), QStringLiteral("Müşteri %1").arg(i),
                                    march(1).addSecs(-i),
                                    {.phone = QStringLiteral("0532%1").arg(1000000 + i)}));
    }
    QPushButton* stopButton() const { return child<QPushButton>("stopCampaignButton"); }
    void open(int width = 1366, int height = 768) {
        page = std::make_unique<CampaignMessaging>(*provider);
        new QAbstractItemModelTester(page->recipientModel(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     page.get());
        page->resize(width, height);
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
    }
    template <class T> T* child(const QString& name) const {
        T* w = page->findChild<T*>(name);
        if (!w)
            qWarning("no child %s", qPrintable(name));
        return w;
    }
    QString text(const QString& name) const { return child<QLabel>(name)->text(); }
    QListView* list() const { return child<QListView>("recipientList"); }
    MessageInput* message() const { return child<MessageInput>("messageInput"); }
    QPushButton* sendButton() const { return child<QPushButton>("sendCampaignButton"); }
    QCheckBox* selectAll() const { return child<QCheckBox>("selectAllCheck"); }

    // The rows as the list shows them, with their ticks ("[x] " or "[ ] ").
    QStringList rows() const {
        QStringList out;
        const QAbstractItemModel* model = list()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            const bool ticked = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            out << (ticked ? "[x] " : "[ ] ") + i.data().toString();
        }
        return out;
    }
    QStringList categoryLabels() const {
        QStringList out;
        auto* box = child<QComboBox>("categoryFilter");
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    int rowOf(const QString& text) const {
        const QAbstractItemModel* model = list()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == text)
                return r;
        return -1;
    }
    // A click on the row's text, well right of its box.
    void clickRow(const QString& text) const {
        const int row = rowOf(text);
        QVERIFY2(row >= 0, qPrintable(text));
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + rect.width() / 2, rect.center().y()));
    }
    // A click on the row's box itself.
    void clickBox(const QString& text) const {
        const int row = rowOf(text);
        QVERIFY2(row >= 0, qPrintable(text));
        QStyleOptionViewItem option;
        option.initFrom(list());
        option.rect = list()->visualRect(list()->model()->index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list());
        QVERIFY(option.rect.contains(box.center()));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, box.center());
    }
    void search(const QString& text) const {
        auto* field = child<QLineEdit>("searchField");
        field->clear();
        typeText(field, text);
    }
    void chooseCategory(int index) const {
        auto* box = child<QComboBox>("categoryFilter");
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void tickAll() const {
        if (!selectAll()->isChecked())
            selectAll()->click();
    }
    // The results dialog once a send has finished.
    QDialog* results() const {
        return page ? page->findChild<QDialog*>(QStringLiteral("campaignResultsDialog")) : nullptr;
    }
    // The send runs to its end as the event loop and the clock let it: its first link goes
    // from the event loop, each next one when the clock has moved on by the pace.
    void runSend() {
        settleEvents();
        for (int i = 0; CampaignSend::running() && i < 1000; ++i) {
            platform.clock.advance(CampaignSend::kInterval);
            settleEvents();
        }
        settleEvents(); // a stopped send finishes, and goes, from the event loop
    }
    QStringList opened() const {
        QStringList out;
        for (const QUrl& url : platform.links.opened)
            out << url.toString(QUrl::FullyEncoded);
        return out;
    }
};

} // namespace

class TestCampaignPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { MessageBar::clearLastMessage(); }

    // The dropdown counts customers for "all" and records for one kind; each category lists
    // its customers once, by the digits of their number, named by the first record met.
    void categories_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all") << 0 << "all"
                             << QStringList{"[ ] " + kAli, "[ ] " + kBurak, "[ ] " + kIsil,
                                            "[ ] " + kDeniz};
        QTest::newRow("service: three jobs, one customer")
            << 1 << "service" << QStringList{"[ ] " + kAli};
        QTest::newRow("appointment: Ali's other spelling")
            << 2 << "appointment" << QStringList{"[ ] Ali Başka (+905551112233)", "[ ] " + kBurak};
        QTest::newRow("transaction") << 3 << "transaction" << QStringList{"[ ] " + kIsil};
        QTest::newRow("quote") << 4 << "quote" << QStringList{"[ ] " + kDeniz};
    }
    void categories() {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QStringList, rows);
        Page p;
        p.seed();
        p.open();
        QCOMPARE(p.categoryLabels(),
                 (QStringList{"Tüm Müşteriler (4)", "Hizmet Kaydı Müşterileri (3)",
                              "Randevu Müşterileri (2)", "Alım Satım Müşterileri (1)",
                              "Teklif Müşterileri (1)"}));
        p.chooseCategory(index);
        QCOMPARE(p.rows(), rows);
        QCOMPARE(p.text("summaryCategory"), key);
        QCOMPARE(p.selectAll()->text(), QStringLiteral("Tümünü Seç (%1)").arg(rows.size()));
        QCOMPARE(p.text("summaryTemplate"), QStringLiteral("Seçilmedi"));
    }

    void emptyShop() {
        Page p;
        p.open();
        QCOMPARE(p.categoryLabels(),
                 (QStringList{"Tüm Müşteriler (0)", "Hizmet Kaydı Müşterileri (0)",
                              "Randevu Müşterileri (0)", "Alım Satım Müşterileri (0)",
                              "Teklif Müşterileri (0)"}));
        QCOMPARE(p.rows(), QStringList());
        QCOMPARE(p.selectAll()->text(), QStringLiteral("Tümünü Seç (0)"));
        p.tickAll();
        typeText(p.message(), QStringLiteral("Merhaba"));
        p.sendButton()->click();
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Lütfen alıcı seçiniz"));
        QCOMPARE(MessageBar::lastMessage().durationMs, 4000);
        QVERIFY(p.platform.links.opened.isEmpty());
    }

    // The page follows the stored records and keeps its ticks.
    void followsTheRecords() {
        Page p;
        p.seed();
        p.open();
        p.clickRow(kDeniz);
        p.provider->addQuote(quote("8", "Emre", march(8), {.phone = "0555 999 88 77"}));
        QCOMPARE(p.categoryLabels().first(), QStringLiteral("Tüm Müşteriler (5)"));
        QCOMPARE(p.categoryLabels().last(), QStringLiteral("Teklif Müşterileri (2)"));
        // The newer quote comes first among the quotes.
        QCOMPARE(p.rows(), (QStringList{"[ ] " + kAli, "[ ] " + kBurak, "[ ] " + kIsil,
                                        "[ ] Emre (0555 999 88 77)", "[x] " + kDeniz}));
    }

    // The recipients drawn for one visit serve the next only while the records stay: a record
    // stored between two visits, with no page open, shows at the next.
    void laterVisitFollowsTheRecords() {
        Page p;
        p.seed();
        p.open();
        p.search(QStringLiteral("emre"));
        QCOMPARE(p.rows(), QStringList());
        p.page.reset();
        p.provider->addQuote(quote("8", "Emre", march(8), {.phone = "0555 999 88 77"}));
        p.open();
        QCOMPARE(p.categoryLabels().first(), QStringLiteral("Tüm Müşteriler (5)"));
        p.search(QStringLiteral("emre"));
        QCOMPARE(p.rows(), QStringList{"[ ] Emre (0555 999 88 77)"});
        p.chooseCategory(1);
        QCOMPARE(p.rows(), QStringList{"[ ] " + kAli});
        p.page.reset();
        p.provider->deleteQuote(QStringLiteral("8"));
        p.open();
        p.chooseCategory(4);
        QCOMPARE(p.rows(), QStringList{"[ ] " + kDeniz});
    }

    // A click on a row's text or on its box toggles it once; so does Space on the current row.
    // A ticked row is bold and tinted.
    void ticking() {
        Page p;
        p.seed();
        p.open();
        p.clickRow(kBurak);
        QCOMPARE(p.rows(),
                 (QStringList{"[ ] " + kAli, "[x] " + kBurak, "[ ] " + kIsil, "[ ] " + kDeniz}));
        QCOMPARE(p.text("summarySelected"), QStringLiteral("1"));
        const QModelIndex burak = p.list()->model()->index(1, 0);
        QVERIFY(burak.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(burak.data(Qt::BackgroundRole).value<QBrush>().style() != Qt::NoBrush);
        const QModelIndex ali = p.list()->model()->index(0, 0);
        QVERIFY(!ali.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!ali.data(Qt::BackgroundRole).isValid());

        p.clickBox(kIsil);
        QCOMPARE(p.rows(),
                 (QStringList{"[ ] " + kAli, "[x] " + kBurak, "[x] " + kIsil, "[ ] " + kDeniz}));
        p.clickBox(kBurak);
        p.list()->setFocus();
        p.list()->setCurrentIndex(p.list()->model()->index(3, 0));
        QTest::keyClick(p.list(), Qt::Key_Space);
        QCOMPARE(p.rows(),
                 (QStringList{"[ ] " + kAli, "[ ] " + kBurak, "[x] " + kIsil, "[x] " + kDeniz}));
        QCOMPARE(p.page->selectedIds(),
                 (QSet<QString>{QStringLiteral("905440001122"), QStringLiteral("902163334455")}));
        QCOMPARE(p.text("summarySelected"), QStringLiteral("2"));
    }

    // "Tümünü Seç" takes the shown rows only and drops the hidden ticks; unticking it empties
    // the whole selection, shown or not; unticking a row turns it off, the search never.
    void selectAll() {
        Page p;
        p.seed();
        p.open();
        p.clickRow(kBurak);
        p.search(QStringLiteral("i")); // Ali Veli, Işıl Çağ, Deniz
        QCOMPARE(p.selectAll()->text(), QStringLiteral("Tümünü Seç (3)"));
        p.selectAll()->click();
        QCOMPARE(p.rows(), (QStringList{"[x] " + kAli, "[x] " + kIsil, "[x] " + kDeniz}));
        QCOMPARE(p.text("summarySelected"), QStringLiteral("3"));

        p.search(QString());
        QVERIFY(p.selectAll()->isChecked());
        QCOMPARE(p.rows(),
                 (QStringList{"[x] " + kAli, "[ ] " + kBurak, "[x] " + kIsil, "[x] " + kDeniz}));
        p.clickRow(kDeniz);
        QVERIFY(!p.selectAll()->isChecked());
        QVERIFY(!p.page->selectAll());
        // Ticking every row one by one leaves it off.
        p.clickRow(kDeniz);
        p.clickRow(kBurak);
        QCOMPARE(p.text("summarySelected"), QStringLiteral("4"));
        QVERIFY(!p.selectAll()->isChecked());

        p.selectAll()->click();
        p.search(QStringLiteral("deniz"));
        p.selectAll()->click();
        QVERIFY(!p.page->selectAll());
        QVERIFY(p.page->selectedIds().isEmpty());
        QCOMPARE(p.text("summarySelected"), QStringLiteral("0"));
    }

    // With "Seçileni göster" only the ticked rows show; an unticked one leaves at once and the
    // others keep their places (rows removed, not a reset).
    void selectedOnly() {
        Page p;
        p.seed();
        p.open();
        p.clickRow(kAli);
        p.clickRow(kIsil);
        p.clickRow(kDeniz);
        auto* chip = p.child<Chip>("selectedOnlyChip");
        chip->click();
        QVERIFY(p.page->showSelectedOnly());
        QCOMPARE(p.rows(), (QStringList{"[x] " + kAli, "[x] " + kIsil, "[x] " + kDeniz}));
        QSignalSpy resets(p.list()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(p.list()->model(), &QAbstractItemModel::rowsRemoved);
        p.clickRow(kIsil);
        QCOMPARE(p.rows(), (QStringList{"[x] " + kAli, "[x] " + kDeniz}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);
        // The search narrows the ticked rows too and changes no tick.
        p.search(QStringLiteral("DENİZ"));
        QCOMPARE(p.rows(), (QStringList{"[x] " + kDeniz}));
        chip->click();
        p.search(QString());
        QCOMPARE(p.rows(),
                 (QStringList{"[x] " + kAli, "[ ] " + kBurak, "[ ] " + kIsil, "[x] " + kDeniz}));
    }

    // A search that drops rows all over the list resets the model instead of removing run
    // after run (each run moves the rows after it: thousands of customers took seconds).
    void searchOverScatteredRowsResets() {
        Page p;
        const int pairs = int(RecipientListModel::kMaxRemovedRuns) + 1;
        QStringList elifs;
        for (int i = 0; i < pairs; ++i) {
            const QString phone = QString("0532000%1").arg(i, 4, 10, QChar('0'));
            p.provider->addDevice(job(QString("e%1").arg(i), QString("Elif %1").arg(i),
                                      march(2 * i + 2), {.phone = phone + "1"}));
            p.provider->addDevice(job(QString("c%1").arg(i), QString("Can %1").arg(i),
                                      march(2 * i + 1), {.phone = phone + "2"}));
            elifs.prepend(QString("[ ] Elif %1 (%2)").arg(i).arg(phone + "1"));
        }
        p.open();
        QCOMPARE(p.rows().size(), 2 * pairs);
        QSignalSpy resets(p.list()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(p.list()->model(), &QAbstractItemModel::rowsRemoved);
        p.search(QStringLiteral("elif"));
        QCOMPARE(p.rows(), elifs);
        QCOMPARE(removed.count(), 0);
        QVERIFY(resets.count() >= 1);
    }

    // A new category starts afresh: no ticks, no search, "Seçileni göster" and "Tümünü Seç"
    // off, also when the same category is chosen again.
    void choosingACategoryClears_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("rows");
        QTest::newRow("another") << 2 << 2;
        QTest::newRow("the same") << 0 << 4;
    }
    void choosingACategoryClears() {
        QFETCH(int, index);
        QFETCH(int, rows);
        Page p;
        p.seed();
        p.open();
        p.tickAll();
        p.child<Chip>("selectedOnlyChip")->click();
        p.search(QStringLiteral("ali"));
        p.chooseCategory(index);
        QVERIFY(p.page->selectedIds().isEmpty());
        QVERIFY(!p.page->selectAll() && !p.selectAll()->isChecked());
        QVERIFY(!p.page->showSelectedOnly() && !p.child<Chip>("selectedOnlyChip")->isChecked());
        QCOMPARE(p.child<QLineEdit>("searchField")->text(), QString());
        QCOMPARE(p.rows().size(), rows);
        QCOMPARE(p.text("summarySelected"), QStringLiteral("0"));
    }

    // The variable goes where the selection begins (the caret when nothing is selected),
    // keeping the selected text, or at the end of an input that never had a caret; the caret
    // then follows it and typing goes on there. Lengths count UTF-16 units.
    void insertVariable_data() {
        QTest::addColumn<QString>("preset"); // put in without a caret (pasted by the program)
        QTest::addColumn<QString>("typed");  // typed after a click into the input
        QTest::addColumn<int>("left");       // then the caret this far left
        QTest::addColumn<int>("selectLeft"); // then this much selected leftwards
        QTest::addColumn<QString>("text");   // after the chip and a typed "!"
        QTest::addColumn<int>("length");
        QTest::newRow("never focused, empty") << ""
                                              << "" << 0 << 0 << "{müşteri_ismi}!" << 15;
        QTest::newRow("never focused, with text")
            << "İndirim 🎉 "
            << "" << 0 << 0 << "İndirim 🎉 {müşteri_ismi}!" << 26;
        QTest::newRow("caret at the end")
            << ""
            << "Merhaba " << 0 << 0 << "Merhaba {müşteri_ismi}!" << 23;
        QTest::newRow("caret inside")
            << ""
            << "Sayın ,hoş geldiniz" << 13 << 0 << "Sayın {müşteri_ismi}!,hoş geldiniz" << 34;
        QTest::newRow("a selection is kept after it")
            << ""
            << "Sayın müşterimiz" << 0 << 10 << "Sayın {müşteri_ismi}!müşterimiz" << 31;
    }
    void insertVariable() {
        QFETCH(QString, preset);
        QFETCH(QString, typed);
        QFETCH(int, left);
        QFETCH(int, selectLeft);
        QFETCH(QString, text);
        QFETCH(int, length);
        Page p;
        p.open();
        MessageInput* input = p.message();
        if (!preset.isEmpty())
            input->setPlainText(preset);
        if (!typed.isEmpty()) {
            QTest::mouseClick(input->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            typeText(input, typed);
            for (int i = 0; i < left; ++i)
                QTest::keyClick(input, Qt::Key_Left);
            for (int i = 0; i < selectLeft; ++i)
                QTest::keyClick(input, Qt::Key_Left, Qt::ShiftModifier);
        }
        QCOMPARE(input->textCursor().hasSelection(), selectLeft > 0);
        p.child<Chip>("variableChip_0")->click();
        QVERIFY(!input->textCursor().hasSelection());
        QTRY_VERIFY(input->hasFocus());
        QTest::keyClicks(input, QStringLiteral("!"));
        QCOMPARE(input->toPlainText(), text);
        QCOMPARE(p.text("characterCount"), QStringLiteral("Karakter: %1").arg(length));
        QCOMPARE(p.text("summaryLength"), QStringLiteral("%1 karakter").arg(length));
    }

    // One link per ticked customer in the category's order, whatever the search and
    // "Seçileni göster" show; then the results. Nothing is stored or changed.
    void sendLinks() {
        Page p;
        p.seed();
        p.open();
        p.tickAll();
        p.clickRow(kBurak);
        p.clickRow(kBurak); // unticked and ticked again: the order stays the category's
        p.child<Chip>("selectedOnlyChip")->click();
        p.search(QStringLiteral("deniz"));
        p.message()->setPlainText(kMessage);
        QSignalSpy changes(p.provider.get(), &AppProvider::changed);
        p.sendButton()->click();
        p.runSend();
        QVERIFY(p.results());
        QCOMPARE(p.opened(), (QStringList{kAliLink, kBurakLink, kIsilLink, kDenizLink}));
        QVERIFY(p.platform.links.asked.isEmpty());
        QCOMPARE(p.results()->findChild<QLabel*>("campaignSentText")->text(),
                 QStringLiteral("Gönderilen: 4"));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignFailedText")->text(),
                 QStringLiteral("Başarısız: 0"));
        QCOMPARE(p.results()->windowTitle(), QStringLiteral("Kampanya Sonuçları"));
        QCOMPARE(changes.count(), 0);
        // The view state stays as it was.
        QCOMPARE(p.page->selectedIds().size(), 4);
        QCOMPARE(p.message()->toPlainText(), kMessage);
        QCOMPARE(p.rows(), (QStringList{"[x] " + kDeniz}));
        QPointer<QDialog> dialog = p.results();
        dialog->findChild<QPushButton*>("campaignResultsOk")->click();
        QTRY_VERIFY(!dialog);
    }

    // A link the system refuses, or whose opening fails, counts as failed; the others still go.
    void sendCounts_data() {
        QTest::addColumn<QString>("refuse"); // the link answered no
        QTest::addColumn<QString>("fail");   // the link whose opening throws
        QTest::addColumn<int>("sent");
        QTest::newRow("one refused") << kBurakLink << QString() << 3;
        QTest::newRow("one failing") << QString() << kIsilLink << 3;
        QTest::newRow("one of each") << kAliLink << kDenizLink << 2;
    }
    void sendCounts() {
        QFETCH(QString, refuse);
        QFETCH(QString, fail);
        QFETCH(int, sent);
        Page p;
        p.seed();
        p.open();
        LogCapture log;
        p.platform.links.openHandler = [&](const QUrl& url) {
            const QString link = url.toString(QUrl::FullyEncoded);
            if (link == fail)
                throw std::runtime_error("no handler");
            return link != refuse;
        };
        p.tickAll();
        p.message()->setPlainText(kMessage);
        p.sendButton()->click();
        p.runSend();
        QVERIFY(p.results());
        QCOMPARE(p.opened(), (QStringList{kAliLink, kBurakLink, kIsilLink, kDenizLink}));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignSentText")->text(),
                 QStringLiteral("Gönderilen: %1").arg(sent));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignFailedText")->text(),
                 QStringLiteral("Başarısız: %1").arg(4 - sent));
        QCOMPARE(log.startingWith("Error opening WhatsApp link: ").size(), fail.isEmpty() ? 0 : 1);
        QVERIFY(MessageBar::lastMessage().text.isEmpty());
    }

    // The button is off from the press to the results, so a double press sends once.
    void doublePressSendsOnce() {
        Page p;
        p.seed();
        p.open();
        p.tickAll();
        p.message()->setPlainText(kMessage);
        QTest::mouseClick(p.sendButton(), Qt::LeftButton);
        QVERIFY(p.page->sending());
        QVERIFY(!p.sendButton()->isEnabled());
        QTest::mouseClick(p.sendButton(), Qt::LeftButton);
        p.sendButton()->click();
        p.runSend();
        QVERIFY(p.results());
        QCOMPARE(p.opened().size(), 4);
        QCOMPARE(p.page->findChildren<QDialog*>("campaignResultsDialog").size(), 1);
        QVERIFY(p.sendButton()->isEnabled());
        QVERIFY(!p.page->sending());
    }

    // Nothing ticked, or no message, opens nothing; a message of blanks is a message.
    void sendRefused_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("nothing ticked")
            << false << kMessage << "Lütfen alıcı seçiniz" << QStringList{};
        QTest::newRow("no message") << true << ""
                                    << "Lütfen mesaj yazınız" << QStringList{};
        QTest::newRow("blanks only") << true << " \n\t "
                                     << "" << QStringList{"https://wa.me/905440001122?text="};
    }
    void sendRefused() {
        QFETCH(bool, tick);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QStringList, links);
        Page p;
        p.seed();
        p.open();
        if (tick)
            p.clickRow(kIsil);
        p.message()->setPlainText(message);
        p.sendButton()->click();
        QCOMPARE(MessageBar::lastMessage().text, shown);
        p.runSend();
        if (links.isEmpty()) {
            QVERIFY(!p.results());
            QVERIFY(p.sendButton()->isEnabled());
        } else {
            QVERIFY(p.results());
        }
        QCOMPARE(p.opened(), links);
    }

    // Each recipient gets the message as it reads when its link opens; a page left during a
    // send still lets the remaining links open, and no results dialog follows.
    void sendOutlivesThePage() {
        Page p;
        p.seed();
        p.open();
        p.tickAll();
        p.message()->setPlainText(kMessage);
        p.platform.links.openHandler = [&](const QUrl&) {
            if (p.platform.links.opened.size() == 1)
                p.message()->setPlainText(QStringLiteral("Son gün {müşteri_ismi}"));
            else if (p.platform.links.opened.size() == 2)
                p.page.reset();
            return true;
        };
        p.sendButton()->click();
        p.runSend();
        QCOMPARE(p.opened().size(), 4);
        QCOMPARE(
            p.opened(),
            (QStringList{
                kAliLink, "https://wa.me/905320001122?text=Son%20g%C3%BCn%20Burak",
                "https://wa.me/905440001122?text=Son%20g%C3%BCn%20I%C5%9F%C4%B1l%20%C3%87a%C4%9F",
                "https://wa.me/902163334455?text=Son%20g%C3%BCn%20Deniz"}));
        QVERIFY(!p.page);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QStringLiteral("campaignResultsDialog"));
    }

    // Up to 20 chats open without a question; more are asked about first, with their count.
    // A no sends nothing and leaves the page as it was.
    void confirmLargeSends_data() {
        QTest::addColumn<int>("recipients");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("opened");
        QTest::newRow("20: not asked") << 20 << false << 0 << 20;
        QTest::newRow("21: asked, yes") << 21 << true << 1 << 21;
        QTest::newRow("21: asked, no") << 21 << false << 1 << 0;
        QTest::newRow("200: asked, no") << 200 << false << 1 << 0;
    }
    void confirmLargeSends() {
        QFETCH(int, recipients);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(int, opened);
        Page p;
        p.seedMany(recipients);
        p.open();
        p.tickAll();
        p.message()->setPlainText(kMessage);
        p.platform.confirmer.answer = answer;
        p.sendButton()->click();
        QCOMPARE(p.platform.confirmer.asked.size(), asked);
        if (asked) {
            const ConfirmOptions& question = p.platform.confirmer.asked.first();
            QVERIFY2(question.message.startsWith(QLocale(QLocale::Turkish).toString(recipients) +
                                                 QStringLiteral(" kişiye")),
                     qPrintable(question.message));
            QCOMPARE(question.confirmText, QStringLiteral("Gönder"));
        }
        if (opened == 0) {
            QVERIFY(!p.page->sending());
            QVERIFY(p.sendButton()->isEnabled());
            QVERIFY(!p.stopButton()->isVisible());
            settleEvents();
            p.platform.clock.advance(2 * CampaignSend::kInterval);
            QVERIFY(p.opened().isEmpty());
            QVERIFY(!p.results());
            QVERIFY(!qApp->findChild<CampaignSend*>());
            return;
        }
        p.runSend();
        QVERIFY(p.results());
        QCOMPARE(p.opened().size(), opened);
        QCOMPARE(p.results()->findChild<QLabel*>("campaignSentText")->text(),
                 QStringLiteral("Gönderilen: %1").arg(opened));
        QVERIFY(!p.results()->findChild<QLabel*>("campaignNotSentText"));
    }

    // Links go out one an interval, not all at once, and the page counts them as they go.
    void sendsAtAPace() {
        Page p;
        p.seedMany(5);
        p.open();
        p.tickAll();
        p.message()->setPlainText(kMessage);
        QList<qint64> times; // the clock's time as each link goes
        QStringList shown;   // the count as each link goes
        p.platform.links.openHandler = [&](const QUrl&) {
            times << p.platform.clock.now().toMSecsSinceEpoch();
            shown << (p.stopButton()->isVisible() ? p.text("sendProgress") : QString());
            return p.platform.links.opened.size() != 2; // the second one refused
        };
        p.sendButton()->click();
        QVERIFY(p.opened().isEmpty());
        settleEvents();
        QCOMPARE(p.opened().size(), 1); // the first link with the event loop's next turn
        p.platform.clock.advance(CampaignSend::kInterval - std::chrono::milliseconds(1));
        QCOMPARE(p.opened().size(), 1); // the next one only when its time has come
        p.runSend();
        QVERIFY(p.results());
        QCOMPARE(
            shown,
            (QStringList{"Gönderiliyor: 0 / 5 (Başarısız: 0)", "Gönderiliyor: 1 / 5 (Başarısız: 0)",
                         "Gönderiliyor: 2 / 5 (Başarısız: 1)", "Gönderiliyor: 3 / 5 (Başarısız: 1)",
                         "Gönderiliyor: 4 / 5 (Başarısız: 1)"}));
        QCOMPARE(times.size(), 5);
        for (qsizetype i = 1; i < times.size(); ++i)
            QCOMPARE(times[i] - times[i - 1], qint64(CampaignSend::kInterval.count()));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignSentText")->text(),
                 QStringLiteral("Gönderilen: 4"));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignFailedText")->text(),
                 QStringLiteral("Başarısız: 1"));
        QVERIFY(!p.stopButton()->isVisible());
        QVERIFY(!p.child<QLabel>("sendProgress")->isVisible());
    }

    // "Durdur" ends the send: no further link opens, and the results tell what was sent and
    // what was not.
    void stopEndsTheSend() {
        Page p;
        p.seedMany(30);
        p.open();
        p.tickAll();
        p.message()->setPlainText(kMessage);
        // "Durdur" pressed as the third link goes, before the next one is due.
        p.platform.links.openHandler = [&](const QUrl&) {
            if (p.platform.links.opened.size() == 3)
                QTimer::singleShot(0, p.stopButton(),
                                   [&] { QTest::mouseClick(p.stopButton(), Qt::LeftButton); });
            return true;
        };
        p.sendButton()->click();
        QCOMPARE(p.platform.confirmer.asked.size(), 1);
        p.runSend();
        QVERIFY(p.results());
        QVERIFY(!qApp->findChild<CampaignSend*>());
        QCOMPARE(p.opened().size(), 3);
        QCOMPARE(p.results()->findChild<QLabel*>("campaignSentText")->text(),
                 QStringLiteral("Gönderilen: 3"));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignFailedText")->text(),
                 QStringLiteral("Başarısız: 0"));
        QCOMPARE(p.results()->findChild<QLabel*>("campaignNotSentText")->text(),
                 QStringLiteral("Gönderilmeyen: 27"));
        QVERIFY(!p.page->sending());
        QVERIFY(p.sendButton()->isEnabled());
    }

    // A send goes on when its page is left; the page built next shows its progress and its
    // "Durdur", which stops it there, and no second campaign can start meanwhile.
    void sendOutlivesItsPage() {
        Page p;
        p.seedMany(30);
        p.open();
        p.tickAll();
        p.message()->setPlainText(kMessage);
        p.sendButton()->click();
        settleEvents();
        p.platform.clock.advance(CampaignSend::kInterval);
        QCOMPARE(p.platform.links.opened.size(), 2);
        p.page.reset();
        p.open();
        QVERIFY(p.page->sending());
        QVERIFY(p.stopButton()->isVisible());
        QVERIFY(!p.sendButton()->isEnabled());
        p.platform.clock.advance(2 * CampaignSend::kInterval);
        QCOMPARE(p.platform.links.opened.size(), 4);
        QTest::mouseClick(p.stopButton(), Qt::LeftButton);
        p.runSend();
        QVERIFY(p.results());
        QVERIFY(!qApp->findChild<CampaignSend*>());
        const qsizetype opened = p.opened().size();
        QVERIFY(opened < 30);
        QCOMPARE(p.results()->findChild<QLabel*>("campaignNotSentText")->text(),
                 QStringLiteral("Gönderilmeyen: %1").arg(30 - opened));
        QVERIFY(!p.page->sending());
        QVERIFY(p.sendButton()->isEnabled());
        QVERIFY(!CampaignSend::running());
    }

    // The sections stand side by side once the window less 260 is wider than 700.
    void layout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("1366") << 1366 << true;
        QTest::newRow("1024") << 1024 << true;
        QTest::newRow("961") << 961 << true;
        QTest::newRow("960") << 960 << false;
        QTest::newRow("800") << 800 << false;
    }
    void layout() {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        Page p;
        p.seed();
        p.open(width, 768);
        QCOMPARE(p.page->sideBySide(), sideBySide);
        QWidget* targeting = p.child<QWidget>("targetingSection");
        QWidget* message = p.child<QWidget>("messageColumn");
        if (sideBySide) {
            QTRY_COMPARE(targeting->y(), message->y());
            QTRY_VERIFY(targeting->geometry().right() < message->x());
        } else {
            QTRY_VERIFY(targeting->geometry().bottom() < message->y());
        }
        QCOMPARE(p.list()->height(), 240);
        // A row leaves room above the text: at the text's own height the dots of a capital Ö
        // or Ü are clipped.
        const QRect row = p.list()->visualRect(p.list()->model()->index(0, 0));
        QVERIFY2(row.height() >= p.list()->fontMetrics().height() + 6,
                 qPrintable(QString::number(row.height())));
    }
};

QTEST_MAIN(TestCampaignPage)
#include "test_campaign_page.moc"
