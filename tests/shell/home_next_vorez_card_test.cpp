#include "navigation/navigator.h"
#include "screenshots.h"
#include "shell_fixture.h"
#include "widgets/blocking/next_vorez_card.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class HomeNextVorezCardTest : public ShellFixture, public ::testing::WithParamInterface<bool>
{
};

// Without a schedule, Home's next-vorez card explains what schedules are in a line that wraps onto
// two where the card is narrow, the card growing to hold both: never cut with an ellipsis, never
// out of the card or the window. Each screenshot is checked in both themes.
TEST_P(HomeNextVorezCardTest, TheSecondLineShowsWholeAtEveryWidth)
{
    const bool phone = GetParam();
    if (phone)
        usePhoneForm();
    startSignedIn();
    showShell();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    const QString line = u"Sessions that start by themselves, every day or on a date you pick."_s;
    for (const QSize window : {QSize(760, 560), QSize(1280, 800), QSize(760, 560)}) {
        resizeShell(window.width(), window.height());
        const std::string at = std::to_string(window.width());
        auto *card = navigator->findChild<NextVorezCard *>(u"next_vorez_card"_s);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->isVisible()) << at;
        ASSERT_EQ(card->subtitle(), line);
        const QStringList lines = card->subtitleLines();
        EXPECT_EQ(lines.join(u' '), line) << at << ": " << lines.join(u'|').toStdString();
        EXPECT_LE(lines.size(), 2) << at;
        // The card is as tall as its lines need, and lies within the window's width.
        EXPECT_GE(card->height(), card->heightForWidth(card->width())) << at;
        EXPECT_LE(card->mapTo(navigator.get(), QPoint(card->width(), 0)).x(), window.width()) << at;
        saveScreenshot(*navigator,
            u"home_next_vorez_"_s + (phone ? u"phone_"_s : u"desktop_"_s) + QString::number(window.width()));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, HomeNextVorezCardTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Phone" : "Desktop"; });

} // namespace
