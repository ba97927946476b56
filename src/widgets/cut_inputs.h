#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class QLabel;
class QWidget;

namespace selvano {

// Stored texts put into inputs (a QLineEdit or a QPlainTextEdit): whole up to kInputTextLimit
// characters, else their beginning (a megabyte would take the window minutes to lay out, and a
// line edit keeps 32,767 characters at most). An input shown cut takes no change in part,
// since the part it does not show would be lost: it is read-only, and a key that would change
// it says why on the message bar. With its whole text selected, what is typed, pasted or
// deleted replaces the stored text whole, and from then on it is an ordinary input. An input
// still holding the beginning it was given counts as unchanged, so a save leaves that stored
// text whole.
class CutInputs : public QObject {
    Q_OBJECT

public:
    explicit CutInputs(QObject* parent = nullptr);

    void fill(QWidget* input, const QString& stored);
    // What the input holds now, or none while it still holds the beginning fill gave it.
    std::optional<QString> typed(const QWidget* input) const;
    // A label under parent that names each input shown cut (by its name in names) with its
    // stored length, kept up to date as inputs are filled and replaced; hidden when none is.
    QLabel* makeNote(QWidget* parent, const QString& objectName,
                     QList<std::pair<const QWidget*, QString>> names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cut {
        QString held; // the input's text right after fill (an input may change a character)
        qsizetype storedLength = 0;
    };
    QString note() const; // empty when no input is shown cut
    void release(QWidget* input);
    void redrawNote();

    QHash<const QWidget*, Cut> m_cut;
    QPointer<QLabel> m_note;
    QList<std::pair<const QWidget*, QString>> m_noteNames;
};

} // namespace selvano
