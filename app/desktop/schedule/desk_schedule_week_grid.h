#pragma once

#include "desktop/schedule/desk_schedule_hue.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStaticText>
#include <QWidget>

class DeskScheduleBlock;
class HoverToolTip;
class ScheduleDayHeader;
class ScheduleNowMarker;

// The week as seven day columns with one block per piece of a window, hour lines and the now
// marker. It keeps its widgets and places them again at each setWeek.
class DeskScheduleWeekGrid final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 44;
    static constexpr int headerGap = 14;

    explicit DeskScheduleWeekGrid(std::function<void(const VorezSchedule &)> onOpen, QWidget *parent = nullptr);

    void setWeek(const QList<VorezSchedule> &schedules, const QDate &weekStart, const QDateTime &now,
        const QHash<QString, DeskScheduleHue> &hues);

    int firstHour() const { return m_firstHour; }
    int gridHeight() const;
    QList<DeskScheduleBlock *> blocks() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    int todayIndex() const;

    std::function<void(const VorezSchedule &)> m_onOpen;
    QList<VorezSchedule> m_schedules;
    QDate m_weekStart;
    QDateTime m_now;
    QHash<QString, DeskScheduleHue> m_hues;
    bool m_dark = false;
    int m_firstHour = 6;
    QList<ScheduleDayHeader *> m_headers;
    QList<DeskScheduleBlock *> m_blocks;
    ScheduleNowMarker *m_nowMarker;
    HoverToolTip *m_blockTips;
    // The hour labels, laid out once per first hour rather than at each paint.
    QList<QStaticText> m_hourLabels;
    int m_labelsFirstHour = -1;
};
