#pragma once

class QString;
class QWidget;

// Saves the widget's picture as out/screenshots/<name>.png for a person to look at, and its picture
// in the other theme as <name>.light.png or <name>.dark.png, and fails the test for each text that
// can hardly be read in either (see checkTextsInBothThemes).
void saveScreenshot(QWidget &widget, const QString &name);
