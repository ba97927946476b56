#pragma once

class QApplication;

namespace selvano {

// Tab goes from input to input in the order the eye reads. A scroll area (a page's column,
// a dialog's body) is no Tab stop: it would take the focus first when a dialog opens and
// hold it invisibly between two inputs; it still takes the focus on a click, so the keys
// scroll it then, and it follows the focused input anyway.
// Enter: a dialog's default button is only the one it sets (setDefault), never the first
// button Qt would pick when it opens (no push button is auto-default); Enter on a focused
// push or tool button presses that button, in a dialog and on a page alike; Enter anywhere
// else in a dialog presses its default button, if it has one.
// Text cursors: a multi-line input shows its cursor only while it has the focus, so the one
// cursor on screen is the focused input's (with its focus border, from the style sheet).
// Installed once for the whole program (applyTheme does it); installing it again changes
// nothing.
void installFocusRules(QApplication& app);

} // namespace selvano
