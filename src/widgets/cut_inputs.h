#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace selvano {

// Stored texts put into inputs (a QLineEdit or a QPlainTextEdit): whole up to kInputTextLimit
// characters, else their beginning (a megabyte would take the window minutes to lay out, and a
// line edit keeps 32,767 characters at most). An input still holding the beginning it was
// given counts as unchanged, so a save leaves that stored text whole.
class CutInputs {
public:
    void fill(QWidget* input, const QString& stored);
    // What the input holds now, or none while it still holds the beginning fill gave it.
    std::optional<QString> typed(const QWidget* input) const;
    // The note for the inputs shown cut, each named with its stored length; empty when none is.
    QString note(const QList<std::pair<const QWidget*, QString>>& names) const;

private:
    struct Cut {
        QString held; // the input's text right after fill (an input may change a character)
        qsizetype storedLength = 0;
    };
    QHash<const QWidget*, Cut> m_cut;
};

} // namespace selvano
