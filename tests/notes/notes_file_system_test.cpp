#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"

#include "notes_files.h"
#include "test_environment.h"

#include <cerrno>
#include <QFile>
#include <unistd.h>

namespace {

class NotesFileSystemTest : public TestEnvironment
{
protected:
    void TearDown() override
    {
        NotesFileSystem::setFaultForTests({});
        TestEnvironment::TearDown();
    }

    int errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const NotesFileError &error) {
            return error.code();
        }
        return 0;
    }
};

TEST_F(NotesFileSystemTest, RealFullDeviceReportsStorageFull)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const int code = errorOf([] { NotesFileSystem::writeFile(QStringLiteral("/dev/full"), "x"); });
    EXPECT_EQ(code, ENOSPC);
    EXPECT_TRUE(NotesFileSystem::isStorageFull(code));
    EXPECT_TRUE(NotesFileSystem::isStorageFull(EDQUOT));
    EXPECT_FALSE(NotesFileSystem::isStorageFull(EACCES));
}

TEST_F(NotesFileSystemTest, InjectedFaultsFailWritesAndRenames)
{
    const QString path = dataDir() + QStringLiteral("/a.txt");
    NotesFileSystem::setFaultForTests([](NotesFileSystem::Operation op, const QString &) {
        return op == NotesFileSystem::Operation::write ? EDQUOT : 0;
    });
    EXPECT_EQ(errorOf([&] { NotesFileSystem::writeFile(path, "x"); }), EDQUOT);
    NotesFileSystem::setFaultForTests([](NotesFileSystem::Operation op, const QString &) {
        return op == NotesFileSystem::Operation::rename ? EXDEV : 0;
    });
    NotesFileSystem::writeFile(path, "x");
    EXPECT_EQ(errorOf([&] { NotesFileSystem::rename(path, path + u'2'); }), EXDEV);
    EXPECT_EQ(notes_files::read(path), "x");
}

TEST_F(NotesFileSystemTest, WritesNeverFollowLinksAndTreesRemoveLinksThemselves)
{
    const QString outside = tempDir() + QStringLiteral("/outside");
    notes_files::write(outside + QStringLiteral("/keep.txt"), "keep");
    const QString tree = dataDir() + QStringLiteral("/tree");
    notes_files::write(tree + QStringLiteral("/sub/file.txt"), "x");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                  QFile::encodeName(tree + QStringLiteral("/sub/link")).constData()),
        0);
    const QString fileLink = tree + QStringLiteral("/file-link");
    ASSERT_EQ(::symlink(QFile::encodeName(outside + QStringLiteral("/keep.txt")).constData(),
                  QFile::encodeName(fileLink).constData()),
        0);

    EXPECT_EQ(errorOf([&] { NotesFileSystem::writeFile(fileLink, "overwritten"); }), ELOOP);
    EXPECT_EQ(NotesFileSystem::status(tree + QStringLiteral("/sub/link")).type, NotesFileType::link);
    EXPECT_EQ(NotesFileSystem::treeSize(tree), 1);

    NotesFileSystem::removeTree(tree);
    EXPECT_FALSE(notes_files::exists(tree));
    EXPECT_EQ(notes_files::read(outside + QStringLiteral("/keep.txt")), "keep");
    EXPECT_NO_THROW(NotesFileSystem::removeTree(tree));
    EXPECT_FALSE(NotesFileSystem::remove(tree));
}

TEST_F(NotesFileSystemTest, StatusRoundsTimesDown)
{
    const QString path = dataDir() + QStringLiteral("/t");
    notes_files::write(path, "abc");
    notes_files::setMtimeUs(path, 1'700'000'000'123'999);
    const NotesFileStatus info = NotesFileSystem::status(path);
    EXPECT_EQ(info.type, NotesFileType::regular);
    EXPECT_EQ(info.size, 3);
    EXPECT_EQ(info.mtimeMs(), 1'700'000'000'123);
    EXPECT_FALSE(NotesFileSystem::status(path + QStringLiteral("/below")).exists());
}

} // namespace
