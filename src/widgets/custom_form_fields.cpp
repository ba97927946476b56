#include "widgets/custom_form_fields.h"

#include "platform/clock.h"
#include "platform/date_time_picker.h"
#include "utils/date_text.h"
#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/multi_line_input.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace selvano {

CustomFieldsConfig CustomFieldsConfig::serviceIntake() {
    CustomFieldsConfig c;
    c.mode = Mode::AddForm;
    c.inputs = {{QStringLiteral("text"), CustomInputKind::Text},
                {QStringLiteral("number"), CustomInputKind::Number},
                {QStringLiteral("textarea"), CustomInputKind::TextArea},
                {QStringLiteral("dropdown"), CustomInputKind::Dropdown}};
    c.otherType = CustomInputKind::EmptySlot;
    return c;
}

CustomFieldsConfig CustomFieldsConfig::serviceEdit() {
    CustomFieldsConfig c;
    c.mode = Mode::EditDialog;
    c.inputs = {{QStringLiteral("number"), CustomInputKind::Number},
                {QStringLiteral("textarea"), CustomInputKind::TextArea},
                {QStringLiteral("dropdown"), CustomInputKind::Dropdown}};
    c.otherType = CustomInputKind::Text;
    c.requiredMark = false;
    c.requiredText.reset();
    c.missingParent = MissingParent::StoredValue;
    c.clearOnlyWhenNoParent = false;
    return c;
}

CustomFieldsConfig CustomFieldsConfig::recordEdit() {
    CustomFieldsConfig c = serviceEdit();
    c.missingParent = MissingParent::EmptyText;
    c.clearOnlyWhenNoParent = true;
    c.slotSpacing = 12;
    return c;
}

bool hasParent(const FormFieldDefinition& field) {
    return field.dependsOnFieldId && !field.dependsOnFieldId->isEmpty();
}

QStringList dropdownOptionsFor(const FormFieldDefinition& field, const QString& parentText) {
    if (!hasParent(field))
        return field.dropdownOptions.value_or(QStringList{});
    return field.dependentOptionsFor(parentText);
}

namespace {

bool takesInput(CustomInputKind kind) {
    return kind != CustomInputKind::EmptySlot && kind != CustomInputKind::Nothing;
}

} // namespace

CustomFormFields::CustomFormFields(CustomFieldsConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(QStringLiteral("customFormFields"));
    if (m_config.mode == CustomFieldsConfig::Mode::AddForm) {
        m_layout = new FlowLayout(this, m_config.slotSpacing, m_config.slotSpacing);
    } else {
        auto* box = new QVBoxLayout(this);
        box->setSpacing(m_config.slotSpacing);
        m_layout = box;
    }
    m_layout->setContentsMargins(0, 0, 0, 0);
}

CustomInputKind CustomFormFields::kindOf(const FormFieldDefinition& field) const {
    return m_config.inputs.value(field.fieldType, m_config.otherType);
}

void CustomFormFields::setFields(const QList<FormFieldDefinition>& fields) {
    m_fields = fields;
    m_shown = m_config.select.apply(fields);
    for (const auto& f : m_shown) {
        if (!m_texts.contains(f.id))
            m_texts.insert(f.id, m_config.mode == CustomFieldsConfig::Mode::EditDialog
                                     ? m_stored.text(f.id)
                                     : QString());
    }
    rebuild();
}

void CustomFormFields::setStoredValues(const JsonMap& stored) {
    m_stored = stored;
    for (const auto& f : m_shown)
        m_texts.insert(f.id, stored.text(f.id));
    rebuild();
}

void CustomFormFields::setStaffNames(const QStringList& names) {
    if (names == m_staffNames)
        return;
    m_staffNames = names;
    refreshDropdowns();
}

bool CustomFormFields::isStaff(const Slot& slot) const {
    return slot.combo && !m_config.staffIdLower.isEmpty() &&
           slot.field.id.toLower() == m_config.staffIdLower;
}

void CustomFormFields::rebuild() {
    for (auto& s : m_slots)
        delete s.box;
    m_slots.clear();
    for (const auto& f : m_shown) {
        Slot s = makeSlot(f);
        if (s.box) {
            m_layout->addWidget(s.box);
            s.box->show(); // a layout would show it only from the event loop
        }
        m_slots.append(s);
    }
    refreshDropdowns();
    applySlotWidths();
    updateGeometry();
}

CustomFormFields::Slot CustomFormFields::makeSlot(const FormFieldDefinition& field) {
    Slot s{field, kindOf(field)};
    if (s.kind == CustomInputKind::Nothing)
        return s;
    const QString id = field.id;
    s.box = new QWidget(this);
    s.box->setObjectName(QStringLiteral("customFieldSlot_") + id);
    auto* column = flushLayout<QVBoxLayout>(s.box, 4);
    if (s.kind == CustomInputKind::EmptySlot) {
        s.box->setMinimumHeight(1);
        return s;
    }
    QString label = field.fieldName;
    if (m_config.requiredMark && field.isRequired)
        label += QStringLiteral(" *");
    auto* title = new QLabel(label, s.box);
    title->setObjectName(QStringLiteral("customFieldLabel_") + id);
    column->addWidget(title);

    const QString current = m_texts.value(id);
    switch (s.kind) {
    case CustomInputKind::Text:
    case CustomInputKind::Number: {
        auto* edit = new QLineEdit(current, s.box);
        if (s.kind == CustomInputKind::Number)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(edit, &QLineEdit::textChanged, this,
                [this, id](const QString& t) { onTyped(id, t); });
        s.input = edit;
        break;
    }
    case CustomInputKind::TextArea: {
        auto* edit = new MultiLineInput(current, s.box);
        const int line = edit->fontMetrics().lineSpacing();
        edit->setFixedHeight(line * 3 + 2 * int(edit->document()->documentMargin()) +
                             2 * edit->frameWidth() + 4);
        edit->setTabChangesFocus(true);
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, id, edit] { onTyped(id, edit->toPlainText()); });
        s.input = edit;
        break;
    }
    case CustomInputKind::DatePicker: {
        auto* edit = new QLineEdit(current, s.box);
        edit->setReadOnly(true);
        auto* pick = new QPushButton(QStringLiteral("…"), s.box);
        pick->setObjectName(QStringLiteral("customFieldPick_") + id);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(pick);
        column->addLayout(row);
        connect(pick, &QPushButton::clicked, this, [this, id, edit] {
            guardedSilent([&] {
                const QDate shown = parseDay(m_texts.value(id));
                const QDate initial = shown.isValid() ? shown : appClock().now().date();
                const auto picked =
                    dateTimePicker().pickDate(initial, m_config.firstDate, m_config.lastDate);
                if (picked)
                    edit->setText(formatDay(*picked));
            });
        });
        connect(edit, &QLineEdit::textChanged, this,
                [this, id](const QString& t) { onTyped(id, t); });
        s.input = edit;
        break;
    }
    case CustomInputKind::Dropdown: {
        auto* combo = new QComboBox(s.box);
        connect(combo, &QComboBox::activated, this, [this, id, combo](int index) {
            if (m_refreshing || index < 0)
                return;
            if (const Slot* slot = slotFor(id))
                onChosen(slot->field, combo->itemText(index));
        });
        s.input = combo;
        s.combo = combo;
        s.hint = new QLabel(QStringLiteral("Önce bağlı alanı seçin"), s.box);
        s.hint->setObjectName(QStringLiteral("customFieldHint_") + id);
        s.hint->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(material::kGrey))));
        keepPlaceWhenHidden(s.hint);
        s.hint->hide();
        break;
    }
    case CustomInputKind::EmptySlot:
    case CustomInputKind::Nothing:
        break;
    }
    if (s.kind != CustomInputKind::DatePicker)
        column->addWidget(s.input);
    s.input->setObjectName(QStringLiteral("customField_") + id);
    if (s.hint)
        column->addWidget(s.hint);
    if (m_config.requiredText && field.isRequired) {
        s.error =
            makeErrorLabel(s.box, *m_config.requiredText, QStringLiteral("customFieldError_") + id);
        column->addWidget(s.error);
    }
    column->addStretch(1);
    return s;
}

CustomFormFields::Slot* CustomFormFields::slotFor(const QString& id) {
    for (auto& s : m_slots)
        if (s.field.id == id)
            return &s;
    return nullptr;
}

const CustomFormFields::Slot* CustomFormFields::slotFor(const QString& id) const {
    for (const auto& s : m_slots)
        if (s.field.id == id)
            return &s;
    return nullptr;
}

bool CustomFormFields::hasInput(const QString& id) const {
    const Slot* s = slotFor(id);
    return s && takesInput(s->kind);
}

QString CustomFormFields::text(const QString& id) const {
    return m_texts.value(id);
}

QWidget* CustomFormFields::inputWidget(const QString& id) const {
    const Slot* s = slotFor(id);
    return s ? s->input : nullptr;
}

void CustomFormFields::setText(const QString& id, const QString& text) {
    m_texts.insert(id, text);
    Slot* s = slotFor(id);
    if (s && s->input) {
        m_refreshing = true;
        if (auto* edit = qobject_cast<QLineEdit*>(s->input))
            edit->setText(text);
        else if (auto* area = qobject_cast<QPlainTextEdit*>(s->input))
            area->setPlainText(text);
        m_refreshing = false;
    }
    refreshDropdowns();
    emit textsChanged();
}

std::optional<QString> CustomFormFields::parentText(const FormFieldDefinition& field) const {
    if (!hasParent(field))
        return QString();
    const QString parentId = *field.dependsOnFieldId;
    if (hasInput(parentId))
        return m_texts.value(parentId);
    switch (m_config.missingParent) {
    case CustomFieldsConfig::MissingParent::EmptyText:
        return QString();
    case CustomFieldsConfig::MissingParent::StoredValue:
        return m_stored.text(parentId);
    case CustomFieldsConfig::MissingParent::Disabled:
        return std::nullopt;
    }
    return QString();
}

QStringList CustomFormFields::currentOptions(const QString& id) const {
    const Slot* s = slotFor(id);
    if (!s)
        return {};
    if (isStaff(*s))
        return m_staffNames;
    const auto parent = parentText(s->field);
    return parent ? dropdownOptionsFor(s->field, *parent) : QStringList{};
}

void CustomFormFields::refreshDropdowns() {
    for (auto& s : m_slots)
        if (s.combo)
            refreshDropdown(s);
}

void CustomFormFields::refreshDropdown(Slot& s) {
    const bool staff = isStaff(s);
    const auto parent = staff ? std::optional<QString>() : parentText(s.field);
    const QStringList options = staff    ? m_staffNames
                                : parent ? dropdownOptionsFor(s.field, *parent)
                                         : QStringList{};
    const QString current = m_texts.value(s.field.id);
    m_refreshing = true;
    QStringList shown;
    for (int i = 0; i < s.combo->count(); ++i)
        shown << s.combo->itemText(i);
    if (shown != options) {
        s.combo->clear();
        s.combo->addItems(options);
    }
    // The stored text stays as it is when it is not among the options; only the shown choice
    // is left empty.
    s.combo->setCurrentIndex(current.isEmpty() ? -1 : int(options.indexOf(current)));
    const bool enabled = staff || !hasParent(s.field) || (parent && !parent->isEmpty());
    s.combo->setEnabled(enabled);
    s.hint->setVisible(!enabled);
    m_refreshing = false;
}

void CustomFormFields::onChosen(const FormFieldDefinition& field, const QString& option) {
    m_texts.insert(field.id, option);
    hideError(field.id);
    const Slot* chosen = slotFor(field.id);
    const bool staff = chosen && isStaff(*chosen);
    if (!staff && (!m_config.clearOnlyWhenNoParent || !hasParent(field))) {
        for (const auto& s : m_slots) {
            if (!hasParent(s.field) || *s.field.dependsOnFieldId != field.id || !takesInput(s.kind))
                continue;
            const QString text = m_texts.value(s.field.id);
            if (!text.isEmpty() && !s.field.dependentOptionsFor(option).contains(text))
                setText(s.field.id, QString());
        }
    }
    refreshDropdowns();
    emit textsChanged();
}

bool CustomFormFields::fails(const Slot& s) const {
    if (!m_config.requiredText || !s.field.isRequired || !takesInput(s.kind) || isStaff(s))
        return false;
    if (s.combo && m_config.dropdownCheck == CustomFieldsConfig::DropdownCheck::NothingShown)
        return s.combo->currentIndex() < 0;
    return m_texts.value(s.field.id).isEmpty();
}

bool CustomFormFields::validate() {
    bool ok = true;
    for (const auto& s : m_slots) {
        const bool failed = fails(s);
        if (s.error)
            s.error->setVisible(failed);
        ok = ok && !failed;
    }
    return ok;
}

void CustomFormFields::onTyped(const QString& id, const QString& text) {
    m_texts.insert(id, text);
    // A refresh setting the texts itself is no edit of the user's.
    if (m_refreshing)
        return;
    hideError(id);
    refreshDropdowns();
    emit textsChanged();
}

void CustomFormFields::hideError(const QString& id) {
    if (const Slot* s = slotFor(id); s && s->error)
        s->error->hide();
}

QWidget* CustomFormFields::firstErrorInput() const {
    for (const auto& s : m_slots)
        if (s.error && !s.error->isHidden())
            return s.input;
    return nullptr;
}

void CustomFormFields::clearErrors() {
    for (const auto& s : m_slots)
        if (s.error)
            s.error->hide();
}

void CustomFormFields::clearTexts() {
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it)
        it.value().clear();
    m_refreshing = true;
    for (const auto& s : m_slots) {
        if (auto* edit = qobject_cast<QLineEdit*>(s.input))
            edit->clear();
        else if (auto* area = qobject_cast<QPlainTextEdit*>(s.input))
            area->clear();
    }
    m_refreshing = false;
    refreshDropdowns();
    emit textsChanged();
}

void CustomFormFields::writeTo(JsonMap& map) const {
    for (const auto& s : m_slots)
        map.setText(s.field.id, takesInput(s.kind) ? m_texts.value(s.field.id) : QString());
}

int CustomFormFields::slotWidthFor(int width) const {
    const int columns = std::max(1, m_config.columns);
    return std::max(80, (width - m_config.slotSpacing * (columns - 1)) / columns);
}

void CustomFormFields::applySlotWidths() {
    if (m_config.mode != CustomFieldsConfig::Mode::AddForm)
        return;
    const int slotWidth = slotWidthFor(width());
    for (const auto& s : m_slots)
        if (s.box)
            s.box->setFixedWidth(slotWidth);
    updateGeometry();
}

bool CustomFormFields::hasHeightForWidth() const {
    return m_config.mode == CustomFieldsConfig::Mode::AddForm || QWidget::hasHeightForWidth();
}

int CustomFormFields::heightForWidth(int width) const {
    if (m_config.mode != CustomFieldsConfig::Mode::AddForm)
        return QWidget::heightForWidth(width);
    const int slotWidth = slotWidthFor(width);
    int height = 0;
    int line = 0;
    int inLine = 0;
    for (const auto& s : m_slots) {
        if (!s.box || s.box->isHidden())
            continue;
        int h = s.box->sizeHint().height();
        if (s.box->hasHeightForWidth())
            h = std::max(h, s.box->heightForWidth(slotWidth));
        h = std::max(h, s.box->minimumHeight());
        line = std::max(line, h);
        if (++inLine == std::max(1, m_config.columns)) {
            height += (height > 0 ? m_config.slotSpacing : 0) + line;
            line = 0;
            inLine = 0;
        }
    }
    if (inLine > 0)
        height += (height > 0 ? m_config.slotSpacing : 0) + line;
    return height;
}

QSize CustomFormFields::sizeHint() const {
    if (m_config.mode != CustomFieldsConfig::Mode::AddForm)
        return QWidget::sizeHint();
    const int w = width() > 0 ? width() : 480;
    return QSize(w, heightForWidth(w));
}

QSize CustomFormFields::minimumSizeHint() const {
    if (m_config.mode != CustomFieldsConfig::Mode::AddForm)
        return QWidget::minimumSizeHint();
    const int columns = std::max(1, m_config.columns);
    return QSize(columns * 80 + (columns - 1) * m_config.slotSpacing, 0);
}

void CustomFormFields::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        applySlotWidths();
}

} // namespace selvano
