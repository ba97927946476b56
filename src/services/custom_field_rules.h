#pragma once

#include "models/form_field_definition.h"
#include "models/form_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

// The field types the editor offers, in the order offered.
const QStringList& customFieldTypes();
inline constexpr const char* kDropdownType = "dropdown";

// The working state of the add and edit dialogs of the custom-field editor. Only this copy
// changes while a dialog is open, so cancelling leaves the stored field as it was.
struct CustomFieldDraft {
    QString fieldName;
    QString fieldType = QStringLiteral("text");
    bool isRequired = false;
    QStringList options;                 // own options, in the order entered
    std::optional<QString> parentId;     // the parent dropdown, once chosen
    std::optional<QString> parentOption; // the parent option whose mapping is edited
    OptionMap mapping;                   // parent option -> dependent options

    static CustomFieldDraft fromField(const FormFieldDefinition& field);

    bool isDropdown() const { return fieldType == QLatin1String(kDropdownType); }

    // Each takes the trimmed entry and reports whether it was taken, so the caller knows
    // whether to clear its input (a blank or repeated entry stays where it was typed).
    bool addOption(const QString& entry);
    bool addDependentOption(const QString& entry);
    void removeOption(const QString& option);
    // Removes from the chosen parent option's list; an emptied list stays as an entry.
    void removeDependentOption(const QString& option);
    // A new parent clears the chosen parent option; mappings entered so far stay.
    void chooseParent(const QString& fieldId);
    QStringList dependentOptionsOfChosen() const;
};

// The message of the first check the draft fails, or nothing when it may be saved.
std::optional<QString> customFieldDraftError(const CustomFieldDraft& draft);

// The stored definition of a new field (id and order given by the caller) and of an edited
// one (identity, active flag and the fields the editor does not offer are kept).
FormFieldDefinition buildNewCustomField(const CustomFieldDraft& draft, const QString& id,
                                        int order);
FormFieldDefinition buildEditedCustomField(const CustomFieldDraft& draft,
                                           const FormFieldDefinition& original);

// The dropdown fields of the form that the field may depend on: never the field itself, nor
// a field that depends on it directly or through others, since such a loop would leave the
// dependent dropdowns with no option to offer. editedId is nothing for a new field.
QList<FormFieldDefinition> parentCandidates(const FormSettingsDefinition& form,
                                            const std::optional<QString>& editedId);

} // namespace selvano
