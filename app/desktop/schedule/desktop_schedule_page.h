#pragma once

#include "models/schedule_template.h"
#include "models/vorez_schedule.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class ClockTimer;
class DeskScheduleAgenda;
class DeskPageHeader;
class DeskScheduleWeekGrid;
class DeskSegmented;
class QAbstractButton;
class QLabel;
class Route;
class ScheduleLimitsCard;
class ScheduleStartupCard;
class ScheduleTile;
class VorezController;

// The desktop Schedule page: the week as a grid or an agenda, the list of schedules with their
// actions, new schedules blank or from a template, the limits and the launch-at-sign-in cards.
// It holds only the shown week and view; while shown, it refreshes in place on every notice of the
// controller or its schedule service and at each turn of the minute.
class DesktopSchedulePage final : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopSchedulePage(VorezController &controller, QWidget *parent = nullptr);

    void refresh();
    void setWeekOffset(int offset);
    void setListView(bool listView);
    int weekOffset() const { return m_weekOffset; }
    bool listView() const { return m_listView; }

    // The new-schedule menu under the given button; opens the editor with the choice.
    QCoro::Task<void> newSchedule(QWidget *anchor);
    // What the "New schedule" buttons do: close a menu of the page that is open, and open the
    // new-schedule menu unless that was the one closed.
    void pressNewSchedule(QWidget *anchor);
    QCoro::Task<void> tileMenu(VorezSchedule schedule, QWidget *anchor);

    DeskScheduleWeekGrid *grid() const { return m_grid; }
    DeskScheduleAgenda *agenda() const { return m_agenda; }
    ScheduleStartupCard *startupCard() const { return m_startup; }
    QList<ScheduleTile *> tiles() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCalendarCard();
    QWidget *buildEmptyState();
    QWidget *newScheduleButton(const QString &key);
    void armMinuteTick();
    void openEditor(const VorezSchedule &schedule, bool isNew);
    // Pushes a limits screen as a full page, centred at the narrow width.
    void openNarrow(QWidget *screen);
    void holdOpenMenu();

    // What the shown week, list and subtitle were filled from; a notice that changes none of it
    // (most of a session's notices, once a second) leaves them as they are.
    struct FilledFrom
    {
        QList<VorezSchedule> schedules;
        qint64 minute = 0;
        int weekOffset = 0;
        bool listView = false;
        bool dark = false;
        bool operator==(const FilledFrom &) const = default;
    };

    VorezController &m_controller;
    std::optional<FilledFrom> m_filledFrom;
    int m_weekOffset = 0;
    bool m_listView = false;
    ClockTimer *m_minuteTimer;
    QPointer<Route> m_openMenu;
    DeskPageHeader *m_header = nullptr;
    QWidget *m_calendarCard = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_weekTitle = nullptr;
    QAbstractButton *m_thisWeek = nullptr;
    DeskSegmented *m_viewToggle = nullptr;
    DeskScheduleWeekGrid *m_grid = nullptr;
    DeskScheduleAgenda *m_agenda = nullptr;
    QWidget *m_listSection = nullptr;
    QWidget *m_tileBox = nullptr;
    QList<ScheduleTile *> m_tiles;
    ScheduleLimitsCard *m_limits = nullptr;
    ScheduleStartupCard *m_startup = nullptr;
};
