#pragma once

class QString;
class QWidget;

// Saves the widget's picture as out/screenshots/<name>.png for a person to look at, and fails the
// test for each text in it that can hardly be read (see faintTexts).
void saveScreenshot(QWidget &widget, const QString &name);
