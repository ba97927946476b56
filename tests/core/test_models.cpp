#include "builders.h"
#include "constants/app_constants.h"
#include "database/database_helper.h"
#include "models/appointment.h"
#include "models/company_info.h"
#include "models/device.h"
#include "models/form_settings.h"
#include "models/personnel.h"
#include "models/quote.h"
#include "utils/app_utils.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace selvano;
using namespace selvano::test;

namespace {
QStringList ids(const FormSettingsDefinition& s) {
    QStringList r;
    for (const auto& f : s.fields)
        r << f.id + ":" + f.fieldName;
    return r;
}
} // namespace

class TestModels : public QObject {
    Q_OBJECT

private slots:
    void fieldFromJson_data();
    void fieldFromJson();
    void fieldFromJsonRejects_data();
    void fieldFromJsonRejects();
    void fieldToJsonKeyOrderAndRoundTrip();
    void fieldCopyWithClearsOptionsKeepsStoredOnlyValues();
    void addOrUpdateAndRemoveField();
    void personnelCopyWith();
    void nullableFieldsCannotBeClearedByCopyWith();
    void jsonToList_data();
    void jsonToList();
    void jsonToMap_data();
    void jsonToMap();
    void jsonMapKeepsInsertionOrder();
    void intToDateTime();
    void formatCurrency_data();
    void formatCurrency();
    void sectorsInOrder();
};

void TestModels::fieldFromJson_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("options"); // "-" for none, else joined with |
    QTest::addColumn<QString>("dependent");
    QTest::newRow("defaults for missing keys")
        << R"({"id":"a","fieldName":"Renk","fieldType":"text"})" << false << true << 0 << "-"
        << "-";
    QTest::newRow("nulls are defaults")
        << R"({"id":"a","fieldName":"R","fieldType":"text","isRequired":null,"isActive":null,"order":null,"dropdownOptions":null,"dependentOptions":null})"
        << false << true << 0 << "-"
        << "-";
    QTest::newRow("options in text form")
        << R"({"id":"a","fieldName":"R","fieldType":"dropdown","isRequired":true,"isActive":false,"order":3,"dropdownOptions":[1,"Kırmızı",null]})"
        << true << false << 3 << "1|Kırmızı|null"
        << "-";
    QTest::newRow("dependent options keep key order")
        << R"({"id":"m","fieldName":"Model","fieldType":"dropdown","dependsOnFieldId":"b","dependentOptions":{"Zebra":["Z1"],"Apple":["A1","A2"]},"extra":5})"
        << false << true << 0 << "-"
        << "Zebra=Z1;Apple=A1,A2";
}

void TestModels::fieldFromJson() {
    QFETCH(QString, json);
    QFETCH(bool, required);
    QFETCH(bool, active);
    QFETCH(int, order);
    QFETCH(QString, options);
    QFETCH(QString, dependent);
    const auto f = FormFieldDefinition::fromJson(*parseJson(json));
    QCOMPARE(f.isRequired, required);
    QCOMPARE(f.isActive, active);
    QCOMPARE(f.order, order);
    QCOMPARE(f.dropdownOptions ? f.dropdownOptions->join('|') : QStringLiteral("-"), options);
    QString dep = QStringLiteral("-");
    if (f.dependentOptions) {
        QStringList parts;
        for (const auto& [k, v] : *f.dependentOptions)
            parts << k + "=" + v.join(',');
        dep = parts.join(';');
    }
    QCOMPARE(dep, dependent);
}

void TestModels::fieldFromJsonRejects_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("missing id") << R"({"fieldName":"R","fieldType":"text"})";
    QTest::newRow("numeric name") << R"({"id":"a","fieldName":5,"fieldType":"text"})";
    QTest::newRow("flag as text")
        << R"({"id":"a","fieldName":"R","fieldType":"t","isRequired":"true"})";
    QTest::newRow("order as double") << R"({"id":"a","fieldName":"R","fieldType":"t","order":1.5})";
    QTest::newRow("options not array")
        << R"({"id":"a","fieldName":"R","fieldType":"t","dropdownOptions":"x"})";
    QTest::newRow("mapping value not array")
        << R"({"id":"a","fieldName":"R","fieldType":"t","dependentOptions":{"x":"y"}})";
    QTest::newRow("not an object") << R"(["id"])";
}

void TestModels::fieldFromJsonRejects() {
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(std::exception, FormFieldDefinition::fromJson(*parseJson(json)));
}

void TestModels::fieldToJsonKeyOrderAndRoundTrip() {
    FormFieldDefinition plain = field("f1", "Seri");
    QCOMPARE(
        encodeJson(plain.toJson()),
        QStringLiteral(
            R"({"id":"f1","fieldName":"Seri","fieldType":"text","isRequired":false,"isActive":true,"order":0,"dropdownOptions":null,"defaultValue":null,"maxLength":null,"validationPattern":null,"helpText":null,"dependsOnFieldId":null,"dependentOptions":null})"));

    FormFieldDefinition dep = field("m", "Model");
    dep.fieldType = "dropdown";
    dep.isRequired = true;
    dep.order = 7;
    dep.dependsOnFieldId = "b";
    dep.dependentOptions = OptionMap{{"Şahin", {"S1"}}, {"Apple", {"A1", "A2"}}};
    QCOMPARE(
        encodeJson(dep.toJson()),
        QStringLiteral(
            R"({"id":"m","fieldName":"Model","fieldType":"dropdown","isRequired":true,"isActive":true,"order":7,"dropdownOptions":null,"defaultValue":null,"maxLength":null,"validationPattern":null,"helpText":null,"dependsOnFieldId":"b","dependentOptions":{"Şahin":["S1"],"Apple":["A1","A2"]}})"));
    const auto back = FormFieldDefinition::fromJson(dep.toJson());
    QCOMPARE(encodeJson(back.toJson()), encodeJson(dep.toJson()));
    QVERIFY(!FormFieldDefinition::fromJson(plain.toJson()).dropdownOptions.has_value());
    QCOMPARE(back.dependentOptionsFor("Apple"), QStringList({"A1", "A2"}));
    QCOMPARE(back.dependentOptionsFor("Yok"), QStringList());
}

void TestModels::fieldCopyWithClearsOptionsKeepsStoredOnlyValues() {
    FormFieldDefinition f = field("d", "Marka");
    f.fieldType = "dropdown";
    f.isActive = false;
    f.order = 4;
    f.dropdownOptions = QStringList{"A", "B"};
    f.dependsOnFieldId = "p";
    f.dependentOptions = OptionMap{{"x", {"y"}}};
    f.defaultValue = "A";
    f.maxLength = 10;
    f.validationPattern = "^A";
    f.helpText = "yardım";
    const auto c = f.copyWith("Tür", "text", true, std::nullopt, std::nullopt, std::nullopt);
    QCOMPARE(c.id, QStringLiteral("d"));
    QCOMPARE(c.fieldName, QStringLiteral("Tür"));
    QCOMPARE(c.fieldType, QStringLiteral("text"));
    QVERIFY(c.isRequired);
    QVERIFY(!c.dropdownOptions && !c.dependsOnFieldId && !c.dependentOptions);
    QCOMPARE(c.isActive, false);
    QCOMPARE(c.order, 4);
    QCOMPARE(*c.defaultValue, QStringLiteral("A"));
    QCOMPARE(*c.maxLength, 10);
    QCOMPARE(*c.validationPattern, QStringLiteral("^A"));
    QCOMPARE(*c.helpText, QStringLiteral("yardım"));
}

void TestModels::addOrUpdateAndRemoveField() {
    ServiceFormSettings s;
    s.fields = {field("a", "1"), field("b", "2"), field("c", "3")};
    const ServiceFormSettings replaced = s.addOrUpdateField(field("b", "yeni"));
    QCOMPARE(ids(replaced), QStringList({"a:1", "b:yeni", "c:3"}));
    QCOMPARE(ids(s), QStringList({"a:1", "b:2", "c:3"})); // unchanged
    QCOMPARE(ids(s.addOrUpdateField(field("d", "4"))), QStringList({"a:1", "b:2", "c:3", "d:4"}));
    QCOMPARE(ids(s.removeField("zz")), ids(s));
    ServiceFormSettings twice;
    twice.fields = {field("a", "Alan"), field("b", "Alan"), field("a", "Alan")};
    QCOMPARE(ids(twice.removeField("a")), QStringList({"b:Alan"}));
    QCOMPARE(ids(s.copyWith({field("q", "Alan")})), QStringList({"q:Alan"}));
}

void TestModels::personnelCopyWith() {
    Personnel p;
    p.id = "1";
    p.name = "Ayşe";
    p.phone = "555";
    p.title = "Usta";
    p.photoPath = "/x.jpg";
    p.startDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    p.endDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    const auto c = p.copyWith("Ayşe K", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, false);
    QCOMPARE(c.name, QStringLiteral("Ayşe K"));
    QVERIFY(!c.phone && !c.title && !c.endDate);
    QCOMPARE(*c.photoPath, QStringLiteral("/x.jpg"));
    QCOMPARE(*c.startDate, *p.startDate);
    QVERIFY(!c.isActive);
}

void TestModels::nullableFieldsCannotBeClearedByCopyWith() {
    Quote q;
    q.id = "q";
    q.validUntil = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    QCOMPARE(*q.copyWith({.validUntil = std::nullopt}).validUntil, *q.validUntil);

    Device d;
    d.id = "d";
    d.customerName = "Ali";
    d.address = "Kadıköy";
    d.photos = {"p"};
    d.extraFields.setText("repairPrice", "100");
    const auto changed = d.copyWith({.status = "tamamlandi"});
    QCOMPARE(changed.status, QStringLiteral("tamamlandi"));
    QCOMPARE(changed.customerName, d.customerName);
    QCOMPARE(*changed.address, *d.address);
    QCOMPARE(changed.photos, d.photos);
    QCOMPARE(changed.extraFields.toJsonText(), d.extraFields.toJsonText());

    CompanyInfo info;
    info.logo = "/logo.jpg";
    QVERIFY(info.copyWith({.name = "X"}).hasLogo());
    QVERIFY(!info.copyWith({.logo = QString()}).hasLogo()); // removed by the empty text
}

void TestModels::jsonToList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNone");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << QString() << true << QStringList();
    QTest::newRow("empty") << "" << false << QStringList();
    QTest::newRow("mixed elements")
        << R"(["a",1,true,null,1.5])" << false << QStringList{"a", "1", "true", "null", "1.5"};
    QTest::newRow("object") << "{}" << false << QStringList();
    QTest::newRow("null") << "null" << false << QStringList();
    QTest::newRow("not json") << "[a" << false << QStringList();
    QTest::newRow("turkish") << R"(["çağrı.jpg"])" << false << QStringList{"çağrı.jpg"};
}

void TestModels::jsonToList() {
    QFETCH(QString, text);
    QFETCH(bool, isNone);
    QFETCH(QStringList, expected);
    QCOMPARE(DatabaseHelper::jsonToList(isNone ? std::nullopt : std::optional<QString>(text)),
             expected);
}

void TestModels::jsonToMap_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "{}";
    QTest::newRow("array") << "[]"
                           << "{}";
    QTest::newRow("null") << "null"
                          << "{}";
    QTest::newRow("not json") << "{x"
                              << "{}";
    QTest::newRow("object keeps order") << R"({"z":"1","a":2})"
                                        << R"({"z":"1","a":2})";
}

void TestModels::jsonToMap() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DatabaseHelper::jsonToMap(text).toJsonText(), expected);
}

void TestModels::jsonMapKeepsInsertionOrder() {
    JsonMap m;
    m.setText("serialNo", "X1");
    m.setText("repairPrice", "150");
    m.setValue("count", 3);
    m.setText("serialNo", "X2"); // keeps its place
    QCOMPARE(m.toJsonText(), QStringLiteral(R"({"serialNo":"X2","repairPrice":"150","count":3})"));
    QCOMPARE(m.text("count"), QStringLiteral("3"));
    QCOMPARE(m.text("missing"), QString());
}

void TestModels::intToDateTime() {
    const QDateTime evening(QDate(2026, 3, 14), QTime(23, 30));
    const auto back = DatabaseHelper::intToDateTime(evening.toMSecsSinceEpoch());
    QCOMPARE(back.date(), evening.date());
    QCOMPARE(back.time(), QTime(23, 30));
    QCOMPARE(DatabaseHelper::intToDateTime(8'640'000'000'000'000LL).toMSecsSinceEpoch(),
             8'640'000'000'000'000LL);
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             DatabaseHelper::intToDateTime(8'640'000'000'000'001LL));
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             DatabaseHelper::intToDateTime(-8'640'000'000'000'001LL));
}

void TestModels::formatCurrency_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "₺0,00";
    QTest::newRow("exact half up") << 0.125 << "₺0,13";
    QTest::newRow("just below half") << 2.675 << "₺2,67";
    QTest::newRow("negative") << -12.5 << "₺-12,50";
    QTest::newRow("negative rounding") << -3.456 << "₺-3,46";
    QTest::newRow("no thousands separator") << 1234567.5 << "₺1234567,50";
    QTest::newRow("huge") << 1e21 << "₺1e+21";
    // What is no number shows as unreadable, never as "₺NaN" or "₺Infinity".
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "Okunamadı";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Okunamadı";
}

void TestModels::formatCurrency() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(AppUtils::formatCurrency(amount), text);
}

void TestModels::sectorsInOrder() {
    QCOMPARE(sectors().size(), 15);
    QCOMPARE(sectors().first().name, QStringLiteral("Elektronik"));
    QCOMPARE(sectors().at(2).name, QStringLiteral("Isıtma – Soğutma – Havalandırma"));
    QCOMPARE(sectors().last().name, QStringLiteral("Özel Ekipmanlar"));
}

QTEST_GUILESS_MAIN(TestModels)
#include "test_models.moc"
