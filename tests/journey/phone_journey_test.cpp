// The phone form in the running program, end to end, on a private X display: the real program
// started with UI_TEST set against the test back end, registration and the e-mail code, onboarding,
// the Notes tab opening, a PDF imported through the create sheet and the file dialog and opened in
// the viewer, and a session started through the three setup pages. Screenshots of each step are
// saved in out/screenshots/ as phone-journey-*.png for a person to look at.
#include "await.h"
#include "journey_test.h"
#include "pdf_test_files.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

const JourneyTest::Account phoneAccount{
    QStringLiteral("Phone Tester"), QStringLiteral("phone.journey@example.com"), QStringLiteral("Phone-Pass-42")};

class PhoneJourney : public JourneyTest
{
protected:
    PhoneJourney()
        : JourneyTest(QStringLiteral("phone-journey"))
    { }

    // The first visible widget whose description matches, captured by the pattern's first group.
    QString firstShown(const QString &pattern)
    {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(ui().listing());
        return match.hasMatch() ? match.captured(1) : QString();
    }

    void importPdf(const QString &path);
    void openPdf();
    void startSessionThroughSetup();
};

// The create sheet's "Import file" asks the notes channel for files; in the phone form the program
// answers it with a file dialog, which the test fills in as a person would.
void PhoneJourney::importPdf(const QString &path)
{
    ASSERT_TRUE(ui().click(QStringLiteral("Notes")).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("Nothing here yet"))) << "the notes store did not open\n" << screen();
    world.screenshot(QStringLiteral("07-notes-empty"));
    ASSERT_TRUE(ui().click(QStringLiteral("Create")).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("create_import"))) << screen();
    ui().click(QStringLiteral("create_import"));
    ASSERT_TRUE(shows(QStringLiteral("import_file_dialog"))) << screen();
    ASSERT_TRUE(shows(QStringLiteral("fileNameEdit"))) << screen();
    world.screenshot(QStringLiteral("08-file-dialog"));
    ASSERT_TRUE(ui().type(QStringLiteral("fileNameEdit"), path).ok) << screen();
    ASSERT_TRUE(waitUntil([&] { return ui().text(QStringLiteral("fileNameEdit")) == path; })) << screen();
    ui().key(QStringLiteral("fileNameEdit"), QStringLiteral("Return"));
    ASSERT_TRUE(ui().waitUntilGone(QStringLiteral("import_file_dialog"))) << screen();
    ASSERT_TRUE(shows(QStringLiteral("Saved 1 file"))) << screen();
}

// The list paints its entries: the PDF, the only one, is the first below the folder strip.
void PhoneJourney::openPdf()
{
    ASSERT_TRUE(shows(QStringLiteral("notes_home_folders"))) << screen();
    world.screenshot(QStringLiteral("09-notes-with-pdf"));
    const QStringList strip
        = ui().send({QStringLiteral("rect"), QStringLiteral("notes_home_folders")}).text.split(u' ');
    ASSERT_EQ(strip.size(), 4) << strip.join(u' ').toStdString();
    const int x = strip[0].toInt() + 60;
    const int y = strip[1].toInt() + strip[3].toInt() + 60;
    ASSERT_TRUE(ui().send({QStringLiteral("clickat"), QString::number(x), QString::number(y)}).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("pdf_document_view"))) << screen();
    EXPECT_EQ(ui().text(QStringLiteral("file_viewer_title")), QStringLiteral("journey.pdf"));
    EXPECT_FALSE(ui().waitFor(QStringLiteral("file_viewer_message"), 3s)) << "the viewer shows a failure\n" << screen();
    world.screenshot(QStringLiteral("10-pdf-viewer"));
    ui().click(QStringLiteral("file_viewer_back"));
    ASSERT_TRUE(ui().waitUntilGone(QStringLiteral("pdf_document_view"))) << screen();
}

void PhoneJourney::startSessionThroughSetup()
{
    ASSERT_TRUE(ui().click(QStringLiteral("Home")).ok) << screen();
    // With no app picked yet, the start card's button opens the setup.
    ASSERT_TRUE(shows(QStringLiteral("Choose apps to block"))) << screen();
    ui().click(QStringLiteral("start_vorez_button"));

    ASSERT_TRUE(shows(QStringLiteral("Select Apps to Block"))) << screen();
    const QString app = firstShown(QStringLiteral("#(select_app_[^ \\n]+)"));
    ASSERT_FALSE(app.isEmpty()) << screen();
    ASSERT_TRUE(ui().check(app).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("1 app selected"))) << screen();
    world.screenshot(QStringLiteral("11-select-apps"));
    ui().click(QStringLiteral("select_apps_next"));

    ASSERT_TRUE(shows(QStringLiteral("Vorez Duration"))) << screen();
    ui().click(QStringLiteral("duration_preset_15"));
    ASSERT_TRUE(shows(QStringLiteral("Continue with 15 min"))) << screen();
    world.screenshot(QStringLiteral("12-duration"));
    ui().click(QStringLiteral("duration_continue"));

    ASSERT_TRUE(shows(QStringLiteral("confirmation_start"))) << screen();
    world.screenshot(QStringLiteral("13-confirmation"));
    ui().click(QStringLiteral("confirmation_start"));
    ASSERT_TRUE(shows(QStringLiteral("active_vorez_screen"))) << "no running session\n" << screen();
    world.screenshot(QStringLiteral("14-session-running"));
}

TEST_F(PhoneJourney, FromRegistrationToAnImportedPdfAndARunningSession)
{
    const QString pdf = pdf_test_files::makePdf(world.filesDir() + QStringLiteral("/journey.pdf"), 2);
    ASSERT_EQ(world.startBackend(), QString());
    ASSERT_EQ(world.startProgram(JourneyWorld::Form::phone), QString());
    registerAndVerify(phoneAccount);
    if (HasFatalFailure())
        return;
    onboard(phoneAccount.name);
    if (HasFatalFailure())
        return;
    world.screenshot(QStringLiteral("06-home"));
    importPdf(pdf);
    if (HasFatalFailure())
        return;
    openPdf();
    if (HasFatalFailure())
        return;
    startSessionThroughSetup();
    if (HasFatalFailure())
        return;

    const std::optional<int> exit = world.stopProgram();
    ASSERT_TRUE(exit.has_value()) << "the program did not end on the quit signal";
    EXPECT_EQ(*exit, 0) << world.programLog().right(4000).toStdString();
}

} // namespace
