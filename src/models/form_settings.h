#pragma once

#include "models/form_field_definition.h"

#include <QList>

namespace selvano {

// The custom fields of one record form, in stored sequence.
struct FormSettingsDefinition {
    QList<FormFieldDefinition> fields;

    const FormFieldDefinition* fieldById(const QString& id) const {
        for (const auto& f : fields)
            if (f.id == id)
                return &f;
        return nullptr;
    }
};

// The operations every editable form offers, each returning a new object of its own class.
template <class Derived> struct EditableFormSettings : FormSettingsDefinition {
    Derived copyWith(const QList<FormFieldDefinition>& newFields) const {
        Derived d;
        d.fields = newFields;
        return d;
    }
    // Replaces the first field of the same id in place, or appends.
    Derived addOrUpdateField(const FormFieldDefinition& field) const {
        Derived d;
        d.fields = fields;
        for (auto& f : d.fields) {
            if (f.id == field.id) {
                f = field;
                return d;
            }
        }
        d.fields.append(field);
        return d;
    }
    // Drops every field of that id.
    Derived removeField(const QString& fieldId) const {
        Derived d;
        for (const auto& f : fields)
            if (f.id != fieldId)
                d.fields.append(f);
        return d;
    }
};

struct ServiceFormSettings : EditableFormSettings<ServiceFormSettings> {
    static constexpr const char* formType = "service";
};
struct AppointmentFormSettings : EditableFormSettings<AppointmentFormSettings> {
    static constexpr const char* formType = "appointment";
};
struct QuoteFormSettings : EditableFormSettings<QuoteFormSettings> {
    static constexpr const char* formType = "quote";
};
struct DeviceTransactionFormSettings : EditableFormSettings<DeviceTransactionFormSettings> {
    static constexpr const char* formType = "device_transaction";
};
// Read at start-up and kept nowhere.
struct ProductFormSettings : FormSettingsDefinition {
    static constexpr const char* formType = "product";
};

} // namespace selvano
