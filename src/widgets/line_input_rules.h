#pragma once

#include <QString>

class QApplication;

namespace selvano {

// The text as one line: a Windows line break ("\r\n") and every other line break, tab or
// control character becomes one blank. With position, a caret in text is moved to the same
// place in the result.
QString singleLineText(const QString& text, int* position = nullptr);

// Every single-line input (QLineEdit) of the program stores one line: whatever it takes
// (typed, pasted, dropped, set) is made singleLineText before its own validator judges it and
// before any signal, so a name pasted from a list keeps no line break or tab. A paste longer
// than the input takes (its maxLength) is cut there by Qt, and the rule says so ("Metin çok
// uzun: ..." on the window's message bar) instead of letting it pass without a word. Taken on
// as each input is first polished (its validator is wrapped; one set later replaces the rule,
// as the kit's filters, which keep their own characters, do at construction); spin boxes and
// masked inputs keep their own rules. Installed once for the whole program (applyTheme does
// it); installing it again changes nothing.
void installLineInputRules(QApplication& app);

} // namespace selvano
