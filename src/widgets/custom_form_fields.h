#pragma once

#include "models/field_select.h"
#include "models/form_field_definition.h"
#include "utils/json_map.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLayout;

namespace selvano {

// How one custom field is entered.
enum class CustomInputKind {
    Text,       // one line
    Number,     // one line, numeric keyboard, any text accepted
    TextArea,   // three lines
    DatePicker, // read-only, filled by the date picker as "dd.MM.yyyy"
    Dropdown,   // a dependent dropdown
    EmptySlot,  // a blank slot of the input's size; the value is stored as the empty text
    Nothing,    // no slot at all; the value is stored as the empty text
};

struct CustomFieldsConfig {
    enum class Mode { AddForm, EditDialog };
    Mode mode = Mode::AddForm;
    FieldSelect select;
    // The input for each field type; a type not in the map takes otherType.
    QHash<QString, CustomInputKind> inputs;
    CustomInputKind otherType = CustomInputKind::EmptySlot;
    // Label: the field's name, plus " *" for a required field when requiredMark is set.
    bool requiredMark = true;
    // The check of a required field; none: nothing is checked (edit dialogs).
    std::optional<QString> requiredText = QStringLiteral("Zorunlu alan");
    // A required dropdown fails when it shows no choice, or only when its text is empty.
    enum class DropdownCheck { NothingShown, TextEmpty };
    DropdownCheck dropdownCheck = DropdownCheck::NothingShown;
    // Where a dropdown's parent text comes from when the form has no input for the parent:
    // the empty text, the record's stored value, or nothing at all (the dropdown stays
    // disabled and offers nothing).
    enum class MissingParent { EmptyText, StoredValue, Disabled };
    MissingParent missingParent = MissingParent::EmptyText;
    // Direct dependants are emptied only after a choice in a dropdown without a parent of its
    // own; false: after every choice.
    bool clearOnlyWhenNoParent = true;
    // Add forms lay the slots out `columns` a row; edit dialogs one under the other.
    int slotSpacing = 16;
    int columns = 2;
    // The staff dropdown: a dropdown field whose id, lower-cased, is this offers the names
    // given to setStaffNames in place of its own options, is never checked, and a choice in it
    // empties no other field. Empty: no field is one.
    QString staffIdLower;
    // The range of DatePicker inputs.
    QDate firstDate = QDate(2020, 1, 1);
    QDate lastDate = QDate(2100, 1, 1);

    // The service intake form: every field, text/number/textarea/dropdown, other types an
    // empty slot, " *" and "Zorunlu alan".
    static CustomFieldsConfig serviceIntake();
    // The service edit dialog: every field, dropdown/textarea/number, every other type one
    // line; no mark, no check; a missing parent falls back to the stored value; dependants
    // are emptied after every choice.
    static CustomFieldsConfig serviceEdit();
    // The appointment and quote edit dialogs: the service edit dialog's inputs, labels and
    // no check; a parent without an input here counts as the empty text (so its dependant
    // stays disabled), and dependants are emptied only after a choice in a dropdown without a
    // parent of its own. The page sets select.
    static CustomFieldsConfig recordEdit();
};

// The offered options of a dropdown field for a parent text (the field's own options when it
// has no parent). A parent link that is empty counts as none.
QStringList dropdownOptionsFor(const FormFieldDefinition& field, const QString& parentText);
bool hasParent(const FormFieldDefinition& field);

// The inputs of a form's custom fields. The typed texts ("controllers") are kept per field id
// for the widget's lifetime: a field met for the first time gets an empty text, a field that
// is removed from the settings keeps its text, unseen and unstored.
class CustomFormFields : public QWidget {
    Q_OBJECT

public:
    explicit CustomFormFields(CustomFieldsConfig config, QWidget* parent = nullptr);

    const CustomFieldsConfig& config() const { return m_config; }

    // The form's definitions in stored order; the inputs are rebuilt, the texts kept.
    void setFields(const QList<FormFieldDefinition>& fields);
    // Edit dialogs: the record's stored values, which preset the texts of the shown fields and
    // stand in for a parent that has no input here.
    void setStoredValues(const JsonMap& stored);
    // The names the staff dropdown offers (see CustomFieldsConfig::staffIdLower).
    void setStaffNames(const QStringList& names);

    // The fields that are shown, in stored order.
    const QList<FormFieldDefinition>& shownFields() const { return m_shown; }
    bool hasInput(const QString& id) const;
    QString text(const QString& id) const;
    void setText(const QString& id, const QString& text);
    // The text a dropdown's options are chosen by; see CustomFieldsConfig::MissingParent.
    std::optional<QString> parentText(const FormFieldDefinition& field) const;
    QStringList currentOptions(const QString& id) const;

    // Shows the error text under every required input that fails; true when none fails. An
    // error text goes again as soon as its input is edited.
    bool validate();
    // The input of the first field whose error text shows, in stored order; none without one.
    QWidget* firstErrorInput() const;
    void clearErrors();
    // Empties every text (after a stored record).
    void clearTexts();
    // Writes each shown field's text under its id; a field without an input writes "".
    void writeTo(JsonMap& map) const;

    // The input widgets, for pages that place them themselves.
    QWidget* inputWidget(const QString& id) const;

    // Add forms: two slots a line, each half the width; the height follows the width, so a
    // form around the block makes room for every line (none is laid out and cut off).
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Slot {
        FormFieldDefinition field;
        CustomInputKind kind;
        QWidget* box = nullptr;
        QWidget* input = nullptr;
        QComboBox* combo = nullptr;
        QLabel* hint = nullptr;
        QLabel* error = nullptr;
    };
    CustomInputKind kindOf(const FormFieldDefinition& field) const;
    void rebuild();
    Slot makeSlot(const FormFieldDefinition& field);
    void refreshDropdowns();
    void refreshDropdown(Slot& slot);
    void onChosen(const FormFieldDefinition& field, const QString& option);
    void applySlotWidths();
    int slotWidthFor(int width) const;
    Slot* slotFor(const QString& id);
    const Slot* slotFor(const QString& id) const;
    bool fails(const Slot& slot) const;
    void hideError(const QString& id);
    // What every text input does with a change: keep it, and for the user's own edit clear
    // the field's error, follow it in the dependent dropdowns and signal it.
    void onTyped(const QString& id, const QString& text);
    bool isStaff(const Slot& slot) const;

    CustomFieldsConfig m_config;
    QList<FormFieldDefinition> m_fields;
    QList<FormFieldDefinition> m_shown;
    QHash<QString, QString> m_texts; // the controllers, one per id ever seen
    JsonMap m_stored;
    QStringList m_staffNames;
    QList<Slot> m_slots;
    QLayout* m_layout = nullptr;
    bool m_refreshing = false;
};

} // namespace selvano
