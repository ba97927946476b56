/*
 * Remembers whether the user ever placed a caret, by focus or click, so a chip's text goes where
 * they were typing or, before that, at the end.
 */
#include "screens/pages/campaign/message_input.h"

#include <QTextCursor>
#include <QTextDocument>

namespace selvano {

MessageInput::MessageInput(QWidget* parent) : MultiLineInput(parent) {
    setTabChangesFocus(true);
}

void MessageInput::insertAtCaret(const QString& text) {
    QTextCursor cursor = textCursor();
    // setPosition without KeepAnchor collapses the selection onto its start, so selected text
    // stays and the insert lands before it.
    if (m_caretPlaced)
        cursor.setPosition(cursor.selectionStart());
    else
        cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    setTextCursor(cursor);
    m_caretPlaced = true;
    setFocus();
}

void MessageInput::focusInEvent(QFocusEvent* event) {
    m_caretPlaced = true;
    MultiLineInput::focusInEvent(event);
}

void MessageInput::mousePressEvent(QMouseEvent* event) {
    m_caretPlaced = true;
    MultiLineInput::mousePressEvent(event);
}

} // namespace selvano
