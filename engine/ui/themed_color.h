#pragma once

#include <functional>
#include <QColor>
#include <QPalette>

class QWidget;

// A palette colour of one widget that follows the theme: `color` is asked again after each change
// of AppColors' flag, so a view built in one theme reads right in the other without being built
// again. Setting a role again replaces the colour it followed.
namespace ThemedColor {
void follow(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> color);
// A colour that is the same in both themes; it ends what the role followed before.
void fix(QWidget *widget, QPalette::ColorRole role, const QColor &color);
} // namespace ThemedColor
