#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QAbstractButton;

namespace selvano {

// Colours of the Material palette, as pages name them ("red", "deep purple", ...).
namespace material {
inline constexpr QRgb kRed = 0xFFF44336;
inline constexpr QRgb kPink = 0xFFE91E63;
inline constexpr QRgb kPurple = 0xFF9C27B0;
inline constexpr QRgb kDeepPurple = 0xFF673AB7;
inline constexpr QRgb kIndigo = 0xFF3F51B5;
inline constexpr QRgb kBlue = 0xFF2196F3;
inline constexpr QRgb kLightBlue = 0xFF03A9F4;
inline constexpr QRgb kCyan = 0xFF00BCD4;
inline constexpr QRgb kTeal = 0xFF009688;
inline constexpr QRgb kGreen = 0xFF4CAF50;
inline constexpr QRgb kLightGreen = 0xFF8BC34A;
inline constexpr QRgb kAmber = 0xFFFFC107;
inline constexpr QRgb kOrange = 0xFFFF9800;
inline constexpr QRgb kDeepOrange = 0xFFFF5722;
inline constexpr QRgb kBrown = 0xFF795548;
inline constexpr QRgb kGrey = 0xFF9E9E9E;
inline constexpr QRgb kBlueGrey = 0xFF607D8B;
} // namespace material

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
// Roboto 10 as the application font.
void applyTheme(QApplication& app);

// Registers the embedded fonts once (needs a QGuiApplication); true when all were loaded.
bool loadEmbeddedFonts();

// The family of the embedded icon font ("Material Icons").
QString materialIconFamily();

// base with colour emoji as a fallback, for texts that carry emoji (e.g. a warning title).
QFont withEmojiFallback(const QFont& base);

// "rgba(r, g, b, a)" for style sheets.
QString cssColor(const QColor& color);

// A filled button: the given ground, white (or the given) text, optionally bold.
void styleFilledButton(QAbstractButton* button, const QColor& background,
                       const QColor& text = Qt::white, bool bold = false);

} // namespace selvano
