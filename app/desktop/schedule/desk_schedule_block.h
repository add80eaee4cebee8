#pragma once

#include "desktop/schedule/desk_schedule_geometry.h"
#include "desktop/schedule/desk_schedule_hue.h"

#include <QAbstractButton>

// One piece of a window on the week grid: filled while on, dashed while skipped or off.
class DeskScheduleBlock final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DeskScheduleBlock(QWidget *parent = nullptr);

    void setSegment(const DeskScheduleSegment &segment, const DeskScheduleHue &hue);
    const DeskScheduleSegment &segment() const { return m_segment; }
    QString title() const;
    QString times() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DeskScheduleSegment m_segment;
    DeskScheduleHue m_hue{};
};
