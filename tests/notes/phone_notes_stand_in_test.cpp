// The phone form's answerer of the notes channel on this machine: the desktop's hands (here the
// test's own) pick, open and share, and picked files reach the staging folder and the vault.
#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "platform/phone_notes_stand_in.h"
#include "services/notes/import_summary.h"
#include "services/notes/vault_platform.h"

#include "notes_service_fixture.h"

namespace {

class PhoneNotesStandInTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        NotesServiceTest::SetUp();
        PhoneNotesStandIn::install({[this](std::function<void(std::optional<QStringList>)> chosen) {
                                        ++dialogs;
                                        // The choice is handed over at once, within the call, so
                                        // nextChoice must be set before pickFiles.
                                        chosen(nextChoice);
                                    },
            [this](const QString &path) {
                opened.append(path);
                return programForFiles;
            },
            [this](const QString &text, const QStringList &paths) {
                // One line per share: the text, a bar, then the paths joined by commas. Without
                // paths the line ends at the bar.
                shared.append(text + u'|' + paths.join(u','));
                return true;
            }});
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture, so they are taken out before it goes away.
        PhoneNotesStandIn::resetForTests();
        BinaryMessenger::resetForTests();
        NotesServiceTest::TearDown();
    }

    // No value means the dialog was cancelled.
    std::optional<QStringList> nextChoice;
    bool programForFiles = true;
    int dialogs = 0;
    QStringList opened;
    QStringList shared;
};

TEST_F(PhoneNotesStandInTest, ChosenFilesAreStagedAndImported)
{
    open();
    const QString source = tempDir() + QStringLiteral("/Downloads");
    notes_files::write(source + QStringLiteral("/lecture.pdf"), "%PDF-1.4 lecture");
    notes_files::write(source + QStringLiteral("/inner/keep"), "x");
    // One file that can be read, one folder and one path that does not exist: each is judged by
    // itself, so the two bad ones do not stop the first.
    nextChoice = QStringList{source + QStringLiteral("/lecture.pdf"), source + QStringLiteral("/inner"),
        source + QStringLiteral("/gone.txt")};

    const auto picked = awaitOk(VaultPlatform::instance().pickFiles(*notes->stagingDir()));
    ASSERT_TRUE(picked);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(picked->files.size(), 1);
    EXPECT_EQ(picked->files[0].name, u"lecture.pdf");
    EXPECT_EQ(picked->files[0].mimeType, u"application/pdf");
    // The import gets a copy in the staging folder, so it works on that and the user's original is
    // left alone.
    EXPECT_TRUE(picked->files[0].path.startsWith(*notes->stagingDir() + u'/'));
    EXPECT_EQ(notes_files::read(picked->files[0].path), "%PDF-1.4 lecture");
    // A folder and a file that went away are refused; the original stays where it was.
    EXPECT_EQ(picked->rejected,
        (QMap<QString, QString>{{QStringLiteral("inner"), QStringLiteral("Could not be read")},
            {QStringLiteral("gone.txt"), QStringLiteral("Could not be read")}}));
    EXPECT_TRUE(notes_files::exists(source + QStringLiteral("/lecture.pdf")));

    const ImportResult result = awaitOk(notes->importFiles(
        picked->files, std::nullopt, [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::skip;
        }));
    ASSERT_EQ(result.saved.size(), 1);
    // The summary joins both stages: one file saved by the import and two already refused while
    // picking.
    EXPECT_EQ(importSummary(picked->rejected, result), u"Saved 1 file · 2 couldn't be saved");
    EXPECT_EQ(notes_files::read(*notes->fileOnDisk(result.saved[0])), "%PDF-1.4 lecture");

    // A cancelled dialog picks nothing, and the import flow then says nothing.
    nextChoice.reset();
    // An empty result, not an empty list of files, tells a cancelled dialog from one where nothing
    // could be read.
    EXPECT_FALSE(awaitOk(VaultPlatform::instance().pickFiles(*notes->stagingDir())));
}

TEST_F(PhoneNotesStandInTest, FilesOverTheCapAreRefusedForTheirSize)
{
    open();
    const QString big = tempDir() + QStringLiteral("/big.bin");
    // 64 bytes against a cap of 63: one byte over is enough to be refused.
    notes_files::write(big, QByteArray(64, 'b'));
    nextChoice = QStringList{big};
    // The cap as the channel names it; the client's own is 100 MiB.
    MethodChannel channel(VaultPlatform::channelName, BinaryMessenger::app());
    // The channel is called directly because the cap is an argument of the call, and a small one
    // spares the test a huge file.
    const MethodResult result = awaitOk(
        channel.invokeMethod(u"pickFiles"_qs, EncodableMap{{u"stagingDir", *notes->stagingDir()}, {u"maxBytes", 63}}));
    ASSERT_TRUE(result.isSuccess());
    const EncodableList *rejected = result.value()[u"rejected"].asList();
    ASSERT_TRUE(rejected && rejected->size() == 1);
    const QMap<QString, QString> reasons{{u"big.bin"_qs, (*rejected)[0][u"reason"].asString().value_or(QString())}};
    // The summary is given just the name and the reason, so it speaks of 100 MB although this call
    // set a cap of 63 bytes.
    EXPECT_EQ(importSummary(reasons), u"1 too large (over 100 MB)");
    // A refused file must leave nothing behind in the staging folder.
    EXPECT_TRUE(notes_files::list(*notes->stagingDir()).isEmpty());
}

TEST_F(PhoneNotesStandInTest, OpenAndShareGoThroughTheDesktopsHands)
{
    // The file is never created: the callbacks just note the path, so no real file is needed.
    const QString path = tempDir() + QStringLiteral("/a.pdf");
    EXPECT_EQ(awaitOk(VaultPlatform::instance().openFile(path, u"application/pdf"_qs)), OpenFileResult::opened);
    programForFiles = false;
    EXPECT_EQ(awaitOk(VaultPlatform::instance().openFile(path, u"application/pdf"_qs)), OpenFileResult::noApp);
    // The path is recorded twice, since the program is asked for both times and noApp comes from
    // its answer.
    EXPECT_EQ(opened, (QStringList{path, path}));

    EXPECT_TRUE(awaitOk(VaultPlatform::instance().shareText(u"Groceries"_qs, u"List"_qs)));
    EXPECT_TRUE(awaitOk(VaultPlatform::instance().shareFiles({path}, {u"application/pdf"_qs}, u"from notes"_qs)));
    // The second argument, "List", does not reach the share callback; the text does, with an empty
    // path list.
    EXPECT_EQ(shared, (QStringList{u"Groceries|"_qs, u"from notes|"_qs + path}));
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace
