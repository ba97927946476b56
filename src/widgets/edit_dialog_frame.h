#pragma once

#include "models/form_field_definition.h"
#include "utils/app_utils.h"
#include "utils/json_map.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/dialog_opening.h"
#include "widgets/theme.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPair>
#include <QPlainTextEdit> // addText's input, read by every dialog that adds one
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace selvano {

struct EditDialogConfig {
    QString objectName = QStringLiteral("editDialog");
    QString title; // the window title and the bold heading
    int width = 520;
    int titlePointSize = 16;
    // The inputs' column, which scrolls when taller than the dialog.
    QMargins bodyMargins = QMargins(9, 9, 9, 9);
    int bodySpacing = 6;  // between the inputs
    int labelSpacing = 6; // between a caption and its input
    // At most this part of the height of the window below; as tall as the inputs otherwise.
    double maxHeightFraction = 0.9;
    QString cancelText = QStringLiteral("İptal");
    QString saveText = QStringLiteral("Kaydet");
    QColor saveColor = QColor(material::kPurple);
    // A failed store shows this + the error on the dialog, which stays open with the inputs.
    QString failurePrefix = QStringLiteral("Güncellenemedi: ");
    // Shown on the window below after a store, in savedColor.
    QString savedMessage;
    QColor savedColor = QColor(material::kGreen);
    // The custom-field block (addCustomFields): room above it (0: its own margins), and
    // whether it hides while it shows no field (otherwise its empty place stays).
    int customFieldsTop = 4;
    bool hideEmptyCustomFields = true;

    // The edit dialog of a record page: these names, the inputs 12 apart and their captions 4
    // above them. With recordName ("Teklif"), a store says "Teklif güncellendi" and a failure
    // "Teklif güncellenemedi: " and the error.
    static EditDialogConfig record(const QString& objectName, const QString& title,
                                   const QString& recordName = {});
};

// The frame every edit dialog shares: the heading ("editDialogTitle"), the inputs' scrolling
// column ("editDialogScroll"), and "İptal" ("editCancelButton") and "Kaydet"
// ("editSaveButton") at the bottom right. "Kaydet" runs store() with itself disabled, so a
// second press while it runs stores nothing; a failure keeps the dialog open with what was
// typed, a success shows savedMessage, emits saved() and closes. "Kaydet" is the default
// button (Enter in a one-line input saves; Enter on another focused button presses that one);
// no other button is; Esc closes as "İptal". Tab runs through the inputs in the column's order,
// then "İptal" and "Kaydet", so the dialog opens in its first input. Each dialog passes its
// settings (EditDialogConfig::record for a record page's), adds its inputs with the add*
// functions below (or its own parts to column()), ends with finishInputs() and implements
// store().
class EditDialogFrame : public QDialog {
    Q_OBJECT

public:
    explicit EditDialogFrame(EditDialogConfig config, QWidget* parent = nullptr);

    const EditDialogConfig& config() const { return m_config; }
    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // A caption over an input, added to the column; the input is returned.
    QWidget* addInput(const QString& label, QWidget* input);
    QLineEdit* addLine(const QString& label, const QString& objectName, const QString& text);
    QComboBox* addCombo(const QString& label, const QString& objectName);
    // A dropdown of items showing stored; a stored value that is not offered (a staff member
    // who left), or a blank one, shows no choice.
    QComboBox* addChoice(const QString& label, const QString& objectName, const QStringList& items,
                         const QString& stored);
    // A multi-line input as tall as `lines` lines of its font; Tab leaves it (setTextLines).
    QPlainTextEdit* addText(const QString& label, const QString& objectName, const QString& text,
                            int lines);
    // A day picker ("editDateButton" unless config names it) showing day's local date; a
    // picked day sets day to its midnight. day must outlive the dialog's inputs (a member).
    DateButton* addDate(const QString& label, QDateTime& day, DateButtonConfig config = {});
    // The same for a day that may be none (config.placeholder shows then); a pick sets it.
    DateButton* addDate(const QString& label, std::optional<QDateTime>& day,
                        DateButtonConfig config);

    // A number typed into the dialog (an amount, a quantity, a duration): "Kaydet" refuses a
    // text that readTypedNumber does not take under rule ("1.250,50" and "1250,5" read,
    // "12.50", "-5" and "1e400" do not), or an empty one unless emptyAllowed (a fee, "Ücret",
    // "Gider"), before check() and store(): the reason (numberProblemText) shows under the
    // input ("<objectName>Error") and in the message bar, the input is selected, nothing is
    // stored and no success is reported. The input is made by addLine.
    void addAmountCheck(QLineEdit* input, const QString& what, bool emptyAllowed = true,
                        const NumberRule& rule = {});
    // An input "Kaydet" refuses to store empty: "Zorunlu alan" under it
    // ("<objectName>Error"), "<what> boş bırakılamaz" in the message bar, the input focused,
    // before the amounts are read. One that was already empty when the check was added (a
    // stored value that is empty or could not be read) may stay so: the record keeps what it
    // holds until the user types something else.
    void addRequiredCheck(QLineEdit* input, const QString& what);
    // An amount input (installAmountInput, decimal comma) with its check; "what" names it in
    // the reason.
    QLineEdit* addAmount(const QString& label, const QString& objectName, const QString& text,
                         const QString& what, bool emptyAllowed = true);
    // A whole-number input (installQuantityInput: a stock, minutes) with its check under rule.
    QLineEdit* addQuantity(const QString& label, const QString& objectName, const QString& text,
                           const QString& what, bool emptyAllowed, const NumberRule& rule);

    // An amount the record keeps in its extra fields under key (a fee, "Ücret"): preset from
    // stored, an input of addAmount that may stay empty (label names it in the reason), and
    // written back by writeExtraAmounts.
    QLineEdit* addExtraAmount(const QString& label, const QString& objectName,
                              const JsonMap& stored, const QString& key);
    // The amounts of addExtraAmount into extra, in the form every reader takes. Called after
    // the custom fields' values, so a field with the same id cannot overwrite what was typed.
    void writeExtraAmounts(JsonMap& extra) const;

    // The record's custom fields ("editCustomFields") under the inputs, preset from stored;
    // placed and hidden as config says.
    CustomFormFields* addCustomFields(CustomFieldsConfig fieldsConfig, const JsonMap& stored,
                                      const QList<FormFieldDefinition>& fields);

    // As tall as the heading, the inputs and the buttons, up to maxHeightFraction of the
    // window below; call once the inputs are in.
    void fitHeight();
    // Once every input is in: the room left goes under the inputs, then fitHeight.
    void finishInputs();

signals:
    // After a successful store, before the dialog closes.
    void saved();

protected:
    void showEvent(QShowEvent* event) override;
    // Before the store: false keeps the dialog open with its inputs and stores nothing (the
    // dialog says why, or its empty inputs mean "not yet"). Every input is accepted unless a
    // dialog checks.
    virtual bool check() { return true; }
    // Stores the changed record; throws on a failed store.
    virtual void store() = 0;

private:
    void save();
    bool requiredFilled();
    bool amountsRead();
    // An error line under the input, in its caption's slot, hidden again once it is edited.
    QLabel* addErrorLine(QLineEdit* input);

    EditDialogConfig m_config;
    QLabel* m_heading;
    QScrollArea* m_scroll;
    QWidget* m_body;
    QVBoxLayout* m_column;
    QPushButton* m_cancel;
    QPushButton* m_save;
    struct AmountCheck {
        QLineEdit* input;
        QString what;
        bool emptyAllowed;
        NumberRule rule;
        QLabel* error;
    };
    QList<AmountCheck> m_amounts;
    struct RequiredCheck {
        QLineEdit* input;
        QString what;
        bool openedEmpty;
        QLabel* error;
    };
    QList<RequiredCheck> m_required;
    struct ExtraAmount {
        QLineEdit* input;
        QString key;
        QString what;
    };
    QList<ExtraAmount> m_extraAmounts;
};

} // namespace selvano
