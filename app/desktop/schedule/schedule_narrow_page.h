#pragma once

#include <QWidget>

// A screen the Schedule page opens as a full page: centred and at most 720 wide, the page
// background filling the window on both sides of it.
class ScheduleNarrowPage final : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleNarrowPage(QWidget *child, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
