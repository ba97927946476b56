#include "widgets/long_text.h"

namespace selvano {

QString shownPart(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    // A surrogate pair is not cut in half.
    qsizetype end = limit;
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("…");
}

QString cutTextTooltip(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return {};
    // Plain text, also when it looks like markup.
    return QStringLiteral("<qt>%1</qt>").arg(shownPart(text, kTooltipTextLimit).toHtmlEscaped());
}

} // namespace selvano
