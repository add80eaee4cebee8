/*
 * Checks the file operations against a real file system: error codes, links, times and listings.
 * Failures are provoked either by a device that is always full or by a fault hook that stands in
 * for the system's answer. The hook is shared by the whole process, so the fixture clears it after
 * each test. Error codes are compared as errno values, which errorOf() takes from the thrown
 * NotesFileError.
 */
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"

#include "notes_files.h"
#include "test_environment.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <QScopeGuard>
#include <unistd.h>

namespace {

class NotesFileSystemTest : public TestEnvironment
{
protected:
    void TearDown() override
    {
        // The hook is static and would otherwise fail file operations in later tests. It is
        // cleared before the base fixture tears down.
        NotesFileSystem::setFaultForTests({});
        TestEnvironment::TearDown();
    }

    // Gives 0 when the call succeeds. Exceptions of another type pass through and fail the test.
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
    // A Linux device on which writes fail with ENOSPC; other systems lack it.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const int code = errorOf([] { NotesFileSystem::writeFile(QStringLiteral("/dev/full"), "x"); });
    EXPECT_EQ(code, ENOSPC);
    EXPECT_TRUE(NotesFileSystem::isStorageFull(code));
    // An exhausted quota counts as full storage, a missing permission does not.
    EXPECT_TRUE(NotesFileSystem::isStorageFull(EDQUOT));
    EXPECT_FALSE(NotesFileSystem::isStorageFull(EACCES));
}

TEST_F(NotesFileSystemTest, InjectedFaultsFailWritesAndRenames)
{
    const QString path = dataDir() + QStringLiteral("/a.txt");
    // The hook is asked before an operation: a non-zero result becomes the error, and 0 lets it go
    // ahead.
    NotesFileSystem::setFaultForTests([](NotesFileSystem::Operation op, const QString &) {
        return op == NotesFileSystem::Operation::write ? EDQUOT : 0;
    });
    EXPECT_EQ(errorOf([&] { NotesFileSystem::writeFile(path, "x"); }), EDQUOT);
    // Replaces the first hook, so writing works again and only renaming fails.
    NotesFileSystem::setFaultForTests([](NotesFileSystem::Operation op, const QString &) {
        return op == NotesFileSystem::Operation::rename ? EXDEV : 0;
    });
    NotesFileSystem::writeFile(path, "x");
    EXPECT_EQ(errorOf([&] { NotesFileSystem::rename(path, path + u'2'); }), EXDEV);
    // After the failed rename the file is still under its old name with its content.
    EXPECT_EQ(notes_files::read(path), "x");
}

TEST_F(NotesFileSystemTest, WritesNeverFollowLinksAndTreesRemoveLinksThemselves)
{
    // Kept outside the tree, so whatever happens to it can only come through one of the links.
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

    // ELOOP is what opening a link without following it reports. The target is checked at the end
    // and must still read "keep".
    EXPECT_EQ(errorOf([&] { NotesFileSystem::writeFile(fileLink, "overwritten"); }), ELOOP);
    EXPECT_EQ(NotesFileSystem::status(tree + QStringLiteral("/sub/link")).type, NotesFileType::link);
    // Only the one byte of sub/file.txt counts, neither the links nor the four bytes behind them.
    EXPECT_EQ(NotesFileSystem::treeSize(tree), 1);

    NotesFileSystem::removeTree(tree);
    EXPECT_FALSE(notes_files::exists(tree));
    EXPECT_EQ(notes_files::read(outside + QStringLiteral("/keep.txt")), "keep");
    // Removing a tree that is already gone is no error, while remove() reports false when there
    // was nothing to delete.
    EXPECT_NO_THROW(NotesFileSystem::removeTree(tree));
    EXPECT_FALSE(NotesFileSystem::remove(tree));
}

TEST_F(NotesFileSystemTest, StatusRoundsTimesDown)
{
    const QString path = dataDir() + QStringLiteral("/t");
    notes_files::write(path, "abc");
    // Rounding to the nearest would give 124 milliseconds; dropping the 999 microseconds gives
    // 123.
    notes_files::setMtimeUs(path, 1'700'000'000'123'999);
    const NotesFileStatus info = NotesFileSystem::status(path);
    EXPECT_EQ(info.type, NotesFileType::regular);
    EXPECT_EQ(info.size, 3);
    EXPECT_EQ(info.mtimeMs(), 1'700'000'000'123);
    // A path below a regular file reads as not existing instead of raising an error.
    EXPECT_FALSE(NotesFileSystem::status(path + QStringLiteral("/below")).exists());
}

// The listing agrees with list() and status() of each entry, whatever the entry is.
TEST_F(NotesFileSystemTest, ListingAgreesWithStatusOfEachEntry)
{
    const QString dir = dataDir() + QStringLiteral("/listed");
    notes_files::write(dir + QStringLiteral("/a.json"), "abc");
    notes_files::setMtimeUs(dir + QStringLiteral("/a.json"), 1'700'000'000'123'999);
    notes_files::write(dir + QStringLiteral("/\u00e4.json"), "x");
    notes_files::write(dir + QStringLiteral("/b.txt"), "x");
    notes_files::write(dir + QStringLiteral("/c.tmp"), "x");
    // A folder whose name has a wanted suffix; the listing goes by name, so it belongs in the
    // result.
    notes_files::write(dir + QStringLiteral("/sub.json/inner"), "x");
    const QByteArray native = QFile::encodeName(dir);
    // Both targets are relative to the folder. The second does not exist, yet the link itself does
    // and must be listed as a link.
    ASSERT_EQ(::symlink("a.json", QByteArray(native + "/link.json").constData()), 0);
    ASSERT_EQ(::symlink("missing", QByteArray(native + "/dangling.json").constData()), 0);
    // Not UTF-8: its decoded name names no file.
    const QByteArray undecodable = native + "/bad\xff.json";
    // The temporary folder's removal goes by decoded names, which miss this file.
    const auto removeUndecodable = qScopeGuard([&] { ::unlink(undecodable.constData()); });
    // Created through the native call because a QString cannot carry the byte 0xFF to the file
    // system unchanged.
    ASSERT_EQ(::close(::open(undecodable.constData(), O_CREAT | O_WRONLY, 0600)), 0);

    QList<std::pair<QString, NotesFileStatus>> expected;
    for (const QString &name : NotesFileSystem::list(dir)) {
        const NotesFileStatus info = NotesFileSystem::status(dir + u'/' + name);
        // The undecodable file drops out here: status() looks for its decoded name and finds
        // nothing.
        if ((name.endsWith(u".json") || name.endsWith(u".tmp")) && info.exists())
            expected.append({name, info});
    }
    // The order matters: list() collects the names, lookUpNext() fetches one status per call until
    // it returns false, and only then are the positions complete.
    NotesFileSystem::Listing listing(dir, {".json", ".tmp"});
    listing.list();
    while (listing.lookUpNext()) { }
    QList<std::pair<QString, NotesFileStatus>> listed;
    for (qsizetype at = 0; at < listing.positions(); ++at) {
        // A position may hold an entry without a status, so those are skipped before comparing.
        if (listing.status(at).exists())
            listed.append({listing.name(at).toString(), listing.status(at)});
    }
    ASSERT_EQ(listed.size(), expected.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].first, expected[i].first);
        EXPECT_EQ(listed[i].second.type, expected[i].second.type) << qPrintable(listed[i].first);
        EXPECT_EQ(listed[i].second.size, expected[i].second.size) << qPrintable(listed[i].first);
        EXPECT_EQ(listed[i].second.mtimeUs, expected[i].second.mtimeUs) << qPrintable(listed[i].first);
    }
    // Guards against both sides being wrong in the same way; b.txt is out by its suffix and the
    // undecodable file by its name.
    EXPECT_EQ(listed.size(), 6); // a, ä, c, sub, link, dangling
    // A missing folder is reported by the constructor already, before list() is called.
    EXPECT_THROW(NotesFileSystem::Listing(dir + QStringLiteral("/none"), {".json"}), NotesFileError);
}

} // namespace
