#pragma once

#include "widgets/multi_line_input.h"

namespace selvano {

// The campaign message: a plain text input into which a variable chip puts its variable.
class MessageInput : public MultiLineInput {
    Q_OBJECT

public:
    explicit MessageInput(QWidget* parent = nullptr);

    // Puts text where the current selection begins (the caret when nothing is selected),
    // keeping a selected range, or at the end while the input never had a caret (never
    // focused or clicked). The caret then stands right after text, nothing selected, and the
    // input has the focus, so typing goes on there.
    void insertAtCaret(const QString& text);

    bool caretPlaced() const { return m_caretPlaced; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_caretPlaced = false;
};

} // namespace selvano
