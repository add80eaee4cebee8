#pragma once

class QWidget;

// The footers snack bars stand clear of: a page's bottom bar or floating button. While one is
// shown, a bar floats above it instead of covering its text.
namespace SnackBarClearance {
void keepClearOf(QWidget *footer);
bool keptClear(const QWidget &widget);
} // namespace SnackBarClearance
