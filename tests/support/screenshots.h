#pragma once

class QString;
class QWidget;

// Saves the widget's picture as out/screenshots/<name>.png for a person to look at; nothing is
// asserted about its pixels.
void saveScreenshot(QWidget &widget, const QString &name);
