#pragma once

#include "models/form_field_definition.h"
#include "models/form_settings.h"
#include "services/custom_field_rules.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace selvano {

class AppProvider;
class FlowLayout;

// The four record forms whose custom fields the settings page edits.
enum class CustomForm { Service, Appointment, Quote, DeviceTransaction };

// The field list the provider holds for the form.
const FormSettingsDefinition& formSettingsOf(const AppProvider& provider, CustomForm form);

// Route a change to the provider operation of the form; a failure is logged and passed on.
void addFieldToFormSettings(AppProvider& provider, CustomForm form,
                            const FormFieldDefinition& field);
void updateFieldInFormSettings(AppProvider& provider, CustomForm form,
                               const FormFieldDefinition& field);
void removeFieldFromFormSettings(AppProvider& provider, CustomForm form,
                                 const FormFieldDefinition& field);

// The card of one form: a tile per field in stored sequence and "Yeni Alan Ekle".
class CustomFieldEditor : public QWidget {
    Q_OBJECT

public:
    CustomFieldEditor(AppProvider& provider, CustomForm form, QWidget* parent = nullptr);
    CustomForm form() const { return m_form; }

private:
    void redraw();
    QWidget* makeTile(const FormFieldDefinition& field);
    void openAddDialog();
    void openEditDialog(const FormFieldDefinition& field);
    // Window-modal, without waiting; storedMessage once the dialog has stored the field.
    void openFieldDialog(const std::optional<FormFieldDefinition>& field,
                         const QString& storedMessage);
    void deleteField(const FormFieldDefinition& field);

    AppProvider& m_provider;
    CustomForm m_form;
    QLabel* m_readFailure;
    QVBoxLayout* m_tiles;
};

// "Yeni Alan Ekle" (no field given) or "Alan Düzenle". It works on a copy of the form as it
// was when opened; it is accepted once the field is stored and stays open otherwise.
class CustomFieldDialog : public QDialog {
    Q_OBJECT

public:
    CustomFieldDialog(AppProvider& provider, CustomForm form,
                      const FormSettingsDefinition& formSettings,
                      const std::optional<FormFieldDefinition>& edited, QWidget* parent = nullptr);

    const CustomFieldDraft& draft() const { return m_draft; }

private:
    void redraw();
    void redrawParentOptions();
    void redrawChips();
    void fitToContent();
    void addEnteredOption();
    void removeChip(const QString& option);
    void save();

    AppProvider& m_provider;
    CustomForm m_form;
    FormSettingsDefinition m_formSettings;
    std::optional<FormFieldDefinition> m_edited;
    int m_newOrder;
    QList<FormFieldDefinition> m_parents;
    CustomFieldDraft m_draft;

    QWidget* m_content;
    QLayout* m_buttons;
    QLineEdit* m_nameEdit;
    QComboBox* m_typeCombo;
    QWidget* m_dropdownSection;
    QComboBox* m_parentCombo;
    QWidget* m_parentOptionRow;
    QComboBox* m_parentOptionCombo;
    QLabel* m_optionLabel;
    QLineEdit* m_optionInput;
    QWidget* m_chipHost;
    FlowLayout* m_chips;
    QLabel* m_noOptionsLabel;
    QCheckBox* m_requiredCheck;
};

} // namespace selvano
