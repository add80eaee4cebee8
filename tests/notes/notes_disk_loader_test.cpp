/*
 * Builds account folders by hand under a temporary data directory, runs the loader's synchronous
 * entry point on them, and checks both the snapshot it returns and what it leaves on disk. The
 * helpers write note files and an index with chosen ids, versions and times, so a test decides
 * whether the loader should take a note from its file, take it from the index, or set it aside.
 * Files must be in place, and their times set, before load() runs, because loading itself moves,
 * deletes and rewrites files. The time handed to the loader is fixed, which makes the names of
 * quarantined files and the age limits exact.
 */
#include "services/notes/notes_disk_loader.h"

#include "services/notes/notes_file_system.h"

#include "notes_files.h"
#include "test_environment.h"

#include <QFile>
#include <unistd.h>

namespace {

// One hour in microseconds, the unit setMtimeUs() takes. It is the age limit for leftovers: an
// entry exactly this old stays, one a microsecond older goes.
constexpr qint64 hourUs = 3'600'000'000;

class NotesDiskLoaderTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because root is built from dataDir(). The account folder
        // itself is not created here, so a test that writes nothing starts without one.
        TestEnvironment::SetUp();
        root = dataDir() + QStringLiteral("/acc");
    }

    QString path(const QString &relative) const { return root + u'/' + relative; }

    // The file name and the id inside the JSON are separate arguments so that a test can make them
    // disagree, which the loader must reject.
    void writeNote(const QString &fileId, const QString &id, const QString &title)
    {
        notes_files::write(path(QStringLiteral("notes/%1.json").arg(fileId)),
            QByteArray::fromStdString(Json{{"v", 1}, {"id", json::str(id)}, {"title", json::str(title)}}.dump()));
    }

    // Milliseconds, the unit of an index entry's _mtime. Read it after the file is written, since
    // an entry counts as current only when both times are equal.
    qint64 mtimeMs(const QString &relative) const
    {
        return QFileInfo(path(relative)).lastModified().toMSecsSinceEpoch();
    }

    // Version 1 is the one the loader accepts; another version makes it ignore the index, even
    // where the entries' times match.
    void writeIndex(const Json &notes, int version = 1)
    {
        notes_files::write(path(QStringLiteral("index.json")),
            QByteArray::fromStdString(Json{{"v", version}, {"generatedAt", 0}, {"notes", notes}}.dump()));
    }

    // An index entry is the note's own JSON plus _mtime, the time of the file it was cached from.
    static Json indexEntry(const char *id, const char *title, qint64 mtime)
    {
        return Json{{"v", 1}, {"id", id}, {"title", title}, {"_mtime", mtime}};
    }

    NotesSnapshot load() { return NotesDiskLoader::loadSync(root, now); }

    // Prepared beside the index's parse for cached notes, after the loop for the others.
    static void expectSearchTextsOfEachNote(const NotesSnapshot &snapshot)
    {
        // Places 0 to places() span the whole record, so notes from the index, from files and from
        // recovery are compared alike with a text built afresh.
        snapshot.notes.forEachWithSearchTextIn(
            0, snapshot.notes.places(), [](const Note &note, const NoteSearchText &searchText) {
                EXPECT_EQ(searchText, NoteSearchText(note)) << qPrintable(note.id);
            });
    }

    // An absent note yields a marker text, so a comparison fails with a readable message instead
    // of dereferencing null.
    static QString titleOf(const NotesSnapshot &snapshot, const QString &id)
    {
        const Note *note = snapshot.notes.find(id);
        return note ? note->title : QStringLiteral("<missing>");
    }

    QString root;
    // Milliseconds, a moment in 2030. It reappears as the suffix of quarantined files, and times
    // 1000 it is the reference for file ages.
    qint64 now = 1'900'000'000'000;
};

TEST_F(NotesDiskLoaderTest, EmptyFolderGivesDefaults)
{
    const NotesSnapshot snapshot = load();
    EXPECT_EQ(snapshot.notes.size(), 0);
    EXPECT_TRUE(snapshot.folders.isEmpty());
    EXPECT_EQ(snapshot.settings, NotesSettings{});
    // Loading an account that has no folder yet also creates the two directories it works with.
    EXPECT_TRUE(notes_files::exists(path(QStringLiteral("notes"))));
    EXPECT_TRUE(notes_files::exists(path(QStringLiteral("files"))));
}

TEST_F(NotesDiskLoaderTest, IndexIsTrustedOnlyForUnchangedFiles)
{
    writeNote(QStringLiteral("n1"), QStringLiteral("n1"), QStringLiteral("file one"));
    writeNote(QStringLiteral("n2"), QStringLiteral("n2"), QStringLiteral("file two"));
    const qint64 t1 = mtimeMs(QStringLiteral("notes/n1.json"));
    // The three entries cover the three outcomes: n1 has its file's time and is taken from the
    // index, n2 has time 5 and is read from its file, and "gone" has no file and must not appear.
    // That leaves two notes.
    writeIndex(Json::array(
        {indexEntry("n1", "cached one", t1), indexEntry("n2", "cached two", 5), indexEntry("gone", "no file", 1)}));

    NotesSnapshot snapshot = load();
    EXPECT_EQ(titleOf(snapshot, QStringLiteral("n1")), u"cached one");
    EXPECT_EQ(titleOf(snapshot, QStringLiteral("n2")), u"file two");
    EXPECT_EQ(snapshot.notes.size(), 2);
    // The recorded time is that of the file on disk, also for a note whose content came from the
    // index.
    EXPECT_EQ(snapshot.notes.fileTime(QStringLiteral("n1")), t1);
    EXPECT_EQ(snapshot.notes.fileTime(QStringLiteral("n2")), mtimeMs(QStringLiteral("notes/n2.json")));
    expectSearchTextsOfEachNote(snapshot);

    // The time still matches here, so getting "file one" shows that the version alone rules the
    // index out.
    writeIndex(Json::array({indexEntry("n1", "cached one", t1)}), 2);
    EXPECT_EQ(titleOf(load(), QStringLiteral("n1")), u"file one");
    // With no index at all the notes are simply read from their files.
    QFile::remove(path(QStringLiteral("index.json")));
    EXPECT_EQ(titleOf(load(), QStringLiteral("n1")), u"file one");
}

TEST_F(NotesDiskLoaderTest, MalformedNoteIsQuarantinedAndRecoveredFromTheIndex)
{
    // Two ways to be unreadable: n1 is not JSON, while n2 is valid JSON whose title has the wrong
    // type. Both are counted and set aside.
    notes_files::write(path(QStringLiteral("notes/n1.json")), "{not json");
    notes_files::write(path(QStringLiteral("notes/n2.json")), R"({"id":"n2","title":5})");
    // Time 1 makes the entry stale, so the loader tries the file first and falls back to the entry
    // only when that fails. n2 has no entry and is lost from the snapshot.
    writeIndex(Json::array({indexEntry("n1", "from index", 1)}));

    const NotesSnapshot snapshot = load();
    EXPECT_EQ(snapshot.unreadable, 2);
    EXPECT_EQ(titleOf(snapshot, QStringLiteral("n1")), u"from index");
    EXPECT_EQ(snapshot.notes.size(), 1);
    // A recovered note has no file behind it any more, which -1 records.
    EXPECT_EQ(snapshot.notes.fileTime(QStringLiteral("n1")), -1);
    EXPECT_EQ(snapshot.recovered, QStringList{QStringLiteral("n1")});
    expectSearchTextsOfEachNote(snapshot);
    // A quarantined file keeps its full name and gains a dot and the load time in milliseconds.
    // Its bytes are preserved.
    EXPECT_EQ(notes_files::list(path(QStringLiteral("corrupt"))),
        (QStringList{QStringLiteral("n1.json.1900000000000"), QStringLiteral("n2.json.1900000000000")}));
    EXPECT_EQ(notes_files::read(path(QStringLiteral("corrupt/n1.json.1900000000000"))), "{not json");
    // Recovery happens in the snapshot only: loading does not write n1 back to the notes folder.
    EXPECT_TRUE(notes_files::list(path(QStringLiteral("notes"))).isEmpty());
}

// Enough notes for the loader's parallel steps to split them: each note comes from where it is
// good, and the records keep the order of the listing.
TEST_F(NotesDiskLoaderTest, ManyNotesKeepTheListingOrderAndComeFromWhereTheyAreGood)
{
    Json entries = Json::array();
    QHash<QString, QString> titles; // of the notes the load must give
    QStringList unread; // files set aside
    QStringList recovered;
    for (int i = 0; i < 400; ++i) {
        const QString id = QStringLiteral("note_%1").arg(i);
        const QString file = QStringLiteral("notes/%1.json").arg(id);
        // Broken are 7, 57, 107 and so on up to 357, eight notes. Modulo 3 they fall into all
        // three index cases: 57, 207 and 357 have a current entry, 7, 157 and 307 a stale one, 107
        // and 257 none.
        const bool broken = i % 50 == 7;
        if (broken)
            notes_files::write(path(file), "{broken");
        else
            writeNote(id, id, QStringLiteral("file %1").arg(i));
        // Every third note has a current entry in the index, every third a stale one, the rest none.
        const int cached = i % 3;
        if (cached != 2) {
            entries.push_back(Json{{"v", 1}, {"id", json::str(id)},
                {"title", json::str(QStringLiteral("cached %1").arg(i))}, {"_mtime", cached == 0 ? mtimeMs(file) : 5}});
        }
        // A current entry spares the loader from opening the file, so a broken one goes unnoticed
        // and stays in place. That leaves five files set aside: 7, 107, 157, 257 and 307.
        if (broken && cached != 0)
            unread.append(id);
        if (broken && cached == 1)
            recovered.append(id);
        // Note 57 is broken but current and note 7 is recovered, so both show their cached title.
        // Note 107 gets no title and must be missing, which leaves 398 notes.
        if (cached == 0 || (broken && cached == 1))
            titles.insert(id, QStringLiteral("cached %1").arg(i));
        else if (!broken)
            titles.insert(id, QStringLiteral("file %1").arg(i));
    }
    writeIndex(entries);
    // Taken before load(), which moves broken files away; afterwards the recovered notes would be
    // missing from the listing. Chopping five characters removes ".json".
    QStringList listed;
    for (const QString &name : NotesFileSystem::list(path(QStringLiteral("notes")))) {
        if (titles.contains(name.chopped(5)))
            listed.append(name.chopped(5));
    }

    const NotesSnapshot snapshot = load();
    QStringList ids;
    snapshot.notes.forEach([&](const Note &note) {
        ids.append(note.id);
        EXPECT_EQ(note.title, titles.value(note.id)) << qPrintable(note.id);
        const qint64 fileTime
            = recovered.contains(note.id) ? -1 : mtimeMs(QStringLiteral("notes/%1.json").arg(note.id));
        EXPECT_EQ(snapshot.notes.fileTime(note.id), fileTime) << qPrintable(note.id);
    });
    // Equal lists prove the order and also that no note is missing, extra or doubled.
    EXPECT_EQ(ids, listed);
    EXPECT_EQ(snapshot.unreadable, unread.size());
    // Sorted on both sides because only the set of recovered ids matters here, not their order.
    QStringList recoveredNow = snapshot.recovered;
    recoveredNow.sort();
    recovered.sort();
    EXPECT_EQ(recoveredNow, recovered);
    expectSearchTextsOfEachNote(snapshot);
}

TEST_F(NotesDiskLoaderTest, NoteIdsThatAreNotPlainSegmentsAreQuarantined)
{
    // Lies one level above the account folder, where the id "../x" leads from root. Its content
    // must survive the load.
    const QString outside = dataDir() + QStringLiteral("/x.json");
    notes_files::write(outside, "outside");
    // Three separate reasons to refuse a note: an id that is a path, an id with a dot although it
    // equals the file name, and a plain id that differs from the file name.
    writeNote(QStringLiteral("evil"), QStringLiteral("../x"), QStringLiteral("t"));
    writeNote(QStringLiteral("a.b"), QStringLiteral("a.b"), QStringLiteral("t"));
    writeNote(QStringLiteral("other"), QStringLiteral("n9"), QStringLiteral("t"));
    // Recovery must apply the same rule to ids, or this entry would bring the refused note back.
    writeIndex(Json::array({indexEntry("../x", "cached", 1)}));

    const NotesSnapshot snapshot = load();
    EXPECT_EQ(snapshot.notes.size(), 0);
    EXPECT_EQ(snapshot.unreadable, 3);
    EXPECT_EQ(notes_files::list(path(QStringLiteral("corrupt"))).size(), 3);
    EXPECT_EQ(notes_files::read(outside), "outside");
}

TEST_F(NotesDiskLoaderTest, FolderListFallsBackToItsBackup)
{
    // The main list does not parse, so the backup is read. Of its four elements the one without an
    // id and the number are skipped, while f2 is kept without a name, giving two folders.
    notes_files::write(path(QStringLiteral("folders.json")), "{broken");
    notes_files::write(path(QStringLiteral("folders.json.bak")),
        R"({"v":1,"folders":[{"id":"f1","name":"Work"},{"name":"no id"},3,{"id":"f2"}]})");
    notes_files::write(path(QStringLiteral("settings.json")), R"({"v":1,"viewMode":"list","sort":"title"})");
    const NotesSnapshot snapshot = load();
    ASSERT_EQ(snapshot.folders.size(), 2);
    EXPECT_EQ(snapshot.folders[0].name, u"Work");
    EXPECT_EQ(snapshot.folders[1].id, u"f2");
    EXPECT_EQ(snapshot.settings, (NotesSettings{NotesViewMode::list, NotesSort::title}));
}

TEST_F(NotesDiskLoaderTest, TemporaryFilesAreRemovedOnlyAtTheTopAndNeverRebuildRecords)
{
    // Leftovers directly in the account folder and in notes are deleted, but those inside a file's
    // own folder are left alone.
    notes_files::write(path(QStringLiteral("folders.json.tmp")), "x");
    notes_files::write(path(QStringLiteral("notes/n1.json.tmp")), "x");
    // file_1 has no meta.json, so its record is rebuilt from the bytes. The temporary record must
    // be passed over in favour of photo.png.
    notes_files::write(path(QStringLiteral("files/file_1/meta.json.tmp")), "x");
    notes_files::write(path(QStringLiteral("files/file_1/photo.png")), "png");
    notes_files::write(path(QStringLiteral("files/file_2/meta.json")), R"({"id":"file_2","storedName":"a.pdf"})");
    notes_files::write(path(QStringLiteral("files/file_2/a.pdf.tmp")), "x");
    const NotesSnapshot snapshot = load();
    EXPECT_FALSE(notes_files::exists(path(QStringLiteral("folders.json.tmp"))));
    EXPECT_FALSE(notes_files::exists(path(QStringLiteral("notes/n1.json.tmp"))));
    EXPECT_TRUE(notes_files::exists(path(QStringLiteral("files/file_2/a.pdf.tmp"))));
    ASSERT_EQ(snapshot.files.size(), 2);
    // file_2 keeps the name from its record, although only a.pdf.tmp is present.
    for (const VaultFile &file : snapshot.files)
        EXPECT_EQ(file.storedName, file.id == u"file_1" ? u"photo.png" : u"a.pdf");
}

TEST_F(NotesDiskLoaderTest, LostOrUnsafeFileRecordsAreRebuiltFromTheirBytes)
{
    notes_files::write(path(QStringLiteral("files/file_1/photo.PNG")), "12345");
    // The odd microseconds show the rounding: the rebuilt createdAt drops the trailing 456 and
    // keeps 1'700'000'000'123.
    notes_files::setMtimeUs(path(QStringLiteral("files/file_1/photo.PNG")), 1'700'000'000'123'456);
    // A stored name that leaves the folder voids the whole record, so the pin is lost too and
    // doc.txt is taken instead.
    notes_files::write(path(QStringLiteral("files/file_2/meta.json")),
        R"({"id":"file_2","displayName":"x","storedName":"../../x","pinned":true})");
    notes_files::write(path(QStringLiteral("files/file_2/doc.txt")), "t");
    notes_files::write(path(QStringLiteral("files/file_3/meta.json")), R"({"displayName":"no id"})");
    // A partial file never counts as the stored bytes; b.bin is chosen.
    notes_files::write(path(QStringLiteral("files/file_3/a.partial")), "p");
    notes_files::write(path(QStringLiteral("files/file_3/b.bin")), "b");
    // The record claims the id of another folder. The folder's name decides, so this file becomes
    // file_4.
    notes_files::write(path(QStringLiteral("files/file_4/meta.json")), R"({"id":"file_1","storedName":"c.pdf"})");
    notes_files::write(path(QStringLiteral("files/file_4/c.pdf")), "c");
    // This record is valid and is kept as it is, even though kept.pdf is not there.
    notes_files::write(path(QStringLiteral("files/file_5/meta.json")),
        R"({"id":"file_5","displayName":"Shown","storedName":"kept.pdf","pinned":true})");

    const NotesSnapshot snapshot = load();
    // Keyed by id, so a size of five also proves that no two records share one.
    QHash<QString, VaultFile> files;
    for (const VaultFile &file : snapshot.files)
        files.insert(file.id, file);
    ASSERT_EQ(files.size(), 5);

    const VaultFile rebuilt = files.value(QStringLiteral("file_1"));
    EXPECT_EQ(rebuilt.displayName, u"photo.PNG");
    EXPECT_EQ(rebuilt.storedName, u"photo.PNG");
    // The type follows from the name, upper-case suffix included, since the bytes "12345" are no
    // image.
    EXPECT_EQ(rebuilt.mimeType, u"image/png");
    EXPECT_EQ(rebuilt.kind, VaultFileKind::image);
    EXPECT_EQ(rebuilt.sizeBytes, 5);
    EXPECT_EQ(rebuilt.createdAt, 1'700'000'000'123);
    EXPECT_FALSE(rebuilt.fingerprint);
    // The rebuilt record is also written to disk, so the next load finds it there.
    EXPECT_EQ(VaultFile::fromJson(notes_files::readJson(path(QStringLiteral("files/file_1/meta.json")))), rebuilt);

    EXPECT_EQ(files.value(QStringLiteral("file_2")).storedName, u"doc.txt");
    EXPECT_FALSE(files.value(QStringLiteral("file_2")).pinned);
    EXPECT_EQ(files.value(QStringLiteral("file_3")).storedName, u"b.bin");
    EXPECT_EQ(files.value(QStringLiteral("file_3")).mimeType, u"application/octet-stream");
    EXPECT_EQ(files.value(QStringLiteral("file_4")).storedName, u"c.pdf");
    EXPECT_EQ(files.value(QStringLiteral("file_5")).displayName, u"Shown");
    EXPECT_FALSE(notes_files::exists(dataDir() + QStringLiteral("/x")));
}

TEST_F(NotesDiskLoaderTest, EmptyFileFoldersAndStagingEntriesGoAfterAnHour)
{
    const qint64 nowUs = now * 1000;
    // Sets the time back from now by the given microseconds. Call it after writing into a folder,
    // because adding an entry renews the folder's own time.
    const auto age = [&](const QString &relative, qint64 us) { notes_files::setMtimeUs(path(relative), nowUs - us); };
    notes_files::write(path(QStringLiteral("files/file_old/x.partial")), "p");
    // The age of the folder counts, not that of the partial file in it. One microsecond over the
    // hour is enough to remove it.
    age(QStringLiteral("files/file_old"), hourUs + 1);
    notes_files::write(path(QStringLiteral("files/file_young/x.partial")), "p");
    age(QStringLiteral("files/file_young"), hourUs);
    notes_files::write(path(QStringLiteral("files/_incoming/old.pdf")), "o");
    age(QStringLiteral("files/_incoming/old.pdf"), hourUs + 1);
    notes_files::write(path(QStringLiteral("files/_incoming/hour.pdf")), "h");
    age(QStringLiteral("files/_incoming/hour.pdf"), hourUs);
    notes_files::write(path(QStringLiteral("files/_incoming/olddir/a")), "a");
    // A directory among the staged entries goes together with its contents.
    age(QStringLiteral("files/_incoming/olddir"), 2 * hourUs);
    notes_files::write(path(QStringLiteral("files/bad name/x.pdf")), "b");
    // The space makes the name no plain segment, so the folder is neither loaded nor removed,
    // however old it is.
    age(QStringLiteral("files/bad name"), 2 * hourUs);

    const NotesSnapshot snapshot = load();
    EXPECT_TRUE(snapshot.files.isEmpty());
    EXPECT_FALSE(notes_files::exists(path(QStringLiteral("files/file_old"))));
    EXPECT_TRUE(notes_files::exists(path(QStringLiteral("files/file_young"))));
    EXPECT_EQ(notes_files::list(path(QStringLiteral("files/_incoming"))), QStringList{QStringLiteral("hour.pdf")});
    EXPECT_TRUE(notes_files::exists(path(QStringLiteral("files/bad name/x.pdf"))));
}

TEST_F(NotesDiskLoaderTest, LinksInTheFilesFolderAreNotFollowed)
{
    const QString outside = dataDir() + QStringLiteral("/outside");
    notes_files::write(outside + QStringLiteral("/secret.txt"), "s");
    // Time 0 makes the target look long abandoned, so a loader that followed the link would have
    // reason to clear it.
    notes_files::setMtimeUs(outside, 0);
    QDir().mkpath(path(QStringLiteral("files")));
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                  QFile::encodeName(path(QStringLiteral("files/file_link"))).constData()),
        0);
    // Neither a record nor a removal may come from behind the link: the target's file is still
    // listed after the load.
    EXPECT_TRUE(load().files.isEmpty());
    EXPECT_EQ(notes_files::list(outside), QStringList{QStringLiteral("secret.txt")});
}

} // namespace
