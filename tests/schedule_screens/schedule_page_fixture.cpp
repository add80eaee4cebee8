/*
 * Sets up a signed-in controller at a fixed local time and puts the schedule page in a navigator
 * window. SetUp leaves the controller ready but shows nothing, so a test can add schedules or
 * change the host before calling showPage(). After each action, settle() brings the widgets up to
 * date.
 */
#include "schedule_page_fixture.h"

#include "await.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

void SchedulePageFixture::SetUp()
{
    // The zone comes first because at() builds local times; the clock below would otherwise be set
    // to 08:15 in the machine's own zone.
    m_zone.emplace("Europe/Berlin");
    ControllerFixture::SetUp();
    clock->set(at(8, 15));
    signIn();
    awaitOrFail(controller().init());
    drain();
}

void SchedulePageFixture::TearDown()
{
    // The page works on the controller, so the widgets go before the base class tears its state
    // down. The zone goes last, mirroring SetUp.
    navigator.reset();
    ControllerFixture::TearDown();
    m_zone.reset();
}

DesktopSchedulePage *SchedulePageFixture::showPage(int width, int height)
{
    navigator = std::make_unique<Navigator>();
    page = new DesktopSchedulePage(controller());
    navigator->setHome(page);
    navigator->resize(width, height);
    navigator->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    settle();
    return page;
}

VorezSchedule SchedulePageFixture::morningDeepWork()
{
    VorezSchedule schedule;
    schedule.id = u"sched_morning"_s;
    schedule.name = u"Morning Deep Work"_s;
    schedule.start = QTime(9, 0);
    schedule.end = QTime(11, 0);
    schedule.repeat = ScheduleRepeat::weekdays;
    return schedule;
}

void SchedulePageFixture::add(const VorezSchedule &schedule)
{
    awaitOrFail(controller().scheduleService().add(schedule));
    settle();
}

void SchedulePageFixture::settle()
{
    // One event can post another, hence several rounds. Deferred deletes are then sent by hand, or
    // findChild could still find a sheet that has closed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QDateTime SchedulePageFixture::at(int hour, int minute, int second)
{
    return QDateTime(QDate(2025, 3, 3), QTime(hour, minute, second));
}

QWidget *SchedulePageFixture::topRoute() const
{
    const Route *top = navigator->topRoute();
    return top ? top->content() : nullptr;
}

QString SchedulePageFixture::snackText() const
{
    auto *text = navigator->findChild<QLabel *>(u"snack_bar_text"_s);
    return text && text->isVisible() ? text->text() : QString();
}
