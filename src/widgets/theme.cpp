#include "widgets/theme.h"

#include "widgets/dialog_elevation.h"
#include "widgets/focus_rules.h"
#include "widgets/line_input_rules.h"
#include "widgets/wheel_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace selvano {

namespace {

struct EmbeddedFonts {
    bool allLoaded = false;
    QString iconFamily;
};

const EmbeddedFonts& embeddedFonts() {
    static const EmbeddedFonts fonts = [] {
        EmbeddedFonts result;
        result.allLoaded = true;
        for (const char* name : {"Roboto-Regular.ttf", "Roboto-Bold.ttf", "DejaVuSans.ttf"})
            if (QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/") +
                                                  QLatin1String(name)) < 0)
                result.allLoaded = false;
        const int icons = QFontDatabase::addApplicationFont(
            QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(icons);
        if (icons < 0 || families.isEmpty())
            result.allLoaded = false;
        result.iconFamily =
            families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
        return result;
    }();
    return fonts;
}

QPalette schemePalette() {
    const QColor surface(scheme::kSurface), onSurface(scheme::kOnSurface);
    QPalette palette;
    palette.setColor(QPalette::Window, surface);
    palette.setColor(QPalette::WindowText, onSurface);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xFFF3F4F9));
    palette.setColor(QPalette::Text, onSurface);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, QColor(scheme::kPrimary));
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(scheme::kPrimary));
    palette.setColor(QPalette::HighlightedText, QColor(scheme::kOnPrimary));
    palette.setColor(QPalette::Link, QColor(scheme::kPrimary));
    palette.setColor(QPalette::ToolTipBase, QColor(material::kGrey700));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(scheme::kOnSurfaceVariant));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(scheme::kOutlineVariant));
    palette.setColor(QPalette::Mid, QColor(scheme::kOutline));
    palette.setColor(QPalette::Dark, QColor(scheme::kOnSurfaceVariant));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x61, 0x61, 0x61, 0x80));
    return palette;
}

QString styleSheet() {
    const QString primary = cssColor(QColor(scheme::kPrimary));
    const QString outline = cssColor(QColor(scheme::kOutline));
    const QString outlineVariant = cssColor(QColor(scheme::kOutlineVariant));
    return QStringLiteral(R"(
QPushButton { border: none; border-radius: 18px; padding: 8px 20px; color: %1;
              background: %5; min-height: 20px; }
QPushButton:hover { background: %4; }
QPushButton:pressed { background: %3; }
QPushButton:disabled { color: rgba(26, 28, 30, 97); background: rgba(26, 28, 30, 31); }
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit {
    background: white; border: 1px solid %2; border-radius: 4px; padding: 6px 8px; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 2px solid %1; }
/* Fusion's own drop-down button draws a dark corner into the white box. */
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { image: url(:/icons/arrow_drop_down.svg); width: 10px; height: 5px; }
QComboBox::down-arrow:disabled { image: url(:/icons/arrow_drop_down_disabled.svg); }
QComboBox QAbstractItemView { background: white; color: %7; border: 1px solid %6; outline: none;
    selection-background-color: %3; selection-color: %8; }
QToolTip { color: white; background: #616161; border: none; padding: 4px 8px; }
QScrollArea { border: none; }
QGroupBox { border: 1px solid %6; border-radius: 12px; margin-top: 12px; }
)")
        .arg(primary, outline, cssColor(QColor(scheme::kPrimaryContainer)),
             cssColor(QColor(0xFFE8F0FC)), cssColor(QColor(0xFFF1F4FA)), outlineVariant,
             cssColor(QColor(scheme::kOnSurface)), cssColor(QColor(scheme::kOnPrimaryContainer)));
}

} // namespace

bool loadEmbeddedFonts() {
    return embeddedFonts().allLoaded;
}

QString materialIconFamily() {
    return embeddedFonts().iconFamily;
}

QFont withEmojiFallback(const QFont& base) {
    QFont font = base;
    QStringList families = base.families();
    if (families.isEmpty())
        families << base.family();
    // Roboto has no emoji, so the emoji font answers them before the system's text fallback.
    families << QStringLiteral("Noto Color Emoji") << QStringLiteral("DejaVu Sans");
    font.setFamilies(families);
    return font;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString fixedSizeCss(int width, int height, int border) {
    QString css = QStringLiteral("padding: 0; ");
    if (width > 0)
        css += QStringLiteral("min-width: %1px; max-width: %1px; ").arg(width - 2 * border);
    if (height > 0)
        css += QStringLiteral("min-height: %1px; max-height: %1px; ").arg(height - 2 * border);
    return css;
}

void styleFilledButton(QAbstractButton* button, const QColor& background, const QColor& text,
                       bool bold) {
    const QColor hover = background.darker(110);
    button->setStyleSheet(
        QStringLiteral("QAbstractButton { background: %1; color: %2; font-weight: %3; "
                       "border: none; border-radius: 18px; padding: 8px 20px; }"
                       "QAbstractButton:hover { background: %4; }"
                       "QAbstractButton:pressed { background: %5; }"
                       "QAbstractButton:disabled { background: #E0E0E0; color: #9E9E9E; }")
            .arg(cssColor(background), cssColor(text),
                 bold ? QStringLiteral("bold") : QStringLiteral("normal"), cssColor(hover),
                 cssColor(background.darker(125))));
}

void applyTheme(QApplication& app) {
    loadEmbeddedFonts();
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(schemePalette());
    app.setFont(QFont(QStringLiteral("Roboto"), 10));
    app.setStyleSheet(styleSheet());
    installWheelGuard(app);
    installDialogElevation(app);
    installFocusRules(app);
    installLineInputRules(app);
}

} // namespace selvano
