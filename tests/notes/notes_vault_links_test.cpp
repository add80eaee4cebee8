#include "services/notes/notes_file_error.h"
#include "services/notes/stored_file.h"

#include "notes_service_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <sys/stat.h>

namespace {

// What stands in the place of one of the vault's files or folders.
enum class Put { pipe, link, linkedFolder };

const char *nameOf(Put put)
{
    return put == Put::pipe ? "pipe" : put == Put::link ? "link" : "linked folder";
}

// The vault reads only its own regular files: a pipe, a link or a linked folder in its folder is
// missing or damaged, never a reason to wait for a writer or to read or change a file outside.
class NotesVaultLinksTest : public NotesServiceTest
{
protected:
    QString account(const QString &relative) const { return accountDir() + u'/' + relative; }
    QString outside(const QString &relative = {}) const
    {
        return dataDir() + u"/outside"_qs + (relative.isEmpty() ? QString() : u'/' + relative);
    }

    // One note, one folder and one stored file of the vault's own.
    void fillVault()
    {
        notes_files::write(account(u"notes/n1.json"_qs), R"({"id":"n1","title":"Inside"})");
        notes_files::setMtimeUs(account(u"notes/n1.json"_qs), noteMtimeUs);
        notes_files::write(account(u"folders.json"_qs), R"({"v":1,"folders":[{"id":"fold_in","name":"Inside"}]})");
        notes_files::write(account(u"files/f1/meta.json"_qs),
            R"({"v":1,"id":"f1","displayName":"inside.txt","storedName":"inside.txt","mimeType":"text/plain","kind":"text","sizeBytes":6})");
        notes_files::write(account(u"files/f1/inside.txt"_qs), "inside");
    }

    // Files that would each show up in the vault if it read them.
    void fillOutside()
    {
        notes_files::write(outside(u"index.json"_qs),
            R"({"v":1,"generatedAt":0,"notes":[{"id":"n1","title":"Outside","_mtime":)"
                + QByteArray::number(noteMtimeUs / 1000) + "}]}");
        notes_files::write(outside(u"folders.json"_qs), R"({"v":1,"folders":[{"id":"fold_out","name":"Outside"}]})");
        notes_files::write(outside(u"settings.json"_qs), R"({"v":1,"viewMode":"list","sort":"title"})");
        notes_files::write(outside(u"note.json"_qs), R"({"id":"n2","title":"Outside"})");
        notes_files::write(outside(u"notes/n2.json"_qs), R"({"id":"n2","title":"Outside"})");
        notes_files::write(
            outside(u"meta.json"_qs), R"({"v":1,"id":"f1","displayName":"Outside.txt","storedName":"inside.txt"})");
        notes_files::write(
            outside(u"f1/meta.json"_qs), R"({"v":1,"id":"f1","displayName":"Outside.txt","storedName":"outside.txt"})");
        notes_files::write(outside(u"f1/outside.txt"_qs), "outside");
        notes_files::write(outside(u"f1/inside.txt"_qs), "outside");
        notes_files::write(outside(u"content.txt"_qs), "outside");
    }

    QMap<QString, QByteArray> outsideFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(outside(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, notes_files::read(path));
        }
        return files;
    }

    // A pipe nobody writes to or a link to the outside file at the place; with linkedFolder, a
    // link to the outside folder in place of the vault's folder.
    void put(Put what, const QString &relative, const QString &target)
    {
        const QString path = account(relative);
        if (what == Put::linkedFolder)
            ASSERT_TRUE(QDir(path).removeRecursively());
        else
            QFile::remove(path);
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        if (what == Put::pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(outside(target), path));
    }

    bool showsOutside() const
    {
        if (notes->folderById(u"fold_out"_qs) || notes->noteById(u"n2"_qs))
            return true;
        for (const VaultEntry &entry : notes->entries({.allFolders = true}))
            if (entry.sortTitle().contains(u"outside"))
                return true;
        return notes->settings() != NotesSettings{};
    }

    static constexpr qint64 noteMtimeUs = 1'700'000'000'000'000;
};

TEST_F(NotesVaultLinksTest, PipesAndLinksInTheVaultAreNeitherWaitedForNorFollowed)
{
    struct Row
    {
        Put put;
        QString place; // below the account folder
        QString target; // below the outside folder
        bool loads = true; // else the vault fails to open, as for a folder it cannot create
    };
    const QList<Row> rows{
        {Put::pipe, u"index.json"_qs, {}},
        {Put::link, u"index.json"_qs, u"index.json"_qs},
        {Put::pipe, u"folders.json"_qs, {}},
        {Put::link, u"folders.json"_qs, u"folders.json"_qs},
        {Put::pipe, u"settings.json"_qs, {}},
        {Put::link, u"settings.json"_qs, u"settings.json"_qs},
        {Put::pipe, u"notes/n2.json"_qs, {}},
        {Put::link, u"notes/n2.json"_qs, u"note.json"_qs},
        {Put::linkedFolder, u"notes"_qs, u"notes"_qs, false},
        {Put::pipe, u"files/f1/meta.json"_qs, {}},
        {Put::link, u"files/f1/meta.json"_qs, u"meta.json"_qs},
        {Put::linkedFolder, u"files/f1"_qs, u"f1"_qs},
        {Put::pipe, u"files/f1/inside.txt"_qs, {}},
        {Put::link, u"files/f1/inside.txt"_qs, u"content.txt"_qs},
        {Put::linkedFolder, u"files"_qs, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.put)) + " at " + row.place.toStdString());
        ASSERT_TRUE(QDir(dataDir()).removeRecursively());
        fillVault();
        fillOutside();
        put(row.put, row.place, row.target);
        const QMap<QString, QByteArray> before = outsideFiles();

        awaitOk(notes->openAccount(u"user@example.com"_qs));
        EXPECT_EQ(notes->status(), row.loads ? NotesStatus::ready : NotesStatus::error);
        EXPECT_FALSE(showsOutside());
        if (row.loads) {
            EXPECT_EQ(notes->noteById(u"n1"_qs)->title, u"Inside"_qs);
            const bool fileFolderLinked = row.place == u"files/f1";
            const auto entries = notes->entries({.allFolders = true});
            const bool hasFile = std::any_of(entries.cbegin(), entries.cend(),
                [](const VaultEntry &entry) { return !entry.isNote() && entry.id() == u"f1"; });
            EXPECT_EQ(hasFile, !fileFolderLinked);
            // The record is the vault's own, or rebuilt from the vault's own bytes.
            const VaultFile file{.id = u"f1"_qs, .displayName = u"inside.txt"_qs, .storedName = u"inside.txt"_qs};
            if (row.place.endsWith(u"inside.txt") || fileFolderLinked)
                EXPECT_THROW(StoredFile::open(*notes->fileOnDisk(file)), NotesFileError);
            else
                EXPECT_EQ(StoredFile::open(*notes->fileOnDisk(file))->readAll(), "inside");

            // What the vault writes lands in the vault, replacing a link rather than its target.
            awaitOk(notes->saveNote(notes->newDraft({.title = u"New"_qs})));
            awaitOk(notes->createFolder(u"Made"_qs));
            awaitOk(notes->updateSettings({NotesViewMode::list, NotesSort::created}));
            if (hasFile)
                awaitOk(notes->setPinned({u"f1"_qs}, true));
        }
        awaitOk(notes->close());
        EXPECT_EQ(outsideFiles(), before);
    }
}

TEST_F(NotesVaultLinksTest, FoldersLinkedOutAfterTheLoadAreNotWrittenThrough)
{
    fillVault();
    notes_files::write(outside(u"notes/keep.json"_qs), R"({"id":"keep"})");
    notes_files::write(outside(u"f1/inside.txt"_qs), "outside");
    notes_files::write(outside(u"f1/meta.json"_qs), R"({"id":"f1"})");
    open();
    const QMap<QString, QByteArray> before = outsideFiles();

    put(Put::linkedFolder, u"notes"_qs, u"notes"_qs);
    put(Put::linkedFolder, u"files/f1"_qs, u"f1"_qs);
    EXPECT_TRUE(awaitThrows<NotesFileError>(notes->saveNote(notes->newDraft({.title = u"New"_qs}))));
    EXPECT_TRUE(awaitThrows<NotesFileError>(notes->setPinned({u"f1"_qs}, true)));
    EXPECT_TRUE(awaitThrows<NotesFileError>(notes->deleteForever({u"n1"_qs})));
    // The link in the file's place goes, not the folder it leads to.
    awaitOk(notes->deleteForever({u"f1"_qs}));
    EXPECT_FALSE(notes_files::exists(account(u"files/f1"_qs)));
    awaitOk(notes->close());
    EXPECT_EQ(outsideFiles(), before);
}

} // namespace
