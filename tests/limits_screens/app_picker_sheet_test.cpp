/*
 * Opens the app picker over the first route of a test window and checks its search, its empty
 * state, its result and its colours. The picker answers through a task: the fixture starts it and
 * keeps it, the test acts on the sheet, and only then awaits the chosen app or nothing. A test
 * must therefore click a row or dismiss the sheet before it awaits.
 */
#include "limits_fixture.h"
#include "widgets/blocking/app_picker_sheet.h"
#include "widgets/desk/desk.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class AppPickerSheetTest : public LimitsFixture
{
protected:
    // The task is kept in the fixture so it stays alive while the test works on the sheet. It
    // finishes only when the sheet closes, so awaiting it here would block.
    AppPickerSheet *openPicker(const QList<AppInfo> &candidates)
    {
        picked.emplace(AppPickerSheet::show(navigator->routes().first()->content(), candidates));
        settle();
        return find<AppPickerSheet>(u"app_picker_sheet"_s);
    }
    static QStringList names(const AppPickerSheet *sheet)
    {
        QStringList shown;
        for (const AppInfo &app : sheet->shownApps())
            shown.append(app.name);
        return shown;
    }
    std::optional<QCoro::Task<std::optional<AppInfo>>> picked;
};

TEST_F(AppPickerSheetTest, SearchesNamesTrimmedAndWithoutCaseInTheCallersOrder)
{
    open({});
    AppPickerSheet *sheet = openPicker({limitsProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s),
        limitsProgram(u"Slack"_s, u"slack.exe"_s), limitsProgram(u"Notion"_s, u"notion.exe"_s)});
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->searchField()->hasFocus()) << "the field waits to be clicked";
    EXPECT_EQ(sheet->searchField()->placeholderText(), u"Search apps"_s);
    const QList<std::pair<QString, QStringList>> cases{
        {u""_s, {u"Steam"_s, u"Slack"_s, u"Notion"_s}}, {u"   "_s, {u"Steam"_s, u"Slack"_s, u"Notion"_s}},
        {u" S "_s, {u"Steam"_s, u"Slack"_s}}, {u"TIO"_s, {u"Notion"_s}},
        {u"games"_s, {}}, // the category is not searched
        {u"exe"_s, {}}, // nor the program id
    };
    for (const auto &[query, expected] : cases) {
        sheet->searchField()->setText(query);
        EXPECT_EQ(names(sheet), expected) << query.toStdString();
        EXPECT_EQ(sheet->noAppsShown(), expected.isEmpty()) << query.toStdString();
    }
    // The last query, exe, matches no name and leaves the list empty, so the field must be cleared
    // before the Slack row can be clicked.
    sheet->searchField()->clear();
    QTest::mouseClick(find<QAbstractButton>(u"app_picker_row_slack.exe"_s), Qt::LeftButton);
    const std::optional<AppInfo> chosen = awaitOrFail(std::move(*picked));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->packageName, u"slack.exe"_s);
}

TEST_F(AppPickerSheetTest, EmptyListShowsNoAppsAndDismissingGivesNothing)
{
    open({});
    AppPickerSheet *sheet = openPicker({});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->noAppsShown());
    // Leaving through the navigator picks no row, so the task ends with an empty optional.
    navigator->maybePop();
    EXPECT_FALSE(awaitOrFail(std::move(*picked)));
}

// The search box stands out from the sheet and its text takes the theme in force, also when the
// theme changes under the open sheet.
TEST_F(AppPickerSheetTest, SearchBoxShowsInBothThemes)
{
    open({});
    AppPickerSheet *sheet = openPicker({limitsProgram(u"Steam"_s, u"steam.exe"_s)});
    ASSERT_TRUE(sheet);
    QWidget *box = sheet->searchField()->parentWidget();
    for (const bool dark : {false, true}) {
        // Switches the theme while the sheet stays open, so the second pass shows that existing
        // widgets take the new colours.
        AppColors::setDark(dark);
        settle();
        SCOPED_TRACE(dark ? "dark" : "light");
        const QImage image = box->grab().toImage();
        // Samples the left edge at half height, away from the corners and the text, where the box
        // must differ from the page behind it.
        EXPECT_NE(image.pixelColor(0, image.height() / 2), Desk::pageBackground());
        EXPECT_EQ(sheet->searchField()->palette().color(QPalette::Text), Desk::text());
        EXPECT_EQ(sheet->searchField()->palette().color(QPalette::PlaceholderText), Desk::mutedText());
    }
}

} // namespace
