/*
 * Runs the preference store against a real file in the test's data folder. A change is visible in
 * memory as soon as the setter is called, while the task it returns tells whether the file was
 * written. Tests therefore look at both sides: getters for memory, readFile() for the disk.
 * resetForTests() forgets the instance, so the next instance() has to start from the file again.
 * Tests that need a prepared file write it before they first touch the store.
 */
#include "storage/settings_store.h"

#include "await.h"
#include "test_environment.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>

namespace {

class SettingsStoreTest : public TestEnvironment
{
protected:
    QString storePath() const { return dataDir() + QStringLiteral("/app_preferences.json"); }

    void writeFile(const QByteArray &bytes) const
    {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that does not parse comes back as a null Json instead of an exception. Comparisons
    // with an expected object then fail, and is_object() can tell a damaged file from a whole one.
    Json readFile() const
    {
        QFile file(storePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return json::parse(file.readAll()).value_or(Json());
    }
};

TEST_F(SettingsStoreTest, ChangesAreReadableAtOnceAndLandWithPrefix)
{
    auto &store = SettingsStore::instance();
    // The task is kept and awaited only after the getter, which shows that reading does not depend
    // on the write having finished.
    auto task = store.setString(QStringLiteral("auth_token"), QStringLiteral("abc"));
    EXPECT_EQ(store.getString(QStringLiteral("auth_token")), QStringLiteral("abc"));
    EXPECT_TRUE(awaitOrFail(std::move(task)));
    EXPECT_EQ(readFile(), Json::parse(R"({"prefs.auth_token":"abc"})"));

    const QStringList list{QStringLiteral("héllo"), QStringLiteral("日本"), QString()};
    EXPECT_TRUE(awaitOrFail(store.setStringList(QStringLiteral("sites"), list)));
    // Without this the getters would answer from memory; a fresh instance proves that the
    // accented, Japanese and empty strings survived the file.
    SettingsStore::resetForTests();
    EXPECT_EQ(SettingsStore::instance().getStringList(QStringLiteral("sites")), list);
    // A list stored under a key is not offered as a string: the answer is nullopt, not a joined or
    // first item.
    EXPECT_EQ(SettingsStore::instance().getString(QStringLiteral("sites")), std::nullopt);
}

TEST_F(SettingsStoreTest, LastOfOverlappingWritesHoldsEveryChange)
{
    auto &store = SettingsStore::instance();
    // All tasks are started before the first is awaited, so the changes pile up behind a write.
    // Keys k0 to k19 less the removed k3 leave 19 entries.
    std::vector<QCoro::Task<bool>> writes;
    for (int i = 0; i < 20; ++i)
        writes.push_back(store.setString(QStringLiteral("k%1").arg(i), QString::number(i)));
    writes.push_back(store.remove(QStringLiteral("k3")));
    for (auto &write : writes)
        EXPECT_TRUE(awaitOrFail(std::move(write)));
    const Json file = readFile();
    EXPECT_EQ(file.size(), 19u);
    EXPECT_EQ(file.value("prefs.k19", ""), "19");
    EXPECT_FALSE(file.contains("prefs.k3"));
}

TEST_F(SettingsStoreTest, AStoreForgottenWhileWritingEndsTheWritesWaitingBehindIt)
{
    // One write is under way and another waits for it when the store goes: the first lands and
    // says so, the waiting one ends unwritten instead of waiting for ever or reading the store.
    auto &store = SettingsStore::instance();
    auto writing = store.setString(QStringLiteral("first"), QStringLiteral("1"));
    auto waiting = store.setString(QStringLiteral("second"), QStringLiteral("2"));
    // Guards the premise: with no write under way, the reset below would not meet a waiting one.
    ASSERT_TRUE(store.isWriting());
    SettingsStore::resetForTests();
    EXPECT_FALSE(awaitOrFail(std::move(waiting)));
    EXPECT_TRUE(awaitOrFail(std::move(writing)));
    EXPECT_EQ(readFile(), Json::parse(R"({"prefs.first":"1"})"));
    // The new instance knows only what reached the file, so the change that was dropped is gone
    // from memory as well.
    EXPECT_EQ(SettingsStore::instance().getString(QStringLiteral("second")), std::nullopt);
}

TEST_F(SettingsStoreTest, ClearLeavesAnEmptyObject)
{
    auto &store = SettingsStore::instance();
    awaitOrFail(store.setString(QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_TRUE(awaitOrFail(store.clear()));
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(readFile(), Json::object());
}

TEST_F(SettingsStoreTest, CorruptFileIsSetAsideAndStoreStartsEmpty)
{
    writeFile("{ not json");
    auto &store = SettingsStore::instance();
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(QFile::exists(storePath()));
    // The part after "corrupt-" is left open; what counts is that exactly one copy was kept under
    // a new name.
    const QStringList aside = QDir(dataDir()).entryList({QStringLiteral("app_preferences.json.corrupt-*")});
    EXPECT_EQ(aside.size(), 1);
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(SettingsStoreTest, BadEntriesAreSkippedOneByOne)
{
    // Two of five entries survive. "noprefix" lacks the "prefs." prefix, 5 is neither string nor
    // list, and the 1 in "mixed" costs that whole list, not just the item. Keys are reported
    // without the prefix.
    writeFile(R"({"prefs.good":"yes","noprefix":"x","prefs.number":5,"prefs.mixed":["a",1],"prefs.list":["a","b"]})");
    auto &store = SettingsStore::instance();
    EXPECT_EQ(store.keys(), (QStringList{QStringLiteral("good"), QStringLiteral("list")}));
}

TEST_F(SettingsStoreTest, FailedWriteAnswersFalseAndKeepsMemory)
{
    auto &store = SettingsStore::instance();
    // A folder where the file should be makes the rename fail, even for root.
    QDir().mkpath(storePath());
    // Only the disk side failed. The caller learns it from false, while the getter below still
    // gives the new value.
    EXPECT_FALSE(awaitOrFail(store.setString(QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(store.getString(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("Error saving preferences to disk: ")));
}

TEST_F(SettingsStoreTest, FileAndFolderArePrivate)
{
    awaitOrFail(SettingsStore::instance().setString(QStringLiteral("k"), QStringLiteral("v")));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group and others. The folder also needs the execute bit to be entered, hence
    // 0700.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dataDir()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up. At whatever moment
// it dies, the file must still parse as a whole object with its counter.
TEST_F(SettingsStoreTest, KilledWriterLeavesOldOrNewValue)
{
    const QString root = QDir(dataDir()).absoluteFilePath(QStringLiteral(".."));
    for (int round = 0; round < 5; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(TEST_TOOLS_DIR "/settings_store_writer"), {root});
        ASSERT_TRUE(writer.waitForStarted());
        // The second condition ends the wait when the writer exits early; the check of its first
        // line then fails the test.
        ASSERT_TRUE(waitUntil([&] { return writer.canReadLine() || writer.state() != QProcess::Running; }))
            << "writer did not start";
        ASSERT_TRUE(writer.readLine().startsWith("started"));
        // The pauses are 20, 37, 54, 71 and 88 ms, so the kills fall at different points of the
        // writer's work.
        QThread::msleep(20 + 17 * round); // let it get into the middle of some write
        ::kill(pid_t(writer.processId()), SIGKILL);
        // Read the file only once the process is gone, so that nothing changes it during the
        // check.
        writer.waitForFinished();

        const Json file = readFile();
        ASSERT_TRUE(file.is_object()) << "round " << round;
        ASSERT_TRUE(file.contains("prefs.counter"));
        EXPECT_TRUE(file["prefs.counter"].is_string());
    }
}

} // namespace
