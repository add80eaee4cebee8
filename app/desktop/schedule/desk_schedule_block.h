#pragma once

#include "desktop/schedule/desk_schedule_geometry.h"
#include "desktop/schedule/desk_schedule_hue.h"
#include "desktop/schedule/schedule_box_pixmap.h"

#include <QAbstractButton>
#include <QStaticText>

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
    void resizeEvent(QResizeEvent *event) override;

private:
    // The grid repaints often and holds hundreds of blocks: the lines are laid out once per
    // change of text or width, not at each paint nor at each refill.
    void layOutLines();

    struct LinesFrom
    {
        QString title;
        QString times;
        int width = -1;
        bool operator==(const LinesFrom &) const = default;
    };

    DeskScheduleSegment m_segment;
    DeskScheduleHue m_hue{};
    QStaticText m_titleLine;
    QStaticText m_timesLine;
    LinesFrom m_linesFrom;
    ScheduleBoxPixmap m_frame;
};
