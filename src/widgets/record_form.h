#pragma once

#include "utils/app_utils.h"
#include "widgets/theme.h"

#include <QColor>
// What the form's API hands out and takes (its buttons, the error texts and inputs the
// checks read), so a form built on it needs no more.
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMargins>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

class QFrame;
class QHBoxLayout;
// The other inputs of the forms built on it, and the state they store through.
class QComboBox;
class QPlainTextEdit;

namespace selvano {

class AppProvider;
class DateButton;

struct RecordFormConfig {
    QString cardName = QStringLiteral("formCard"); // objectName of the white card
    QString formName = QStringLiteral("form");     // of the area that holds the slots
    int maxWidth = 1100;                           // the card, centred in the page's width
    QMargins padding = QMargins(24, 24, 24, 24);
    int spacing = 12; // between the title, the slots and the button row
    // The title line; the page may add its own controls at its right (headerRow).
    QString title;
    QString titleName = QStringLiteral("formTitle");
    int titlePointSize = 18;
    QColor titleColor; // invalid: the text colour
    // A short line in the accent colour under the title.
    bool divider = false;
    QColor accent = QColor(material::kPurple); // the divider and the submit button
    // Slots lie in rows, slotSpacing apart both ways.
    int slotSpacing = 16;
    // How many of the addHalf slots share a row (the appointment form has three).
    int columns = 2;
    // The button at the bottom right.
    QString submitText;
    QString submitName = QStringLiteral("submitButton");
    QString submitIcon; // empty: none
    QSize submitMinSize;
    // An outlined button before the submit button (the page decides what it does); empty:
    // none.
    QString cancelText;
    QString cancelName = QStringLiteral("cancelButton");

    // The entry form of a record page named after its record ("quote": "quoteFormCard",
    // "quoteForm", "quoteFormTitle", "quoteSaveButton"), submitted with "Kaydet" and the save
    // icon.
    static RecordFormConfig entry(const QString& record, const QString& title);
    // The same with the larger look of the quote, trade and appointment forms: a 20-pt title
    // and the accent in one colour, a 160×50 button.
    static RecordFormConfig largeEntry(const QString& record, const QString& title, QColor color);
};

// The white card of a record page's entry form: a title, then slots two a row (half; or
// `columns` a row) or a row each (full), then the submit button. A half slot is the form's
// width less the spacing between them, shared out (at least 120), a full slot the whole width
// (at least 240); a hidden slot takes no room, and the slots after it move up.
class RecordForm : public QWidget {
    Q_OBJECT

public:
    explicit RecordForm(RecordFormConfig config, QWidget* parent = nullptr);

    // The title line, for controls at its right (after a stretch).
    QHBoxLayout* headerRow() const { return m_header; }
    QFrame* card() const { return m_card; }
    // The area the slots lie in; their parent.
    QWidget* area() const { return m_area; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; } // nullptr without cancelText

    // Slots in the order they are added.
    void addHalf(QWidget* slot);
    void addFull(QWidget* slot);
    // A caption over the input, with an optional hidden error text under it (labelledSlot).
    QWidget* addHalf(const QString& label, QWidget* input, QLabel* error = nullptr);
    QWidget* addFull(const QString& label, QWidget* input, QLabel* error = nullptr);

    // Sizes the slots to the area's width (also at every resize).
    void relayout();

    // Tab follows the eye: the controls of the title line, the slots in the order they were
    // added (each slot's inputs in their own order), then the cancel and submit buttons. Done
    // for every added slot, when the form is shown, and from the event loop after a slot gets
    // a new child (the custom-field block making its inputs anew, a series adding a row).
    void updateTabOrder();
    // Gives the focus to the first input of the slots that takes typed text and scrolls the
    // page to it (after a stored record, so the next one is typed at once and seen, not into
    // the list's search, onto a chip or a dropdown, nor into an input above the window); a
    // form without one focuses its first other input, else its first button.
    void focusFirstInput();
    // After a refused save: scrolls to and focuses the first of `failed` in the form's
    // reading order (an input, or a part holding inputs: its first one), wherever the page
    // is scrolled, so a check that fails out of sight is never a press that does nothing.
    // Nothing happens when none of them lies in the form.
    void revealFirst(const QList<QWidget*>& failed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    RecordFormConfig m_config;
    QFrame* m_card;
    QHBoxLayout* m_header;
    QWidget* m_area;
    QPushButton* m_submit;
    QPushButton* m_cancel = nullptr;
    QList<QWidget*> m_slots; // in the order added
    QList<QWidget*> m_halfSlots;
    QList<QWidget*> m_fullSlots;

    bool m_tabOrderQueued = false;

    void adopt(QWidget* slot);
};

class CustomFormFields;

// The hidden error text under a required input, appended to errors (the form's list, in its
// order, which a stored record hides again).
QLabel* requiredError(QList<QLabel*>& errors, const QString& objectName,
                      const QString& text = QStringLiteral("Zorunlu alan"));

// The checks of a form's save: each shows its error text ("Zorunlu alan") while it fails;
// done() then leads to the first failed input in the form's reading order (revealFirst) and
// tells whether every check passed.
class RequiredChecks {
public:
    explicit RequiredChecks(RecordForm& form) : m_form(form) {}

    void check(QLabel* error, QWidget* input, bool ok);
    // The custom fields check themselves and show their own error texts.
    void check(CustomFormFields& custom);
    // A number the form stores (an amount, a quantity, a duration), read by readTypedNumber
    // under rule: an empty text fails with emptyText (the label's "Zorunlu alan") unless that
    // is empty, any other problem with its numberProblemText; the text shows in error.
    TypedNumber number(QLabel* error, QLineEdit* input, const QString& what,
                       const NumberRule& rule = {}, const QString& emptyText = {});
    bool done();

private:
    RecordForm& m_form;
    QList<QWidget*> m_failed;
};

} // namespace selvano
