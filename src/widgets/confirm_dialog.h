#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace selvano {

// A yes-or-no question before something that cannot be undone.
struct ConfirmOptions {
    QString title;
    QString message;
    QString cancelText = QStringLiteral("İptal");
    QString confirmText = QStringLiteral("Sil");
    QColor confirmColor; // invalid: a plain button
    bool confirmBold = false;
    QColor messageColor; // invalid: the normal text colour
    bool messageBold = false;
};

// The modal dialog. Its title is a label inside it, so emoji in the title are drawn.
// Only the confirm button answers yes; cancel, Escape and closing the window answer no.
class ConfirmDialog : public QDialog {
    Q_OBJECT

public:
    ConfirmDialog(const ConfirmOptions& question, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

// How confirm() asks; tests replace it with one that answers at once.
class Confirmer {
public:
    virtual ~Confirmer() = default;
    virtual bool confirm(QWidget* parent, const ConfirmOptions& question) = 0;
};

// Shows ConfirmDialog and waits for the answer.
class DialogConfirmer : public Confirmer {
public:
    bool confirm(QWidget* parent, const ConfirmOptions& question) override;
};

bool confirm(QWidget* parent, const ConfirmOptions& question);
// Asks, and on yes runs act as a guarded page action (a failure shows failurePrefix + the
// error). After a failure the question comes back, as if its dialog had stayed open; a no,
// or context gone, ends it. True when act finished.
bool confirmThenRun(QWidget* context, const ConfirmOptions& question, const QString& failurePrefix,
                    const std::function<void()>& act);
// The delete of a row or a detail dialog: the question, the removal and what is shown after it.
struct Deletion {
    // Asked with this title and message, "Sil" in red; a failure shows failurePrefix + error.
    static Deletion asking(const QString& title, const QString& message,
                           const QString& failurePrefix);

    ConfirmOptions question;
    QString failurePrefix; // a failed removal: this + the error, and the question again
    std::function<void()> remove;
    QString deletedMessage; // shown on the window below once removed; empty: nothing
    QColor deletedColor;    // invalid: the message bar's own colour
};

// Every delete of the program asks and removes through this: the deletion's question over
// context, then its removal guarded (confirmThenRun): a failure shows failurePrefix + the
// error there and asks again, as if the question had stayed open, so nothing passes for
// removed; a no ends it. True once the removal stood. The caller shows deletedMessage where it
// belongs.
bool confirmedRemoval(QWidget* context, const Deletion& deletion);

Confirmer& confirmer();
// nullptr restores the dialog; returns the replacement installed before.
Confirmer* setConfirmerForTesting(Confirmer* replacement);

} // namespace selvano
