#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QPlainTextEdit;
class QPushButton;

namespace selvano {

// One text of the editor: a caption over its chip row, then its labelled input.
struct TemplateEditorSlot {
    QString chipsCaption; // "Değişkenler (WhatsApp)"
    QString label;        // "WhatsApp Şablonu"
    int lines = 3;
    QString hint;
    QString objectName; // of the input; its chips are objectName + "_chip_" + index
    // A section of its own: a box tinted in color with this title in color, 14 pt bold.
    // Neither set: the slot sits in the editor's own box.
    QString title;
    QColor color;
};

struct TemplateEditorConfig {
    // Where a chip puts its token: appended at the end (caret to the end); at the caret
    // replacing the selection (no caret placed yet: the end; caret after the token); or at the
    // selection start keeping the selected text.
    enum class ChipInsert { Append, AtCaret, AtSelectionStart };
    // A box inside a page or dialog; or the whole content of a dialog of its own: a header
    // with the title and a close icon, the slots in a scrolling body, a footer with cancel and
    // save (see openDialog).
    enum class Form { Box, Dialog };

    Form form = Form::Box;
    QString title; // empty: no title line
    QColor titleColor;
    int slotSpacing = 8; // between the slots
    QList<TemplateEditorSlot> entries;
    QStringList chips; // the same chips for every slot
    ChipInsert chipInsert = ChipInsert::Append;
    QColor tint;      // the box's ground; invalid: none
    QColor chipColor; // invalid: the kit's chip look
    QColor chipTextColor;
    int chipPt = 0; // 0: the kit's size
    QString saveText = QStringLiteral("Kaydet");
    QString saveIconName; // a Material icon before the save text; empty: none
    QColor saveColor;
    QSize saveMinSize;
    QString cancelText = QStringLiteral("İptal"); // the dialog footer
    QString savedMessage = QStringLiteral("Şablonlar kaydedildi");
    // A failed save shows this + the error text on red; none: nothing is shown.
    std::optional<QString> failurePrefix;
    // The dialog form: a successful save closes the dialog.
    bool closeOnSave = false;
    int dialogWidth = 760;
    double dialogHeightFraction = 0.85; // of the window it opens over
    // Stores the texts, one per slot in order; throws on a failed store.
    std::function<void(const QStringList& texts)> save;
};

// A template editor: per slot a chip row and a text input, and a save button at the right,
// disabled while a save runs. A successful save shows savedMessage; a failed one is logged,
// shows failurePrefix + error when configured, and the inputs keep what was typed.
class TemplateEditor : public QFrame {
    Q_OBJECT

public:
    explicit TemplateEditor(TemplateEditorConfig config, QWidget* parent = nullptr);

    // Opens the dialog form (window-modal over `over`, deleted when closed) filled with texts
    // and returns at once. Its close icon and cancel button close it without saving.
    static QDialog* openDialog(TemplateEditorConfig config, const QStringList& texts,
                               QWidget* over);

    void setTexts(const QStringList& texts);
    QStringList texts() const;
    // Whether the save button may store now (a page's texts not read yet: no); the tooltip
    // says why not.
    void setSaveAllowed(bool allowed, const QString& reason = {});
    bool saveAllowed() const { return m_saveAllowed; }
    QPlainTextEdit* input(int slot) const { return m_inputs.value(slot); }
    QPushButton* saveButton() const { return m_save; }

    // What a chip of the slot's row does.
    void insertToken(int slot, const QString& token);

signals:
    void saved();
    // The close icon or the cancel button of the dialog form.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSlot(int index, QWidget* parent);
    QPushButton* buildSaveButton(QWidget* parent);
    void save();
    void updateSaveButton();

    TemplateEditorConfig m_config;
    bool m_saveAllowed = true;
    bool m_saving = false;
    QList<QPlainTextEdit*> m_inputs;
    QList<bool> m_caretPlaced; // the user has put the caret into the input
    QPushButton* m_save;
};

} // namespace selvano
