#include "services/custom_field_rules.h"

#include <QSet>

namespace selvano {

const QStringList& customFieldTypes() {
    static const QStringList types{QStringLiteral("text"), QStringLiteral("number"),
                                   QStringLiteral("date"), QStringLiteral("textarea"),
                                   QStringLiteral("dropdown")};
    return types;
}

CustomFieldDraft CustomFieldDraft::fromField(const FormFieldDefinition& field) {
    CustomFieldDraft draft;
    draft.fieldName = field.fieldName;
    draft.fieldType = field.fieldType;
    draft.isRequired = field.isRequired;
    draft.options = field.dropdownOptions.value_or(QStringList{});
    draft.parentId = field.dependsOnFieldId;
    draft.mapping = field.dependentOptions.value_or(OptionMap{});
    return draft;
}

bool CustomFieldDraft::addOption(const QString& entry) {
    const QString option = entry.trimmed();
    if (option.isEmpty() || options.contains(option))
        return false;
    options.append(option);
    return true;
}

bool CustomFieldDraft::addDependentOption(const QString& entry) {
    const QString option = entry.trimmed();
    if (option.isEmpty() || !parentOption)
        return false;
    for (auto& [value, list] : mapping) {
        if (value == *parentOption) {
            if (list.contains(option))
                return false;
            list.append(option);
            return true;
        }
    }
    mapping.append({*parentOption, QStringList{option}});
    return true;
}

void CustomFieldDraft::removeOption(const QString& option) {
    options.removeAll(option);
}

void CustomFieldDraft::removeDependentOption(const QString& option) {
    if (!parentOption)
        return;
    for (auto& [value, list] : mapping)
        if (value == *parentOption)
            list.removeAll(option);
}

void CustomFieldDraft::chooseParent(const QString& fieldId) {
    parentId = fieldId;
    parentOption.reset();
}

QStringList CustomFieldDraft::dependentOptionsOfChosen() const {
    if (!parentOption)
        return {};
    for (const auto& [value, list] : mapping)
        if (value == *parentOption)
            return list;
    return {};
}

std::optional<QString> customFieldDraftError(const CustomFieldDraft& draft) {
    // A name of blanks is accepted and kept as typed; only an empty one is refused.
    if (draft.fieldName.isEmpty())
        return QStringLiteral("Alan adı boş bırakılamaz");
    if (draft.isDropdown() && !draft.parentId && draft.options.isEmpty())
        return QStringLiteral("Dropdown için seçenek ekleyin");
    // An entry counts even when its list was emptied again.
    if (draft.isDropdown() && draft.parentId && draft.mapping.isEmpty())
        return QStringLiteral("Bağlı seçenekler için eşleme ekleyin");
    return std::nullopt;
}

namespace {

// Type-dependent values: anything that does not belong to the chosen type is cleared, so a
// field turned from a dropdown into text loses its options, parent and mapping, and a
// dropdown given a parent loses its own option list.
void applyDraft(FormFieldDefinition& field, const CustomFieldDraft& draft) {
    field.fieldName = draft.fieldName;
    field.fieldType = draft.fieldType;
    field.isRequired = draft.isRequired;
    if (draft.isDropdown()) {
        field.dropdownOptions =
            draft.parentId ? std::nullopt : std::optional<QStringList>(draft.options);
        field.dependsOnFieldId = draft.parentId;
        field.dependentOptions = draft.mapping;
    } else {
        field.dropdownOptions.reset();
        field.dependsOnFieldId.reset();
        field.dependentOptions.reset();
    }
}

} // namespace

FormFieldDefinition buildNewCustomField(const CustomFieldDraft& draft, const QString& id,
                                        int order) {
    FormFieldDefinition field;
    field.id = id;
    field.isActive = true;
    field.order = order;
    applyDraft(field, draft);
    return field;
}

FormFieldDefinition buildEditedCustomField(const CustomFieldDraft& draft,
                                           const FormFieldDefinition& original) {
    FormFieldDefinition field = original;
    applyDraft(field, draft);
    return field;
}

QList<FormFieldDefinition> parentCandidates(const FormSettingsDefinition& form,
                                            const std::optional<QString>& editedId) {
    // Whether following the parent links from `field` reaches the edited field. Stored data
    // may already hold a loop elsewhere, so every field is visited at most once.
    auto dependsOnEdited = [&](const FormFieldDefinition& field) {
        if (!editedId)
            return false;
        QSet<QString> seen;
        std::optional<QString> next = field.dependsOnFieldId;
        while (next && !seen.contains(*next)) {
            if (*next == *editedId)
                return true;
            seen.insert(*next);
            const FormFieldDefinition* parent = form.fieldById(*next);
            next = parent ? parent->dependsOnFieldId : std::nullopt;
        }
        return false;
    };

    QList<FormFieldDefinition> candidates;
    for (const auto& field : form.fields) {
        if (field.fieldType != QLatin1String(kDropdownType))
            continue;
        if (editedId && field.id == *editedId)
            continue;
        if (dependsOnEdited(field))
            continue;
        candidates.append(field);
    }
    return candidates;
}

} // namespace selvano
