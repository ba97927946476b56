#include "services/campaign_recipients.h"

#include <QtTest>

#include <type_traits>
#include <vector>

using namespace selvano;

Q_DECLARE_METATYPE(selvano::RecipientCategory)

namespace {

// A record of any kind naming its customer and phone.
template <class Record> Record record(const QString& name, const QString& phone) {
    Record r;
    r.customerName = name;
    if constexpr (std::is_same_v<Record, DeviceTransaction>)
        r.customerPhone = phone;
    else
        r.phone = phone;
    return r;
}

// Newest first in each list, as the provider holds them. One customer's number is spelled
// two ways across the service jobs and the appointments; two records have no number at all.
CampaignSources shop() {
    return {
        .devices = {record<Device>("Ali Veli", "+90 555 111 22 33"),
                    record<Device>("Ali V.", "+90 555 111 22 33"), record<Device>("Ayşe", ""),
                    record<Device>("Zeynep", "yok")},
        .appointments = {record<Appointment>("Ali Başka", "+905551112233"),
                         record<Appointment>("Burak", "0532 000 11 22")},
        .deviceTransactions = {record<DeviceTransaction>("Cem", "0532 000 11 22"),
                               record<DeviceTransaction>("Işıl", "05440001122")},
        .quotes = {record<Quote>("Deniz", "+90 (216) 333 44 55")},
    };
}

QStringList rows(const QList<CampaignRecipient>& recipients) {
    QStringList out;
    for (const auto& r : recipients)
        out << r.id + QLatin1Char('=') + r.rowText();
    return out;
}

const QString aliVeli = "905551112233=Ali Veli (+90 555 111 22 33)";
const QString burak = "905320001122=Burak (0532 000 11 22)";
const QString isil = "905440001122=Işıl (05440001122)";
const QString deniz = "902163334455=Deniz (+90 (216) 333 44 55)";

} // namespace

class TestCampaignRecipients : public QObject {
    Q_OBJECT

private slots:
    void categories_data();
    void categories();
    void noRecords();
    void search_data();
    void search();
    void selectedOnly();
    void serviceJobsPart_data();
    void serviceJobsPart();
    void numbersToldApart_data();
    void numbersToldApart();
    void sendList();
    void links_data();
    void links();
};

void TestCampaignRecipients::categories_data() {
    QTest::addColumn<RecipientCategory>("category");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("recipients");

    using C = RecipientCategory;
    QTest::newRow("all") << C::All << "all"
                         << "Tüm Müşteriler (4)" << QStringList{aliVeli, burak, isil, deniz};
    QTest::newRow("service") << C::Service << "service"
                             << "Hizmet Kaydı Müşterileri (4)" << QStringList{aliVeli};
    QTest::newRow("appointment") << C::Appointment << "appointment"
                                 << "Randevu Müşterileri (2)"
                                 << QStringList{"905551112233=Ali Başka (+905551112233)", burak};
    QTest::newRow("transaction") << C::Transaction << "transaction"
                                 << "Alım Satım Müşterileri (2)"
                                 << QStringList{"905320001122=Cem (0532 000 11 22)", isil};
    QTest::newRow("quote") << C::Quote << "quote"
                           << "Teklif Müşterileri (1)" << QStringList{deniz};
}

void TestCampaignRecipients::categories() {
    QFETCH(RecipientCategory, category);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QStringList, recipients);
    const CampaignSources sources = shop();
    QCOMPARE(recipientCategoryKey(category), key);
    QCOMPARE(int(recipientCategoryFromKey(key).value_or(RecipientCategory(-1))), int(category));
    QCOMPARE(recipientCategoryLabel(sources, category), label);
    QCOMPARE(rows(campaignRecipients(sources, category)), recipients);
    // Drawn with its search texts in the same walk: the same recipients.
    QCOMPARE(rows(RecipientSearch::draw(sources, category).filter({}, {}, false)), recipients);
}

void TestCampaignRecipients::noRecords() {
    QStringList labels;
    for (RecipientCategory c : kRecipientCategories) {
        labels << recipientCategoryLabel({}, c);
        QVERIFY(campaignRecipients({}, c).isEmpty());
    }
    QCOMPARE(labels, (QStringList{"Tüm Müşteriler (0)", "Hizmet Kaydı Müşterileri (0)",
                                  "Randevu Müşterileri (0)", "Alım Satım Müşterileri (0)",
                                  "Teklif Müşterileri (0)"}));
    QVERIFY(!recipientCategoryFromKey(QStringLiteral("expense")));
}

void TestCampaignRecipients::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("recipients");
    const QStringList everyone{aliVeli, burak, isil, deniz};
    QTest::newRow("empty") << "" << everyone;
    QTest::newRow("blanks") << "   " << everyone;
    QTest::newRow("part of a name") << "ali" << QStringList{aliVeli};
    QTest::newRow("name with blanks around") << "  deniz " << QStringList{deniz};
    QTest::newRow("Turkish letters") << "ışıl" << QStringList{isil};
    QTest::newRow("upper case Turkish") << "IŞIL" << QStringList{isil};
    QTest::newRow("letters folded") << "isil" << QStringList{isil};
    QTest::newRow("phone as stored") << "555 111" << QStringList{aliVeli};
    QTest::newRow("phone start") << "0532" << QStringList{burak};
    QTest::newRow("digits of another spelling") << "5551112233" << QStringList{aliVeli};
    QTest::newRow("number with a plus") << "+90555" << QStringList{aliVeli};
    QTest::newRow("number in brackets") << "(216) 333" << QStringList{deniz};
    QTest::newRow("name and number") << "veli 555" << QStringList{};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

void TestCampaignRecipients::search() {
    QFETCH(QString, query);
    QFETCH(QStringList, recipients);
    const auto all = campaignRecipients(shop(), RecipientCategory::All);
    QCOMPARE(rows(filterRecipients(all, query, {}, false)), recipients);
    // The texts folded while the records are walked find what those folded later find.
    const RecipientSearch drawn = RecipientSearch::draw(shop(), RecipientCategory::All);
    QCOMPARE(rows(drawn.filter(query, {}, false)), recipients);
    std::vector<int> positions;
    for (const QString& row : recipients)
        positions.push_back(int(rows(all).indexOf(row)));
    QCOMPARE(drawn.matching(query, {}, false), positions);
}

// The service jobs' part of "all" is the service category, and its search finds nothing
// of the customers after it (appointments, trades, quotes).
void TestCampaignRecipients::serviceJobsPart_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("recipients");
    QTest::newRow("everyone") << "" << QStringList{aliVeli};
    QTest::newRow("a job's customer") << "ali" << QStringList{aliVeli};
    QTest::newRow("an appointment's customer") << "burak" << QStringList{};
    QTest::newRow("a quote's number") << "216" << QStringList{};
    QTest::newRow("a letter all have") << "e" << QStringList{aliVeli};
}
void TestCampaignRecipients::serviceJobsPart() {
    QFETCH(QString, query);
    QFETCH(QStringList, recipients);
    const RecipientSearch part =
        RecipientSearch::draw(shop(), RecipientCategory::All).serviceJobsPart();
    QCOMPARE(part.count(), campaignRecipients(shop(), RecipientCategory::Service).size());
    QCOMPARE(rows(part.filter(query, {}, false)), recipients);
}

// Customers are told apart by the international digits of their number, however it is
// spelled and however long it is; other leading zeros count.
void TestCampaignRecipients::numbersToldApart_data() {
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("leading zero counts") << QStringList{"0532 111", "532111", "00532111"}
                                         << QStringList{"0532111", "532111", "00532111"};
    QTest::newRow("one number spelled three ways")
        << QStringList{"+90 (555) 111-22-33", "905551112233", "90 555 111 22 33"}
        << QStringList{"905551112233"};
    QTest::newRow("national and international spelling are one customer")
        << QStringList{"0532 000 00 00", "+90 532 000 00 00", "532 000 00 00", "05320000000"}
        << QStringList{"905320000000"};
    QTest::newRow("the call prefix 00 is a plus")
        << QStringList{"0090 532 000 00 00", "00905320000000", "+90 532 000 00 00",
                       "0049 30 1234567", "+49 30 1234567"}
        << QStringList{"905320000000", "49301234567"};
    QTest::newRow("00 before a number too long to pack")
        << QStringList{"00 1234567890123456", "+1234567890123456"}
        << QStringList{"1234567890123456"};
    QTest::newRow("national landline and its 90 form")
        << QStringList{"902125554433", "0212 555 44 33"} << QStringList{"902125554433"};
    QTest::newRow("one digit") << QStringList{"7", "x7", "77"} << QStringList{"7", "77"};
    QTest::newRow("seventeen digits and more")
        << QStringList{"12345678901234567", "123456789012345678", "1234567890123456789",
                       "123456789012345678", "12345678901234567"}
        << QStringList{"12345678901234567", "123456789012345678", "1234567890123456789"};
}
void TestCampaignRecipients::numbersToldApart() {
    QFETCH(QStringList, phones);
    QFETCH(QStringList, ids);
    CampaignSources sources;
    for (const QString& phone : phones)
        sources.devices << record<Device>(QStringLiteral("Müşteri"), phone);
    QStringList found;
    for (const CampaignRecipient& r : campaignRecipients(sources, RecipientCategory::All))
        found << r.id;
    QCOMPARE(found, ids);
}

void TestCampaignRecipients::selectedOnly() {
    const auto all = campaignRecipients(shop(), RecipientCategory::All);
    const QSet<QString> selected{QStringLiteral("905440001122"), QStringLiteral("902163334455")};
    QCOMPARE(rows(filterRecipients(all, {}, selected, true)), (QStringList{isil, deniz}));
    QCOMPARE(rows(filterRecipients(all, QStringLiteral("deniz"), selected, true)),
             (QStringList{deniz}));
    QCOMPARE(rows(filterRecipients(all, QStringLiteral("ali"), selected, true)), QStringList());
    // Off, the selection does not narrow the list.
    QCOMPARE(rows(filterRecipients(all, QStringLiteral("ali"), selected, false)),
             (QStringList{aliVeli}));
}

void TestCampaignRecipients::sendList() {
    const CampaignSources sources = shop();
    const QSet<QString> selected{QStringLiteral("902163334455"), QStringLiteral("905551112233"),
                                 QStringLiteral("000")};
    // In the category's order; ids the category does not hold are ignored.
    QCOMPARE(rows(selectedRecipients(sources, RecipientCategory::All, selected)),
             (QStringList{aliVeli, deniz}));
    QCOMPARE(rows(selectedRecipients(sources, RecipientCategory::Service, selected)),
             (QStringList{aliVeli}));
    QVERIFY(selectedRecipients(sources, RecipientCategory::All, {}).isEmpty());
}

void TestCampaignRecipients::links_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link");

    QTest::newRow("two lines, variable at the end of the first")
        << "Merhaba {müşteri_ismi}\nkampanya\tbaşladı!  "
        << "Ali Veli"
        << "Merhaba Ali Veli kampanya başladı!"
        << "https://wa.me/905551112233?text=Merhaba%20Ali%20Veli%20kampanya%20ba%C5%9Flad%C4%B1!";
    QTest::newRow("Turkish name twice, Windows line break")
        << "Sayın {müşteri_ismi},\r\n\r\n{müşteri_ismi} İndirim %20"
        << "Işıl Çağ"
        << "Sayın Işıl Çağ, Işıl Çağ İndirim %20"
        << "https://wa.me/905551112233?text=Say%C4%B1n%20I%C5%9F%C4%B1l%20%C3%87a%C4%9F%2C%20"
           "I%C5%9F%C4%B1l%20%C3%87a%C4%9F%20%C4%B0ndirim%20%2520";
    QTest::newRow("blanks only") << "  \n "
                                 << "Ali"
                                 << ""
                                 << "https://wa.me/905551112233?text=";
    QTest::newRow("other braces stay") << "{musteri_ismi} & {ad}"
                                       << "Ali"
                                       << "{musteri_ismi} & {ad}"
                                       << "https://wa.me/905551112233?text=%7Bmusteri_ismi%7D%20%26"
                                          "%20%7Bad%7D";
}

void TestCampaignRecipients::links() {
    QFETCH(QString, message);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, link);
    const CampaignRecipient recipient{QStringLiteral("905551112233"), name,
                                      QStringLiteral("+90 555 111 22 33")};
    QCOMPARE(campaignMessageFor(message, recipient), text);
    QCOMPARE(campaignLink(message, recipient), link);
}

QTEST_MAIN(TestCampaignRecipients)
#include "test_campaign_recipients.moc"
