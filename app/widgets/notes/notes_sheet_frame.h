#pragma once

#include <QColor>

class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

// The frame every notes bottom sheet shares: a heading whose close button dismisses the sheet,
// and the rounded sheet with its drag handle.
namespace NotesSheetFrame {

struct Shape
{
    qreal radius = 20;
    qreal handleTop = 6;
};

// The sheet's title: 18 points at the given weight.
QLabel *title(const QString &text, int weight = 800);
// The heading row: the title, stretched, then the close button (object name closeKey).
QHBoxLayout *header(QWidget *sheet, QLabel *title, const QString &closeKey);
// Fills the sheet, its lower corners running on below its bottom edge, and draws the handle.
void paint(QWidget *sheet, const QColor &handle, Shape shape = {});

} // namespace NotesSheetFrame
