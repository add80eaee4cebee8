#pragma once

#include <functional>
#include <QPointer>
#include <QWidget>

class NoteBodyField;
class QScrollArea;

// A text note's content as one scrolling column: the fields above the body (the title, and on the
// desktop the meta line), the body, which grows with its text, and an empty area below it, at
// least 160 high, whose click moves into the body. The view follows the caret while the user types or moves it, the
// wheel over any field scrolls the column, and PageUp and PageDown in the body turn the visible
// height; a read-only body's navigation keys scroll the column.
class NoteTextColumn final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int belowBodyHeight = 160;

    NoteTextColumn(const QList<QWidget *> &header, NoteBodyField *body, std::function<void()> onClickBelow, int spacing,
        QWidget *parent = nullptr);

    // The text starts `left` in, below `top`, and is as wide as the column less `left` and `right`,
    // at most `maxTextWidth`. The scroll bar shows in the right margin, so its coming and going
    // never lays the body's text out again.
    void setTextMargins(int left, int top, int right, int maxTextWidth);
    // What scrolls: the header fields, the body and the area below it, in that order.
    QWidget *content() const { return m_content; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Scrolls the least that shows the body's caret with some room around it.
    void showCaret();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitTextWidth();
    bool handleKey(QKeyEvent *event);
    void turnPage(bool down, bool select);

    QList<QPointer<QWidget>> m_header;
    NoteBodyField *m_body;
    QWidget *m_content;
    QScrollArea *m_scroll;
    int m_left = 0;
    int m_right = 0;
    int m_maxTextWidth = QWIDGETSIZE_MAX;
    // Set by the caret's moves, cleared when the user scrolls: a column that grows or shrinks
    // under a caret the user follows keeps it in view.
    bool m_followCaret = false;
};
