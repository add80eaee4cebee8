/*
 * Checks that saving a JSON document either replaces the target completely or leaves it as it was,
 * and that reading yields an empty result instead of an error. The tests write through AtomicJson
 * and inspect the target, its ".bak" and its ".tmp" neighbours through notes_files. Disk errors
 * come from a fault hook in NotesFileSystem, which stays installed until it is cleared.
 */
#include "services/notes/atomic_json.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_storage_full_exception.h"

#include "notes_files.h"
#include "test_environment.h"

#include <cerrno>

namespace {

class AtomicJsonTest : public TestEnvironment
{
protected:
    void TearDown() override
    {
        // The hook is static and would outlive this test, so it is removed first, before the base
        // class does its own file work and the next test starts.
        NotesFileSystem::setFaultForTests({});
        TestEnvironment::TearDown();
    }
    // Neither "deep" nor "dir" is made by the fixture here, so a first write has to create both.
    QString target() const { return dataDir() + QStringLiteral("/deep/dir/doc.json"); }
};

TEST_F(AtomicJsonTest, WritesCompactJsonAndCreatesFolders)
{
    AtomicJson::writeInBatch(target(), Json{{"a", 1}, {"b", "x y"}});
    EXPECT_EQ(notes_files::read(target()), R"({"a":1,"b":"x y"})");
    EXPECT_FALSE(notes_files::exists(target() + QStringLiteral(".tmp")));
    EXPECT_EQ(AtomicJson::readSync(target()), (Json{{"a", 1}, {"b", "x y"}}));
}

TEST_F(AtomicJsonTest, BackupHoldsThePreviousContent)
{
    AtomicJson::writeInBatch(target(), Json{{"n", 1}}, true);
    // There was no earlier content to keep, so asking for a backup on the first write makes no
    // ".bak".
    EXPECT_FALSE(notes_files::exists(target() + QStringLiteral(".bak")));
    AtomicJson::writeInBatch(target(), Json{{"n", 2}}, true);
    EXPECT_EQ(notes_files::readJson(target() + QStringLiteral(".bak")), (Json{{"n", 1}}));
    EXPECT_EQ(notes_files::readJson(target()), (Json{{"n", 2}}));
}

TEST_F(AtomicJsonTest, EncodingFailureLeavesTargetAndNoTemporaryFile)
{
    AtomicJson::writeInBatch(target(), Json{{"n", 1}});
    // The bytes 0xff 0xfe are not valid UTF-8, so the text cannot be encoded as JSON and the write
    // must throw before the target changes.
    Json bad = {{"text", std::string("\xff\xfe")}};
    EXPECT_ANY_THROW(AtomicJson::writeInBatch(target(), bad));
    EXPECT_FALSE(notes_files::exists(target() + QStringLiteral(".tmp")));
    EXPECT_EQ(notes_files::readJson(target()), (Json{{"n", 1}}));
}

TEST_F(AtomicJsonTest, FullDiskKeepsOldContentAndNamesTheFile)
{
    // Two saves set the state the loop compares against: 2 in the target and 1 in the backup. A
    // failed third save must not move either of them forward.
    AtomicJson::writeInBatch(target(), Json{{"n", 1}}, true);
    AtomicJson::writeInBatch(target(), Json{{"n", 2}}, true);
    for (const int code : {ENOSPC, EDQUOT}) {
        // The same code is returned whatever the operation or path, so the save fails at the first
        // step that consults the hook.
        NotesFileSystem::setFaultForTests([code](NotesFileSystem::Operation, const QString &) { return code; });
        try {
            AtomicJson::writeInBatch(target(), Json{{"n", 3}}, true);
            ADD_FAILURE() << "a full disk went unreported";
        } catch (const NotesStorageFullException &error) {
            EXPECT_EQ(error.target(), target());
            EXPECT_EQ(QString::fromStdString(error.what()), QStringLiteral("Not enough storage to save ") + target());
        }
        EXPECT_EQ(notes_files::readJson(target()), (Json{{"n", 2}}));
        EXPECT_EQ(notes_files::readJson(target() + QStringLiteral(".bak")), (Json{{"n", 1}}));
        EXPECT_FALSE(notes_files::exists(target() + QStringLiteral(".tmp")));
        EXPECT_FALSE(notes_files::exists(target() + QStringLiteral(".bak.tmp")));
    }
    // EIO is not a lack of space, so it must surface as the general file error. Clearing the hook
    // afterwards shows that the failed saves left nothing behind that blocks a later one.
    NotesFileSystem::setFaultForTests([](NotesFileSystem::Operation, const QString &) { return EIO; });
    EXPECT_THROW(AtomicJson::writeInBatch(target(), Json{{"n", 3}}), NotesFileError);
    NotesFileSystem::setFaultForTests({});
    AtomicJson::writeInBatch(target(), Json{{"n", 4}});
    EXPECT_EQ(notes_files::readJson(target()), (Json{{"n", 4}}));
}

TEST_F(AtomicJsonTest, ReadingNeverFails)
{
    EXPECT_FALSE(AtomicJson::readSync(dataDir() + QStringLiteral("/missing.json")));
    notes_files::write(target(), "{broken");
    EXPECT_FALSE(AtomicJson::readSync(target()));
    // A folder can exist at the path and still not be readable as a document; it gives the same
    // empty result as a missing or broken file.
    EXPECT_FALSE(AtomicJson::readSync(dataDir()));
}

} // namespace
