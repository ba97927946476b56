#include "widgets/multi_line_input.h"

#include <QMimeData>
#include <QTextCursor>

namespace selvano {

MultiLineInput::MultiLineInput(QWidget* parent) : QPlainTextEdit(parent) {}

MultiLineInput::MultiLineInput(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent) {}

void MultiLineInput::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    // text() asks for the plain text only; data without it (no formats at all, a picture, a
    // kind of its own) gives none.
    const QString text = source->text();
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace selvano
