#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
};

struct TemplateEditorConfig {
    // Where a chip puts its token: appended at the end (caret to the end); at the caret
    // replacing the selection (no caret placed yet: the end; caret after the token); or at the
    // selection start keeping the selected text.
    enum class ChipInsert { Append, AtCaret, AtSelectionStart };

    QString title; // empty: no title line
    QList<TemplateEditorSlot> entries;
    QStringList chips; // the same chips for every slot
    ChipInsert chipInsert = ChipInsert::Append;
    QColor tint;      // the box's ground; invalid: none
    QColor chipColor; // invalid: the kit's chip look
    QColor chipTextColor;
    int chipPt = 0; // 0: the kit's size
    QString saveText = QStringLiteral("Kaydet");
    QColor saveColor;
    QString savedMessage = QStringLiteral("Şablonlar kaydedildi");
    // Stores the texts, one per slot in order; throws on a failed store.
    std::function<void(const QStringList& texts)> save;
};

// A template box: per slot a chip row and a text input, and a save button at the right.
// A successful save shows savedMessage; a failed one is logged and shows nothing, and the
// inputs keep what was typed.
class TemplateEditor : public QFrame {
    Q_OBJECT

public:
    explicit TemplateEditor(TemplateEditorConfig config, QWidget* parent = nullptr);

    void setTexts(const QStringList& texts);
    QStringList texts() const;
    QPlainTextEdit* input(int slot) const { return m_inputs.value(slot); }
    QPushButton* saveButton() const { return m_save; }

    // What a chip of the slot's row does.
    void insertToken(int slot, const QString& token);

signals:
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();

    TemplateEditorConfig m_config;
    QList<QPlainTextEdit*> m_inputs;
    QList<bool> m_caretPlaced; // the user has put the caret into the input
    QPushButton* m_save;
};

} // namespace selvano
