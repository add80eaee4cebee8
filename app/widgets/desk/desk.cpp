/*
 * Holds the colours and the save-key helpers that the desk widgets draw on. The theme is asked for
 * at each call, so code that calls these while painting follows a theme switch at its next
 * repaint, while a stored QColor keeps the old theme's value. In each pick the dark theme's value
 * comes first.
 */
#include "desk.h"

#include "platform/platform_caps.h"
#include "ui/app_colors.h"

QColor Desk::pageBackground()
{
    return AppColors::pick(0xFF080D1A, 0xFFF8FAFC);
}

QColor Desk::surface()
{
    return AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
}

QColor Desk::hairline()
{
    return AppColors::pick(0xFF1E293B, 0xFFE2E8F0);
}

QColor Desk::controlBorder()
{
    return AppColors::pick(0xFF334155, 0xFFCBD5E1);
}

QColor Desk::controlFill()
{
    return AppColors::pick(0xFF131D33, 0xFFF8FAFC);
}

QColor Desk::sunkenFill()
{
    return AppColors::pick(0xFF1E293B, 0xFFF1F5F9);
}

QColor Desk::sunkenHairline()
{
    return AppColors::pick(0xFF334155, 0xFFE2E8F0);
}

QColor Desk::text()
{
    return AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
}

QColor Desk::mutedText()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}

QColor Desk::accentText()
{
    return AppColors::pick(0xFF60A5FA, 0xFF0047D4);
}

QColor Desk::primary()
{
    // The one colour without a theme pair: the same blue on dark and light.
    return QColor::fromRgba(0xFF0066FF);
}

QColor Desk::amberText()
{
    return AppColors::pick(0xFFFBBF24, 0xFF92400E);
}

QKeySequence Desk::activator()
{
    return QKeySequence(Qt::ControlModifier | Qt::Key_S);
}

bool Desk::modOnly(Qt::KeyboardModifiers modifiers)
{
    // Ctrl alone passes; Ctrl+Shift stops here, and no modifier at all fails the test below.
    if (modifiers & (Qt::AltModifier | Qt::ShiftModifier))
        return false;
    // Qt names the macOS Command key Control and the Windows key Meta.
    return (modifiers & Qt::ControlModifier) && !(modifiers & Qt::MetaModifier);
}
