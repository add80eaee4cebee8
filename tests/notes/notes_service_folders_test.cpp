/*
 * Tests how the notes service handles folders: names, nesting, sort order and the trash with its
 * expiry. The fixture opens the service before each test; the tests then drive it through awaited
 * calls and compare its answers with the JSON files in the account directory. Expiry follows the
 * fixture's clock, which tests move by hand before opening the service again, because the purge
 * they look for happens at open.
 */
#include "services/notes/notes_argument_error.h"

#include "notes_service_fixture.h"

namespace {

class NotesFoldersTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        NotesServiceTest::SetUp();
        open();
    }

    // Gives the message of the thrown error, or nullopt if there was none. The copy into
    // std::string matters: callers compare it with a const char *, and this way the text is
    // compared, not the address.
    std::optional<std::string> createError(const QString &name, const std::optional<QString> &parentId = std::nullopt)
    {
        const auto error = awaitThrows<NotesArgumentError>(notes->createFolder(name, {.parentId = parentId}));
        return error ? std::optional<std::string>(error->what()) : std::nullopt;
    }

    QStringList folderIdsOnDisk() const
    {
        QStringList ids;
        const Json list = notes_files::readJson(accountDir() + QStringLiteral("/folders.json"));
        for (const Json &f : list["folders"])
            ids.append(json::qstr(f["id"].get<std::string>()));
        return ids;
    }
};

TEST_F(NotesFoldersTest, NamesAreValidated)
{
    for (const auto &[name, message] :
        {std::pair<QString, const char *>{QStringLiteral("   "), "Give the folder a name"},
            {QString(61, u'x'), "Use 60 characters or fewer"}}) {
        EXPECT_EQ(notes->validateFolderName(name), QString::fromLatin1(message));
        EXPECT_EQ(createError(name), message);
    }
    // 64 characters go in and 60 are left after trimming, so the limit applies to the trimmed
    // name.
    const NoteFolder longest = folder(QStringLiteral("  ") + QString(60, u'y') + QStringLiteral("  "));
    EXPECT_EQ(longest.name, QString(60, u'y'));

    const NoteFolder work = folder(QStringLiteral("work"));
    // After trimming, " Work " differs from "work" in case alone and still clashes. Under another
    // parent the name is free, as the next creation shows.
    EXPECT_EQ(createError(QStringLiteral(" Work ")), "A folder with this name already exists here");
    const NoteFolder inner = folder(QStringLiteral("Work"), work.id);
    EXPECT_EQ(inner.parentId, work.id);

    // A change of case must not clash with the folder's own old name.
    NoteFolder renamed = work;
    renamed.name = QStringLiteral("WORK");
    awaitOk(notes->updateFolder(renamed));
    EXPECT_EQ(notes->folderById(work.id)->name, u"WORK");

    awaitOk(notes->trashFolder(work.id));
    EXPECT_EQ(folder(QStringLiteral("Work")).name, u"Work");
    // The four records are the 60-character folder, the trashed work, its subfolder and the new
    // Work. Trashing frees the name but keeps the record.
    EXPECT_EQ(folderIdsOnDisk().size(), 4);
}

TEST_F(NotesFoldersTest, FoldersNestOneLevel)
{
    const NoteFolder top = folder(QStringLiteral("Top"));
    const NoteFolder sub = folder(QStringLiteral("Sub"), top.id);
    const NoteFolder other = folder(QStringLiteral("Other"));
    const char *nested = "Folders can only be nested one level deep";
    EXPECT_EQ(createError(QStringLiteral("Deep"), sub.id), nested);

    // Three moves that break the limit: a folder into itself, a folder that has a subfolder under
    // another one, and a folder under a subfolder.
    for (const auto &[moved, parent] : {std::pair{top, top.id}, {top, other.id}, {other, sub.id}}) {
        NoteFolder changed = moved;
        changed.parentId = parent;
        const auto error = awaitThrows<NotesArgumentError>(notes->updateFolder(changed));
        ASSERT_TRUE(error);
        // Both sides are const char * here, so EXPECT_EQ would compare pointers.
        EXPECT_STREQ(error->what(), nested);
    }
    EXPECT_TRUE(notes->canHaveSubfolders(std::nullopt));
    EXPECT_TRUE(notes->canHaveSubfolders(top.id));
    EXPECT_FALSE(notes->canHaveSubfolders(sub.id));
    EXPECT_FALSE(notes->canHaveSubfolders(QStringLiteral("fold_unknown")));
    EXPECT_EQ(notes->folderPath(sub.id), (QList<NoteFolder>{top, sub}));
    EXPECT_TRUE(notes->folderPath(std::nullopt).isEmpty());
}

TEST_F(NotesFoldersTest, NewFoldersGoAfterTheirSiblings)
{
    EXPECT_EQ(folder(QStringLiteral("b")).sortOrder, 0);
    NoteFolder a = folder(QStringLiteral("a"));
    EXPECT_EQ(a.sortOrder, 1);
    // "Star" is not accepted as an icon key and falls back to "folder", while "red" is kept.
    NoteFolder c = awaitOk(notes->createFolder(
        QStringLiteral("c"), {.iconKey = QStringLiteral("Star"), .colorKey = QStringLiteral("red")}));
    EXPECT_EQ(c.iconKey, u"folder");
    EXPECT_EQ(c.colorKey, u"red");
    // sortOrder is kept as the caller gave it.
    c.sortOrder = 5;
    awaitOk(notes->updateFolder(c));
    // A new folder gets the highest sortOrder among its siblings plus one, 5 + 1 = 6. Counting the
    // three siblings would give 3 and put d before c.
    EXPECT_EQ(folder(QStringLiteral("d")).sortOrder, 6);
    QStringList names;
    for (const NoteFolder &f : notes->childrenOf(std::nullopt))
        names.append(f.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
}

TEST_F(NotesFoldersTest, TrashedFolderTakesItsContentAlongAsOneEntry)
{
    const NoteFolder top = folder(QStringLiteral("Top"));
    const NoteFolder sub1 = folder(QStringLiteral("S1"), top.id);
    const NoteFolder sub2 = folder(QStringLiteral("S2"), top.id);
    const Note n1 = saved(QStringLiteral("n1"), {}, top.id);
    const Note n2 = saved(QStringLiteral("n2"), {}, sub1.id);
    const Note n3 = saved(QStringLiteral("n3"), {}, sub2.id);
    awaitOk(notes->setArchived({n3.id}, true));
    // This note is trashed before its folder, so it stays an entry of its own and must not come
    // back with the folder.
    const Note early = saved(QStringLiteral("early"), {}, top.id);
    awaitOk(notes->trash({early.id}));

    clock->advance(1000);
    awaitOk(notes->trashFolder(top.id));
    const QList<TrashEntry> entries = notes->trashEntries();
    ASSERT_EQ(entries.size(), 2);
    ASSERT_TRUE(entries[0].isFolder());
    // Two subfolders and n1, n2 and the archived n3 make 5; neither top itself nor early is
    // counted.
    EXPECT_EQ(entries[0].folder().count, 5);
    EXPECT_EQ(entries[0].trashedAt(), clock->nowMs());
    EXPECT_EQ(entries[1].item().entry.id(), early.id);
    // n2 lies in sub1 but records top, the folder that trashFolder() was called on.
    EXPECT_EQ(noteOnDisk(n2.id)["trashedWithFolderId"], json::str(top.id));
    EXPECT_TRUE(notes->childrenOf(std::nullopt).isEmpty());

    awaitOk(notes->restoreFolder(top.id));
    EXPECT_EQ(notes->childrenOf(top.id).size(), 2);
    for (const Note &n : {n1, n2, n3})
        EXPECT_FALSE(notes->noteById(n.id)->trashedAt) << n.title.toStdString();
    EXPECT_TRUE(notes->noteById(early.id)->trashedAt);
    EXPECT_FALSE(noteOnDisk(n2.id).contains("trashedAt"));
    EXPECT_EQ(notes->trashEntries().size(), 1);
}

TEST_F(NotesFoldersTest, RestoringASubfolderOfATrashedParentBringsItToTheTop)
{
    const NoteFolder top = folder(QStringLiteral("Top"));
    const NoteFolder sub = folder(QStringLiteral("Sub"), top.id);
    awaitOk(notes->trashFolder(sub.id));
    awaitOk(notes->trashFolder(top.id));
    // top is still in the trash at this point. Keeping the link to it would put the restored
    // folder under a hidden parent, so parentId is cleared.
    awaitOk(notes->restoreFolder(sub.id));
    EXPECT_FALSE(notes->folderById(sub.id)->parentId);
    EXPECT_FALSE(notes->folderById(sub.id)->trashedAt);
}

TEST_F(NotesFoldersTest, DeletingAFolderForeverKeepsItemsTrashedOnTheirOwn)
{
    const NoteFolder top = folder(QStringLiteral("Top"));
    const NoteFolder sub = folder(QStringLiteral("Sub"), top.id);
    const Note with = saved(QStringLiteral("with"), {}, sub.id);
    const Note alone = saved(QStringLiteral("alone"), {}, top.id);
    awaitOk(notes->trash({alone.id}));
    awaitOk(notes->trashFolder(top.id));
    awaitOk(notes->deleteFolderForever(top.id));
    EXPECT_FALSE(notes->folderById(top.id));
    EXPECT_FALSE(notes->folderById(sub.id));
    EXPECT_FALSE(notes->noteById(with.id));
    EXPECT_FALSE(notes_files::exists(notePath(with.id)));
    EXPECT_TRUE(folderIdsOnDisk().isEmpty());
    // The folder this note was in no longer exists, so it comes back at the top level.
    awaitOk(notes->restore({alone.id}));
    EXPECT_FALSE(notes->noteById(alone.id)->folderId);
}

TEST_F(NotesFoldersTest, DaysLeftInTrash)
{
    const qint64 now = clock->nowMs();
    const qint64 period = NotesService::trashPeriodMs;
    // Days do not simply round up: with 70 minutes left the answer is 1, with 40 minutes left it
    // is 0. An item 1 ms overdue also gives 0, not a negative number.
    for (const auto &[trashedAt, days] : {std::pair<qint64, int>{now, 30}, {now - period + 70 * 60'000, 1},
             {now - period + 40 * 60'000, 0}, {now - period - 1, 0}}) {
        EXPECT_EQ(notes->daysLeftInTrash(trashedAt), days) << trashedAt;
    }
}

TEST_F(NotesFoldersTest, ExpiredTrashIsPurgedAtOpen)
{
    const Note old = saved(QStringLiteral("old"));
    awaitOk(notes->trash({old.id}));
    clock->advance(1);
    const Note young = saved(QStringLiteral("young"));
    awaitOk(notes->trash({young.id}));
    const NoteFolder gone = folder(QStringLiteral("Gone"));
    const Note inside = saved(QStringLiteral("inside"), {}, gone.id);
    // Goes back to the time t at which old was trashed, so that gone gets the same trash time. One
    // full period later both have reached the limit exactly and are purged; young, trashed at t +
    // 1, is 1 ms short and stays.
    clock->advance(-1);
    awaitOk(notes->trashFolder(gone.id));
    clock->advance(NotesService::trashPeriodMs);
    reopen();
    EXPECT_FALSE(notes->noteById(old.id));
    EXPECT_FALSE(notes->noteById(inside.id));
    EXPECT_FALSE(notes->folderById(gone.id));
    EXPECT_TRUE(notes->noteById(young.id));
    EXPECT_FALSE(notes_files::exists(notePath(old.id)));
}

TEST_F(NotesFoldersTest, AnItemThatCannotBePurgedIsLoggedAndSkipped)
{
    const Note stuck = saved(QStringLiteral("stuck"));
    const Note other = saved(QStringLiteral("other"));
    awaitOk(notes->trash({stuck.id, other.id}));
    // The service is closed before the failure is set up, so that the purge in open() runs into
    // it. Just the removal of stuck fails; other must still be purged and open() must still
    // succeed.
    awaitOk(notes->close());
    clock->advance(NotesService::trashPeriodMs);
    failWrites(EACCES, stuck.id, NotesFileSystem::Operation::remove);
    open();
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[NotesService] purge failed: ")));
    EXPECT_FALSE(notes->noteById(other.id));
    EXPECT_TRUE(notes_files::exists(notePath(stuck.id)));
}

TEST_F(NotesFoldersTest, EmptyTrashDeletesEverything)
{
    const NoteFolder f = folder(QStringLiteral("F"));
    saved(QStringLiteral("in"), {}, f.id);
    const Note loose = saved(QStringLiteral("loose"));
    awaitOk(notes->trash({loose.id}));
    awaitOk(notes->trashFolder(f.id));
    awaitOk(notes->emptyTrash());
    EXPECT_TRUE(notes->trashEntries().isEmpty());
    EXPECT_EQ(notes->totalCount(), 0);
    EXPECT_TRUE(notes_files::list(accountDir() + QStringLiteral("/notes")).isEmpty());
}

} // namespace
