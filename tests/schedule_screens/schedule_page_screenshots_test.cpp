#include "desktop/schedule/desktop_schedule_page.h"
#include "navigation/navigator.h"
#include "schedule_page_fixture.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class SchedulePageScreenshots : public SchedulePageFixture
{
protected:
    void TearDown() override
    {
        AppColors::setDark(true);
        SchedulePageFixture::TearDown();
    }
};

// Pictures of the page for a person to look at, wide and narrow, in both themes.
TEST_F(SchedulePageScreenshots, WideAndNarrowInBothThemes)
{
    VorezSchedule morning = morningDeepWork();
    VorezSchedule sunset = morningDeepWork();
    sunset.id = u"sched_sunset"_s;
    sunset.name = u"Digital Sunset"_s;
    sunset.start = QTime(22, 0);
    sunset.end = QTime(7, 0);
    sunset.repeat = ScheduleRepeat::daily;
    sunset.createdAt = morning.createdAt.addSecs(60);
    VorezSchedule lunch = morningDeepWork();
    lunch.id = u"sched_lunch"_s;
    lunch.name = u"Lunch Unplug"_s;
    lunch.start = QTime(10, 30);
    lunch.end = QTime(13, 30);
    lunch.isEnabled = false;
    lunch.createdAt = morning.createdAt.addSecs(120);
    add(morning);
    add(sunset);
    add(lunch);
    const QString folder = QStringLiteral(APP_OUT_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        for (const auto &[width, label] : {std::pair{1320, u"wide"_s}, std::pair{760, u"narrow"_s}}) {
            showPage(width, 1100);
            const QString name = u"schedule_page_%1_%2.png"_s.arg(label, dark ? u"dark"_s : u"light"_s);
            EXPECT_TRUE(navigator->grab().save(folder + u'/' + name)) << name.toStdString();
        }
    }
}

} // namespace
