/*
 * Checks the wording that names the apps a session holds back, first from plain lists of names,
 * then from a session object. The session cases go from no session, through an all-apps session
 * and one with unknown packages, to an early end and an expired session. They share the fixture's
 * fake clock, so the expiry case has to come last.
 */
#include "models/app_info.h"
#include "models/vorez_session.h"
#include "test_environment.h"
#include "widgets/blocking_paused_banner.h"
#include "widgets/blocking_permissions.h"

using namespace Qt::StringLiterals;

namespace {

class BlockingPermissionsTest : public TestEnvironment
{
protected:
    VorezSession session(const QStringList &packages) const
    {
        // The start is read from the test clock and the end lies 30 minutes after it, so a session
        // counts as running until a test moves the clock past that point.
        VorezSession session;
        session.id = u"s1"_s;
        session.startedAt = Clock::nowMs();
        session.expiresAt = session.startedAt + 30 * 60'000;
        session.durationMinutes = 30;
        session.blockedPackageNames = packages;
        return session;
    }
    static AppInfo app(const QString &package, const QString &name)
    {
        return {.id = package, .name = name, .packageName = package, .category = u"Social"_s};
    }
};

TEST_F(BlockingPermissionsTest, PausedAppsTextNamesUpToThree)
{
    const QList<std::tuple<QStringList, bool, QString>> cases{
        {{}, false, u"Your blocked apps"_s},
        {{u"A"_s}, false, u"A"_s},
        {{u"A"_s, u"B"_s}, false, u"A and B"_s},
        {{u"A"_s, u"B"_s, u"C"_s}, false, u"A, B and C"_s},
        {{u"A"_s, u"B"_s, u"C"_s, u"D"_s}, false, u"A, B and 2 more"_s},
        {{u"A"_s, u"B"_s}, true, u"All your apps"_s},
        {{}, true, u"All your apps"_s},
    };
    for (const auto &[names, allApps, text] : cases)
        EXPECT_EQ(pausedAppsText(names, allApps), text) << names.join(u',').toStdString();
}

TEST_F(BlockingPermissionsTest, SessionPausedAppsTextNamesTheLockedApps)
{
    EXPECT_EQ(sessionPausedAppsText(nullptr, {}), u"Your blocked apps"_s);

    VorezSession all = session({u"a.exe"_s});
    all.blockAllApps = true;
    EXPECT_EQ(sessionPausedAppsText(&all, {}), u"All your apps"_s);

    // Two of four are missing from the app list: their package names stand in.
    const VorezSession four = session({u"a.exe"_s, u"b.exe"_s, u"c.exe"_s, u"d.exe"_s});
    const QList<AppInfo> apps{app(u"a.exe"_s, u"Alpha"_s), app(u"b.exe"_s, u"Beta"_s)};
    EXPECT_EQ(sessionPausedAppsText(&four, apps), u"Alpha, Beta and 2 more"_s);

    // An app that ended early is no longer locked.
    VorezSession early = session({u"a.exe"_s, u"b.exe"_s});
    // Both packages stay in blockedPackageNames. The entry in the early-end map alone takes b.exe
    // out of the text.
    early.appEarlyEndMs.insert(u"b.exe"_s, 30 * 60'000);
    EXPECT_EQ(sessionPausedAppsText(&early, apps), u"Alpha"_s);

    // One minute past the 30-minute end, the same session that named four apps falls back to the
    // wording used for no session.
    clock->advance(31 * 60'000);
    EXPECT_EQ(sessionPausedAppsText(&four, apps), u"Your blocked apps"_s);
}

} // namespace
