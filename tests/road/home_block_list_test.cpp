/*
 * Covers the block list of the home page from its rules to its widgets. Plain tests check column
 * widths, which programs are offered and in what order, and the texts. The view tests then drive
 * the program grid, the dialog for adding a site and the websites section with real clicks and
 * keys. Sites live in the ExtensionBridge singleton, so a view test seeds it first and reads the
 * result back from it.
 */
#include "await.h"
#include "desktop/home/add_site_dialog.h"
#include "desktop/home/home_block_list.h"
#include "desktop/home/home_texts.h"
#include "desktop/home/home_websites_section.h"
#include "desktop/home/program_grid.h"
#include "desktop/home/program_picker_dialog.h"
#include "desktop/home/program_tile.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "platform/platform_caps.h"
#include "road_view_fixture.h"
#include "screenshots.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

AppInfo listedProgram(const QString &name, const QString &package, const QString &category, bool blocked = false)
{
    return {.id = package, .name = name, .packageName = package, .category = category, .isBlocked = blocked};
}

QStringList namesOf(const QList<AppInfo> &apps)
{
    QStringList names;
    for (const AppInfo &app : apps)
        names.append(app.name);
    return names;
}

TEST(HomeBlockList, GridColumnsFollowTheWidth)
{
    // Gaps of 10 come off before the width is shared: 700 gives (700 - 3 * 10) / 4 = 167.5. At 334
    // and 506, two and three columns are exactly 162 wide. The ends are held: 300 keeps two
    // columns though they shrink to 145, and 1300 stops at six though seven would still be 177
    // wide.
    const std::tuple<double, int, double> cases[]
        = {{700, 4, 167.5}, {300, 2, 145}, {1300, 6, (1300 - 50) / 6.0}, {334, 2, 162}, {506, 3, 162}};
    for (const auto &[width, columns, tile] : cases) {
        const ProgramGrid::Columns result = ProgramGrid::columnsFor(width);
        EXPECT_EQ(result.count, columns) << width;
        EXPECT_DOUBLE_EQ(result.tileWidth, tile) << width;
    }
}

TEST(HomeBlockList, GridShowsPickedThenSuggestedUpToEleven)
{
    // Slack is picked, so it comes first although it is third in the list. Steam and Spotify
    // follow in list order because of their categories, and Notepad is left out because it is
    // neither picked nor in a suggested category.
    const QList<AppInfo> apps{listedProgram(u"Notepad"_s, u"notepad.exe"_s, u"Tools"_s),
        listedProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s),
        listedProgram(u"Slack"_s, u"slack.exe"_s, u"Messaging"_s, true),
        listedProgram(u"Lower"_s, u"lower.exe"_s, u"games"_s),
        listedProgram(u"Spotify"_s, u"spotify.exe"_s, u"Entertainment"_s)};
    EXPECT_EQ(namesOf(HomeBlockList::picked(apps)), QStringList{u"Slack"_s});
    // Categories match exactly: "games" is not "Games".
    EXPECT_EQ(namesOf(HomeBlockList::gridContent(apps)), (QStringList{u"Slack"_s, u"Steam"_s, u"Spotify"_s}));

    EXPECT_TRUE(HomeBlockList::gridContent({listedProgram(u"Notepad"_s, u"notepad.exe"_s, u"Tools"_s)}).isEmpty());

    // Fifteen picked programs already exceed the limit of eleven, so the last four picks are cut
    // and Steam, a mere suggestion, gets no place.
    QList<AppInfo> many;
    for (int i = 0; i < 15; ++i)
        many.append(listedProgram(u"P%1"_s.arg(i), u"p%1.exe"_s.arg(i), u"Tools"_s, true));
    many.append(listedProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s));
    const QList<AppInfo> grid = HomeBlockList::gridContent(many);
    ASSERT_EQ(grid.size(), 11);
    EXPECT_EQ(grid.first().name, u"P0"_s);
    EXPECT_EQ(grid.last().name, u"P10"_s);
}

TEST(HomeBlockList, PickerFiltersAndOrders)
{
    // Yarn leads because it is marked, although its category is not a distracting one. Steam comes
    // next for its category, and the other three follow by name.
    const QList<AppInfo> apps{listedProgram(u"zed"_s, u"zed.exe"_s, u"Tools"_s),
        listedProgram(u"Microsoft Teams"_s, u"ms-teams.exe"_s, u"Work"_s),
        listedProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s), listedProgram(u"Alpha"_s, u"alpha.exe"_s, u"Tools"_s),
        listedProgram(u"Yarn"_s, u"yarn.exe"_s, u"Tools"_s, true)};
    // Marked first, then known distracting programs, then by lower-case name.
    EXPECT_EQ(namesOf(HomeBlockList::pickerRows(apps, u""_s)),
        (QStringList{u"Yarn"_s, u"Steam"_s, u"Alpha"_s, u"Microsoft Teams"_s, u"zed"_s}));
    // Names match in any case, package names by a fragment.
    const std::pair<QString, QStringList> searches[] = {{u"  TEAMS "_s, {u"Microsoft Teams"_s}},
        {u"ms-te"_s, {u"Microsoft Teams"_s}}, {u"m"_s, {u"Steam"_s, u"Microsoft Teams"_s}}, {u"nothing"_s, {}}};
    for (const auto &[search, names] : searches)
        EXPECT_EQ(namesOf(HomeBlockList::pickerRows(apps, search)), names) << search.toStdString();
}

TEST(HomeTexts, StartButtonAndChoiceLabels)
{
    // A count of zero drops its half of the sentence, and a count of one takes the singular. With
    // both at zero the length is ignored and the label asks for a pick.
    const std::tuple<int, int, int, QString> buttons[]
        = {{0, 0, 25, u"Pick a program or website to block"_s}, {0, 1, 25, u"Block 1 site for 25 min"_s},
            {1, 0, 60, u"Block 1 program for 1 hr"_s}, {2, 1, 25, u"Block 2 programs and 1 site for 25 min"_s},
            {3, 4, 90, u"Block 3 programs and 4 sites for 1 hr 30 min"_s}};
    for (const auto &[programs, sites, minutes, label] : buttons)
        EXPECT_EQ(HomeTexts::startButtonLabel(programs, sites, minutes), label) << label.toStdString();

    // Each row gives the stored minutes, the label and the dialog's starting value. A preset such
    // as 25 or 120 leaves the label bare. The label keeps the exact length, while the start goes
    // to the nearest five, so 52 becomes 50 and 53 becomes 55, and stops at 480.
    const std::tuple<int, QString, int> lengths[] = {{25, u"Custom"_s, 25}, {120, u"Custom"_s, 120},
        {90, u"Custom · 1 hr 30 min"_s, 90}, {52, u"Custom · 52 min"_s, 50}, {53, u"Custom · 53 min"_s, 55},
        {1000, u"Custom · 16 hr 40 min"_s, 480}, {5, u"Custom · 5 min"_s, 5}};
    for (const auto &[minutes, label, start] : lengths) {
        EXPECT_EQ(HomeTexts::customChoiceLabel(minutes), label) << minutes;
        EXPECT_EQ(HomeTexts::customLengthStart(minutes), start) << minutes;
    }

    EXPECT_EQ(HomeTexts::streakLabel(1), u"1-day streak"_s);
    EXPECT_EQ(HomeTexts::streakLabel(12), u"12-day streak"_s);
    EXPECT_EQ(HomeTexts::pickedLabel(0), u"None picked"_s);
    EXPECT_EQ(HomeTexts::pickedLabel(3), u"3 picked"_s);

    // A learning topic replaces the general activity name as soon as it is set.
    QuickStartSettings learning;
    learning.activityType = VorezActivityType::aiLearning;
    EXPECT_EQ(HomeTexts::activityLabel(learning), u"AI Learning"_s);
    learning.learningTopic = u"System Design"_s;
    EXPECT_EQ(HomeTexts::activityLabel(learning), u"System Design"_s);
}

// Adds a clean site list and website blocker to the road view fixture. Both are process-wide
// singletons, so they are reset before and after each test to keep sites from leaking into the
// next one.
class HomeBlockListViews : public RoadViewFixture
{
protected:
    void SetUp() override
    {
        RoadViewFixture::SetUp();
        // Pins the platform form to the host system, so these views do not depend on a form forced
        // by an earlier test.
        PlatformCaps::forceFormForTests(PlatformCaps::hostOs());
        ExtensionBridge::resetForTests();
        WebsiteBlocker::resetForTests(nullptr);
    }
    void TearDown() override
    {
        RoadViewFixture::TearDown();
        ExtensionBridge::resetForTests();
        WebsiteBlocker::resetForTests(nullptr);
    }
    // The content of the first route serves as parent for sections and as the starting point for
    // dialogs, so the navigator must already hold a route.
    QWidget *home() const { return navigator->routes().first()->content(); }
};

TEST_F(HomeBlockListViews, GridKeepsItsTilesAndEndsWithTheAddTile)
{
    // The counters are declared before the grid because its callbacks refer to them.
    QList<AppInfo> toggled;
    int added = 0;
    ProgramGrid grid([&](const AppInfo &app) { toggled.append(app); }, [&] { ++added; });
    grid.resize(700, grid.heightForWidth(700));
    grid.setPrograms({});
    EXPECT_TRUE(grid.tiles().isEmpty());
    // An empty grid still needs one row for the add tile.
    EXPECT_EQ(grid.heightForWidth(700), ProgramTile::tileHeight);

    grid.setPrograms({listedProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s, true),
        listedProgram(u"Slack"_s, u"slack.exe"_s, u"Messaging"_s), listedProgram(u"X"_s, u"x.exe"_s, u"Social Media"_s),
        listedProgram(u"VLC"_s, u"vlc.exe"_s, u"Entertainment"_s)});
    ASSERT_EQ(grid.tiles().size(), 4);
    // Four tiles and the add tile: two rows of four columns.
    EXPECT_EQ(grid.heightForWidth(700), 2 * ProgramTile::tileHeight + ProgramGrid::gap);
    // The number of rows has changed, so the grid is resized to its new height before positions
    // are read. The add tile is the fifth cell of a four-column grid and therefore starts the
    // second row.
    grid.resize(700, grid.heightForWidth(700));
    EXPECT_EQ(grid.addTile()->geometry().topLeft(), QPoint(0, ProgramTile::tileHeight + ProgramGrid::gap));
    EXPECT_EQ(grid.tiles().at(1)->geometry().left(), 178); // 167.5 + 10, rounded
    ProgramTile *steam = grid.tiles().first();
    EXPECT_EQ(steam->accessibleName(), u"Steam, will be blocked"_s);
    EXPECT_EQ(grid.tiles().at(1)->accessibleName(), u"Slack, not blocked"_s);

    // A click reports the program to the callback and leaves the tile's own state alone. The owner
    // is expected to change the data and call setPrograms again.
    QTest::mouseClick(grid.tiles().at(1), Qt::LeftButton);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.first().packageName, u"slack.exe"_s);
    // The tile shows only what it is given.
    EXPECT_FALSE(grid.tiles().at(1)->isChecked());
    QTest::mouseClick(grid.addTile(), Qt::LeftButton);
    EXPECT_EQ(added, 1);

    // The same pointer after setPrograms shows that the tile for Steam was updated in place, not
    // replaced.
    ProgramTile *kept = grid.tiles().first();
    grid.setPrograms({listedProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s, false)});
    EXPECT_EQ(grid.tiles().first(), kept);
    EXPECT_EQ(kept->accessibleName(), u"Steam, not blocked"_s);
}

TEST_F(HomeBlockListViews, AddSiteNormalisesRefusesAndSkipsRepeats)
{
    awaitOrFail(ExtensionBridge::instance().setSites({u"reddit.com"_s}));
    struct Case
    {
        QString typed;
        QStringList expected;
    };
    const Case cases[] = {
        {u"HTTPS://www.News.Example.COM:8080/path?q=1#top"_s, {u"reddit.com"_s, u"news.example.com"_s}},
        {u"reddit.com"_s, {u"reddit.com"_s, u"news.example.com"_s}},
    };
    for (const Case &c : cases) {
        // The task stays suspended while its dialog is open. It is kept in a variable so that the
        // test can work the dialog first and await the end afterwards.
        QCoro::Task<void> adding = HomeWebsitesSection::addSite(home());
        auto *dialog = navigator->findChild<AddSiteDialog *>(u"add_site_dialog"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->placeholderText(), u"youtube.com"_s);

        // A single word is refused and the dialog stays.
        QTest::keyClicks(dialog->field(), u"localhost"_s);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        settle();
        EXPECT_TRUE(dialog->errorShown());
        EXPECT_EQ(navigator->findChild<AddSiteDialog *>(u"add_site_dialog"_s), dialog);

        // Replaces the refused word in the same dialog, which shows that an error does not block a
        // later valid entry.
        dialog->field()->setText(c.typed);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"add_site_add"_s), Qt::LeftButton);
        awaitOrFail(std::move(adding));
        settle();
        EXPECT_EQ(ExtensionBridge::instance().sites(), c.expected) << c.typed.toStdString();
    }
}

TEST_F(HomeBlockListViews, WebsitesSectionListsRemovesAndWarns)
{
    awaitOrFail(ExtensionBridge::instance().setSites({u"a.com"_s, u"b.com"_s}));
    auto *section = new HomeWebsitesSection(home());
    section->resize(600, 200);
    section->show();
    EXPECT_EQ(section->shownSites(), (QStringList{u"a.com"_s, u"b.com"_s}));
    EXPECT_FALSE(section->warningShown());

    // The remove buttons share one object name, so the tooltip is what tells the rows apart.
    QAbstractButton *removeA = nullptr;
    for (auto *button : section->findChildren<QAbstractButton *>(u"home_site_remove"_s)) {
        if (button->toolTip() == u"Stop blocking a.com"_s)
            removeA = button;
    }
    ASSERT_NE(removeA, nullptr);
    // The grey cross follows a theme changed while the section is shown, then the theme comes back.
    const bool wasDark = AppColors::isDark();
    for (const bool dark : {!wasDark, wasDark}) {
        AppColors::setDark(dark);
        EXPECT_EQ(removeA->palette().color(QPalette::ButtonText), Desk::mutedText());
    }
    // The spy has to be connected before the click. wait() counts just the signals that arrive
    // after it is called, so this relies on the removal being stored asynchronously.
    QSignalSpy stored(&ExtensionBridge::instance(), &ChangeNotifier::changed);
    QTest::mouseClick(removeA, Qt::LeftButton);
    ASSERT_TRUE(stored.wait(5000));
    settle();
    EXPECT_EQ(ExtensionBridge::instance().sites(), QStringList{u"b.com"_s});
    EXPECT_EQ(section->shownSites(), QStringList{u"b.com"_s});

    // The blocker was reset with nullptr in SetUp. Giving it a domain is what brings up the
    // warning, which was absent while it had none.
    awaitOrFail(WebsiteBlocker::instance().setDomains({u"b.com"_s}));
    EXPECT_TRUE(section->warningShown());
    saveScreenshot(*section, u"home_websites_warning"_s);
    QTest::mouseClick(section->findChild<QAbstractButton *>(u"home_website_warning"_s), Qt::LeftButton);
    EXPECT_NE(navigator->findChild<QWidget *>(u"websites_unavailable_dialog"_s), nullptr);
}

} // namespace
