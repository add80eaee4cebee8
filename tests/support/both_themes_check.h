#pragma once

#include "text_contrast.h"

class QPixmap;

// Fails the running test for each faint text (see faintTexts) of `widget`, first in the theme it
// was drawn in (`picture`), then with the application switched to the other theme for the moment,
// as a person's switch would leave it; the widget is back in its own theme on return. Gives the
// picture in the other theme.
//
// Some views take their colours when they are built, for a place a theme cannot change under them
// (a game, a dialog); tests draw such a view built in each theme. So a text faint only after the
// switch fails the run when the test suite ends, unless a test of the suite drew the same widget
// with the same text in that theme itself, where it read.
QPixmap checkTextsInBothThemes(QWidget &widget, const QPixmap &picture, const QString &name);

// The faint texts of `widget` with the application in the other theme for the moment; `picture`
// takes its picture in that theme. A fade of a theme change lying over the widget is set aside
// meanwhile, since it shows the colours of before.
QList<FaintText> faintTextsInOtherTheme(QWidget &widget, QPixmap &picture);
