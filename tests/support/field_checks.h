#pragma once

#include <string>

class QAbstractButton;
class QColor;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the window shows inside a text field's box, a few pixels under its top edge and above its
// text: the box's fill, whoever paints it (the field, a palette, a style sheet).
QColor shownFieldFill(QWidget &window, const QWidget &field);

// Fails when the field's box reads as the other theme's: light in the dark theme (Qt's white base)
// or dark in the light one.
void expectFieldInTheme(QWidget &window, const QWidget &field, const std::string &what);

// Fails unless the search field shows its search icon at its start, before the text, and its clear
// button ("Clear search") only while it holds text, at its end.
void expectSearchFieldParts(const QLineEdit &field, const QAbstractButton *clear);

// Fails unless the multi-line field shows its whole text: its first line starts inside it and its
// last line ends inside it, none scrolled away or cut off by the field or by what holds it.
// Gives the number of lines the text is laid out in.
int expectWholeTextShown(const QPlainTextEdit &field, const std::string &what);
