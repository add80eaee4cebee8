#include "test_environment.h"
#include "ui/fonts.h"
#include "widgets/desk/desk_button_content.h"

#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace {

// A label laid out in a button's room: whole where it fits, broken between words onto at most the
// lines allowed, and what still does not fit cut with an ellipsis; no line ever wider than the room.
struct LinesCase
{
    const char *name;
    QString label;
    double pixels; // the room: pixels plus a share of the label's width on one line
    double share;
    int maxLines;
    qsizetype count;
    bool whole; // the lines hold the whole label, else the last ends with an ellipsis
    QString first; // the first line, where it can be told whatever the font
};

class DeskButtonLinesTest : public TestEnvironment, public ::testing::WithParamInterface<LinesCase>
{
};

TEST_P(DeskButtonLinesTest, NoLineWiderThanTheRoom)
{
    const LinesCase &c = GetParam();
    const DeskButtonContent content{.label = c.label, .font = Fonts::text(14, 700), .maxLines = c.maxLines};
    const double room = c.pixels + c.share * content.naturalWidth();
    const QStringList lines = content.lines(room);
    const std::string shown = lines.join(u'|').toStdString();

    ASSERT_EQ(lines.size(), c.count) << shown;
    const QFontMetricsF metrics(content.font);
    for (const QString &line : lines) {
        EXPECT_FALSE(line.isEmpty()) << shown;
        EXPECT_LE(metrics.horizontalAdvance(line), room) << shown;
    }
    if (c.whole) {
        EXPECT_EQ(lines.join(u' '), c.label) << shown;
    } else {
        EXPECT_TRUE(lines.last().endsWith(u'…')) << shown;
    }
    if (!c.first.isEmpty()) {
        EXPECT_EQ(lines.first(), c.first) << shown;
    }
}

const QString startLabel = u"Block 2 programs and 4 sites for 25 min"_s;

INSTANTIATE_TEST_SUITE_P(Labels, DeskButtonLinesTest,
    ::testing::Values(LinesCase{"FitsOnOneLine", u"Start"_s, 200, 0, 2, 1, true, u"Start"_s},
        LinesCase{"BreaksOntoTwoLines", startLabel, 0, 0.7, 2, 2, true, {}},
        LinesCase{"TooLongForTwoLinesEndsCut", startLabel, 0, 0.3, 2, 2, false, {}},
        LinesCase{"OneLineAllowedEndsCut", startLabel, 0, 0.7, 1, 1, false, {}},
        LinesCase{"AWordWiderThanTheRoomIsCut", u"Unblockable"_s, 60, 0, 2, 1, false, {}},
        LinesCase{"AWordWiderThanTheRoomOnOneLine", u"Unblockable"_s, 60, 0, 1, 1, false, {}},
        LinesCase{"AWideWordAfterAShortOneIsCut", u"An Unblockable rule"_s, 60, 0, 2, 2, false, u"An"_s}),
    [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

} // namespace
