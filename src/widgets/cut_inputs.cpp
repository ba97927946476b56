#include "widgets/cut_inputs.h"

#include "widgets/long_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace selvano {

namespace {

QString textOf(const QWidget* input) {
    if (const auto* line = qobject_cast<const QLineEdit*>(input))
        return line->text();
    return static_cast<const QPlainTextEdit*>(input)->toPlainText();
}

} // namespace

void CutInputs::fill(QWidget* input, const QString& stored) {
    const QString shown = shownPart(stored, kInputTextLimit);
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->setText(shown);
    else
        static_cast<QPlainTextEdit*>(input)->setPlainText(shown);
    if (shown.size() == stored.size())
        m_cut.remove(input);
    else
        m_cut.insert(input, {textOf(input), stored.size()});
}

std::optional<QString> CutInputs::typed(const QWidget* input) const {
    const QString text = textOf(input);
    const auto cut = m_cut.constFind(input);
    if (cut != m_cut.cend() && cut->held == text)
        return std::nullopt;
    return text;
}

QString CutInputs::note(const QList<std::pair<const QWidget*, QString>>& names) const {
    QStringList fields;
    for (const auto& [input, name] : names) {
        const auto cut = m_cut.constFind(input);
        if (cut != m_cut.cend())
            fields << QStringLiteral("%1 (%2 karakter)").arg(name).arg(cut->storedLength);
    }
    if (fields.isEmpty())
        return {};
    return QStringLiteral("Çok uzun olduğu için ilk %1 karakteri gösterilen alanlar: %2. "
                          "Bu alanları değiştirmezseniz kayıtlı metinleri olduğu gibi kalır.")
        .arg(kInputTextLimit)
        .arg(fields.join(QStringLiteral(", ")));
}

} // namespace selvano
