#pragma once

class QScrollArea;
class QWidget;

// A frameless scroll area showing the column centred, at most maxWidth wide, with side margins.
// The area paints no background of its own, so the screen's surface shows through.
QScrollArea *centredScroll(QWidget *column, int maxWidth, int sideMargin = 24);

// The column centred in a new widget, at most maxWidth wide, with side margins: what the scroll
// area above scrolls.
QWidget *centredColumn(QWidget *column, int maxWidth, int sideMargin);

// A frameless vertical scroll area over the content, with no sideways bar; like the above, it
// paints no background of its own.
QScrollArea *plainScroll(QWidget *content);
