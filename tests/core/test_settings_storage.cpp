/*
 * Tests the settings services against a real SQLite database in a fresh temporary data folder:
 * company info, sector settings, form field definitions, message templates and product categories.
 * Each case opens a FreshDatabase and may reshape rows with raw SQL through execSql. It then calls
 * a service and checks its result, the stored rows through storedText, the log lines gathered by a
 * LogCapture made after setup and, where rows cannot be read, the counts an UnreadRowsReport
 * collects. Failure cases drop tables or add triggers to check how errors are logged and passed
 * on.
 */
#include "builders.h"
#include "database/app_database.h"
#include "repositories/record_table.h"
#include "services/company_info_service.h"
#include "services/form_settings_service.h"
#include "services/product_category_service.h"
#include "services/sector_settings_service.h"
#include "services/template_service.h"
#include "stored_rows.h"
#include "test_support.h"
#include "utils/json_map.h"

#include <QtTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>

using namespace selvano;
using namespace selvano::test;

namespace {

// A new data folder whose database is already open, so its creation lines stay out of the logs.
struct FreshDatabase : TempDataFolder {
    FreshDatabase() { AppDatabase::instance().database(); }
};

QString describe(const CompanyInfo& c) {
    return QStringList{c.name,
                       c.logo ? *c.logo : QStringLiteral("<none>"),
                       c.address,
                       c.phone,
                       c.taxInfo,
                       QString::number(c.kdvRate),
                       QString::number(c.receiptWidthMm),
                       QString::number(c.barcodeWidthMm),
                       QString::number(c.barcodeHeightMm)}
        .join(QLatin1Char('|'));
}

// The defaults as describe renders them: empty texts, no logo, KDV rate 20, receipt width 80,
// barcode 60 by 40.
const QString kDefaultCompany = QStringLiteral("|<none>||||20|80|60|40");

// A company table without the NOT NULL constraints, as a hand-edited file may have it.
const QString kLooseCompanyTable =
    QStringLiteral("DROP TABLE company_info; CREATE TABLE company_info (id INTEGER PRIMARY KEY, "
                   "name TEXT, logo TEXT, address TEXT, phone TEXT, tax_info TEXT, kdv_rate REAL, "
                   "receipt_width_mm REAL, barcode_width_mm REAL, barcode_height_mm REAL);");

// Serializes each field with toJson into one ordered array, so stored text and round trips can be
// compared as exact strings.
QString fieldsJson(const QList<FormFieldDefinition>& fields) {
    OrderedJson array = OrderedJson::array();
    for (const auto& f : fields)
        array.push_back(f.toJson());
    return encodeJson(array);
}

// A minimal field with only id, name and type, used as the readable element in the form rows.
const QString kGoodField = QStringLiteral(R"({"id":"a","fieldName":"A","fieldType":"text"})");

} // namespace

// Each private slot is one test; a slot with a _data partner runs once for each row added there.
class TestSettingsStorage : public QObject {
    Q_OBJECT

private slots:
    void companyInfoRead_data();
    void companyInfoRead();
    void companyInfoSaveReplacesRow();
    void sectorSettingsRead_data();
    void sectorSettingsRead();
    void formFieldsRead_data();
    void formFieldsRead();
    void formDatabaseFailurePassesOn();
    void formSaveThenRead_data();
    void formSaveThenRead();
    void templates();
    void templatesTogether_data();
    void templatesTogether();
    void categories();
    void categoryFailures();
    void categoryOfWrongKindIsLeftOut_data();
    void categoryOfWrongKindIsLeftOut();
};

// Error rows give only the prefix, because the database message follows it. The two NULL and
// text-rate rows differ in kind: a NULL column takes its own default and keeps the rest of the
// row, while a text KDV rate fails the read and gives the whole default.
void TestSettingsStorage::companyInfoRead_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("logLine"); // only the prefix of an error line
    QTest::newRow("seed row") << QString() << kDefaultCompany << "Company info loaded: ";
    QTest::newRow("stored row")
        << "UPDATE company_info SET name = 'Tamir Evi', logo = '/l.jpg', address = 'Adres', phone "
           "= '1', tax_info = 'VD', kdv_rate = 18, receipt_width_mm = 58.0, barcode_width_mm = "
           "50.5, barcode_height_mm = 30"
        << "Tamir Evi|/l.jpg|Adres|1|VD|18|58|50.5|30"
        << "Company info loaded: Tamir Evi";
    QTest::newRow("missing row") << "DELETE FROM company_info" << kDefaultCompany
                                 << "Company info not found, returning default";
    QTest::newRow("NULLs take defaults")
        << kLooseCompanyTable + "INSERT INTO company_info (id, name, kdv_rate, receipt_width_mm) "
                                "VALUES (1, 'Firma', NULL, 58)"
        << "Firma|<none>||||20|58|60|40"
        << "Company info loaded: Firma";
    QTest::newRow("text rate gives whole default")
        << "UPDATE company_info SET name = 'Firma', kdv_rate = 'yirmi'" << kDefaultCompany
        << "Error loading company info: ";
    QTest::newRow("table gone") << "DROP TABLE company_info" << kDefaultCompany
                                << "Error loading company info: ";
}

void TestSettingsStorage::companyInfoRead() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QString, logLine);
    FreshDatabase tmp;
    // An empty sql string stands for the seed row as the database creates it.
    if (!sql.isEmpty())
        execSql(sql);
    LogCapture log;
    QCOMPARE(describe(CompanyInfoService().getCompanyInfo()), expected);
    // Each read logs exactly one line, whether it succeeds, finds no row or fails.
    QCOMPARE(log.lines().size(), 1);
    // An error line must be longer than its prefix, which shows the database's message was
    // appended.
    if (logLine.startsWith(QLatin1String("Error")))
        QVERIFY2(log.lines().first().startsWith(logLine) &&
                     log.lines().first().size() > logLine.size(),
                 qPrintable(log.lines().first()));
    else
        QCOMPARE(log.lines().first(), logLine);
}

void TestSettingsStorage::companyInfoSaveReplacesRow() {
    FreshDatabase tmp;
    CompanyInfoService service;
    LogCapture log;
    CompanyInfo info;
    info.name = "Şirket";
    info.logo = "/logo.jpg";
    info.kdvRate = 10;
    // Two saves must leave one row, and the second save's missing logo must store NULL, which
    // storedText shows as "<null>".
    service.updateCompanyInfo(info);
    info.logo = std::nullopt; // a save without a logo stores NULL
    info.receiptWidthMm = 58;
    service.updateCompanyInfo(info);
    QCOMPARE(log.lines(), QStringList({"Company info updated successfully",
                                       "Company info updated successfully"}));
    QCOMPARE(storedText("SELECT COUNT(*) FROM company_info"), "1");
    QCOMPARE(storedText("SELECT logo FROM company_info"), "<null>");
    // The whole numbers 10 and 58 are stored as REAL in both columns.
    QCOMPARE(storedText("SELECT typeof(kdv_rate) || typeof(receipt_width_mm) FROM company_info"),
             "realreal");
    QCOMPARE(describe(service.getCompanyInfo()), "Şirket|<none>||||10|58|60|40");

    execSql("DROP TABLE company_info");
    log.clear();
    // With the table gone, the update logs the SQLite message and then passes the exception on.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.updateCompanyInfo(info));
    QCOMPARE(log.lines(), QStringList{"Error updating company info: no such table: company_info"});
}

// The unread column tells how the load reports a bad row. "defaults" means the row was kept with
// device_types emptied; "failed" means the whole read failed. An empty text is no fault and is
// reported as neither.
void TestSettingsStorage::sectorSettingsRead_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QStringList>("deviceTypes");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("unread"); // what the load hears: "", "defaults" or "failed"
    QTest::newRow("seed row") << QString() << QString() << QStringList()
                              << "Sector settings loaded: "
                              << "";
    // JSON elements that are not strings become their text: 1 gives "1" and null gives "null".
    QTest::newRow("stored types")
        << R"(UPDATE sector_settings SET selected_sector = 'Elektronik', device_types = '["TV",1,null]')"
        << "Elektronik" << QStringList{"TV", "1", "null"} << "Sector settings loaded: Elektronik"
        << "";
    QTest::newRow("empty text types")
        << "UPDATE sector_settings SET selected_sector = 'Beyaz Eşya', device_types = ''"
        << "Beyaz Eşya" << QStringList() << "Sector settings loaded: Beyaz Eşya"
        << "";
    QTest::newRow("types not an array")
        << R"(UPDATE sector_settings SET selected_sector = 'X', device_types = '{"a":1}')"
        << "X" << QStringList() << "Sector settings loaded: X"
        << "defaults";
    QTest::newRow("types not JSON")
        << "UPDATE sector_settings SET selected_sector = 'X', device_types = '[oops'"
        << "X" << QStringList() << "Sector settings loaded: X"
        << "defaults";
    // A TEXT column turns numbers into text; a blob stays what it is.
    QTest::newRow("types a blob")
        << R"(UPDATE sector_settings SET selected_sector = 'Elektronik', device_types = X'5B5D')"
        << "Elektronik" << QStringList() << "Sector settings loaded: Elektronik"
        << "defaults";
    QTest::newRow("missing row") << "DELETE FROM sector_settings" << QString() << QStringList()
                                 << "Sector settings not found, returning default"
                                 << "";
    // A sector stored as a blob fails the whole read, so the sector comes back empty even though
    // its types are valid.
    QTest::newRow("sector of wrong kind")
        << R"(UPDATE sector_settings SET selected_sector = X'41', device_types = '["TV"]')"
        << QString() << QStringList() << "Error loading sector settings: "
        << "failed";
}

void TestSettingsStorage::sectorSettingsRead() {
    QFETCH(QString, sql);
    QFETCH(QString, sector);
    QFETCH(QStringList, deviceTypes);
    QFETCH(QString, logLine);
    QFETCH(QString, unread);
    FreshDatabase tmp;
    if (!sql.isEmpty())
        execSql(sql);
    LogCapture log;
    // The report is made before the load, so it counts only what this load hears.
    const UnreadRowsReport report;
    const SectorSettings s = SectorSettingsService().getSectorSettings();
    QCOMPARE(s.selectedSector, sector);
    QCOMPARE(s.deviceTypes, deviceTypes);
    // What could not be read is told after the load, like a record read with defaults.
    QCOMPARE(report.rows().defaulted, unread == "defaults" ? 1 : 0);
    QCOMPARE(report.rows().failed, unread == "failed");
    QStringList lines = log.lines();
    // The defaults line comes before the load's own line; takeFirst removes it so the single
    // remaining line can be checked the same way in every row.
    if (unread == "defaults")
        QCOMPARE(lines.takeFirst(),
                 QString("Row of sector_settings read with defaults (id 1): device_types"));
    QCOMPARE(lines.size(), 1);
    if (logLine.startsWith(QLatin1String("Error")))
        QVERIFY2(lines.first().startsWith(logLine), qPrintable(lines.first()));
    else
        QCOMPARE(lines.first(), logLine);
}

// Unknown keys such as "x" are ignored. A value of the wrong kind in any one field, an element
// that is not an object, or text that is not an array all fail the whole read. Empty text reads as
// no fields.
void TestSettingsStorage::formFieldsRead_data() {
    QTest::addColumn<QString>("fields"); // null QString: no row
    QTest::addColumn<QStringList>("expectedIds");
    QTest::addColumn<bool>("readable"); // else the read fails: the list is written whole
    QTest::newRow("no row") << QString() << QStringList() << true;
    QTest::newRow("empty array") << "[]" << QStringList() << true;
    QTest::newRow("two fields in stored order")
        << "[" + kGoodField + R"(,{"id":"b","fieldName":"B","fieldType":"number","x":1}])"
        << QStringList{"a", "b"} << true;
    QTest::newRow("one bad field fails the read")
        << "[" + kGoodField +
               R"(,{"id":"b","fieldName":"B","fieldType":"text","isRequired":"yes"}])"
        << QStringList() << false;
    QTest::newRow("element not an object") << "[" + kGoodField + ",3]" << QStringList() << false;
    QTest::newRow("not an array") << kGoodField << QStringList() << false;
    QTest::newRow("not JSON") << "[{" << QStringList() << false;
    QTest::newRow("empty text") << "" << QStringList() << true;
}

void TestSettingsStorage::formFieldsRead() {
    QFETCH(QString, fields);
    QFETCH(QStringList, expectedIds);
    QFETCH(bool, readable);
    FreshDatabase tmp;
    if (!fields.isNull()) {
        // The text is bound as a parameter, so each row's JSON is stored byte for byte.
        SQLite::Statement insert(AppDatabase::instance().database(),
                                 "INSERT INTO form_settings (id, form_type, fields) VALUES "
                                 "('service', 'service', ?)");
        insert.bind(1, fields.toStdString());
        insert.exec();
    }
    FormSettingsService service;
    LogCapture log;
    QStringList ids;
    if (readable) {
        for (const auto& f : service.getServiceFormSettings().fields)
            ids << f.id;
    } else {
        // A field the read cannot accept throws BadValue instead of giving back a partial list.
        QVERIFY_THROWS_EXCEPTION(BadValue, service.getServiceFormSettings());
    }
    QCOMPARE(ids, expectedIds);
    // Other forms do not see the service form's row.
    QCOMPARE(service.getQuoteFormSettings().fields.size(), 0);
    // Neither a good read nor a failed one logs anything.
    QCOMPARE(log.lines(), QStringList());
    if (!fields.isNull())
        QCOMPARE(storedText("SELECT fields FROM form_settings"), fields);
}

void TestSettingsStorage::formDatabaseFailurePassesOn() {
    FreshDatabase tmp;
    execSql("DROP TABLE form_settings");
    FormSettingsService service;
    // With the table gone, reads pass the SQLite exception on instead of returning empty settings.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.getAppointmentFormSettings());
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.getProductFormSettings());
}

void TestSettingsStorage::formSaveThenRead_data() {
    QTest::addColumn<QString>("form");
    for (const char* f : {"service", "appointment", "quote", "device_transaction"})
        QTest::newRow(f) << QString(f);
}

void TestSettingsStorage::formSaveThenRead() {
    QFETCH(QString, form);
    FreshDatabase tmp;
    FormSettingsService service;
    // The child dropdown depends on the parent's options, and one option maps to an empty list, so
    // the round trip must keep dependent maps and empty entries.
    const FormFieldDefinition parent =
        field("marka", {.name = "Marka",
                        .type = "dropdown",
                        .required = true,
                        .order = 2,
                        .options = QStringList{QStringLiteral("Ali"), QStringLiteral("Ayşe")}});
    FormFieldDefinition child =
        field("model", {.name = "Model",
                        .type = "dropdown",
                        .required = true,
                        .order = 2,
                        .parent = "marka",
                        .dependent = OptionMap{{"Ali", {"A1", "A2"}}, {"Ayşe", {}}}});
    child.helpText = "Yardım";
    const QList<FormFieldDefinition> fields{parent, child};

    using Read = std::function<QList<FormFieldDefinition>()>;
    using Write = std::function<void(const QList<FormFieldDefinition>&)>;
    Read read;
    Write write;
    // Each branch pairs the read and update methods of one form, so the checks below run the same
    // way for all four.
    if (form == "service") {
        read = [&] { return service.getServiceFormSettings().fields; };
        write = [&](const auto& f) {
            service.updateServiceFormSettings(ServiceFormSettings().copyWith(f));
        };
    } else if (form == "appointment") {
        read = [&] { return service.getAppointmentFormSettings().fields; };
        write = [&](const auto& f) {
            service.updateAppointmentFormSettings(AppointmentFormSettings().copyWith(f));
        };
    } else if (form == "quote") {
        read = [&] { return service.getQuoteFormSettings().fields; };
        write = [&](const auto& f) {
            service.updateQuoteFormSettings(QuoteFormSettings().copyWith(f));
        };
    } else {
        read = [&] { return service.getDeviceTransactionFormSettings().fields; };
        write = [&](const auto& f) {
            service.updateDeviceTransactionFormSettings(
                DeviceTransactionFormSettings().copyWith(f));
        };
    }

    LogCapture log;
    write(fields);
    // The single stored row uses the form name as both its id and its form_type.
    QCOMPARE(storedText("SELECT id || '/' || form_type FROM form_settings"), form + "/" + form);
    QCOMPARE(storedText("SELECT fields FROM form_settings"), fieldsJson(fields));
    QCOMPARE(fieldsJson(read()), fieldsJson(fields));
    // The product form must still read no fields after another form was saved.
    QCOMPARE(service.getProductFormSettings().fields.size(), 0);

    // Saving an empty list replaces the row with "[]" rather than deleting it.
    write({});
    QCOMPARE(storedText("SELECT COUNT(*) FROM form_settings"), "1");
    QCOMPARE(storedText("SELECT fields FROM form_settings"), "[]");
    QCOMPARE(read().size(), 0);
    // The success line carries the number of fields saved.
    QCOMPARE(log.lines(),
             QStringList({"Form settings updated successfully: " + form + " (2 fields)",
                          "Form settings updated successfully: " + form + " (0 fields)"}));

    execSql("DROP TABLE form_settings");
    log.clear();
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, write(fields));
    QCOMPARE(log.lines(), QStringList{"Error updating form settings (" + form +
                                      "): no such table: form_settings"});
}

void TestSettingsStorage::templates() {
    FreshDatabase tmp;
    TemplateService service;
    LogCapture log;
    // Quotes and SQL in the text must be stored and read back unchanged, and the templates table
    // must still exist afterwards.
    const QString tricky = QStringLiteral("Sayın {müşteri}'); DROP TABLE templates; --");
    QCOMPARE(service.getTemplate("whatsapp", "tamamlandi"), std::nullopt);
    service.setTemplate("whatsapp", "tamamlandi", "ilk");
    service.setTemplate("whatsapp", "tamamlandi", tricky);
    service.setTemplate("receipt", "tamamlandi", "fiş");
    QCOMPARE(service.getTemplate("whatsapp", "tamamlandi"), std::optional<QString>(tricky));
    QCOMPARE(service.getTemplate("receipt", "tamamlandi"), std::optional<QString>("fiş"));
    QCOMPARE(service.getTemplate("receipt", "iptal-edildi"), std::nullopt);
    // Setting the same type and status twice replaces the text, so three saves leave two rows.
    QCOMPARE(storedText("SELECT COUNT(*) FROM templates"), "2");
    QCOMPARE(log.lines(), QStringList({"Template saved successfully: whatsapp/tamamlandi",
                                       "Template saved successfully: whatsapp/tamamlandi",
                                       "Template saved successfully: receipt/tamamlandi"}));

    execSql("DROP TABLE templates");
    log.clear();
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.setTemplate("receipt", "a", "b"));
    QCOMPARE(log.lines(),
             QStringList{"Error saving template (receipt/a): no such table: templates"});
    // Reading after the table is gone also throws.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.getTemplate("receipt", "a"));
}

// Texts saved together stand or fall together: a failure on any of them leaves every stored
// text as it was, and success is logged only for texts that were kept.
void TestSettingsStorage::templatesTogether_data() {
    QTest::addColumn<QString>("refused"); // the status whose store fails; empty: none
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("logged");
    // W and R are stored before each row runs. The trigger fails inserts of one status, and in
    // both failing rows the earlier texts keep their old values, the new q_pdf text is absent, and
    // only the error is logged.
    QTest::newRow("all stored") << QString() << QStringList{"W2", "R2", "P2"}
                                << QStringList{"Template saved successfully: whatsapp/q_wa",
                                               "Template saved successfully: receipt/q_rc",
                                               "Template saved successfully: receipt/q_pdf"};
    QTest::newRow("second fails") << "q_rc" << QStringList{"W", "R", "<none>"}
                                  << QStringList{"Error saving template (receipt/q_rc): refused"};
    QTest::newRow("third fails") << "q_pdf" << QStringList{"W", "R", "<none>"}
                                 << QStringList{"Error saving template (receipt/q_pdf): refused"};
}

void TestSettingsStorage::templatesTogether() {
    QFETCH(QString, refused);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, logged);
    FreshDatabase tmp;
    TemplateService service;
    service.setTemplate("whatsapp", "q_wa", "W");
    service.setTemplate("receipt", "q_rc", "R");
    // RAISE(ABORT) fails the statement that inserts the refused status with the message "refused",
    // which the error log line repeats.
    if (!refused.isEmpty())
        execSql("CREATE TRIGGER refused BEFORE INSERT ON templates WHEN NEW.status = '" + refused +
                "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    LogCapture log;
    const QList<TemplateText> texts{
        {"whatsapp", "q_wa", "W2"}, {"receipt", "q_rc", "R2"}, {"receipt", "q_pdf", "P2"}};
    if (refused.isEmpty())
        service.setTemplates(texts);
    else
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.setTemplates(texts));
    QStringList now;
    for (const TemplateText& t : texts)
        now << service.getTemplate(t.type, t.status).value_or(QStringLiteral("<none>"));
    QCOMPARE(now, stored);
    QCOMPARE(log.lines(), logged);
}

void TestSettingsStorage::categories() {
    FreshDatabase tmp;
    ProductCategoryService service;
    LogCapture log;
    QCOMPARE(service.getAllCategories(), QStringList());
    // Names are case-sensitive, so "kablo" and "Kablo" are both kept. Adding "kablo" a second time
    // still logs success but stores it only once. The sorted result puts capitals first and "Şarj"
    // last.
    for (const char* name : {"kablo", "Şarj", "Kablo", "kablo", "O'Reilly", "aksesuar"})
        service.addCategory(name);
    QCOMPARE(service.getAllCategories(),
             QStringList({"Kablo", "O'Reilly", "aksesuar", "kablo", "Şarj"}));
    // Removing a name that does not exist does nothing; removals log no line of their own, only
    // the reads do.
    service.removeCategory("yok");
    service.removeCategory("O'Reilly");
    QCOMPARE(service.getAllCategories(), QStringList({"Kablo", "aksesuar", "kablo", "Şarj"}));
    QCOMPARE(log.lines(), QStringList({"Loaded 0 product categories from database",
                                       "Product category added successfully: kablo",
                                       "Product category added successfully: Şarj",
                                       "Product category added successfully: Kablo",
                                       "Product category added successfully: kablo",
                                       "Product category added successfully: O'Reilly",
                                       "Product category added successfully: aksesuar",
                                       "Loaded 5 product categories from database",
                                       "Loaded 4 product categories from database"}));
}

void TestSettingsStorage::categoryFailures() {
    FreshDatabase tmp;
    ProductCategoryService service;
    execSql("DROP TABLE product_categories");
    LogCapture log;
    // With the table gone, reading returns an empty list and logs the error instead of throwing.
    // Adding logs and throws, and removing throws without a log line.
    QCOMPARE(service.getAllCategories(), QStringList());
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.addCategory("Kablo"));
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, service.removeCategory("Kablo"));
    QCOMPARE(log.lines(),
             QStringList({"Error loading product categories: no such table: product_categories",
                          "Error adding product category (Kablo): no such table: "
                          "product_categories"}));
}

void TestSettingsStorage::categoryOfWrongKindIsLeftOut_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("a blob") << "X'00'";
    // A table made without NOT NULL (another program, an older copy) may hold one.
    QTest::newRow("NULL") << "NULL";
}

// For NULL the table is rebuilt without NOT NULL, because the created table would refuse that
// value.
void TestSettingsStorage::categoryOfWrongKindIsLeftOut() {
    QFETCH(QString, value);
    FreshDatabase tmp;
    if (value == "NULL") {
        execSql("DROP TABLE product_categories");
        execSql("CREATE TABLE product_categories (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "category TEXT UNIQUE)");
    }
    ProductCategoryService service;
    service.addCategory("Kablo");
    // The bad row is inserted between two service adds, so the read has to skip it in the middle
    // of good rows.
    execSql("INSERT INTO product_categories (id, category) VALUES (7, " + value + ")");
    service.addCategory("Adaptör");
    LogCapture log;
    const UnreadRowsReport report;
    // The row of the wrong kind is left out and logged with its id, and the two good names come
    // back sorted.
    QCOMPARE(service.readAllCategories(), QStringList({"Adaptör", "Kablo"}));
    QCOMPARE(log.lines(),
             QStringList({"Row of product_categories left out (id 7): column 'category' does not "
                          "hold text",
                          "Loaded 2 product categories from database"}));
    // Counted for the load's notice, like a record left out.
    QCOMPARE(report.rows().leftOut, 1);
}

QTEST_GUILESS_MAIN(TestSettingsStorage)
#include "test_settings_storage.moc"
