#pragma once

#include "constants/palette.h"

#include <QColor>

class QApplication;

namespace selvano {

// The look that lifts a dialog off what lies under it.
struct DialogElevationStyle {
    // One pixel drawn inside the dialog's edge ("dialogBorder"), above its contents.
    QColor border = QColor(material::kGrey); // grey 500
    // A soft shadow, painted on each window below the dialog ("dialogShadow"): spread pixels
    // wide around its frame, offsetY lower, darkest (alpha) at the dialog's edge.
    int spread = 16;
    int offsetY = 4;
    int alpha = 90;
};

// Every dialog of the program (a QDialog window, popups too) gets a border and a shadow, so a
// dialog opened over another one (an edit dialog over a detail dialog, a question over an edit
// dialog) stands out from it instead of blending into it. The shadow is drawn by an overlay
// on the window below, not by the window system, so it shows with any window manager or none
// and in screenshots; it follows the dialog as it moves and goes when it closes. Installed
// once for the whole program (applyTheme does it); installing it again changes nothing.
void installDialogElevation(QApplication& app, const DialogElevationStyle& style = {});

} // namespace selvano
