#pragma once

#include <QEvent>
#include <QObject>

// Counts the paints the widgets it is installed on receive.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
