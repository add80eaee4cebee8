/*
 * Checks that the website warning card and its dialog show why websites can't be blocked. A test
 * hands domains to the shared WebsiteBlocker, whose reason brings up the card; a click on the card
 * opens the dialog, which holds that reason followed by a closing sentence. The blocker outlives a
 * single test, so it is reset before the card is built and again after teardown.
 */
#include "await.h"
#include "desktop/desktop_sidebar.h"
#include "desktop/sidebar_nav_item.h"
#include "desktop/website_status/website_warning_card.h"
#include "desktop/website_status/websites_unavailable_dialog.h"
#include "platform/desktop/website_blocker.h"
#include "road_view_fixture.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString noAccess = u"This computer's proxy setting can't be changed by Stellwick."_s;
const QString closing = u"\n\nPrograms are still blocked as usual."_s;

class WebsiteStatusTest : public RoadViewFixture
{
protected:
    void SetUp() override
    {
        RoadViewFixture::SetUp();
        // Without proxy access, asking to block websites sets the reason; it tells about the computer,
        // so an empty list (the session over) keeps it.
        WebsiteBlocker::resetForTests(nullptr);
        card = new WebsiteWarningCard;
        auto *home = navigator->routes().first()->content();
        auto *layout = new QVBoxLayout(home);
        // The layout makes the home content the card's parent, so the card is deleted with that
        // content and needs no delete here.
        layout->addWidget(card);
        layout->addStretch(1);
    }
    void TearDown() override
    {
        RoadViewFixture::TearDown();
        WebsiteBlocker::resetForTests(nullptr);
    }

    static void setBlocking(const QStringList &domains) { awaitOrFail(WebsiteBlocker::instance().setDomains(domains)); }
    QString dialogBody() const
    {
        auto *body = navigator->findChild<DeskTextLabel *>(u"websites_unavailable_body"_s);
        // The placeholder makes a comparison fail with readable text when no dialog is open,
        // instead of reading through a null pointer.
        return body ? body->text() : u"<no dialog>"_s;
    }

    WebsiteWarningCard *card = nullptr;
};

TEST_F(WebsiteStatusTest, CardFollowsTheBlockersReasonAndKeepsItBetweenSessions)
{
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(card->sizeHint().height(), 0);

    setBlocking({u"a.com"_s});
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(card->button()->objectName(), u"sidebar_website_warning"_s);
    EXPECT_GT(card->sizeHint().height(), 12);

    setBlocking({});
    EXPECT_TRUE(card->shown()) << "still so before the next session";
}

TEST_F(WebsiteStatusTest, DialogKeepsTheReasonItOpenedWith)
{
    setBlocking({u"a.com"_s});
    QTest::mouseClick(card->button(), Qt::LeftButton);
    EXPECT_EQ(dialogBody(), noAccess + closing);

    // Setting the domains again while the dialog is open must not rewrite the text being read.
    setBlocking({});
    EXPECT_EQ(dialogBody(), noAccess + closing);

    QTest::mouseClick(navigator->findChild<DeskPrimaryButton *>(u"websites_unavailable_ok"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(navigator->findChild<QWidget *>(u"websites_unavailable_dialog"_s), nullptr);
}

TEST_F(WebsiteStatusTest, DialogWithoutReasonShowsOnlyTheClosingSentence)
{
    bool closed = false;
    // Context and flag are parameters because a coroutine copies its parameters into its frame,
    // while captures would stay in the lambda object.
    auto opener = [](QWidget *context, bool *done) -> QCoro::Task<void> {
        auto showing = showWebsitesUnavailable(context);
        co_await std::move(showing);
        *done = true;
    };
    auto task = opener(card, &closed);
    EXPECT_EQ(dialogBody(), closing);
    // Popping the route presses no button, yet the awaiting coroutine has to resume and set the
    // flag.
    navigator->pop();
    settle();
    EXPECT_TRUE(closed);
}

TEST_F(WebsiteStatusTest, SidebarCarriesTheCardAboveItsProfileRow)
{
    DesktopSidebar sidebar({});
    sidebar.resize(DesktopSidebar::sidebarWidth, 700);
    sidebar.show();
    setBlocking({u"a.com"_s});
    auto *warning = sidebar.findChild<WebsiteWarningCard *>();
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(warning->shown());
    QCoreApplication::processEvents();
    // geometry() is relative to the parent, so these comparisons mean something only while card,
    // profile row and items share one parent.
    EXPECT_LT(warning->geometry().bottom(), sidebar.findChild<QWidget *>(u"sidebar_profile"_s)->geometry().top());
    EXPECT_GT(warning->geometry().top(), sidebar.item(3)->geometry().bottom());
}

} // namespace
