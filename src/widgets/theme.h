#pragma once

#include "constants/palette.h"

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QAbstractButton;

namespace selvano {

// The light colour scheme derived from the seed colour (Material blue).
namespace scheme {
inline constexpr QRgb kSeed = material::kBlue;
inline constexpr QRgb kPrimary = 0xFF0061A4;
inline constexpr QRgb kOnPrimary = 0xFFFFFFFF;
inline constexpr QRgb kPrimaryContainer = 0xFFD1E4FF;
inline constexpr QRgb kOnPrimaryContainer = 0xFF001D36;
inline constexpr QRgb kSecondaryContainer = 0xFFD7E3F7;
inline constexpr QRgb kSurface = 0xFFFDFCFF;
inline constexpr QRgb kOnSurface = 0xFF1A1C1E;
inline constexpr QRgb kSurfaceVariant = 0xFFDFE2EB;
inline constexpr QRgb kOnSurfaceVariant = 0xFF43474E;
inline constexpr QRgb kOutline = 0xFF73777F;
inline constexpr QRgb kOutlineVariant = 0xFFC3C7CF;
inline constexpr QRgb kError = 0xFFBA1A1A;
inline constexpr QRgb kSnackbar = 0xFF323232;
} // namespace scheme

// Fusion style, the scheme's palette, the application style sheet, the embedded fonts and
// Roboto 10 as the application font; the program-wide rules of the wheel (wheel_guard), of
// dialogs' border and shadow (dialog_elevation) and of Tab stops (focus_rules).
void applyTheme(QApplication& app);

// Registers the embedded fonts once (needs a QGuiApplication); true when all were loaded.
bool loadEmbeddedFonts();

// The family of the embedded icon font ("Material Icons").
QString materialIconFamily();

// base with colour emoji as a fallback, for texts that carry emoji (e.g. a warning title).
QFont withEmojiFallback(const QFont& base);

// The colour at the given opacity (0 to 1).
QColor withAlpha(QColor color, double alpha);

// "rgba(r, g, b, a)" for style sheets.
QString cssColor(const QColor& color);

// Style sheet properties that hold a widget at width × height (0: that side left free) with a
// border of `border` pixels and no padding. A push button needs them: the application's button
// rule (its min-height) replaces a size set with setFixedSize / setFixedHeight when the button
// is polished, and a row or grid then squashes it to its neighbours' height.
QString fixedSizeCss(int width, int height, int border = 0);

// A filled button: the given ground, white (or the given) text, optionally bold; grey while
// disabled.
void styleFilledButton(QAbstractButton* button, const QColor& background,
                       const QColor& text = Qt::white, bool bold = false);

} // namespace selvano
