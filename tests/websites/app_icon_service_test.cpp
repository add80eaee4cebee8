/*
 * Tests how icon requests are collected, cut into batches and remembered, and that a protection
 * status check stays silent when nothing changed. A fake icon source stands in for the system: it
 * records each batch it is asked for, and the test counts the change signals. Requests are
 * answered later from the event loop, so tests wait for the counter before they look at icons or
 * calls.
 */
#include "app_lifecycle.h"
#include "platform/platform_caps.h"
#include "services/app_icon_service.h"
#include "services/protection_status.h"
#include "websites_support.h"

using namespace Qt::StringLiterals;

namespace {

class AppIconServiceTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        PlatformCaps::forceFormForTests(DesktopOs::linux);
        AppIconService::resetForTests();
        icons().setIconSource([this](QStringList programs) -> QCoro::Task<QMap<QString, QByteArray>> {
            calls.append(programs);
            QMap<QString, QByteArray> answer;
            // Programs whose name starts with "plain" are left out of the answer, which is how the
            // source says that it has no icon.
            for (const QString &program : programs) {
                if (!program.startsWith(u"plain"_s))
                    answer.insert(program, "png:" + program.toUtf8());
            }
            co_return answer;
        });
        QObject::connect(&icons(), &AppIconService::changed, &icons(), [this] { ++notifications; });
    }
    void TearDown() override
    {
        // The source and the signal handler hold a pointer to this fixture, so the service is
        // reset before the fixture goes away.
        AppIconService::resetForTests();
        PlatformCaps::forceFormForTests(DesktopOs::linux);
        TestEnvironment::TearDown();
    }
    static AppIconService &icons() { return AppIconService::instance(); }

    QList<QStringList> calls;
    int notifications = 0;
};

TEST_F(AppIconServiceTest, RequestsAreGatheredIntoSlicesOfForty)
{
    QStringList programs;
    for (int i = 0; i < 100; ++i)
        programs.append(u"p%1.exe"_s.arg(i));
    icons().prefetch(programs);
    // p3.exe is already waiting and the empty name is no program. Neither may add an entry, so the
    // 100 names split into 40, 40 and 20, with one signal for each slice.
    icons().request(u"p3.exe"_s);
    icons().request(QString());
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return notifications == 3; }));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].size(), 40);
    EXPECT_EQ(calls[1].size(), 40);
    EXPECT_EQ(calls[2].size(), 20);
    EXPECT_EQ(calls[0].first(), u"p0.exe"_s);
    EXPECT_EQ(icons().iconFor(u"p99.exe"_s), QByteArray("png:p99.exe"));
}

TEST_F(AppIconServiceTest, ProgramWithoutIconIsNeverAskedAgain)
{
    icons().request(u"plain.exe"_s);
    ASSERT_TRUE(waitUntil([&] { return notifications == 1; }));
    // Resolved means that the question was answered, even if there is no icon. This is what holds
    // back the second request for plain.exe, so the next batch contains other.exe alone.
    EXPECT_TRUE(icons().isResolved(u"plain.exe"_s));
    EXPECT_FALSE(icons().iconFor(u"plain.exe"_s));
    icons().request(u"plain.exe"_s);
    icons().request(u"other.exe"_s);
    ASSERT_TRUE(waitUntil([&] { return notifications == 2; }));
    EXPECT_EQ(calls, (QList<QStringList>{{u"plain.exe"_s}, {u"other.exe"_s}}));
}

TEST_F(AppIconServiceTest, PhoneFormAsksNothing)
{
    // An empty value selects the phone form, where a request is dropped and the program stays
    // unresolved.
    PlatformCaps::forceFormForTests(std::nullopt);
    icons().request(u"a.exe"_s);
    EXPECT_FALSE(icons().isResolved(u"a.exe"_s));
    EXPECT_FALSE(icons().iconFor(u"a.exe"_s));
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.isEmpty());
}

TEST(ProtectionStatusTest, ResumingChecksAndNotifiesNobody)
{
    int notifications = 0;
    // Declared after the counter and so destroyed before it, which ends the connection while the
    // counter still exists.
    QObject listener;
    QObject::connect(&ProtectionStatus::instance(), &ProtectionStatus::changed, &listener, [&] { ++notifications; });
    AppLifecycle::instance().setState(AppLifecycleState::paused);
    AppLifecycle::instance().setState(AppLifecycleState::resumed);
    awaitOrFail(ProtectionStatus::instance().refresh());
    EXPECT_EQ(notifications, 0);
}

} // namespace
