/*
 * Runs the vault's calls to the platform against an answerer on the host side of the message
 * channel. A test installs its answer with answer(), calls VaultPlatform, and then checks the
 * recorded arguments, the value the reply was turned into, or the lines logged. One test carries
 * the picked files on through the import, so staging, rejections and the summary text are checked
 * together.
 */
#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "services/notes/import_summary.h"
#include "services/notes/vault_platform.h"

#include "notes_service_fixture.h"

#include <QFile>

namespace {

class VaultPlatformTest : public NotesServiceTest
{
protected:
    void TearDown() override
    {
        // The installed handler holds this and may hold references to a test's locals, so the
        // messenger is reset before the rest of the fixture is taken down.
        BinaryMessenger::resetForTests();
        NotesServiceTest::TearDown();
    }

    // The platform side, as a phone would answer: every call is recorded and answered by the given function.
    void answer(std::function<void(const MethodCall &, MethodReply)> handler)
    {
        MethodChannel(VaultPlatform::channelName, BinaryMessenger::host())
            .setMethodCallHandler([this, handler](const MethodCall &call, MethodReply reply) {
                calls.append(call);
                handler(call, std::move(reply));
            });
    }

    // Grows for the whole test, across later answer() calls too, so a test that installs a second
    // handler looks at calls.last().
    QList<MethodCall> calls;
};

TEST_F(VaultPlatformTest, WithoutAnAnswererCallsFailAndAreCaught)
{
    // Without an answerer a pick gives no value and logs nothing, while the three calls below
    // leave one log line each, in call order.
    EXPECT_FALSE(awaitOk(VaultPlatform::instance().pickFiles(QStringLiteral("/staging"))));
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(awaitOk(VaultPlatform::instance().openFile(QStringLiteral("/a.pdf"), QStringLiteral("application/pdf"))),
        OpenFileResult::error);
    EXPECT_FALSE(awaitOk(VaultPlatform::instance().shareText(QStringLiteral("hi"))));
    EXPECT_FALSE(awaitOk(VaultPlatform::instance().shareFiles({QStringLiteral("/a")}, {QStringLiteral("text/plain")})));
    ASSERT_EQ(logLines().size(), 3);
    EXPECT_TRUE(logLines()[0].startsWith(u"[VaultPlatform] openFile: "));
    EXPECT_TRUE(logLines()[1].startsWith(u"[VaultPlatform] shareText: "));
    EXPECT_TRUE(logLines()[2].startsWith(u"[VaultPlatform] shareFiles: "));
}

TEST_F(VaultPlatformTest, PickedFilesAreCopiedIntoStagingAndImported)
{
    open();
    const QString source = tempDir() + QStringLiteral("/Downloads");
    notes_files::write(source + QStringLiteral("/lecture.pdf"), "%PDF-1.4 lecture");
    notes_files::write(source + QStringLiteral("/photo"), "\x89PNG\r\n");
    answer([&](const MethodCall &call, MethodReply reply) {
        const QString staging = *call.arguments[u"stagingDir"].asString();
        EncodableList files;
        for (const QString &name : {QStringLiteral("lecture.pdf"), QStringLiteral("photo")}) {
            QDir().mkpath(staging);
            QFile::copy(source + u'/' + name, staging + u'/' + name);
        }
        files.push_back(
            EncodableMap{{u"path", QString(staging + QStringLiteral("/lecture.pdf"))}, {u"name", u"Lecture 1.pdf"}});
        files.push_back(
            EncodableMap{{u"path", QString(staging + QStringLiteral("/photo"))}, {u"mimeType", u"image/png"}});
        // An entry without a path and one that is not a map are dropped without being listed as
        // rejected: four entries give two files.
        files.push_back(EncodableMap{{u"name", u"no path"}});
        files.push_back(EncodableValue(7));
        EncodableList rejected;
        // Rejections are keyed by name, so the second movie.mp4 replaces the reason of the first
        // with too_big. An entry with no fields gets the name "file" and the reason "Could not be
        // read"; the plain string adds no further key.
        rejected.push_back(EncodableMap{{u"name", u"movie.mp4"}, {u"reason", u"first"}});
        rejected.push_back(EncodableMap{{u"name", u"movie.mp4"}, {u"reason", u"too_big"}});
        rejected.push_back(EncodableMap{});
        rejected.push_back(EncodableValue(u"not a map"));
        reply.success(EncodableMap{{u"files", files}, {u"rejected", rejected}});
    });

    const auto picked = awaitOk(VaultPlatform::instance().pickFiles(*notes->stagingDir()));
    ASSERT_TRUE(picked);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].method, u"pickFiles");
    // 100 × 1024 × 1024 bytes, the limit that the summary below calls 100 MB.
    EXPECT_EQ(calls[0].arguments[u"maxBytes"].asInt(), 104'857'600);
    ASSERT_EQ(picked->files.size(), 2);
    EXPECT_EQ(picked->files[0].name, u"Lecture 1.pdf");
    // No name was sent for this file, so it is taken from the last part of the path.
    EXPECT_EQ(picked->files[1].name, u"photo");
    EXPECT_EQ(picked->files[1].mimeType, u"image/png");
    EXPECT_EQ(picked->rejected,
        (QMap<QString, QString>{{QStringLiteral("movie.mp4"), QStringLiteral("too_big")},
            {QStringLiteral("file"), QStringLiteral("Could not be read")}}));

    const ImportResult result = awaitOk(notes->importFiles(
        picked->files, std::nullopt, [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::skip;
        }));
    ASSERT_EQ(result.saved.size(), 2);
    // The name "photo" has no extension, so the kind must come from the reported type or from the
    // PNG bytes at the file's head.
    EXPECT_EQ(result.saved[1].kind, VaultFileKind::image);
    // The too_big rejection is counted as too large; the other one falls under "couldn't be
    // saved".
    EXPECT_EQ(
        importSummary(picked->rejected, result), u"Saved 2 files · 1 too large (over 100 MB) · 1 couldn't be saved");
    EXPECT_EQ(notes_files::read(*notes->fileOnDisk(result.saved[0])), "%PDF-1.4 lecture");
    EXPECT_TRUE(notes_files::list(*notes->stagingDir()).isEmpty());
}

TEST_F(VaultPlatformTest, PickerErrorsAndCancellation)
{
    // An error reply still gives a value, holding one rejection without a file name, which sets it
    // apart from a cancelled pick.
    answer([](const MethodCall &, MethodReply reply) {
        reply.error(QStringLiteral("busy"), QStringLiteral("picker open"));
    });
    const auto failed = awaitOk(VaultPlatform::instance().pickFiles(QStringLiteral("/s")));
    ASSERT_TRUE(failed);
    EXPECT_EQ(
        failed->rejected, (QMap<QString, QString>{{QString(), QStringLiteral("The file picker could not be opened")}}));
    EXPECT_TRUE(logged(QStringLiteral("[VaultPlatform] pickFiles: busy picker open")));

    // A success reply without a value means the pick was cancelled, and gives no result at all.
    answer([](const MethodCall &, MethodReply reply) { reply.success(); });
    EXPECT_FALSE(awaitOk(VaultPlatform::instance().pickFiles(QStringLiteral("/s"))));

    answer([](const MethodCall &, MethodReply reply) {
        EncodableList files;
        // A path of the wrong type fails the whole pick, unlike a missing path, which only drops
        // its entry.
        files.push_back(EncodableMap{{u"path", 5}});
        reply.success(EncodableMap{{u"files", files}});
    });
    EXPECT_TRUE(awaitFailure(VaultPlatform::instance().pickFiles(QStringLiteral("/s"))));
}

TEST_F(VaultPlatformTest, OpenAndShareReplies)
{
    // One reply is taken per call, so the list must hold as many as there are openFile() calls.
    // The null one becomes error.
    QList<EncodableValue> replies{EncodableValue(u"opened"), EncodableValue(u"no_app"), EncodableValue()};
    answer([&](const MethodCall &, MethodReply reply) { reply.success(replies.takeFirst()); });
    auto &platform = VaultPlatform::instance();
    EXPECT_EQ(awaitOk(platform.openFile(QStringLiteral("/a"), QStringLiteral("x/y"))), OpenFileResult::opened);
    EXPECT_EQ(awaitOk(platform.openFile(QStringLiteral("/a"), QStringLiteral("x/y"))), OpenFileResult::noApp);
    EXPECT_EQ(awaitOk(platform.openFile(QStringLiteral("/a"), QStringLiteral("x/y"))), OpenFileResult::error);
    EXPECT_EQ(calls[0].arguments, EncodableValue(EncodableMap{{u"path", u"/a"}, {u"mimeType", u"x/y"}}));

    answer([](const MethodCall &, MethodReply reply) { reply.success(true); });
    EXPECT_TRUE(awaitOk(platform.shareText(QStringLiteral("note text"))));
    EXPECT_EQ(calls.last().arguments, EncodableValue(EncodableMap{{u"text", u"note text"}}));
    EXPECT_TRUE(
        awaitOk(platform.shareFiles({QStringLiteral("/a")}, {QStringLiteral("text/plain")}, QStringLiteral("t"))));
    EXPECT_EQ(calls.last().arguments[u"text"].asString(), u"t");
    EXPECT_EQ(openFileResultNames.describe(OpenFileResult::noApp), u"OpenFileResult.noApp");
    // A null reply gives error without a log line, whereas a call with no answerer logs one.
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace
