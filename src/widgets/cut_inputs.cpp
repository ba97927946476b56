#include "widgets/cut_inputs.h"

#include "constants/palette.h"
#include "widgets/long_text.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>

namespace selvano {

namespace {

QString textOf(const QWidget* input) {
    if (const auto* line = qobject_cast<const QLineEdit*>(input))
        return line->text();
    return static_cast<const QPlainTextEdit*>(input)->toPlainText();
}

void setReadOnly(QWidget* input, bool readOnly) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->setReadOnly(readOnly);
    else
        static_cast<QPlainTextEdit*>(input)->setReadOnly(readOnly);
}

bool wholeTextSelected(const QWidget* input) {
    if (const auto* line = qobject_cast<const QLineEdit*>(input))
        return line->hasSelectedText() && line->selectionStart() == 0 &&
               line->selectionLength() == line->text().size();
    const auto* edit = static_cast<const QPlainTextEdit*>(input);
    const QTextCursor cursor = edit->textCursor();
    return cursor.hasSelection() && cursor.selectionStart() == 0 &&
           cursor.selectionEnd() >= edit->document()->characterCount() - 1;
}

// A key that an editable input would take as a change of its text.
bool changesText(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    for (const auto standard : {QKeySequence::Paste, QKeySequence::Cut,
                                QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                                QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (key->matches(standard))
            return true;
    // Ctrl with a letter is a shortcut (Ctrl+A, Ctrl+C), whatever text the event carries;
    // Ctrl with Alt may be AltGr, which types.
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers & Qt::MetaModifier ||
        (modifiers & Qt::ControlModifier && !(modifiers & Qt::AltModifier)))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

CutInputs::CutInputs(QObject* parent) : QObject(parent) {}

void CutInputs::fill(QWidget* input, const QString& stored) {
    const QString shown = shownPart(stored, kInputTextLimit);
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->setText(shown);
    else
        static_cast<QPlainTextEdit*>(input)->setPlainText(shown);
    if (shown.size() == stored.size()) {
        release(input);
    } else {
        m_cut.insert(input, {textOf(input), stored.size()});
        setReadOnly(input, true);
        input->installEventFilter(this);
    }
    redrawNote();
}

void CutInputs::release(QWidget* input) {
    if (m_cut.remove(input) == 0)
        return;
    input->removeEventFilter(this);
    setReadOnly(input, false);
}

std::optional<QString> CutInputs::typed(const QWidget* input) const {
    const QString text = textOf(input);
    const auto cut = m_cut.constFind(input);
    if (cut != m_cut.cend() && cut->held == text)
        return std::nullopt;
    return text;
}

QString CutInputs::note() const {
    QStringList fields;
    for (const auto& [input, name] : m_noteNames) {
        const auto cut = m_cut.constFind(input);
        if (cut != m_cut.cend())
            fields << QStringLiteral("%1 (%2 karakter)").arg(name).arg(cut->storedLength);
    }
    if (fields.isEmpty())
        return {};
    return QStringLiteral("Çok uzun olduğu için ilk %1 karakteri gösterilen alanlar: %2. "
                          "Bu alanlar burada parça parça değiştirilemez; kayıtlı metinleri "
                          "olduğu gibi kalır. Tümünü seçip (Ctrl+A) yazdığınız yeni metin "
                          "kayıtlı metnin yerini alır.")
        .arg(kInputTextLimit)
        .arg(fields.join(QStringLiteral(", ")));
}

QLabel* CutInputs::makeNote(QWidget* parent, const QString& objectName,
                            QList<std::pair<const QWidget*, QString>> names) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(material::kOrange))));
    m_note = label;
    m_noteNames = std::move(names);
    redrawNote();
    return label;
}

void CutInputs::redrawNote() {
    if (!m_note)
        return;
    const QString text = note();
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

bool CutInputs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* input = static_cast<QWidget*>(watched);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!m_cut.contains(input) || !changesText(key))
        return false;
    if (wholeTextSelected(input)) {
        // The whole is replaced: the input takes the key as any input does.
        release(input);
        redrawNote();
        return false;
    }
    showMessage(input,
                QStringLiteral("Bu alanın metni çok uzun olduğu için kısaltılmış gösteriliyor ve "
                               "parça parça değiştirilemez; kayıtlı metin olduğu gibi kalır. "
                               "Yerine yeni bir metin yazmak için önce tümünü seçin (Ctrl+A)."),
                QColor(material::kOrange));
    return true;
}

} // namespace selvano
