#pragma once

#include <QObject>
#include <QPointer>

class ClockTimer;
class QWidget;

// Shows the tool tip of the widgets it watches once the pointer has rested on one for the given
// time, in place of the style's own delay. One of it serves any number of widgets.
class HoverToolTip final : public QObject
{
    Q_OBJECT

public:
    HoverToolTip(int delayMs, QObject *parent);

    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();

    ClockTimer *m_delay;
    QPointer<QWidget> m_hovered;
};
