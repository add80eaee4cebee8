#pragma once

#include <functional>
#include <QAbstractButton>

class QLayout;
class ToggleSwitch;
struct VorezSchedule;

// What a schedule's row offers in the desktop list and the phone list alike.
struct ScheduleRowActions
{
    std::function<void(const VorezSchedule &)> open;
    std::function<void(const VorezSchedule &, bool)> toggle;
    std::function<void(const VorezSchedule &, QWidget *anchor)> menu;
};

// The icon and the lines of a row as one button that opens the editor; the row paints the look.
class ScheduleRowArea final : public QAbstractButton
{
public:
    ScheduleRowArea();

    // The icon at the top, the lines beside it taking the rest of the width.
    void setContent(QWidget *icon, QLayout *lines);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Sends the clicks of a row's controls to its actions, with the schedule the row shows at the time
// of the click. The switch moves only when the service has changed the schedule and the list
// refreshes.
void connectScheduleRow(QWidget *row, const VorezSchedule &shown, const ScheduleRowActions &actions,
    QAbstractButton *area, ToggleSwitch *toggle, QAbstractButton *menu);
