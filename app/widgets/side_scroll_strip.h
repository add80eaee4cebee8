#pragma once

#include <QPointer>
#include <QScrollArea>

class QHBoxLayout;

// A row of items that scrolls sideways as a strip does and shows no scroll bar: the wheel (either
// way), a drag with the mouse and the arrow keys move it, and the item that takes the keyboard is
// brought into view. The strip is as tall as its tallest item.
class SideScrollStrip final : public QScrollArea
{
    Q_OBJECT

public:
    explicit SideScrollStrip(int spacing, QWidget *parent = nullptr);

    void addItem(QWidget *item);
    // Scrolls the least that shows the item whole, also when the strip is not laid out yet.
    void bringIntoView(QWidget *item);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPending();
    bool dragged(QObject *watched, QEvent *event);
    bool stepFocus(QWidget *from, int step);

    QHBoxLayout *m_row;
    QList<QWidget *> m_items;
    QPointer<QWidget> m_pending;
    int m_pressX = 0;
    int m_pressOffset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};
