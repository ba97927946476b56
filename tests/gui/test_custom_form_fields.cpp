/*
 * Tests for the CustomFormFields widget. Each test builds a form from either the intake or the
 * edit-dialog config and loads field definitions with setFields. It then finds the inputs through
 * their "customField_", "customFieldLabel_", "customFieldHint_" and "customFieldError_" object
 * names and drives them as a user would. Results are checked through text, currentOptions,
 * validate and writeTo. The helpers in the anonymous namespace share the object-name scheme, and
 * choose() emits the combo's activated signal so the form reacts to each pick.
 */
#include "builders.h"
#include "fakes.h"
#include "widgets/custom_form_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// marka -> model -> hafiza, each a dropdown offered by the one before.
QList<FormFieldDefinition> chain() {
    auto marka = field("marka", {.type = "dropdown"});
    marka.dropdownOptions = QStringList{"Apple", "Samsung"};
    auto model = field("model", {.type = "dropdown"});
    model.dependsOnFieldId = QStringLiteral("marka");
    // "iPhone 13" sits under both brands, so a model choice can survive a change from Apple to
    // Samsung, while "iPhone 14" cannot.
    model.dependentOptions =
        OptionMap{{"Apple", {"iPhone 13", "iPhone 14"}}, {"Samsung", {"S22", "iPhone 13"}}};
    auto hafiza = field("hafiza", {.type = "dropdown"});
    hafiza.dependsOnFieldId = QStringLiteral("model");
    // Only "iPhone 13" and "S22" have storage options; picking "iPhone 14" leaves hafiza with no
    // list.
    hafiza.dependentOptions = OptionMap{{"iPhone 13", {"128"}}, {"S22", {"256"}}};
    return {marka, model, hafiza};
}

// Yields null when the form made no combo for the id, for example when the field has no parent
// input or is not shown.
QComboBox* combo(CustomFormFields& form, const QString& id) {
    return form.findChild<QComboBox*>(QStringLiteral("customField_") + id);
}

// A failing QVERIFY here returns only from this helper, so callers must check
// QTest::currentTestFailed() before going on.
void choose(CustomFormFields& form, const QString& id, const QString& option) {
    QComboBox* box = combo(form, id);
    QVERIFY(box);
    QVERIFY(box->isEnabled());
    const int index = box->findText(option);
    QVERIFY2(index >= 0, qPrintable(option));
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only for user interaction, so it is
    // emitted by hand to reach the form's choice handling.
    emit box->activated(index); // as a user's choice does
}

QString labelOf(CustomFormFields& form, const QString& id) {
    auto* l = form.findChild<QLabel*>(QStringLiteral("customFieldLabel_") + id);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

class TestCustomFormFields : public QObject {
    Q_OBJECT

private slots:
    // The intake form marks required fields with " *" and gives date and unknown types no input at
    // all. The edit dialog gives a date a one-line input and marks nothing as required.
    void rendersByType_data() {
        QTest::addColumn<bool>("editDialog");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("required");
        // The empty string is compared against the null QString produced when no child is found,
        // and QString treats the two as equal.
        QTest::addColumn<QString>("inputClass"); // "" = no input
        QTest::addColumn<QString>("label");
        QTest::newRow("form text") << false << "text" << true << "QLineEdit"
                                   << "ID *";
        QTest::newRow("form number") << false << "number" << false << "QLineEdit"
                                     << "ID";
        QTest::newRow("form textarea") << false << "textarea" << false << "selvano::MultiLineInput"
                                       << "ID";
        QTest::newRow("form dropdown") << false << "dropdown" << true << "QComboBox"
                                       << "ID *";
        QTest::newRow("form date: empty slot") << false << "date" << true << ""
                                               << "<none>";
        QTest::newRow("form unknown type: empty slot") << false << "renk" << false << ""
                                                       << "<none>";
        QTest::newRow("dialog date: one line, no mark") << true << "date" << true << "QLineEdit"
                                                        << "ID";
        QTest::newRow("dialog textarea") << true << "textarea" << true << "selvano::MultiLineInput"
                                         << "ID";
        QTest::newRow("dialog dropdown") << true << "dropdown" << false << "QComboBox"
                                         << "ID";
    }
    // The field is named "ID", so the expected label is "ID" or "ID *" depending on the required
    // column.
    void rendersByType() {
        QFETCH(bool, editDialog);
        QFETCH(QString, type);
        QFETCH(bool, required);
        QFETCH(QString, inputClass);
        QFETCH(QString, label);
        CustomFormFields form(editDialog ? CustomFieldsConfig::serviceEdit()
                                         : CustomFieldsConfig::serviceIntake());
        auto f = field("id", {.name = "ID", .type = type, .required = required});
        f.isActive = false; // the service forms show inactive fields too
        form.setFields({f});
        QWidget* input = form.findChild<QWidget*>(QStringLiteral("customField_id"));
        // className() gives the concrete class with its namespace, which is why the textarea rows
        // expect "selvano::MultiLineInput".
        QCOMPARE(input ? QString::fromLatin1(input->metaObject()->className()) : QString(),
                 inputClass);
        QCOMPARE(form.hasInput("id"), !inputClass.isEmpty());
        QCOMPARE(labelOf(form, "id"), label);
        // A field without an input is still stored, with the empty text.
        JsonMap out;
        form.writeTo(out);
        // Even the "renk" and form-date rows, which have no input, write exactly one key, "id".
        QCOMPARE(out.keys(), QStringList{"id"});
    }

    // The rows show three rules. activeOnly drops "off". A match in excluded must equal the stored
    // id, so "personel" does not remove "Personel". excludedLower is matched against lower-cased
    // ids, so it does remove "Personel". Input order is kept.
    void selectsFields_data() {
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("excludedLower");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << false << QStringList{} << QStringList{}
                             << QStringList{"a", "Personel", "off"};
        QTest::newRow("active only")
            << true << QStringList{} << QStringList{} << QStringList{"a", "Personel"};
        QTest::newRow("ids as stored") << false << QStringList{"a", "personel"} << QStringList{}
                                       << QStringList{"Personel", "off"};
        QTest::newRow("ids lower-cased")
            << false << QStringList{} << QStringList{"personel"} << QStringList{"a", "off"};
    }
    void selectsFields() {
        QFETCH(bool, activeOnly);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, excludedLower);
        QFETCH(QStringList, shown);
        auto off = field("off");
        off.isActive = false;
        // Aggregate order is activeOnly, then ids as stored, then lower-cased ids.
        FieldSelect select{activeOnly, QSet<QString>(excluded.begin(), excluded.end()),
                           QSet<QString>(excludedLower.begin(), excludedLower.end())};
        QStringList ids;
        for (const auto& f : select.apply({field("a"), field("Personel"), off}))
            ids << f.id;
        QCOMPARE(ids, shown);
    }

    // Before marka has a value, the intake form shows model as disabled and empty, with the hint
    // visible. Choosing Apple enables it and loads Apple's two models.
    void dependantWaitsForItsParent() {
        CustomFormFields form(CustomFieldsConfig::serviceIntake());
        form.setFields(chain());
        QComboBox* model = combo(form, "model");
        auto* hint = form.findChild<QLabel*>("customFieldHint_model");
        QVERIFY(!model->isEnabled());
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->text(), QStringLiteral("Önce bağlı alanı seçin"));
        QCOMPARE(model->count(), 0);
        choose(form, "marka", "Apple");
        QVERIFY(model->isEnabled());
        QVERIFY(hint->isHidden());
        QCOMPARE(form.currentOptions("model"), (QStringList{"iPhone 13", "iPhone 14"}));
    }

    // Which dependants a choice empties: the intake form only after a choice in a dropdown
    // without a parent, the edit dialog after every choice; always only one level down.
    void emptiesDirectDependants_data() {
        QTest::addColumn<bool>("editDialog");
        QTest::addColumn<QStringList>("choices"); // "id=option"
        QTest::addColumn<QStringList>("texts");   // marka, model, hafiza afterwards
        // -1 means hafiza's combo shows no current item in every row, even where its text is kept.
        // The stored text and the combo's index are checked separately.
        QTest::addColumn<int>("hafizaShown");     // index shown in hafiza's box
        // Apple, then iPhone 13, then Samsung: Samsung's list still contains iPhone 13, so model
        // keeps it, and hafiza, never chosen, stays "".
        QTest::newRow("form: a still allowed dependant stays")
            << false << QStringList{"marka=Apple", "model=iPhone 13", "marka=Samsung"}
            << QStringList{"Samsung", "iPhone 13", ""} << -1;
        // iPhone 14 is not in Samsung's list {S22, iPhone 13}, so the switch to Samsung empties
        // model.
        QTest::newRow("form: a dependant no longer allowed is emptied")
            << false << QStringList{"marka=Apple", "model=iPhone 14", "marka=Samsung"}
            << QStringList{"Samsung", "", ""} << -1;
        // The model choice S22 in the intake form does not empty hafiza, although S22's options
        // hold only "256" and not "128".
        QTest::newRow("form: a dependant of a dependant keeps its text")
            << false << QStringList{"marka=Samsung", "model=iPhone 13", "hafiza=128", "model=S22"}
            << QStringList{"Samsung", "S22", "128"} << -1;
        // Switching to Apple empties model, because S22 is not an Apple model, but hafiza keeps
        // "256": only direct dependants are touched.
        QTest::newRow("form: two levels down is never emptied")
            << false << QStringList{"marka=Samsung", "model=S22", "hafiza=256", "marka=Apple"}
            << QStringList{"Apple", "", "256"} << -1;
        // The same steps as the third row, but in the edit dialog the model choice empties hafiza.
        QTest::newRow("dialog: a choice with a parent empties too")
            << true << QStringList{"marka=Samsung", "model=iPhone 13", "hafiza=128", "model=S22"}
            << QStringList{"Samsung", "S22", ""} << -1;
    }
    void emptiesDirectDependants() {
        QFETCH(bool, editDialog);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, texts);
        QFETCH(int, hafizaShown);
        CustomFormFields form(editDialog ? CustomFieldsConfig::serviceEdit()
                                         : CustomFieldsConfig::serviceIntake());
        form.setFields(chain());
        for (const QString& c : choices) {
            // section('=', 0, 0) takes the id before the first '='; section('=', 1) takes
            // everything after it.
            choose(form, c.section('=', 0, 0), c.section('=', 1));
            // Stops at the first failed choice so the later comparisons don't add noise to the
            // failure.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE((QStringList{form.text("marka"), form.text("model"), form.text("hafiza")}), texts);
        QCOMPARE(combo(form, "hafiza")->currentIndex(), hafizaShown);
    }

    // A parent link to a field that is gone: the form has no input for it; the edit dialog
    // falls back to the record's stored value.
    void parentWithoutInput_data() {
        QTest::addColumn<bool>("editDialog");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("intake form") << false << false << QStringList{};
        // Taking marka = "Samsung" from the stored record, the dialog offers Samsung's list in its
        // stored order.
        QTest::newRow("edit dialog") << true << true << QStringList{"S22", "iPhone 13"};
    }
    void parentWithoutInput() {
        QFETCH(bool, editDialog);
        QFETCH(bool, enabled);
        QFETCH(QStringList, options);
        CustomFormFields form(editDialog ? CustomFieldsConfig::serviceEdit()
                                         : CustomFieldsConfig::serviceIntake());
        // The stored values are set before setFields so they are present when the model combo is
        // built.
        form.setStoredValues(*JsonMap::fromJsonText(R"({"marka":"Samsung","model":"S22"})"));
        // Only model is given, so its parent link points to a field with no input.
        form.setFields({chain()[1]});
        QCOMPARE(combo(form, "model")->isEnabled(), enabled);
        QCOMPARE(form.currentOptions("model"), options);
    }

    void checksRequiredFields_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("dropdownCheck");
        QTest::addColumn<bool>("passes");
        const int shown = int(CustomFieldsConfig::DropdownCheck::NothingShown);
        const int empty = int(CustomFieldsConfig::DropdownCheck::TextEmpty);
        // The rows show that the required check does not trim: "  " passes. Dropdown "Z" is not
        // among the options A and B, so it fails under NothingShown. It passes under TextEmpty
        // because its text is not empty. The intake date slot has no input and so never fails.
        QTest::newRow("empty text fails") << "text"
                                          << "" << shown << false;
        QTest::newRow("blanks pass") << "text"
                                     << "  " << shown << true;
        QTest::newRow("empty textarea fails") << "textarea"
                                              << "" << shown << false;
        QTest::newRow("dropdown with a choice") << "dropdown"
                                                << "A" << shown << true;
        QTest::newRow("dropdown text not among options") << "dropdown"
                                                         << "Z" << shown << false;
        QTest::newRow("same, when only the text counts") << "dropdown"
                                                         << "Z" << empty << true;
        QTest::newRow("date slot has nothing to check") << "date"
                                                        << "" << shown << true;
    }
    void checksRequiredFields() {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(int, dropdownCheck);
        QFETCH(bool, passes);
        auto config = CustomFieldsConfig::serviceIntake();
        config.dropdownCheck = CustomFieldsConfig::DropdownCheck(dropdownCheck);
        CustomFormFields form(config);
        auto f = field("f", {.type = type, .required = true});
        f.dropdownOptions = QStringList{"A", "B"};
        form.setFields({f, field("optional")});
        form.setText("f", value);
        QCOMPARE(form.validate(), passes);
        auto* error = form.findChild<QLabel*>("customFieldError_f");
        // Only fields with an input have an error label. The date row has neither, so error would
        // be null here.
        if (form.hasInput("f")) {
            QCOMPARE(error->isHidden(), passes);
            // The label keeps its "Zorunlu alan" text whether it is shown or hidden.
            QCOMPARE(error->text(), QStringLiteral("Zorunlu alan"));
        }
        QVERIFY(!form.findChild<QLabel*>("customFieldError_optional"));
    }

    // A form that picks dates fills a read-only input with the picked day, in its own range.
    void datePickerWritesPickedDay() {
        selvano::test::FakePlatform platform;
        auto config = CustomFieldsConfig::serviceIntake();
        // Mapping the "date" type to DatePicker gives the intake form a read-only line edit and a
        // "customFieldPick_" button, where it otherwise shows nothing.
        config.inputs.insert(QStringLiteral("date"), CustomInputKind::DatePicker);
        config.firstDate = QDate(2000, 1, 1);
        CustomFormFields form(config);
        form.setFields({field("teslim", {.type = "date", .required = true})});
        auto* input = form.findChild<QLineEdit*>("customField_teslim");
        QVERIFY(input->isReadOnly());
        // The field is required and empty, so validation fails before any day is picked.
        QVERIFY(!form.validate());
        // The fake platform hands back this date when the pick button asks for one.
        platform.dates.dateAnswer = QDate(2026, 3, 9);
        form.findChild<QPushButton*>("customFieldPick_teslim")->click();
        // The picked day is written as dd.MM.yyyy: 9 March 2026 becomes "09.03.2026".
        QCOMPARE(input->text(), QStringLiteral("09.03.2026"));
        // The request carries config.firstDate as the range start and the fake clock's date as the
        // initial day.
        QCOMPARE(platform.dates.dateRequests.last().first, QDate(2000, 1, 1));
        QCOMPARE(platform.dates.dateRequests.last().initial, platform.clock.fixed.date());
        QVERIFY(form.validate());
        JsonMap out;
        form.writeTo(out);
        QCOMPARE(out.text("teslim"), QStringLiteral("09.03.2026"));
    }

    // One text per id for the widget's lifetime: a field taken out of the settings and put
    // back finds its text again; values are written under the ids of the shown fields only.
    void keepsOneTextPerId() {
        CustomFormFields form(CustomFieldsConfig::serviceIntake());
        form.setFields({field("a"), field("b", {.type = "textarea"})});
        // keyClicks types through the widget's editing path, so the form records the text as user
        // input.
        QTest::keyClicks(form.findChild<QLineEdit*>("customField_a"), "bir");
        form.findChild<QPlainTextEdit*>("customField_b")->setPlainText("iki\nsatır");
        // Field "a" is taken out. Its text is kept, but writeTo leaves it out.
        form.setFields({field("b", {.type = "textarea"})});
        JsonMap out;
        form.writeTo(out);
        // The JSON text escapes the line break as \n, and "ı" is written unescaped.
        QCOMPARE(out.toJsonText(), QStringLiteral(R"({"b":"iki\nsatır"})"));
        // Once "a" is put back, its new line edit shows "bir" again.
        form.setFields({field("a"), field("b", {.type = "textarea"})});
        QCOMPARE(form.findChild<QLineEdit*>("customField_a")->text(), QStringLiteral("bir"));
        // clearTexts empties both the stored texts and the visible inputs.
        form.clearTexts();
        QCOMPARE(form.text("a"), QString());
        QCOMPARE(form.findChild<QPlainTextEdit*>("customField_b")->toPlainText(), QString());
    }
};

QTEST_MAIN(TestCustomFormFields)
#include "test_custom_form_fields.moc"
