#include "widgets/input_filters.h"

#include "utils/phone.h"

#include <QLineEdit>

namespace selvano {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isPhoneCharacter(QChar c) {
    return isAsciiDigit(c) || c == u'+';
}

CharacterFilterValidator::CharacterFilterValidator(std::function<bool(QChar)> allowed,
                                                   QObject* parent)
    : QValidator(parent), m_allowed(std::move(allowed)) {}

QValidator::State CharacterFilterValidator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (m_allowed(input[i]))
            kept.append(input[i]);
        else if (i < pos)
            --newPos;
    }
    if (kept.size() != input.size()) {
        input = kept;
        pos = std::max(0, newPos);
    }
    return Acceptable;
}

void installAmountInput(QLineEdit* edit) {
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void installQuantityInput(QLineEdit* edit) {
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
}

void installPhoneFilter(QLineEdit* edit, bool normalizeOnChange) {
    edit->setValidator(new CharacterFilterValidator(isPhoneCharacter, edit));
    edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    if (!normalizeOnChange)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString normalized = normalizePhone(text);
        if (normalized != text)
            edit->setText(normalized); // the caret goes to the end
    });
}

void installDigitsFilter(QLineEdit* edit) {
    edit->setValidator(new CharacterFilterValidator(isAsciiDigit, edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
}

} // namespace selvano
