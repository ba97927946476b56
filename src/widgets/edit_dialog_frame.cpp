#include "widgets/edit_dialog_frame.h"

#include "utils/app_utils.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/multi_line_input.h"
#include "widgets/page_action.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvano {

EditDialogConfig EditDialogConfig::record(const QString& objectName, const QString& title,
                                          const QString& recordName) {
    EditDialogConfig c;
    c.objectName = objectName;
    c.title = title;
    c.bodySpacing = 12;
    c.labelSpacing = 4;
    if (!recordName.isEmpty()) {
        c.failurePrefix = recordName + QStringLiteral(" güncellenemedi: ");
        c.savedMessage = recordName + QStringLiteral(" güncellendi");
    }
    return c;
}

EditDialogFrame::EditDialogFrame(EditDialogConfig config, QWidget* parent)
    : QDialog(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.title);
    setModal(true);
    setFixedWidth(m_config.width);

    auto* outer = new QVBoxLayout(this);
    m_heading = makeDialogTitle(this, m_config.title, QStringLiteral("editDialogTitle"),
                                m_config.titlePointSize);
    outer->addWidget(m_heading);

    // Taller than the window: the inputs scroll, the buttons stay.
    const ScrollColumn body = makeScrollColumn(this, QStringLiteral("editDialogScroll"), {},
                                               m_config.bodyMargins, m_config.bodySpacing);
    m_scroll = body.scroll;
    m_body = body.content;
    m_column = body.column;
    outer->addWidget(body.scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(m_config.cancelText, this);
    m_cancel->setObjectName(QStringLiteral("editCancelButton"));
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(m_config.saveText, this);
    m_save->setObjectName(QStringLiteral("editSaveButton"));
    m_save->setDefault(true);
    styleFilledButton(m_save, m_config.saveColor, Qt::white, true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

QWidget* EditDialogFrame::addInput(const QString& label, QWidget* input) {
    auto* slot = new QVBoxLayout;
    slot->setSpacing(m_config.labelSpacing);
    slot->addWidget(new QLabel(label, m_body));
    input->setParent(m_body);
    slot->addWidget(input);
    m_column->addLayout(slot);
    return input;
}

QLineEdit* EditDialogFrame::addLine(const QString& label, const QString& objectName,
                                    const QString& text) {
    auto* edit = new QLineEdit(text, m_body);
    edit->setObjectName(objectName);
    addInput(label, edit);
    return edit;
}

DateButton* EditDialogFrame::addDate(const QString& label, QDateTime& day,
                                     DateButtonConfig config) {
    if (config.objectName == DateButtonConfig().objectName)
        config.objectName = QStringLiteral("editDateButton");
    auto* button = new DateButton(config, m_body);
    button->setDate(day.toLocalTime().date());
    connect(button, &DateButton::datePicked, this,
            [&day](const QDate& picked) { day = QDateTime(picked, QTime(0, 0)); });
    addInput(label, button);
    return button;
}

DateButton* EditDialogFrame::addDate(const QString& label, std::optional<QDateTime>& day,
                                     DateButtonConfig config) {
    if (config.objectName == DateButtonConfig().objectName)
        config.objectName = QStringLiteral("editDateButton");
    auto* button = new DateButton(config, m_body);
    button->setDate(day ? std::optional<QDate>(day->toLocalTime().date()) : std::nullopt);
    connect(button, &DateButton::datePicked, this,
            [&day](const QDate& picked) { day = QDateTime(picked, QTime(0, 0)); });
    addInput(label, button);
    return button;
}

QComboBox* EditDialogFrame::addCombo(const QString& label, const QString& objectName) {
    auto* combo = new QComboBox(m_body);
    combo->setObjectName(objectName);
    addInput(label, combo);
    return combo;
}

QComboBox* EditDialogFrame::addChoice(const QString& label, const QString& objectName,
                                      const QStringList& items, const QString& stored) {
    QComboBox* combo = addCombo(label, objectName);
    combo->addItems(items);
    combo->setCurrentIndex(stored.trimmed().isEmpty() ? -1 : int(items.indexOf(stored)));
    return combo;
}

QPlainTextEdit* EditDialogFrame::addText(const QString& label, const QString& objectName,
                                         const QString& text, int lines) {
    auto* edit = new MultiLineInput(text, m_body);
    edit->setObjectName(objectName);
    setTextLines(edit, lines);
    addInput(label, edit);
    return edit;
}

QLineEdit* EditDialogFrame::addAmount(const QString& label, const QString& objectName,
                                      const QString& text, const QString& what, bool emptyAllowed) {
    QLineEdit* edit = addLine(label, objectName, text);
    installAmountInput(edit);
    addAmountCheck(edit, what, emptyAllowed);
    return edit;
}

QLineEdit* EditDialogFrame::addQuantity(const QString& label, const QString& objectName,
                                        const QString& text, const QString& what, bool emptyAllowed,
                                        const NumberRule& rule) {
    QLineEdit* edit = addLine(label, objectName, text);
    installQuantityInput(edit);
    addAmountCheck(edit, what, emptyAllowed, rule);
    return edit;
}

QLineEdit* EditDialogFrame::addExtraAmount(const QString& label, const QString& objectName,
                                           const JsonMap& stored, const QString& key) {
    QLineEdit* edit = addAmount(label, objectName, presetAmountText(stored.text(key)), label);
    m_extraAmounts.append({edit, key, label});
    return edit;
}

void EditDialogFrame::writeExtraAmounts(JsonMap& extra) const {
    for (const ExtraAmount& amount : m_extraAmounts)
        extra.setText(amount.key, storedAmountText(amount.input->text(), amount.what));
}

CustomFormFields* EditDialogFrame::addCustomFields(CustomFieldsConfig fieldsConfig,
                                                   const JsonMap& stored,
                                                   const QList<FormFieldDefinition>& fields) {
    auto* custom = new CustomFormFields(std::move(fieldsConfig), m_body);
    custom->setObjectName(QStringLiteral("editCustomFields"));
    custom->setStoredValues(stored);
    custom->setFields(fields);
    if (m_config.customFieldsTop > 0)
        custom->setContentsMargins(0, m_config.customFieldsTop, 0, 0);
    if (m_config.hideEmptyCustomFields)
        custom->setVisible(!custom->shownFields().isEmpty());
    m_column->addWidget(custom);
    return custom;
}

void EditDialogFrame::finishInputs() {
    m_column->addStretch(1);
    fitHeight();
}

void EditDialogFrame::fitHeight() {
    // The dialog's own hint (its border, margins, spacing, the heading at this width and the
    // buttons), with the inputs at their full height: a scroll area's hint stops at a few
    // lines of text.
    const int wanted = sizeHint().height() - m_scroll->sizeHint().height() +
                       m_body->sizeHint().height() + 2 * m_scroll->frameWidth();
    const QWidget* below = parentWidget() ? parentWidget()->window() : nullptr;
    resize(m_config.width,
           below ? std::min(wanted, int(below->height() * m_config.maxHeightFraction)) : wanted);
}

QLabel* EditDialogFrame::addErrorLine(QLineEdit* input) {
    const QString name = input->objectName() + QStringLiteral("Error");
    if (auto* existing = m_body->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly))
        return existing;
    QLabel* error = makeErrorLabel(m_body, QString(), name);
    // Under its input, in the caption's and input's slot.
    for (int i = 0; i < m_column->count(); ++i) {
        auto* slot = qobject_cast<QVBoxLayout*>(m_column->itemAt(i)->layout());
        if (slot && slot->indexOf(input) >= 0) {
            slot->insertWidget(slot->indexOf(input) + 1, error);
            break;
        }
    }
    hideErrorOnEdit(input, error);
    return error;
}

void EditDialogFrame::addAmountCheck(QLineEdit* input, const QString& what, bool emptyAllowed,
                                     const NumberRule& rule) {
    m_amounts.append({input, what, emptyAllowed, rule, addErrorLine(input)});
}

void EditDialogFrame::addRequiredCheck(QLineEdit* input, const QString& what) {
    m_required.append({input, what, input->text().isEmpty(), addErrorLine(input)});
}

bool EditDialogFrame::requiredFilled() {
    for (const RequiredCheck& required : std::as_const(m_required)) {
        if (!required.input->text().isEmpty() || required.openedEmpty)
            continue;
        required.error->setText(QStringLiteral("Zorunlu alan"));
        required.error->show();
        fitHeight();
        showMessage(this, required.what + QStringLiteral(" boş bırakılamaz"),
                    QColor(material::kRed));
        revealAndFocus(required.input);
        return false;
    }
    return true;
}

bool EditDialogFrame::amountsRead() {
    for (const AmountCheck& amount : std::as_const(m_amounts)) {
        const TypedNumber typed = readTypedNumber(amount.input->text(), amount.rule);
        if (typed.ok() || (amount.emptyAllowed && typed.problem == NumberProblem::Empty))
            continue;
        // Never stored under the saved message: the reports could not read it.
        const QString why = numberProblemText(amount.what, amount.rule, typed.problem);
        amount.error->setText(why);
        amount.error->show();
        fitHeight(); // the reason's line, without a scroll bar where there was none
        showMessage(this, why, QColor(material::kRed));
        revealAndFocus(amount.input);
        amount.input->selectAll();
        return false;
    }
    return true;
}

void EditDialogFrame::showEvent(QShowEvent* event) {
    // The buttons are made before the inputs: Tab would start at "İptal".
    chainTabOrder({m_body, m_cancel, m_save});
    QDialog::showEvent(event);
}

void EditDialogFrame::save() {
    bool checked = false;
    if (!m_save->isEnabled() || !requiredFilled() || !amountsRead() ||
        !guardedOk(this, m_config.failurePrefix, [&] { checked = check(); }) || !checked)
        return;
    if (!guardedSave(this, m_save, m_config.failurePrefix, [this] { store(); }))
        return;
    if (!m_config.savedMessage.isEmpty())
        showMessage(parentWidget() ? parentWidget() : this, m_config.savedMessage,
                    m_config.savedColor);
    emit saved();
    accept();
}

} // namespace selvano
