#include "widgets/line_input_rules.h"

#include "constants/palette.h"
#include "widgets/message_bar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace selvano {

namespace {

bool breaksTheLine(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x85 ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Makes every text the input takes one line before the input's own validator (if any) judges
// it: a validator runs on every change, typed, pasted, dropped or committed by an input method,
// before any signal, so no listener ever sees the line breaks.
class SingleLineValidator : public QValidator {
public:
    SingleLineValidator(const QValidator* inner, QObject* parent)
        : QValidator(parent), m_inner(inner) {}

    State validate(QString& input, int& pos) const override {
        input = singleLineText(input, &pos);
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<const QValidator> m_inner;
};

void takeInput(QLineEdit* edit) {
    // A spin box's input holds numbers its own validator checks; a masked input takes only
    // what its mask admits.
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || !edit->inputMask().isEmpty() ||
        dynamic_cast<const SingleLineValidator*>(edit->validator()))
        return;
    edit->setValidator(new SingleLineValidator(edit->validator(), edit));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        // Qt cut what went past the input's length without a word; a refused character of a
        // validator is no such case.
        if (edit->maxLength() <= 0 || edit->text().size() < edit->maxLength())
            return;
        showMessage(edit,
                    QStringLiteral("Metin çok uzun: en fazla %1 karakter alınır, fazlası kesildi")
                        .arg(edit->maxLength()),
                    QColor(material::kOrange));
    });
}

class LineInputRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                takeInput(edit);
        return false;
    }
};

} // namespace

QString singleLineText(const QString& text, int* position) {
    qsizetype i = 0;
    while (i < text.size() && !breaksTheLine(text[i]))
        ++i;
    if (i == text.size())
        return text;
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text).left(i));
    const int caret = position ? *position : 0;
    int newCaret = caret;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // One blank for the pair.
            if (i + 1 < caret)
                --newCaret;
            ++i;
            out.append(QLatin1Char(' '));
        } else {
            out.append(breaksTheLine(c) ? QChar(u' ') : c);
        }
    }
    if (position)
        *position = std::clamp(newCaret, 0, int(out.size()));
    return out;
}

void installLineInputRules(QApplication& app) {
    static QPointer<QObject> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new LineInputRules(&app);
    app.installEventFilter(installed);
}

} // namespace selvano
