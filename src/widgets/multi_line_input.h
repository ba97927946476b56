#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace selvano {

// The program's multi-line input: every multi-line input of the pages, dialogs and the kit is
// one. What a paste (Ctrl+V, Shift+Insert, the context menu), a middle-click paste of the
// selection or a drop brings goes in as its plain text, and nothing goes in when it holds
// none. Qt 6.4's own insertion reads the first of the data's formats without asking whether
// there is one, and clipboard data without any (the program copied from was closed, or
// answered too late; a bare QMimeData) ended the program at the paste.
class MultiLineInput : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineInput(QWidget* parent = nullptr);
    explicit MultiLineInput(const QString& text, QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace selvano
