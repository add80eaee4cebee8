#include "await.h"
#include "models/app_info.h"
#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "screenshots.h"
#include "services/storage_service.h"
#include "shell_fixture.h"
#include "widgets/desk/desk_primary_button.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class HomeStartButtonTest : public ShellFixture, public ::testing::WithParamInterface<bool>
{
};

// In the shell as the program shows it, the start button names the whole session, its length last:
// on one line where the card has the width, broken between words onto two where it has not (the
// smallest window), the button growing to hold both lines; never cut with an ellipsis.
TEST_P(HomeStartButtonTest, TheStartLabelShowsWholeAtEveryWidth)
{
    const bool dark = GetParam();
    StorageService &storage = StorageService::instance();
    awaitOrFail(storage.init());
    awaitOrFail(storage.saveApps({
        {.id = u"steam.exe"_s, .name = u"Steam"_s, .packageName = u"steam.exe"_s, .isBlocked = true},
        {.id = u"slack.exe"_s, .name = u"Slack"_s, .packageName = u"slack.exe"_s, .isBlocked = true},
    }));
    startSignedIn(dark);
    awaitOrFail(ExtensionBridge::instance().setSites(
        {u"youtube.com"_s, u"reddit.com"_s, u"news.ycombinator.com"_s, u"twitter.com"_s}));
    showShell();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    for (const int width : {760, 1280, 760}) {
        resizeShell(width, 560);
        const std::string at = std::to_string(width);
        auto *start = navigator->findChild<DeskPrimaryButton *>(u"home_start"_s);
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isVisible()) << at;
        ASSERT_EQ(start->text(), u"Block 2 programs and 4 sites for 25 min"_s) << at;
        const QStringList lines = start->shownLines();
        EXPECT_EQ(lines.join(u' '), start->text()) << at << ": " << lines.join(u'|').toStdString();
        // The smallest window breaks the label; a wide one keeps it on one line.
        EXPECT_EQ(lines.size(), width == 760 ? 2 : 1) << at;
        // The button is as tall as its lines need, and never lower than its one-line height.
        EXPECT_GE(start->height(), start->heightForWidth(start->width())) << at;
        EXPECT_EQ(start->height() > 52, lines.size() > 1) << at;
        if (width == 760 && lines.size() == 2)
            saveScreenshot(*navigator, u"home_start_two_lines_"_s + (dark ? u"dark"_s : u"light"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, HomeStartButtonTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Dark" : "Light"; });

} // namespace
