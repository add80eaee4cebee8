/*
 * Checks the stored forms of folders, files and settings, and the sort title and trash time that
 * entries derive from notes and files. The reading tests pass small JSON texts to fromJson and
 * separate values that get a default from those that throw NotesReadError. The round trips compare
 * the exact dumped text first and then read it back, so both the key order and the values are
 * fixed.
 */
#include "models/notes/note_folder.h"
#include "models/notes/notes_read_error.h"
#include "models/notes/notes_settings.h"
#include "models/notes/trash_entry.h"
#include "models/notes/vault_file.h"

#include "test_environment.h"

namespace {

class FolderFileRecordsTest : public TestEnvironment
{
};

TEST_F(FolderFileRecordsTest, FolderDefaultsAndNames)
{
    // Three spaces count as no name and give "Folder", while " a " below keeps its spaces:
    // trimming only decides whether a name is blank and does not change what is stored.
    const NoteFolder blank = NoteFolder::fromJson(Json::parse(R"({"id":"f","name":"   "})"));
    EXPECT_EQ(blank.name, u"Folder");
    EXPECT_EQ(blank.iconKey, u"folder");
    EXPECT_EQ(blank.colorKey, u"default");
    EXPECT_EQ(blank.createdAt, clock->nowMs());
    // An unknown icon key is kept as it stands, so saving the folder again does not lose it.
    const NoteFolder spaced = NoteFolder::fromJson(Json::parse(R"({"id":"f","name":" a ","iconKey":"odd"})"));
    EXPECT_EQ(spaced.name, u" a ");
    EXPECT_EQ(spaced.iconKey, u"odd");
    // A missing id and a number sent as a string are refused, not replaced by a default.
    EXPECT_THROW(NoteFolder::fromJson(Json::parse(R"({"name":"x"})")), NotesReadError);
    EXPECT_THROW(NoteFolder::fromJson(Json::parse(R"({"id":"f","sortOrder":"1"})")), NotesReadError);
}

TEST_F(FolderFileRecordsTest, FolderRoundTripsWithoutVersionKey)
{
    NoteFolder folder;
    folder.id = QStringLiteral("fold_1");
    folder.name = QStringLiteral("Work");
    folder.parentId = QStringLiteral("fold_0");
    folder.sortOrder = 3;
    folder.createdAt = 10;
    folder.updatedAt = 11;
    folder.trashedAt = 12;
    folder.trashedWithFolderId = QStringLiteral("fold_0");
    const Json json = folder.toJson();
    // Unlike files and settings, a folder is written without a leading "v" key. The comparison is
    // on raw text, so moving or adding a key fails here even if reading still works.
    EXPECT_EQ(json.dump(),
        R"({"id":"fold_1","name":"Work","parentId":"fold_0","iconKey":"folder","colorKey":"default","sortOrder":3,)"
        R"("createdAt":10,"updatedAt":11,"trashedAt":12,"trashedWithFolderId":"fold_0"})");
    EXPECT_EQ(NoteFolder::fromJson(json), folder);
}

TEST_F(FolderFileRecordsTest, FileNamesDefaultFromEachOther)
{
    const auto read = [](const char *text) { return VaultFile::fromJson(Json::parse(text)); };
    const VaultFile none = read(R"({"id":"f"})");
    EXPECT_EQ(none.displayName, u"file");
    EXPECT_EQ(none.storedName, u"file");
    EXPECT_EQ(none.mimeType, u"application/octet-stream");
    // Only storedName is given, so displayName copies it; with neither name, as above, both become
    // "file". The numeric kind falls back to other, whereas a string in lastPage makes the whole
    // record unreadable.
    const VaultFile stored = read(R"({"id":"f","storedName":"a.pdf","kind":4})");
    EXPECT_EQ(stored.displayName, u"a.pdf");
    EXPECT_EQ(stored.storedName, u"a.pdf");
    EXPECT_EQ(stored.kind, VaultFileKind::other);
    EXPECT_THROW(read(R"({"id":"f","lastPage":"2"})"), NotesReadError);
}

TEST_F(FolderFileRecordsTest, FileRoundTripsInKeyOrder)
{
    VaultFile file;
    file.id = QStringLiteral("file_1");
    file.displayName = QStringLiteral("Report.PDF");
    file.storedName = QStringLiteral("Report.PDF");
    file.mimeType = QStringLiteral("application/pdf");
    file.kind = VaultFileKind::pdf;
    file.sizeBytes = 5;
    file.fingerprint = QStringLiteral("fnv64s:1");
    file.createdAt = 1;
    file.updatedAt = 2;
    file.lastOpenedAt = 3;
    file.lastPage = 4;
    file.origin = NoteOrigin::shared;
    const Json json = file.toJson();
    // The pinned flag is written even when false, but trashedAt, which is not set here, has no key
    // at all.
    EXPECT_EQ(json.dump(),
        R"({"v":1,"id":"file_1","displayName":"Report.PDF","storedName":"Report.PDF","mimeType":"application/pdf",)"
        R"("kind":"pdf","sizeBytes":5,"fingerprint":"fnv64s:1","pinned":false,"createdAt":1,"updatedAt":2,)"
        R"("lastOpenedAt":3,"lastPage":4,"origin":"shared"})");
    EXPECT_EQ(VaultFile::fromJson(json), file);
}

TEST_F(FolderFileRecordsTest, FileExtension)
{
    VaultFile file;
    // Only the part after the last dot counts, in lower case: "a.tar.GZ" gives "gz". A dot at the
    // very start or end gives no extension, so ".hidden" and "name." both yield an empty string.
    for (const auto &[name, extension] : {std::pair{"a.tar.GZ", "gz"}, {".hidden", ""}, {"name.", ""}, {"plain", ""}}) {
        file.displayName = QString::fromUtf8(name);
        EXPECT_EQ(file.extension(), QString::fromUtf8(extension)) << name;
    }
}

TEST_F(FolderFileRecordsTest, SettingsReadByName)
{
    // The unknown view mode "tiles" falls back to grid without disturbing the valid sort beside
    // it. A null document, as in the next check, gives the defaults for both.
    EXPECT_EQ(NotesSettings::fromJson(Json::parse(R"({"viewMode":"tiles","sort":"title"})")),
        (NotesSettings{NotesViewMode::grid, NotesSort::title}));
    EXPECT_EQ(NotesSettings::fromJson(Json()), NotesSettings{});
    EXPECT_EQ((NotesSettings{NotesViewMode::list, NotesSort::created}).toJson().dump(),
        R"({"v":1,"viewMode":"list","sort":"created"})");
}

TEST_F(FolderFileRecordsTest, EntrySortTitleAndTrashTime)
{
    Note checklist;
    checklist.kind = NoteKind::checklist;
    // With no title, the sort title comes from the item's preview line, so the box mark is part of
    // it and "Milk" sorts as "☐ milk".
    checklist.items = {ChecklistItem{QStringLiteral("i"), QStringLiteral("Milk"), false, std::nullopt}};
    EXPECT_EQ(VaultEntry(NoteEntry{checklist}).sortTitle(), QStringLiteral("☐ milk"));
    Note titled;
    titled.title = QStringLiteral(" Zed ");
    titled.body = QStringLiteral("body");
    // A title wins over the body, and is trimmed and lowered so that spaces and capitals do not
    // affect the order.
    EXPECT_EQ(VaultEntry(NoteEntry{titled}).sortTitle(), u"zed");
    VaultFile file;
    file.displayName = QStringLiteral("A.PDF");
    EXPECT_EQ(VaultEntry(FileEntry{file}).sortTitle(), u"a.pdf");

    // A file with no trash time reports 0, which gives callers a plain number to sort by.
    EXPECT_EQ(TrashEntry(TrashedItem{VaultEntry(FileEntry{file})}).trashedAt(), 0);
    file.trashedAt = 9;
    EXPECT_EQ(TrashEntry(TrashedItem{VaultEntry(FileEntry{file})}).trashedAt(), 9);
}

} // namespace
