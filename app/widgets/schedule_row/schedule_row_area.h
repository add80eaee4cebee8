#pragma once

#include <QAbstractButton>

class QLayout;

// The icon and the lines of a schedule's row as one button that opens the editor; the row paints
// the look.
class ScheduleRowArea final : public QAbstractButton
{
public:
    ScheduleRowArea();

    // The icon at the top, the lines beside it taking the rest of the width.
    void setContent(QWidget *icon, QLayout *lines);

protected:
    void paintEvent(QPaintEvent *event) override;
};
