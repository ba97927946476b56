#pragma once

#include <QColor>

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
inline constexpr QRgb kGrey = 0xFF9E9E9E; // grey 500
inline constexpr QRgb kBlueGrey = 0xFF607D8B;
// The grey shades by their Material number: 50 the palest, 800 the darkest the pages use.
inline constexpr QRgb kGrey50 = 0xFFFAFAFA;
inline constexpr QRgb kGrey100 = 0xFFF5F5F5;
inline constexpr QRgb kGrey200 = 0xFFEEEEEE;
inline constexpr QRgb kGrey300 = 0xFFE0E0E0;
inline constexpr QRgb kGrey600 = 0xFF757575;
inline constexpr QRgb kGrey700 = 0xFF616161;
inline constexpr QRgb kGrey800 = 0xFF424242;
} // namespace material

} // namespace selvano
