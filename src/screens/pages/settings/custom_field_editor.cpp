#include "screens/pages/settings/custom_field_editor.h"

#include "platform/clock.h"
#include "providers/app_provider.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_opening.h"
#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace selvano {

namespace {

struct FormLook {
    QString title;
    QString icon;
    QColor color;
    QString objectName;
};

FormLook lookOf(CustomForm form) {
    switch (form) {
    case CustomForm::Service:
        return {QStringLiteral("Hizmet Kaydı Form Alanları"), QStringLiteral("assignment"),
                QColor(material::kBlue), QStringLiteral("serviceFieldEditor")};
    case CustomForm::Appointment:
        return {QStringLiteral("Randevu Form Alanları"), QStringLiteral("calendar_today"),
                QColor(material::kTeal), QStringLiteral("appointmentFieldEditor")};
    case CustomForm::Quote:
        return {QStringLiteral("Teklif Form Alanları"), QStringLiteral("request_quote"),
                QColor(material::kDeepPurple), QStringLiteral("quoteFieldEditor")};
    case CustomForm::DeviceTransaction:
        return {QStringLiteral("Alım Satım Form Alanları"), QStringLiteral("devices"),
                QColor(material::kGreen), QStringLiteral("deviceTransactionFieldEditor")};
    }
    return {};
}

// Runs one provider operation; its failure gets the routing's own log line on its way out.
template <class F> void routed(const char* failureText, F&& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        logLine(QString::fromUtf8(failureText) + errorText(e));
        throw;
    } catch (...) {
        logLine(QString::fromUtf8(failureText) + currentErrorText());
        throw;
    }
}

AppProvider::SettingsList settingsListOf(CustomForm form) {
    switch (form) {
    case CustomForm::Service:
        return AppProvider::SettingsList::ServiceForm;
    case CustomForm::Appointment:
        return AppProvider::SettingsList::AppointmentForm;
    case CustomForm::Quote:
        return AppProvider::SettingsList::QuoteForm;
    case CustomForm::DeviceTransaction:
        break;
    }
    return AppProvider::SettingsList::DeviceTransactionForm;
}

} // namespace

const FormSettingsDefinition& formSettingsOf(const AppProvider& provider, CustomForm form) {
    switch (form) {
    case CustomForm::Service:
        return provider.serviceFormSettings();
    case CustomForm::Appointment:
        return provider.appointmentFormSettings();
    case CustomForm::Quote:
        return provider.quoteFormSettings();
    case CustomForm::DeviceTransaction:
        break;
    }
    return provider.deviceTransactionFormSettings();
}

void addFieldToFormSettings(AppProvider& provider, CustomForm form,
                            const FormFieldDefinition& field) {
    routed("Error adding form field: ", [&] {
        switch (form) {
        case CustomForm::Service:
            return provider.addServiceFormField(field);
        case CustomForm::Appointment:
            return provider.addAppointmentFormField(field);
        case CustomForm::Quote:
            return provider.addQuoteFormField(field);
        case CustomForm::DeviceTransaction:
            return provider.addDeviceTransactionFormField(field);
        }
    });
}

void updateFieldInFormSettings(AppProvider& provider, CustomForm form,
                               const FormFieldDefinition& field) {
    routed("Error updating form field: ", [&] {
        switch (form) {
        case CustomForm::Service:
            return provider.updateServiceFormField(field);
        case CustomForm::Appointment:
            return provider.updateAppointmentFormField(field);
        case CustomForm::Quote:
            return provider.updateQuoteFormField(field);
        case CustomForm::DeviceTransaction:
            return provider.updateDeviceTransactionFormField(field);
        }
    });
}

void removeFieldFromFormSettings(AppProvider& provider, CustomForm form,
                                 const FormFieldDefinition& field) {
    // Only the definition goes: record values under its id and the parent links of its
    // dependants stay, and the pages that show custom fields cope with both.
    routed("Error removing form field: ", [&] {
        switch (form) {
        case CustomForm::Service:
            return provider.removeServiceFormField(field.id);
        case CustomForm::Appointment:
            return provider.removeAppointmentFormField(field.id);
        case CustomForm::Quote:
            return provider.removeQuoteFormField(field.id);
        case CustomForm::DeviceTransaction:
            return provider.removeDeviceTransactionFormField(field.id);
        }
    });
}

// ---------------------------------------------------------------------------------------------

CustomFieldEditor::CustomFieldEditor(AppProvider& provider, CustomForm form, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_form(form) {
    const FormLook look = lookOf(form);
    setObjectName(look.objectName);
    QVBoxLayout* body = buildSectionCard(this, look.title, look.icon, look.color);
    m_readFailure = addReadFailureNote(body, this);

    m_tiles = new QVBoxLayout;
    m_tiles->setSpacing(8);
    body->addLayout(m_tiles);

    auto* addButton = new QPushButton(QStringLiteral("Yeni Alan Ekle"), this);
    addButton->setObjectName(QStringLiteral("addFieldButton"));
    styleFilledButton(addButton, QColor(material::kGreen));
    setMaterialIcon(addButton, QStringLiteral("add"), Qt::white, 18);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(addButton);
    addRow->addStretch();
    body->addLayout(addRow);

    connect(
        addButton, &QPushButton::clicked, this, [this] { openAddDialog(); }, Qt::QueuedConnection);
    connect(&m_provider, &AppProvider::changed, this, [this] { redraw(); });
    redraw();
}

void CustomFieldEditor::redraw() {
    showReadFailureNote(m_readFailure, m_provider.settingsReadFailure(settingsListOf(m_form)));
    while (QLayoutItem* item = m_tiles->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& field : formSettingsOf(m_provider, m_form).fields)
        m_tiles->addWidget(makeTile(field));
}

QWidget* CustomFieldEditor::makeTile(const FormFieldDefinition& field) {
    auto* tile = new QFrame(this);
    tile->setObjectName(QStringLiteral("fieldTile"));
    tile->setProperty("fieldId", field.id);
    const QColor border = field.isActive ? QColor(material::kBlue) : QColor(material::kGrey);
    QColor ground = border;
    ground.setAlpha(25);
    tile->setStyleSheet(QStringLiteral("QFrame#fieldTile { background: %1; border: 1px solid %2; "
                                       "border-radius: 8px; }")
                            .arg(cssColor(ground), cssColor(border)));
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(12, 8, 8, 8);

    auto* texts = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    auto* name = new QLabel(field.fieldName, tile);
    name->setObjectName(QStringLiteral("fieldName"));
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    nameRow->addWidget(name);
    if (field.isRequired) {
        auto* badge = new QLabel(QStringLiteral("Zorunlu"), tile);
        badge->setObjectName(QStringLiteral("requiredBadge"));
        badge->setStyleSheet(QStringLiteral("background: %1; color: white; border: none; "
                                            "border-radius: 4px; padding: 1px 6px; "
                                            "font-size: 10px;")
                                 .arg(cssColor(QColor(material::kRed))));
        nameRow->addWidget(badge);
    }
    nameRow->addStretch();
    texts->addLayout(nameRow);
    auto* type = new QLabel(QStringLiteral("Tür: ") + field.fieldType, tile);
    type->setObjectName(QStringLiteral("fieldType"));
    type->setStyleSheet(QStringLiteral("background: transparent; border: none; color: grey;"));
    texts->addWidget(type);
    layout->addLayout(texts, 1);

    auto* edit = makeIconButton(tile, QStringLiteral("fieldEditButton"), QStringLiteral("edit"),
                                QColor(material::kBlue), 20, QStringLiteral("Düzenle"));
    auto* remove =
        makeIconButton(tile, QStringLiteral("fieldDeleteButton"), QStringLiteral("delete"),
                       QColor(material::kRed), 20, QStringLiteral("Sil"));
    layout->addWidget(edit, 0, Qt::AlignBottom);
    layout->addWidget(remove, 0, Qt::AlignBottom);

    // Queued: the tile is rebuilt by the change its own buttons start.
    connect(
        edit, &QToolButton::clicked, this, [this, field] { openEditDialog(field); },
        Qt::QueuedConnection);
    connect(
        remove, &QToolButton::clicked, this, [this, field] { deleteField(field); },
        Qt::QueuedConnection);
    return tile;
}

void CustomFieldEditor::openAddDialog() {
    openFieldDialog(std::nullopt, QStringLiteral("Alan başarıyla eklendi ✓"));
}

void CustomFieldEditor::openEditDialog(const FormFieldDefinition& field) {
    openFieldDialog(field, QStringLiteral("Alan başarıyla güncellendi ✓"));
}

void CustomFieldEditor::openFieldDialog(const std::optional<FormFieldDefinition>& field,
                                        const QString& storedMessage) {
    auto* dialog =
        new CustomFieldDialog(m_provider, m_form, formSettingsOf(m_provider, m_form), field, this);
    // The dialog accepts only once the field is stored; it goes with the editor.
    connect(dialog, &QDialog::accepted, this,
            [this, storedMessage] { showMessage(this, storedMessage); });
    openWindowModal(dialog);
}

void CustomFieldEditor::deleteField(const FormFieldDefinition& field) {
    Deletion deletion = Deletion::asking(
        QStringLiteral("Alan Sil"),
        field.fieldName + QStringLiteral(" alanını silmek istediğinize emin misiniz?"),
        QStringLiteral("Alan silinirken hata oluştu: "));
    deletion.remove = [&] { removeFieldFromFormSettings(m_provider, m_form, field); };
    if (confirmedRemoval(this, deletion))
        showMessage(this, QStringLiteral("Alan başarıyla silindi ✓"), QColor(material::kRed));
}

// ---------------------------------------------------------------------------------------------

CustomFieldDialog::CustomFieldDialog(AppProvider& provider, CustomForm form,
                                     const FormSettingsDefinition& formSettings,
                                     const std::optional<FormFieldDefinition>& edited,
                                     QWidget* parent)
    : QDialog(parent), m_provider(provider), m_form(form), m_formSettings(formSettings),
      m_edited(edited), m_newOrder(int(formSettings.fields.size())),
      m_parents(parentCandidates(formSettings,
                                 edited ? std::optional<QString>(edited->id) : std::nullopt)),
      m_draft(edited ? CustomFieldDraft::fromField(*edited) : CustomFieldDraft{}) {
    const QString title =
        edited ? QStringLiteral("Alan Düzenle") : QStringLiteral("Yeni Alan Ekle");
    setObjectName(QStringLiteral("customFieldDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(420);

    auto* content = new QWidget;
    m_content = content;
    auto* form_ = new QVBoxLayout(content);
    auto* titleLabel = new QLabel(title, content);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleLabel->setFont(titleFont);
    form_->addWidget(titleLabel);

    form_->addWidget(new QLabel(QStringLiteral("Alan Adı"), content));
    m_nameEdit = new QLineEdit(m_draft.fieldName, content);
    m_nameEdit->setObjectName(QStringLiteral("fieldNameEdit"));
    form_->addWidget(m_nameEdit);

    form_->addWidget(new QLabel(QStringLiteral("Alan Türü"), content));
    m_typeCombo = new QComboBox(content);
    m_typeCombo->setObjectName(QStringLiteral("fieldTypeCombo"));
    m_typeCombo->addItems(customFieldTypes());
    // A stored type outside the five keys is shown as it is, so a save does not change it.
    if (!customFieldTypes().contains(m_draft.fieldType))
        m_typeCombo->addItem(m_draft.fieldType);
    m_typeCombo->setCurrentText(m_draft.fieldType);
    form_->addWidget(m_typeCombo);

    m_dropdownSection = new QWidget(content);
    m_dropdownSection->setObjectName(QStringLiteral("dropdownSection"));
    auto* dropdown = flushLayout<QVBoxLayout>(m_dropdownSection);
    dropdown->addWidget(new QLabel(QStringLiteral("Bağlı Alan (Opsiyonel)"), m_dropdownSection));
    m_parentCombo = new QComboBox(m_dropdownSection);
    m_parentCombo->setObjectName(QStringLiteral("parentCombo"));
    for (const auto& parentField : m_parents)
        m_parentCombo->addItem(parentField.fieldName, parentField.id);
    m_parentCombo->setCurrentIndex(m_draft.parentId ? m_parentCombo->findData(*m_draft.parentId)
                                                    : -1);
    m_parentCombo->setEnabled(!m_parents.isEmpty());
    dropdown->addWidget(m_parentCombo);

    m_parentOptionRow = new QWidget(m_dropdownSection);
    auto* parentOption = flushLayout<QVBoxLayout>(m_parentOptionRow);
    parentOption->addWidget(new QLabel(QStringLiteral("Bağlı Seçenek"), m_parentOptionRow));
    m_parentOptionCombo = new QComboBox(m_parentOptionRow);
    m_parentOptionCombo->setObjectName(QStringLiteral("parentOptionCombo"));
    parentOption->addWidget(m_parentOptionCombo);
    dropdown->addWidget(m_parentOptionRow);

    m_optionLabel = new QLabel(m_dropdownSection);
    m_optionLabel->setObjectName(QStringLiteral("optionLabel"));
    dropdown->addWidget(m_optionLabel);
    auto* optionRow = new QHBoxLayout;
    m_optionInput = new QLineEdit(m_dropdownSection);
    m_optionInput->setObjectName(QStringLiteral("optionInput"));
    auto* optionAdd = new QPushButton(QStringLiteral("Ekle"), m_dropdownSection);
    optionAdd->setObjectName(QStringLiteral("optionAddButton"));
    optionAdd->setAutoDefault(false);
    optionRow->addWidget(m_optionInput, 1);
    optionRow->addWidget(optionAdd);
    dropdown->addLayout(optionRow);

    m_chipHost = new QWidget(m_dropdownSection);
    m_chipHost->setObjectName(QStringLiteral("optionChips"));
    m_chips = new FlowLayout(m_chipHost, 8, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    dropdown->addWidget(m_chipHost);
    m_noOptionsLabel = new QLabel(QStringLiteral("Henüz seçenek eklenmedi."), m_dropdownSection);
    m_noOptionsLabel->setObjectName(QStringLiteral("noOptionsLabel"));
    m_noOptionsLabel->setStyleSheet(QStringLiteral("color: grey;"));
    dropdown->addWidget(m_noOptionsLabel);
    form_->addWidget(m_dropdownSection);

    m_requiredCheck = new QCheckBox(QStringLiteral("Zorunlu Alan"), content);
    m_requiredCheck->setObjectName(QStringLiteral("requiredCheck"));
    m_requiredCheck->setChecked(m_draft.isRequired);
    form_->addWidget(m_requiredCheck);
    form_->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: the dialog opens in "Alan Adı".
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);

    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    auto* save = new QPushButton(edited ? QStringLiteral("Kaydet") : QStringLiteral("Ekle"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    // Enter in "Alan Adı" saves; Enter in the option input only adds the option.
    save->setDefault(true);
    if (edited)
        styleFilledButton(save, QColor(material::kGreen));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    m_buttons = buttons;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons);

    connect(m_nameEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draft.fieldName = text; });
    connect(m_typeCombo, &QComboBox::currentTextChanged, this, [this](const QString& type) {
        // Only the type changes: options, parent and mapping wait for "dropdown" again.
        m_draft.fieldType = type;
        redraw();
    });
    connect(m_parentCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_draft.chooseParent(m_parentCombo->itemData(index).toString());
        redrawParentOptions();
        redraw();
    });
    connect(m_parentOptionCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_draft.parentOption = m_parentOptionCombo->itemText(index);
        redrawChips();
    });
    connect(m_requiredCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_draft.isRequired = on; });
    onEnterOnly(m_optionInput, [this] { addEnteredOption(); });
    connect(optionAdd, &QPushButton::clicked, this, [this] { addEnteredOption(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });

    redrawParentOptions();
    redraw();
    m_nameEdit->setFocus();
}

void CustomFieldDialog::fitToContent() {
    // A scroll area keeps the height it opened with: the dialog follows its content, up to
    // the screen, so the dropdown controls do not scroll in a strip.
    const QMargins margins = layout()->contentsMargins();
    const int wanted = margins.top() + margins.bottom() + layout()->spacing() +
                       m_buttons->sizeHint().height() + m_content->sizeHint().height();
    const QScreen* shown = screen();
    const int limit = shown ? shown->availableGeometry().height() * 9 / 10 : wanted;
    resize(width(), std::max(minimumSizeHint().height(), std::min(wanted, limit)));
}

void CustomFieldDialog::redrawParentOptions() {
    const QSignalBlocker blocker(m_parentOptionCombo);
    m_parentOptionCombo->clear();
    // A parent that is gone from the form (or a dependent one) has no options of its own.
    const FormFieldDefinition* parent =
        m_draft.parentId ? m_formSettings.fieldById(*m_draft.parentId) : nullptr;
    const QStringList options =
        parent ? parent->dropdownOptions.value_or(QStringList{}) : QStringList{};
    m_parentOptionCombo->addItems(options);
    m_parentOptionCombo->setCurrentIndex(
        m_draft.parentOption ? int(options.indexOf(*m_draft.parentOption)) : -1);
    m_parentOptionCombo->setEnabled(!options.isEmpty());
}

void CustomFieldDialog::redraw() {
    const bool dependent = m_draft.parentId.has_value();
    m_dropdownSection->setVisible(m_draft.isDropdown());
    m_parentOptionRow->setVisible(dependent);
    m_optionLabel->setText(dependent ? QStringLiteral("Bağlı Seçenek Ekle")
                                     : QStringLiteral("Seçenek Ekle"));
    redrawChips();
}

void CustomFieldDialog::redrawChips() {
    m_chips->clear();
    const bool dependent = m_draft.parentId.has_value();
    const QStringList shown = dependent ? m_draft.dependentOptionsOfChosen() : m_draft.options;
    for (const QString& option : shown) {
        auto* chip = new QFrame(m_chipHost);
        chip->setObjectName(QStringLiteral("optionChip"));
        chip->setProperty("option", option);
        chip->setStyleSheet(QStringLiteral("QFrame#optionChip { background: %1; border: 1px "
                                           "solid %2; border-radius: 12px; }")
                                .arg(cssColor(QColor(scheme::kSecondaryContainer)),
                                     cssColor(QColor(scheme::kOutlineVariant))));
        auto* layout = new QHBoxLayout(chip);
        layout->setContentsMargins(10, 2, 4, 2);
        auto* label = new QLabel(option, chip);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("optionChipDelete"));
        remove->setAutoRaise(true);
        setMaterialIcon(remove, QStringLiteral("close"), QColor(scheme::kOnSurfaceVariant), 14);
        layout->addWidget(label);
        layout->addWidget(remove);
        connect(
            remove, &QToolButton::clicked, this, [this, option] { removeChip(option); },
            Qt::QueuedConnection);
        m_chips->addWidget(chip);
    }
    m_chipHost->setVisible(!shown.isEmpty());
    m_noOptionsLabel->setVisible(!dependent && shown.isEmpty());
    fitToContent();
}

void CustomFieldDialog::addEnteredOption() {
    const bool taken = m_draft.parentId ? m_draft.addDependentOption(m_optionInput->text())
                                        : m_draft.addOption(m_optionInput->text());
    if (!taken)
        return;
    m_optionInput->clear();
    redrawChips();
}

void CustomFieldDialog::removeChip(const QString& option) {
    if (m_draft.parentId)
        m_draft.removeDependentOption(option);
    else
        m_draft.removeOption(option);
    redrawChips();
}

void CustomFieldDialog::save() {
    if (const auto error = customFieldDraftError(m_draft)) {
        showMessage(this, *error);
        return;
    }
    if (m_edited) {
        const FormFieldDefinition field = buildEditedCustomField(m_draft, *m_edited);
        if (guardedOk(this, QStringLiteral("Alan güncellenirken hata oluştu: "),
                      [&] { updateFieldInFormSettings(m_provider, m_form, field); }))
            accept();
        return;
    }
    const FormFieldDefinition field = buildNewCustomField(m_draft, newRecordId(), m_newOrder);
    if (guardedOk(this, QStringLiteral("Alan eklenirken hata oluştu: "),
                  [&] { addFieldToFormSettings(m_provider, m_form, field); }))
        accept();
}

} // namespace selvano
