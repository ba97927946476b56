#pragma once

#include <QString>

namespace selvano {

// Qt lays out the whole text of a label, a tooltip or an input when it is shown or measured:
// for a stored text of a megabyte (a restored or hand-edited database may hold any length)
// that takes seconds, and minutes for a line without spaces, where word wrap finds no break.
// Pages give them at most these many characters of a stored text.
inline constexpr qsizetype kLabelTextLimit = 200;      // a label's line, a question's name
inline constexpr qsizetype kTooltipTextLimit = 2000;   // a tooltip that shows a cut label whole
inline constexpr qsizetype kParagraphTextLimit = 2000; // a wrapped label (a detail's value)
inline constexpr qsizetype kInputTextLimit = 10000;    // an input's text

// The text, or its first `limit` characters followed by "…" when it is longer.
QString shownPart(const QString& text, qsizetype limit = kLabelTextLimit);

// For a label that shows shownPart(text): the text as its tooltip when it was cut (itself cut
// at kTooltipTextLimit), else none (empty).
QString cutTextTooltip(const QString& text, qsizetype limit = kLabelTextLimit);

} // namespace selvano
