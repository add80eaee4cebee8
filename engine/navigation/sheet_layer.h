#pragma once

#include "modal_layer.h"

class QScrollArea;

// A bottom sheet: the content rises from the bottom edge, at most 640 wide and centred. Dragging
// it (on any part that does not take the mouse itself) grows or shrinks it between its start
// height and its largest height; dragged well below its start height it asks for dismissal. A
// content taller than the largest height scrolls, and a field that takes the keyboard is
// scrolled into view.
class SheetLayer final : public ModalLayer
{
    Q_OBJECT

public:
    SheetLayer(QWidget *content, double heightFactor, double maxHeightFactor, bool draggableAway, QWidget *parent);
    ~SheetLayer() override;

    int sheetHeight() const;
    // Moves the top edge by dy pixels (negative grows), as a drag does; release() ends the drag.
    void dragBy(int dy);
    void release();

protected:
    QRect contentGeometry() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int startHeight() const;
    int maxHeight() const;
    void followFocus(QWidget *focused);
    QScrollArea *scroll() const;

    QWidget *m_body; // the content given, inside the scroll area that content() is
    double m_heightFactor;
    double m_maxHeightFactor;
    bool m_draggableAway;
    int m_extra = 0; // pixels above (positive) or below (negative) the start height
    bool m_dragging = false;
    double m_lastY = 0;
};
