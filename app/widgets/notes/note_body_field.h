#pragma once

#include <QPlainTextEdit>

// A note's body that grows with its text instead of scrolling, so the column around it scrolls
// the title, the body and what follows as one. Its height is the laid-out height of every line,
// and never less than the given number of lines. A keystroke that keeps the line count costs
// nothing here; a change of lines sums the blocks' heights once per turn of the loop, and each
// block is laid out once per width. It paints no background of its own, and the wheel goes to
// the column.
class NoteBodyField final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit NoteBodyField(int minimumLines, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void fitLater();
    void fitToText();

    int m_minimumLines;
    bool m_fitQueued = false;
    bool m_measuring = false;
};
