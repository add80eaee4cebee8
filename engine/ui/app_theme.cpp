/*
 * Builds each theme once and turns the one AppColors picks into the application's palette.
 * followInApplication installs the style, subscribes to the dark flag and applies the palette;
 * each later change of the flag goes through current and palette again. It needs a living
 * QApplication, because the subscription is tied to qApp.
 */
#include "app_theme.h"

#include "app_colors.h"
#include "app_style.h"
#include "fonts.h"

#include <QApplication>
#include <utility>

namespace {
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;
} // namespace

const AppTheme &AppTheme::lightTheme()
{
    // The values fill AppTheme's fields by position, from dark to cardRadius. Most share the type
    // QRgb, so reordering fields there without reordering both lists would compile and swap
    // colours.
    static const AppTheme theme{false, Fonts::textFamily(), 0xFF0066FF, white, 0xFF00D2FF, white, 0xFFEF4444, white,
        white, 0xFF0F172A, white, black, 0xFFF8FAFC, 0xFFF8FAFC, 0xFF0F172A, white, 0xFFE2E8F0, 20};
    return theme;
}

const AppTheme &AppTheme::darkTheme()
{
    static const AppTheme theme{true, Fonts::textFamily(), 0xFF0066FF, white, 0xFF00D2FF, white, 0xFFEF4444, black,
        0xFF0F172A, white, 0xFF121212, white, 0xFF080D1A, 0xFF080D1A, white, 0xFF131D33, 0xFF1E293B, 20};
    return theme;
}

const AppTheme &AppTheme::current()
{
    return AppColors::isDark() ? darkTheme() : lightTheme();
}

QPalette AppTheme::palette() const
{
    QPalette palette;
    const auto set
        = [&palette](QPalette::ColorRole role, QRgb rgba) { palette.setColor(role, QColor::fromRgba(rgba)); };
    set(QPalette::Window, pageBackground);
    set(QPalette::WindowText, onSurface);
    set(QPalette::Base, surface);
    set(QPalette::AlternateBase, card);
    set(QPalette::Text, onSurface);
    set(QPalette::Button, card);
    set(QPalette::ButtonText, onSurface);
    set(QPalette::Highlight, primary);
    set(QPalette::HighlightedText, onPrimary);
    set(QPalette::ToolTipBase, surface);
    set(QPalette::ToolTipText, onSurface);
    set(QPalette::PlaceholderText, dark ? 0xFF94A3B8 : 0xFF64748B);
    set(QPalette::Link, primary);
    // Setting a role without a group covers all groups, so the disabled greys must come after the
    // calls above or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(dark ? 0xFF94A3B8 : 0xFF64748B));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(dark ? 0xFF94A3B8 : 0xFF64748B));
    return palette;
}

QFont AppTheme::font() const
{
    return Fonts::text(14);
}

QFont AppTheme::appBarTitleFont() const
{
    return Fonts::text(18, 700);
}

void AppTheme::followInApplication()
{
    static bool following = false;
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // std::exchange returns the old value: the first call sees false and sets things up, while
    // later calls skip to applying the palette and add no second connection. QApplication takes
    // ownership of the style.
    if (!std::exchange(following, true)) {
        // The style comes first: setting one may put back a palette of its own.
        QApplication::setStyle(new AppStyle);
        QObject::connect(
            &AppColors::instance(), &AppColors::changed, qApp, [] { QApplication::setPalette(current().palette()); });
    }
    QApplication::setPalette(current().palette());
}
