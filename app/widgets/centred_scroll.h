#pragma once

class QScrollArea;
class QWidget;

// A frameless scroll area showing the column centred, at most maxWidth wide, with side margins.
// The area paints no background of its own, so the screen's surface shows through.
QScrollArea *centredScroll(QWidget *column, int maxWidth, int sideMargin = 24);
