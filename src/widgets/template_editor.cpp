#include "widgets/template_editor.h"

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/chip.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace selvano {

TemplateEditor::TemplateEditor(TemplateEditorConfig config, QWidget* parent)
    : QFrame(parent), m_config(std::move(config)) {
    setObjectName(QStringLiteral("templateEditor"));
    if (m_config.tint.isValid()) {
        setStyleSheet(QStringLiteral("QFrame#templateEditor { background: %1; border-radius: "
                                     "12px; }")
                          .arg(cssColor(m_config.tint)));
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    if (!m_config.title.isEmpty()) {
        auto* title = new QLabel(m_config.title, this);
        title->setObjectName(QStringLiteral("templateEditorTitle"));
        QFont f = title->font();
        f.setPointSize(14);
        f.setBold(true);
        title->setFont(f);
        column->addWidget(title);
    }

    for (int s = 0; s < m_config.entries.size(); ++s) {
        const auto& slot = m_config.entries[s];
        if (!slot.chipsCaption.isEmpty())
            column->addWidget(new QLabel(slot.chipsCaption, this));
        auto* chipBox = new QWidget(this);
        auto* flow = new FlowLayout(chipBox, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        const QString base =
            slot.objectName.isEmpty() ? QStringLiteral("templateInput%1").arg(s) : slot.objectName;
        for (int c = 0; c < m_config.chips.size(); ++c) {
            const QString token = m_config.chips[c];
            auto* chip = new Chip(token, Chip::Kind::Action, chipBox,
                                  base + QStringLiteral("_chip_%1").arg(c));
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
            column->addWidget(new QLabel(slot.label, this));
        auto* input = new QPlainTextEdit(this);
        input->setObjectName(base);
        input->setPlaceholderText(slot.hint);
        input->setTabChangesFocus(true);
        const QFontMetrics metrics(input->font());
        const int frame = 2 * input->frameWidth() + int(2 * input->document()->documentMargin());
        input->setFixedHeight(metrics.lineSpacing() * std::max(1, slot.lines) + frame + 4);
        input->installEventFilter(this);
        column->addWidget(input);
        m_inputs.append(input);
        m_caretPlaced.append(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(m_config.saveText, this);
    m_save->setObjectName(QStringLiteral("templateSaveButton"));
    if (m_config.saveColor.isValid())
        m_save->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; "
                           "padding: 8px 20px; }")
                .arg(cssColor(m_config.saveColor)));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_save);
    column->addLayout(buttons);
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
        if (!m_caretPlaced.value(slot))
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

void TemplateEditor::save() {
    QPointer<TemplateEditor> alive(this);
    const QStringList current = texts();
    try {
        if (m_config.save)
            m_config.save(current);
    } catch (...) {
        // The store has logged its failure; the inputs keep what was typed.
        logLine(QStringLiteral("Error saving templates: ") + currentErrorText());
        return;
    }
    if (!alive)
        return;
    showMessage(this, m_config.savedMessage);
    emit saved();
}

} // namespace selvano
