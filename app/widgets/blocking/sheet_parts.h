#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Pieces the sheets of the limit and session views share.

// The small grab bar at a sheet's top.
QWidget *makeSheetHandle();
// A frameless search field with the given hint, to sit in sheetSearchBox.
QLineEdit *makeSheetSearchField(const QString &hint);
// The filled, rounded box with a search glyph in front of the field.
QWidget *sheetSearchBox(QLineEdit *field);
// The sheet's surface: the page background with rounded top corners.
void paintSheetSurface(QWidget *sheet, double radius);
