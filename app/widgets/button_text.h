#pragma once

#include <QString>

class QAbstractButton;

// Names the user typed or the system gave ("R&D", "AT&T") shown on buttons. Qt reads a single "&"
// in a button's text as a mnemonic: a style-drawn button would hide it and Alt with the next letter
// would press the button.

// The text for a button the style draws: every "&" doubled, so it shows as written.
QString literalButtonText(const QString &text);
// For a button that paints its own text(): sets the text as written and drops the shortcut Qt
// derives from it.
void setLiteralText(QAbstractButton *button, const QString &text);
