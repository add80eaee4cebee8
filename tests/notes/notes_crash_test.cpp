#include "notes_service_fixture.h"

#include <csignal>
#include <QDir>
#include <QProcess>

namespace {

class NotesCrashTest : public NotesServiceTest
{
};

// The writer titles its saves "title <n>" with n rising.
int titleNumber(const QString &title)
{
    return title.section(u' ', 1).toInt();
}

TEST_F(NotesCrashTest, KilledWriterLeavesEveryReportedNote)
{
    const QString root = QDir(dataDir()).absoluteFilePath(QStringLiteral(".."));
    QHash<QString, QString> reported; // id -> title last reported saved
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(TEST_TOOLS_DIR "/notes_writer"), {root, QStringLiteral("crash@example.com")});
        ASSERT_TRUE(writer.waitForStarted());
        int seen = 0;
        const auto readLines = [&] {
            while (writer.canReadLine()) {
                const QString line = QString::fromUtf8(writer.readLine()).trimmed();
                const QStringList parts = line.split(u' ');
                if (parts.size() == 4 && parts[0] == u"saved") {
                    reported.insert(parts[1], parts[2] + u' ' + parts[3]);
                    ++seen;
                }
            }
        };
        // Kill it in the middle of the burst, a little later each round.
        ASSERT_TRUE(waitUntil([&] {
            readLines();
            return seen >= 15 + 12 * round || writer.state() != QProcess::Running;
        })) << "writer did not save";
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        readLines();

        open(QStringLiteral("crash@example.com"));
        EXPECT_EQ(notes->unreadableCount(), 0) << "round " << round;
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            const auto note = notes->noteById(it.key());
            ASSERT_TRUE(note) << "round " << round << ": lost " << it.key().toStdString();
            // A later save may have finished just before the kill, unreported; an earlier one
            // never wins.
            EXPECT_GE(titleNumber(note->title), titleNumber(it.value()))
                << it.key().toStdString() << ": " << note->title.toStdString() << " after " << it.value().toStdString();
        }
        awaitOk(notes->close());
    }
    EXPECT_GE(reported.size(), 15);
}

} // namespace
