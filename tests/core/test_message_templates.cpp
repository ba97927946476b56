/*
 * Exercises the message-template helpers with data-driven Qt tests: token tables that fill
 * service-job and device-trade texts, key and default-text lookup, WhatsApp click-to-chat links,
 * and the ClickToChat send flow. In each pair, the _data slot lists rows whose strings hold the
 * inputs. Custom fields are written as id:name pairs and stored values as key=value pairs, both
 * separated by semicolons. The paired slot builds a record through the test builders and compares
 * the output of one call. The send test swaps in a FakeLinkOpener, so no link is really opened and
 * the links it was handed can be checked.
 */
#include "builders.h"
#include "fakes.h"
#include "services/click_to_chat.h"
#include "services/message_templates.h"

#include <QtTest>

using namespace selvano;
using namespace selvano::test;

class TestMessageTemplates : public QObject {
    Q_OBJECT

private slots:
    void serviceFill_data();
    void serviceFill();
    void deviceFill_data();
    void deviceFill();
    void deviceChipsAndKeys();
    void customTokensById_data();
    void customTokensById();
    void storedTextOrDefault_data();
    void storedTextOrDefault();
    void linkEncoding_data();
    void linkEncoding();
    void sending_data();
    void sending();
};

void TestMessageTemplates::serviceFill_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("issue");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("fieldPairs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // These fees are shared by several rows: 1500 is filled without a fraction, while 250.5 keeps
    // its single fractional digit.
    const QString fees = QStringLiteral("repairPrice=1500;partPrice=250.5");
    // {tarih} gives only the date as day.month.year, 05.03.2026, although the job is built at
    // 23:30. {ariza}, {tamir_fiyati} and {parca_fiyati} repeat the values of {aciklama}, {ucret}
    // and {gider}.
    QTest::newRow("every fixed token") << "Ayşe Yılmaz"
                                       << "Ekran kırık" << fees << ""
                                       << "{musteri_adi}|{telefon}|{aciklama}|{ucret}|{gider}|"
                                          "{ariza}|{tamir_fiyati}|{parca_fiyati}|{tarih}"
                                       // The fees with the decimal comma a shop reads.
                                       << "Ayşe Yılmaz|+90 532 111 22 33|Ekran kırık|1500|250,5|"
                                          "Ekran kırık|1500|250,5|05.03.2026";
    QTest::newRow("name twice") << "Ali"
                                << ""
                                << ""
                                << ""
                                << "{musteri_adi} ve {musteri_adi}"
                                << "Ali ve Ali";
    // A fee missing from the stored values turns its token into an empty string; the token is
    // neither left in place nor filled with zero.
    QTest::newRow("missing fee gives empty") << "Ali"
                                             << ""
                                             << ""
                                             << ""
                                             << "{ucret} TL"
                                             << " TL";
    // Tokens are replaced in table order across the whole text, so a value put in for an earlier
    // token is scanned again for later ones. That is how {tarih} inside the name gets filled,
    // while the next row shows that a value holding its own token stays as typed.
    QTest::newRow("name holding a later token") << "Ali {tarih}"
                                                << ""
                                                << ""
                                                << ""
                                                << "{musteri_adi}"
                                                << "Ali 05.03.2026";
    QTest::newRow("name holding its own token") << "Ali {musteri_adi}"
                                                << ""
                                                << ""
                                                << ""
                                                << "{musteri_adi}!"
                                                << "Ali {musteri_adi}!";
    // {aciklama} comes before {ucret} in the table, so the issue's {ucret} is replaced with 1500
    // on the later pass.
    QTest::newRow("issue holding a later token") << "Ali"
                                                 << "{ucret} ödenecek" << fees << ""
                                                 << "{aciklama}"
                                                 << "1500 ödenecek";
    // Matching is exact and case-sensitive, so capitals, unknown names and an unclosed brace are
    // all left as typed.
    QTest::newRow("other case and unknown braces stay")
        << "Ali"
        << ""
        << ""
        << ""
        << "{MUSTERI_ADI} {bilinmeyen} {musteri_adi"
        << "{MUSTERI_ADI} {bilinmeyen} {musteri_adi";
    // On the service table a custom field's token is its display name, and it is filled with the
    // value stored under the field's id.
    QTest::newRow("custom field by name") << "Ali"
                                          << ""
                                          << "f1=Var"
                                          << "f1:Garanti"
                                          << "Garanti: {Garanti}"
                                          << "Garanti: Var";
    QTest::newRow("custom field without value") << "Ali"
                                                << ""
                                                << ""
                                                << "f1:Garanti"
                                                << "[{Garanti}]"
                                                << "[]";
    // This table offers no id form, so {f1} stays as typed even though f1 has a value.
    QTest::newRow("custom field not by id here") << "Ali"
                                                 << ""
                                                 << "f1=Var"
                                                 << "f1:Garanti"
                                                 << "{f1}"
                                                 << "{f1}";
    // Both fields are named Not, so the first one replaces every {Not} and leaves nothing for the
    // second.
    QTest::newRow("same name: first field wins") << "Ali"
                                                 << ""
                                                 << "f1=Bir;f2=İki"
                                                 << "f1:Not;f2:Not"
                                                 << "{Not}"
                                                 << "Bir";
    // Fixed tokens are filled before custom fields, so a field named tarih never gets its value
    // into {tarih}.
    QTest::newRow("field named like a fixed token") << "Ali"
                                                    << ""
                                                    << "f1=alan"
                                                    << "f1:tarih"
                                                    << "{tarih}"
                                                    << "05.03.2026";
    // Custom values go in after the fixed tokens are done, so a fixed token inside a custom value
    // is not replaced.
    QTest::newRow("custom value keeps fixed tokens") << "Ali"
                                                     << ""
                                                     << "f1={musteri_adi}"
                                                     << "f1:Not"
                                                     << "{Not}"
                                                     << "{musteri_adi}";
    QTest::newRow("multi-line text") << "Şule"
                                     << ""
                                     << ""
                                     << ""
                                     << "SAYIN\n{musteri_adi}\n"
                                     << "SAYIN\nŞule\n";
}

void TestMessageTemplates::serviceFill() {
    QFETCH(QString, name);
    QFETCH(QString, issue);
    QFETCH(QString, extra);
    QFETCH(QString, fieldPairs);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The job is built at a fixed date and time so that every {tarih} expectation stays stable.
    const Device d = job(QStringLiteral("1"), name, QDateTime(QDate(2026, 3, 5), QTime(23, 30)),
                         {.phone = QStringLiteral("+90 532 111 22 33"),
                          .issue = issue,
                          .status = QStringLiteral("servise-alindi"),
                          .extra = extras(extra)});
    QCOMPARE(serviceTokenTable().fill(text, d, fields(fieldPairs)), expected);
}

void TestMessageTemplates::deviceFill_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<std::optional<QString>>("notes");
    QTest::addColumn<QString>("fieldPairs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QStringList two{"/data/files/images/a.jpg", "/data/files/images/b.jpg"};
    const auto note = std::optional<QString>(QStringLiteral("Kutulu"));
    const auto none = std::optional<QString>();
    const QString prices = QStringLiteral("{islem_turu}|{satis_fiyati}|{alis_fiyati}|{fiyat}");
    // A purchase shows Alım and fills {alis_fiyati} and {fiyat} with the price as a lira amount
    // with two decimals after a comma, so 1250.5 becomes ₺1250,50. {satis_fiyati} stays empty, and
    // {cihaz_marka_model} comes out empty for this trade.
    QTest::newRow("purchase, every fixed token")
        << "alış" << 1250.5 << "" << two << note << ""
        << "{musteri_adi}|{telefon}|{adres}|{tc_kimlik}|{fiziksel_durum}|{islem_turu}|"
           "{satis_fiyati}|{alis_fiyati}|{tarih}|{notlar}|{fotograf1}|{fotograf2}|{fiyat}|"
           "{cihaz_marka_model}"
        << "Çağla Öz|+905321112233|Kadıköy|12345678901|Çok İyi|Alım||₺1250,50|05.03.2026|"
           "Kutulu|/data/files/images/a.jpg|/data/files/images/b.jpg|₺1250,50|";
    // A sale shows Satım, puts the price in {satis_fiyati} and takes {alis_fiyati} from the stored
    // buyPrice value, formatted the same way.
    QTest::newRow("sale with a stored purchase price")
        << "satış" << 1200.0 << "buyPrice=800.5" << QStringList() << none << "" << prices
        << "Satım|₺1200,00|₺800,50|₺1200,00";
    QTest::newRow("sale without a purchase price")
        << "satış" << 1200.0 << "" << QStringList() << none << "" << prices
        << "Satım|₺1200,00||₺1200,00";
    // An empty buyPrice is treated like a missing one and fills as an empty string.
    QTest::newRow("sale with an empty purchase price")
        << "satış" << 1200.0 << "buyPrice=" << QStringList() << none << "" << prices
        << "Satım|₺1200,00||₺1200,00";
    // A single decimal comma is read as the fraction separator, so 800,50 parses to ₺800,50.
    QTest::newRow("purchase price typed with a decimal comma")
        << "satış" << 10.0 << "buyPrice=800,50" << QStringList() << none << ""
        << "{alis_fiyati}"
        << "₺800,50";
    // Never shown as another amount (₺0,00).
    QTest::newRow("unreadable purchase price")
        << "satış" << 10.0 << "buyPrice=1.800,50" << QStringList() << none << ""
        << "{alis_fiyati}"
        << "Okunamadı";
    // An infinite value is refused like an unparsable one, so it also shows Okunamadı.
    QTest::newRow("non-finite purchase price")
        << "satış" << 10.0 << "buyPrice=inf" << QStringList() << none << ""
        << "{alis_fiyati}"
        << "Okunamadı";
    // For a purchase the stored buyPrice is ignored, and {alis_fiyati} takes the trade's own
    // price.
    QTest::newRow("purchase ignores a stored purchase price")
        << "alış" << 500.0 << "buyPrice=800" << QStringList() << none << "" << prices
        << "Alım||₺500,00|₺500,00";
    // Any type other than alış is treated as a sale, here takas. No buyPrice is stored, so
    // {alis_fiyati} is empty.
    QTest::newRow("another type counts as a sale without price")
        << "takas" << 5.0 << "" << QStringList() << none << "" << prices << "Satım|||₺5,00";
    // Missing notes and a missing second photo both fill as empty strings; photos fill by their
    // position in the list.
    QTest::newRow("no notes, one photo")
        << "alış" << 1.0 << "" << QStringList{"x.png"} << none << ""
        << "[{notlar}][{fotograf1}][{fotograf2}]"
        << "[][x.png][]";
    // On the device table a custom field answers to both its display name and its id.
    QTest::newRow("custom field by name and by id")
        << "alış" << 1.0 << "garanti_suresi=2 yıl" << QStringList() << none
        << "garanti_suresi:Garanti"
        << "{Garanti} / {garanti_suresi}"
        << "2 yıl / 2 yıl";
    QTest::newRow("custom field without value")
        << "alış" << 1.0 << "" << QStringList() << none << "garanti_suresi:Garanti"
        << "[{Garanti}{garanti_suresi}]"
        << "[]";
    // The name form goes first: a field named like another field's id takes that token.
    QTest::newRow("name form before id form")
        << "alış" << 1.0 << "a=Bir;b=İki" << QStringList() << none << "a:b;b:c"
        << "{b}"
        << "Bir";
    // Notes are filled before {fiyat}, so the {fiyat} inside them is replaced on the later pass.
    QTest::newRow("value holding a later token")
        << "alış" << 75.0 << "" << QStringList() << std::optional<QString>("{fiyat} peşin") << ""
        << "{notlar}"
        << "₺75,00 peşin";
    // {FIYAT} and {marka} match no token and stay as typed, while the known {cihaz_marka_model}
    // fills as empty.
    QTest::newRow("capitals and unknown braces stay")
        << "alış" << 1.0 << "" << QStringList() << none << ""
        << "{FIYAT} {marka} {cihaz_marka_model}."
        << "{FIYAT} {marka} .";
}

void TestMessageTemplates::deviceFill() {
    QFETCH(QString, type);
    QFETCH(double, price);
    QFETCH(QString, extra);
    QFETCH(QStringList, photos);
    QFETCH(std::optional<QString>, notes);
    QFETCH(QString, fieldPairs);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const DeviceTransaction t = trade(QStringLiteral("7"), QStringLiteral("Çağla Öz"),
                                      QDateTime(QDate(2026, 3, 5), QTime(23, 30)),
                                      {.type = type,
                                       .condition = QStringLiteral("Çok İyi"),
                                       .price = price,
                                       .notes = notes,
                                       .photos = photos,
                                       .tc = QStringLiteral("12345678901"),
                                       .phone = QStringLiteral("+905321112233"),
                                       .address = QStringLiteral("Kadıköy"),
                                       .extra = extras(extra)});
    QCOMPARE(deviceTransactionTokenTable().fill(text, t, fields(fieldPairs)), expected);
}

void TestMessageTemplates::deviceChipsAndKeys() {
    // Every field but the list's own columns gets a chip, active or not; ids never do.
    auto formFields =
        fields(QStringLiteral("customer_name:Ad;phone:Tel;device_type:Cihaz Türü;"
                              "transaction_type:Tür;price:Fiyat;brand:Marka;model:Model;"
                              "imei_serial:IMEI"));
    // Index 2 is device_type, the field that gets the Cihaz Türü chip in the expected list.
    formFields[2].isActive = false;
    const QStringList chips =
        deviceTransactionTokenTable().chips(deviceTransactionChipFields(formFields));
    // The fixed part of the list leaves out {fiyat} and {cihaz_marka_model}, even though both can
    // be filled. Of the form fields, only Cihaz Türü and IMEI remain, each under its display name.
    QCOMPARE(chips, (QStringList{"{musteri_adi}", "{telefon}", "{adres}", "{tc_kimlik}",
                                 "{fiziksel_durum}", "{islem_turu}", "{satis_fiyati}",
                                 "{alis_fiyati}", "{tarih}", "{notlar}", "{fotograf1}",
                                 "{fotograf2}", "{Cihaz Türü}", "{IMEI}"}));

    // A device key joins device_, the trade type and a kind suffix: _wa for WhatsApp and _rc for
    // receipt. With nothing stored, both kinds fall back to empty text, unlike the service set.
    const auto templates = MessageTemplates::deviceTransaction();
    QCOMPARE(templates.key(TemplateKind::Whatsapp, QStringLiteral("alış")),
             QStringLiteral("device_alış_wa"));
    QCOMPARE(templates.key(TemplateKind::Receipt, QStringLiteral("satış")),
             QStringLiteral("device_satış_rc"));
    QCOMPARE(templates.textOr(TemplateKind::Whatsapp, std::nullopt), QString());
    QCOMPARE(templates.textOr(TemplateKind::Receipt, std::nullopt), QString());
}

void TestMessageTemplates::customTokensById_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // ByName fills custom fields only through their display name and leaves {garanti_id}
    // untouched, while ByNameThenId also fills the id form.
    QTest::newRow("name only") << int(CustomFieldTokens::ByName) << "Var {garanti_id}";
    QTest::newRow("name then id") << int(CustomFieldTokens::ByNameThenId) << "Var Var";
}

void TestMessageTemplates::customTokensById() {
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(fillTemplate(QStringLiteral("{Garanti} {garanti_id}"), {},
                          fields(QStringLiteral("garanti_id:Garanti")),
                          extras(QStringLiteral("garanti_id=Var")), CustomFieldTokens(mode)),
             expected);
}

void TestMessageTemplates::storedTextOrDefault_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("expected");
    const auto none = std::optional<QString>();
    QTest::newRow("whatsapp default")
        << int(TemplateKind::Whatsapp) << none << "{musteri_adi} cihazınız hakkında bilgi.";
    QTest::newRow("receipt default")
        << int(TemplateKind::Receipt) << none << "{musteri_adi} cihazınız için fiş bilgisi.";
    // A stored empty string is kept as empty. Only a missing value (nullopt) picks the default
    // text for its kind.
    QTest::newRow("stored empty kept")
        << int(TemplateKind::Receipt) << std::optional<QString>(QString()) << "";
    QTest::newRow("stored text") << int(TemplateKind::Whatsapp)
                                 << std::optional<QString>(QStringLiteral("x")) << "x";
}

void TestMessageTemplates::storedTextOrDefault() {
    QFETCH(int, kind);
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, expected);
    const auto templates = MessageTemplates::service();
    QCOMPARE(templates.textOr(TemplateKind(kind), stored), expected);
    // The service page keys both kinds by the status itself.
    QCOMPARE(templates.key(TemplateKind(kind), QStringLiteral("parca-bekliyor")),
             QStringLiteral("parca-bekliyor"));
}

void TestMessageTemplates::linkEncoding_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Spaces and the plus sign are dropped, leaving only digits after wa.me/.
    QTest::newRow("grouped +90 number") << "+90 532 111 22 33"
                                        << "Merhaba"
                                        << "https://wa.me/905321112233?text=Merhaba";
    // An eleven-digit number starting with 0 has the 0 replaced by 90. The seven-digit number in
    // the next row keeps its zero as typed.
    QTest::newRow("national number: 90 for the 0") << "0557 602 9564"
                                                   << "a"
                                                   << "https://wa.me/905576029564?text=a";
    QTest::newRow("leading zero kept") << "0532-111"
                                       << "a"
                                       << "https://wa.me/0532111?text=a";
    // Text is encoded as UTF-8, and each byte outside the kept set is written as %XX with capital
    // hex digits.
    QTest::newRow("turkish letters")
        << "5"
        << "ğüşıöçĞÜŞİÖÇ"
        << "https://wa.me/5?text=%C4%9F%C3%BC%C5%9F%C4%B1%C3%B6%C3%A7%C4%9E%C3%9C%C5%9E%C4%B0%C3%"
           "96%C3%87";
    QTest::newRow("space and newline") << "5"
                                       << "a b\nc"
                                       << "https://wa.me/5?text=a%20b%0Ac";
    // Reserved signs, % among them, are escaped so that the message cannot end or split the query
    // string.
    QTest::newRow("reserved signs") << "5"
                                    << "&#+%?=/:,"
                                    << "https://wa.me/5?text=%26%23%2B%25%3F%3D%2F%3A%2C";
    // Letters, digits and the marks -_.!~*'() pass through without escaping.
    QTest::newRow("unreserved kept") << "5"
                                     << "Az09-_.!~*'()"
                                     << "https://wa.me/5?text=Az09-_.!~*'()";
    QTest::newRow("lira sign") << "5"
                               << "₺"
                               << "https://wa.me/5?text=%E2%82%BA";
    // An empty message still keeps the text= parameter with nothing after it.
    QTest::newRow("empty text") << "5"
                                << ""
                                << "https://wa.me/5?text=";
}

void TestMessageTemplates::linkEncoding() {
    QFETCH(QString, phone);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(clickToChatLink(phone, text), expected);
}

void TestMessageTemplates::sending_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("requireDigits");
    QTest::addColumn<bool>("askCanOpen");
    QTest::addColumn<bool>("reportNotOpened");
    QTest::addColumn<bool>("canOpenAnswer");
    QTest::addColumn<bool>("openAnswer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened"); // the link as handed to the opener, or empty

    // Every row that opens a link expects this one: the number's digits plus the fixed message ç
    // &+ and a newline, percent-encoded.
    const QString link = QStringLiteral("https://wa.me/905321112233?text=%C3%A7%20%26%2B%0A");
    using R = ClickToChat::Result;
    // requireDigits stops a number without digits with NoNumber. askCanOpen consults the opener
    // first and stops with CannotOpen on a no. reportNotOpened decides whether a refused open gets
    // a message. canOpenAnswer matters only when asked, as the false in this row shows.
    QTest::newRow("service opened") << "+90 532 111 22 33" << true << false << true << false << true
                                    << int(R::Opened) << "" << link;
    QTest::newRow("service refused") << "+90 532 111 22 33" << true << false << true << false
                                     << false << int(R::NotOpened) << "WhatsApp açılamadı" << link;
    QTest::newRow("service no digits") << "telefon yok" << true << false << true << true << true
                                       << int(R::NoNumber) << "Telefon numarası bulunamadı"
                                       << "";
    QTest::newRow("can-open test says no") << "+90 532 111 22 33" << false << true << false << false
                                           << true << int(R::CannotOpen) << "WhatsApp açılamadı"
                                           << "";
    // With reportNotOpened off, a refused open still returns NotOpened, but messageFor gives no
    // text.
    QTest::newRow("refusal ignored") << "+90 532 111 22 33" << false << true << false << true
                                     << false << int(R::NotOpened) << "" << link;
    // Without requireDigits, an empty phone still opens a link that has no number in it.
    QTest::newRow("no digits still opened")
        << "" << false << false << false << true << true << int(R::Opened) << ""
        << "https://wa.me/?text=%C3%A7%20%26%2B%0A";
}

void TestMessageTemplates::sending() {
    QFETCH(QString, phone);
    QFETCH(bool, requireDigits);
    QFETCH(bool, askCanOpen);
    QFETCH(bool, reportNotOpened);
    QFETCH(bool, canOpenAnswer);
    QFETCH(bool, openAnswer);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QString, opened);

    FakeLinkOpener links;
    links.canOpenAnswer = canOpenAnswer;
    links.openAnswer = openAnswer;
    // setLinkOpenerForTesting returns the opener it replaces so that it can be put back
    // afterwards.
    LinkOpener* previous = setLinkOpenerForTesting(&links);
    ClickToChat chat;
    chat.requireDigits = requireDigits;
    chat.askCanOpen = askCanOpen;
    chat.reportNotOpened = reportNotOpened;
    const auto r = chat.send(phone, QStringLiteral("ç &+\n"));
    // The previous opener is restored before any QCOMPARE. A failing comparison returns from the
    // slot and would otherwise leave the global opener pointing at this stack-local fake.
    setLinkOpenerForTesting(previous);

    QCOMPARE(int(r), result);
    // messageFor depends on the instance's flags, so it is asked on the same chat object that
    // sent.
    QCOMPARE(chat.messageFor(r), message);
    QStringList openedLinks;
    // Links are compared in encoded form so that the percent escapes are checked exactly.
    for (const QUrl& url : links.opened)
        openedLinks << QString::fromLatin1(url.toEncoded());
    QCOMPARE(openedLinks, opened.isEmpty() ? QStringList() : QStringList{opened});
}

QTEST_GUILESS_MAIN(TestMessageTemplates)
#include "test_message_templates.moc"
