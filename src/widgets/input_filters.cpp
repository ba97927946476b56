#include "widgets/input_filters.h"

#include "utils/phone.h"

#include <QLineEdit>

#include <cmath>

namespace selvano {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isPhoneCharacter(QChar c) {
    return isAsciiDigit(c) || c == u'+';
}

QString leadingAmount(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isAsciiDigit(text[i]))
        ++i;
    if (i == 0)
        return {};
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        for (int decimals = 0; decimals < 2 && i < n && isAsciiDigit(text[i]); ++decimals)
            ++i;
    }
    return text.left(i);
}

QValidator::State AmountValidator::validate(QString& input, int& pos) const {
    const QString kept = leadingAmount(input);
    if (kept.size() != input.size()) {
        input = kept;
        pos = std::min<int>(pos, int(kept.size()));
    }
    return Acceptable;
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

void installAmountFilter(QLineEdit* edit) {
    edit->setValidator(new AmountValidator(edit));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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
