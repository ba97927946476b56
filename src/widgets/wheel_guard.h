#pragma once

class QApplication;

namespace selvano {

// Dropdowns and spin boxes never take the mouse wheel, focused or not: a value changes only by
// an explicit choice (a click in the open list, the keys). The wheel over one scrolls the page
// or dialog under it instead of changing (and on some pages storing) its value, and it no
// longer gives them the focus. A dropdown's open list keeps its wheel. Installed once for the
// whole program (applyTheme does it); installing it again changes nothing.
void installWheelGuard(QApplication& app);

} // namespace selvano
