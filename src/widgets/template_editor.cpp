#include "widgets/template_editor.h"

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/chip.h"
#include "widgets/dialog_opening.h"
#include "widgets/disabled_while_running.h"
#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/multi_line_input.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

QLabel* boldLabel(const QString& text, int pt, const QColor& color, QWidget* parent,
                  const QString& objectName) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setPointSize(pt);
    f.setBold(true);
    label->setFont(f);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
    return label;
}

} // namespace

TemplateEditor::TemplateEditor(TemplateEditorConfig config, QWidget* parent)
    : QFrame(parent), m_config(std::move(config)) {
    setObjectName(QStringLiteral("templateEditor"));
    if (m_config.tint.isValid()) {
        setStyleSheet(QStringLiteral("QFrame#templateEditor { background: %1; border-radius: "
                                     "12px; }")
                          .arg(cssColor(m_config.tint)));
    }
    const bool dialog = m_config.form == TemplateEditorConfig::Form::Dialog;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dialog ? QMargins() : QMargins(16, 16, 16, 16));
    column->setSpacing(dialog ? 0 : 8);

    if (dialog) {
        const DialogHeader header = makeDialogHeader(this, QStringLiteral("templateEditorHeader"),
                                                     QStringLiteral("templateEditorTitle"),
                                                     m_config.title, m_config.titleColor);
        QToolButton* close = makeHeaderButton(
            header.frame, QStringLiteral("templateEditorCloseButton"), QStringLiteral("close"));
        connect(close, &QToolButton::clicked, this, [this] { emit closeRequested(); });
        header.row->addWidget(close);
        column->addWidget(header.frame);

        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("templateEditorBody"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* body = new QWidget(scroll);
        auto* slotColumn = new QVBoxLayout(body);
        slotColumn->setContentsMargins(24, 16, 24, 16);
        slotColumn->setSpacing(m_config.slotSpacing);
        for (int s = 0; s < m_config.entries.size(); ++s)
            slotColumn->addWidget(buildSlot(s, body));
        slotColumn->addStretch(1);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);

        auto* footer = new QFrame(this);
        footer->setObjectName(QStringLiteral("templateEditorFooter"));
        footer->setStyleSheet(QStringLiteral("QFrame#templateEditorFooter { border-top: 1px "
                                             "solid %1; }")
                                  .arg(cssColor(QColor(scheme::kOutlineVariant))));
        auto* buttons = new QHBoxLayout(footer);
        buttons->setContentsMargins(24, 12, 24, 16);
        buttons->setSpacing(12);
        buttons->addStretch();
        auto* cancel = new QPushButton(m_config.cancelText, footer);
        cancel->setObjectName(QStringLiteral("templateCancelButton"));
        cancel->setFlat(true);
        connect(cancel, &QPushButton::clicked, this, [this] { emit closeRequested(); });
        buttons->addWidget(cancel);
        buttons->addWidget(buildSaveButton(footer));
        column->addWidget(footer);
        return;
    }

    if (!m_config.title.isEmpty())
        column->addWidget(boldLabel(m_config.title, 14, m_config.titleColor, this,
                                    QStringLiteral("templateEditorTitle")));
    auto* slotColumn = new QVBoxLayout;
    slotColumn->setContentsMargins(0, 0, 0, 0);
    slotColumn->setSpacing(m_config.slotSpacing);
    for (int s = 0; s < m_config.entries.size(); ++s)
        slotColumn->addWidget(buildSlot(s, this));
    column->addLayout(slotColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buildSaveButton(this));
    column->addLayout(buttons);
}

QWidget* TemplateEditor::buildSlot(int s, QWidget* parent) {
    const auto& slot = m_config.entries[s];
    const bool section = slot.color.isValid() || !slot.title.isEmpty();
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("templateSection_%1").arg(s));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(section ? QMargins(16, 16, 16, 16) : QMargins());
    column->setSpacing(8);
    if (slot.color.isValid()) {
        QColor tint = slot.color;
        tint.setAlphaF(0.08);
        QColor border = slot.color;
        border.setAlphaF(0.3);
        box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                                          "border-radius: 12px; }")
                               .arg(box->objectName(), cssColor(tint), cssColor(border)));
    }
    if (!slot.title.isEmpty())
        column->addWidget(boldLabel(slot.title, 14, slot.color, box,
                                    QStringLiteral("templateSectionTitle_%1").arg(s)));
    if (!slot.chipsCaption.isEmpty())
        column->addWidget(new QLabel(slot.chipsCaption, box));
    auto* chipBox = new QWidget(box);
    auto* flow = new FlowLayout(chipBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString base =
        slot.objectName.isEmpty() ? QStringLiteral("templateInput%1").arg(s) : slot.objectName;
    for (int c = 0; c < m_config.chips.size(); ++c) {
        const QString token = m_config.chips[c];
        auto* chip =
            new Chip(token, Chip::Kind::Action, chipBox, base + QStringLiteral("_chip_%1").arg(c));
        if (m_config.chipColor.isValid() || m_config.chipPt > 0) {
            QString css = QStringLiteral("QPushButton { border-radius: 8px; padding: 0 12px; ");
            if (m_config.chipColor.isValid())
                css += QStringLiteral("background: %1; border: 1px solid %1; ")
                           .arg(cssColor(m_config.chipColor));
            if (m_config.chipTextColor.isValid())
                css += QStringLiteral("color: %1; ").arg(cssColor(m_config.chipTextColor));
            if (m_config.chipPt > 0)
                css += QStringLiteral("font-size: %1pt; ").arg(m_config.chipPt);
            chip->setStyleSheet(css + QStringLiteral("}"));
        }
        connect(chip, &QPushButton::clicked, this, [this, s, token] { insertToken(s, token); });
        flow->addWidget(chip);
    }
    column->addWidget(chipBox);

    if (!slot.label.isEmpty())
        column->addWidget(new QLabel(slot.label, box));
    auto* input = new MultiLineInput(box);
    input->setObjectName(base);
    input->setPlaceholderText(slot.hint);
    input->setTabChangesFocus(true);
    if (section)
        input->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    const QFontMetrics metrics(input->font());
    const int frame = 2 * input->frameWidth() + int(2 * input->document()->documentMargin());
    input->setFixedHeight(metrics.lineSpacing() * std::max(1, slot.lines) + frame + 4);
    input->installEventFilter(this);
    column->addWidget(input);
    m_inputs.append(input);
    m_caretPlaced.append(false);
    return box;
}

QPushButton* TemplateEditor::buildSaveButton(QWidget* parent) {
    m_save = new QPushButton(m_config.saveText, parent);
    m_save->setObjectName(QStringLiteral("templateSaveButton"));
    if (m_config.saveMinSize.isValid())
        m_save->setMinimumSize(m_config.saveMinSize);
    if (!m_config.saveIconName.isEmpty())
        setMaterialIcon(m_save, m_config.saveIconName,
                        m_config.saveColor.isValid() ? QColor(Qt::white) : QColor(scheme::kPrimary),
                        18);
    if (m_config.saveColor.isValid())
        m_save->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; "
                           "padding: 8px 20px; }")
                .arg(cssColor(m_config.saveColor)));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    return m_save;
}

QDialog* TemplateEditor::openDialog(TemplateEditorConfig config, const QStringList& texts,
                                    QWidget* over) {
    config.form = TemplateEditorConfig::Form::Dialog;
    auto* dialog = new QDialog(over);
    dialog->setObjectName(QStringLiteral("templateEditorDialog"));
    dialog->setWindowTitle(config.title);
    const QWidget* window = over ? over->window() : nullptr;
    const int height = window ? int(window->height() * config.dialogHeightFraction) : 600;
    dialog->resize(config.dialogWidth, std::max(300, height));
    auto* column = flushLayout<QVBoxLayout>(dialog);
    const bool closeOnSave = config.closeOnSave;
    auto* editor = new TemplateEditor(std::move(config), dialog);
    editor->setTexts(texts);
    column->addWidget(editor);
    connect(editor, &TemplateEditor::closeRequested, dialog, &QDialog::reject);
    if (closeOnSave)
        connect(editor, &TemplateEditor::saved, dialog, &QDialog::accept);
    return openWindowModal(dialog);
}

void TemplateEditor::setTexts(const QStringList& texts) {
    for (int s = 0; s < m_inputs.size(); ++s)
        m_inputs[s]->setPlainText(texts.value(s));
}

QStringList TemplateEditor::texts() const {
    QStringList out;
    for (auto* input : m_inputs)
        out << input->toPlainText();
    return out;
}

void TemplateEditor::insertToken(int slot, const QString& token) {
    QPlainTextEdit* input = m_inputs.value(slot);
    if (!input)
        return;
    QTextCursor cursor = input->textCursor();
    switch (m_config.chipInsert) {
    case TemplateEditorConfig::ChipInsert::Append:
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(token);
        break;
    case TemplateEditorConfig::ChipInsert::AtCaret:
        // A selection is a placed caret too, however it was made.
        if (!m_caretPlaced.value(slot) && !cursor.hasSelection())
            cursor.movePosition(QTextCursor::End);
        cursor.insertText(token); // replaces the selection, caret after the token
        break;
    case TemplateEditorConfig::ChipInsert::AtSelectionStart: {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        QTextCursor at(input->document());
        at.setPosition(start);
        at.insertText(token);
        cursor.setPosition(start + int(token.size()));
        cursor.setPosition(end + int(token.size()), QTextCursor::KeepAnchor);
        break;
    }
    }
    input->setTextCursor(cursor);
    input->setFocus();
}

bool TemplateEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        const int slot = int(m_inputs.indexOf(static_cast<QPlainTextEdit*>(watched)));
        if (slot >= 0)
            m_caretPlaced[slot] = true;
    }
    return QFrame::eventFilter(watched, event);
}

void TemplateEditor::setSaveAllowed(bool allowed, const QString& reason) {
    m_saveAllowed = allowed;
    m_save->setToolTip(allowed ? QString() : reason);
    updateSaveButton();
}

void TemplateEditor::updateSaveButton() {
    m_save->setEnabled(m_saveAllowed && !m_saving);
}

void TemplateEditor::save() {
    if (!m_saveAllowed || m_saving)
        return;
    QPointer<TemplateEditor> alive(this);
    const QStringList current = texts();
    bool failed = true;
    QString error;
    m_saving = true;
    {
        // A save pressed from the keyboard keeps the focus on its button.
        const DisabledWhileRunning running(m_save);
        try {
            if (m_config.save)
                m_config.save(current);
            failed = false;
        } catch (const std::exception& e) {
            error = errorText(e);
        } catch (...) {
            error = currentErrorText();
        }
        if (alive)
            m_saving = false;
    }
    if (alive)
        updateSaveButton();
    if (failed) {
        // The inputs keep what was typed.
        logLine(QStringLiteral("Error saving templates: ") + error);
        if (alive && m_config.failurePrefix)
            showMessage(this, *m_config.failurePrefix + error, QColor(material::kRed));
        return;
    }
    if (!alive)
        return;
    showMessage(this, m_config.savedMessage);
    emit saved();
}

} // namespace selvano
