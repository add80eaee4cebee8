#pragma once

#include <QPlainTextEdit>

// A note's text field that is as tall as its text laid out at its own width, and never less than
// the given number of lines, instead of scrolling: the title, a checklist item and the desktop
// body. Its height is the laid-out height of every line, summed again whenever the layout
// announces other lines or a new layout (a change of width or font lays every block out anew),
// once per turn of the loop; a keystroke that keeps the line count costs nothing, and each block
// is laid out once per width. It paints no background of its own.
class FittedTextField : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit FittedTextField(int minimumLines, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitLater();
    void fitToText();

    int m_minimumLines;
    bool m_fitQueued = false;
    bool m_measuring = false;
};
