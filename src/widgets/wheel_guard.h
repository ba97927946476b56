#pragma once

class QApplication;

namespace selvano {

// Dropdowns and spin boxes take the mouse wheel only while they have the focus: a wheel over
// an unfocused one scrolls the page under it instead of changing (and on some pages storing)
// its value, and the wheel no longer gives them the focus. Installed once for the whole
// program (applyTheme does it); installing it again changes nothing.
void installWheelGuard(QApplication& app);

} // namespace selvano
