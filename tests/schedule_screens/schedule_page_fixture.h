#pragma once

#include "controller_fixture.h"
#include "local_time_zone.h"
#include "models/vorez_schedule.h"

#include <memory>
#include <optional>
#include <QDateTime>

class DesktopSchedulePage;
class Navigator;
class QWidget;

// The real state object in Berlin on Monday 3 March 2025 at 08:15, and the Schedule page as the
// first page of a navigator.
class SchedulePageFixture : public ControllerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    DesktopSchedulePage *showPage(int width = 1280, int height = 1000);
    static VorezSchedule morningDeepWork();
    static void add(const VorezSchedule &schedule);
    static void settle();
    static QDateTime at(int hour, int minute, int second = 0);
    QWidget *topRoute() const;
    QString snackText() const;

    std::unique_ptr<Navigator> navigator;
    DesktopSchedulePage *page = nullptr;

private:
    std::optional<LocalTimeZone> m_zone;
};
