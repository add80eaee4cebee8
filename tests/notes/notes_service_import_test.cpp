/*
 * Tests the import of picked files into the notes storage and the summary line made from the
 * outcome. Files are first written to the staging directory and then handed to importFiles(),
 * which returns what was saved, skipped or failed and calls a handler when the same bytes are
 * already stored. The fixture's handler gives a fixed answer and records the names it was asked
 * about, while progress signals are collected alongside. The summary test needs no service and
 * builds its results by hand.
 */
#include "services/notes/import_summary.h"

#include "notes_service_fixture.h"

#include <QFile>
#include <unistd.h>

namespace {

class NotesImportTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        NotesServiceTest::SetUp();
        open();
        // The connection ends with the service object that exists now. importProgress() is empty
        // once an import is over, so a signal without a value adds nothing.
        QObject::connect(notes.get(), &NotesService::importProgressChanged, notes.get(), [this] {
            if (const auto progress = notes->importProgress())
                progressSeen.append({progress->index, progress->total});
        });
    }

    // Writes the bytes to the staging directory but returns the picked name unchanged. The running
    // number keeps files of the same name apart, and slashes are replaced so that the file lies
    // directly in staging: "a/b?.txt" staged fourth becomes "4_a_b?.txt".
    IncomingFile stage(const QString &name, const QByteArray &bytes, std::optional<QString> mime = std::nullopt)
    {
        const QString path = *notes->stagingDir() + QStringLiteral("/") + QString::number(++m_staged) + u'_'
            + QString(name).replace(u'/', u'_');
        notes_files::write(path, bytes);
        return IncomingFile{path, name, std::move(mime)};
    }

    // Runs one import to its end with the same answer to every duplicate question. The questions
    // add up in asked over several imports, so a test that wants a fresh count has to clear it.
    ImportResult import(const QList<IncomingFile> &files, const std::optional<QString> &folderId = std::nullopt,
        DuplicateChoice answer = DuplicateChoice::skip)
    {
        return awaitOk(notes->importFiles(files, folderId,
            [this, answer](const VaultFile &stored, const IncomingFile &incoming) -> QCoro::Task<DuplicateChoice> {
                asked.append({stored.displayName, incoming.name});
                co_return answer;
            }));
    }

    QList<std::pair<QString, QString>> asked;
    QList<std::pair<int, int>> progressSeen;

private:
    int m_staged = 0;
};

TEST_F(NotesImportTest, ImportedFileIsStoredTypedAndSurvivesAReopen)
{
    // No MIME type is given, so the service has to work out application/pdf itself.
    const IncomingFile pdf = stage(QStringLiteral("  Report.PDF "), "%PDF-1.7 body");
    const ImportResult result = import({pdf});
    ASSERT_EQ(result.saved.size(), 1);
    const VaultFile file = result.saved[0];
    EXPECT_EQ(file.displayName, u"Report.PDF");
    EXPECT_EQ(file.storedName, u"Report.PDF");
    EXPECT_EQ(file.mimeType, u"application/pdf");
    EXPECT_EQ(file.kind, VaultFileKind::pdf);
    EXPECT_EQ(file.sizeBytes, 13);
    EXPECT_TRUE(file.fingerprint->startsWith(u"fnv64s:"));
    EXPECT_EQ(file.createdAt, clock->nowMs());
    EXPECT_FALSE(notes_files::exists(pdf.path));
    EXPECT_EQ(notes_files::read(*notes->fileOnDisk(file)), "%PDF-1.7 body");
    EXPECT_EQ(progressSeen, (QList<std::pair<int, int>>{{0, 1}}));
    EXPECT_FALSE(notes->importProgress());

    reopen();
    const auto files = notes->entries({.filter = NotesFilter::files});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].file(), file);

    clock->advance(10);
    awaitOk(notes->markOpened(file.id, 3));
    const int before = changes();
    // The clock has not moved and no page is given, so nothing differs and no change is announced.
    // Page 3 from the first call stays.
    awaitOk(notes->markOpened(file.id));
    EXPECT_EQ(changes(), before);
    reopen();
    const VaultFile opened = notes->entries({.filter = NotesFilter::files})[0].file();
    EXPECT_EQ(opened.lastPage, 3);
    EXPECT_EQ(opened.lastOpenedAt, clock->nowMs());
    EXPECT_EQ(opened.updatedAt, file.updatedAt);
}

TEST_F(NotesImportTest, SizeLimitIsInclusive)
{
    IncomingFile exact = stage(QStringLiteral("exact.bin"), {});
    IncomingFile over = stage(QStringLiteral("over.bin"), {});
    // Resizing gives the files their length without building 100 MB of test data in memory.
    ASSERT_TRUE(QFile::resize(exact.path, NotesService::importLimitBytes));
    ASSERT_TRUE(QFile::resize(over.path, NotesService::importLimitBytes + 1));
    const ImportResult result = import({exact, over});
    ASSERT_EQ(result.saved.size(), 1);
    EXPECT_EQ(result.saved[0].sizeBytes, NotesService::importLimitBytes);
    EXPECT_EQ(
        result.failed, (QMap<QString, QString>{{QStringLiteral("over.bin"), QStringLiteral("Larger than 100 MB")}}));
    EXPECT_FALSE(notes_files::exists(over.path));
    EXPECT_EQ(progressSeen, (QList<std::pair<int, int>>{{0, 2}, {1, 2}}));
}

TEST_F(NotesImportTest, DuplicatesAreAskedAbout)
{
    const NoteFolder other = folder(QStringLiteral("Other"));
    import({stage(QStringLiteral("photo.png"), "same bytes")});
    const IncomingFile again = stage(QStringLiteral("PHOTO.png"), "same bytes");
    const ImportResult skipped = import({again});
    EXPECT_EQ(skipped.skipped, QStringList{QStringLiteral("PHOTO.png")});
    EXPECT_EQ(asked, (QList<std::pair<QString, QString>>{{QStringLiteral("photo.png"), QStringLiteral("PHOTO.png")}}));
    EXPECT_FALSE(notes_files::exists(again.path));
    EXPECT_EQ(importSummary({}, skipped), u"1 duplicate skipped");

    const ImportResult both
        = import({stage(QStringLiteral("PHOTO.png"), "same bytes")}, std::nullopt, DuplicateChoice::keepBoth);
    ASSERT_EQ(both.saved.size(), 1);
    // Case is ignored when names are compared, so photo.png already takes this name in the folder
    // and the copy is numbered, starting at 2.
    EXPECT_EQ(both.saved[0].displayName, u"PHOTO (2).png");
    const ImportResult elsewhere
        = import({stage(QStringLiteral("photo.png"), "same bytes")}, other.id, DuplicateChoice::keepBoth);
    // The bytes are found across folders, hence the third question, but names clash just within
    // one folder, so no number is added.
    EXPECT_EQ(elsewhere.saved[0].displayName, u"photo.png");
    EXPECT_EQ(elsewhere.saved[0].folderId, other.id);
    EXPECT_EQ(asked.size(), 3);

    awaitOk(notes->trash({both.saved[0].id, elsewhere.saved[0].id}));
    // With both copies in the trash, the one file left in the list is the first import. Once it is
    // trashed too, the same bytes raise no question.
    awaitOk(notes->trash({notes->entries({.filter = NotesFilter::files})[0].id()}));
    asked.clear();
    EXPECT_EQ(import({stage(QStringLiteral("photo.png"), "same bytes")}).saved.size(), 1);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(NotesImportTest, NamesAndTargets)
{
    const NoteFolder trashed = folder(QStringLiteral("Trashed"));
    awaitOk(notes->trashFolder(trashed.id));
    // A trashed target folder is not used; the files go to the top level.
    const ImportResult result
        = import({stage(QStringLiteral("   "), "a"), stage(QStringLiteral("meta.json"), "b"),
                     stage(QStringLiteral("draft.TMP"), "c"), stage(QStringLiteral("a/b?.txt"), "d")},
            trashed.id);
    ASSERT_EQ(result.saved.size(), 4);
    EXPECT_EQ(result.saved[0].displayName, u"file");
    EXPECT_FALSE(result.saved[0].folderId);
    EXPECT_EQ(result.saved[1].displayName, u"meta.json");
    // The bytes share a directory with the file's own meta.json record, so the stored name has to
    // differ. A name ending in .tmp gets an underscore as well, whatever its case, since the
    // service uses that ending for its temporary files.
    EXPECT_EQ(result.saved[1].storedName, u"meta.json_");
    EXPECT_EQ(result.saved[2].storedName, u"draft.TMP_");
    EXPECT_EQ(result.saved[3].displayName, u"a/b?.txt");
    EXPECT_EQ(result.saved[3].storedName, u"a_b_.txt");
    reopen();
    QHash<QString, VaultFile> loaded;
    for (const VaultEntry &entry : notes->entries({.filter = NotesFilter::files}))
        loaded.insert(entry.id(), entry.file());
    for (const VaultFile &file : result.saved)
        EXPECT_EQ(loaded.value(file.id), file) << file.displayName.toStdString();
    EXPECT_EQ(notes_files::read(*notes->fileOnDisk(result.saved[1])), "b");
}

TEST_F(NotesImportTest, NamesKeepNoMarksThatReorderThem)
{
    // With a right-to-left override, "report", U+202E, "fdp.txt" shows as "reporttxt.pdf".
    const QList<char16_t> marks{
        0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C};
    QList<IncomingFile> files;
    // The number of the mark goes into the bytes, so no two files are duplicates: U+202E gives
    // "text 8238".
    for (const char16_t mark : marks)
        files.append(stage(u"report"_qs + QChar(mark) + u"fdp.txt"_qs, QByteArray("text ") + QByteArray::number(mark)));
    const ImportResult result = import(files);
    ASSERT_EQ(result.saved.size(), marks.size());
    for (qsizetype i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(int(marks[i]));
        const VaultFile &file = result.saved[i];
        // Without their marks the twelve names are equal, so the second becomes "reportfdp
        // (2).txt" and the last "reportfdp (12).txt".
        EXPECT_EQ(
            file.displayName, i == 0 ? u"reportfdp.txt"_qs : u"reportfdp ("_qs + QString::number(i + 1) + u").txt"_qs);
        EXPECT_FALSE(file.storedName.contains(QChar(marks[i])));
        EXPECT_EQ(file.kind, VaultFileKind::text);
    }

    // The duplicate question shows the name as it will be stored.
    import({stage(u"\u202Ereport.txt"_qs, "text 8238")});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], std::make_pair(result.saved[4].displayName, u"report.txt"_qs));

    // A record stored before shows without its marks and still finds its bytes.
    Json record = result.saved[0].toJson();
    record["displayName"] = "report\u202Efdp.txt";
    record["storedName"] = "report\u202Efdp.txt";
    const VaultFile older = VaultFile::fromJson(record);
    EXPECT_EQ(older.displayName, u"reportfdp.txt"_qs);
    // The stored name must match the file on disk, so it is left as it is; cleaning it would lose
    // the bytes.
    EXPECT_EQ(older.storedName, u"report\u202Efdp.txt"_qs);
}

TEST_F(NotesImportTest, NamesKeepNoCharactersThatDoNotShowAsThemselves)
{
    // Each row: the picked name and the name shown and stored.
    const QList<std::pair<QString, QString>> rows{
        {u"next\u0085line.txt"_qs, u"nextline.txt"_qs},
        {u"c1\u0080\u009F.txt"_qs, u"c1.txt"_qs},
        {u"tab\there\u007F.txt"_qs, u"tabhere.txt"_qs},
        {u"line\u2028break.txt"_qs, u"linebreak.txt"_qs},
        {u"para\u2029graph.txt"_qs, u"paragraph.txt"_qs},
        {u"zero\u200B\u200C\u200Dwidth.txt"_qs, u"zerowidth.txt"_qs},
        {u"\uFEFFjoined\u2060.txt"_qs, u"joined.txt"_qs},
        // Letters, spaces of other widths and signs that show are kept.
        {u"caf\u00E9\u00A0\u65E5\u672C \u00AE\u2013\u200A.txt"_qs,
            u"caf\u00E9\u00A0\u65E5\u672C \u00AE\u2013\u200A.txt"_qs},
    };
    QList<IncomingFile> files;
    // The picked name also serves as content, so every row has its own bytes and none is a
    // duplicate. In the last row U+200A is kept although its neighbour U+200B is dropped further
    // up.
    for (const auto &[picked, shown] : rows)
        files.append(stage(picked, picked.toUtf8()));
    const ImportResult result = import(files);
    ASSERT_EQ(result.saved.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].first.toStdString());
        const VaultFile &file = result.saved[i];
        EXPECT_EQ(file.displayName, rows[i].second);
        EXPECT_EQ(file.storedName, rows[i].second);
        QStringList onDisk{u"meta.json"_qs, rows[i].second};
        // Sorted to match the listing: meta.json comes after c1.txt but before nextline.txt.
        onDisk.sort();
        EXPECT_EQ(notes_files::list(accountDir() + u"/files/"_qs + file.id), onDisk);
        EXPECT_EQ(notes_files::read(*notes->fileOnDisk(file)), rows[i].first.toUtf8());
    }

    // A record stored before shows without them and still finds its bytes.
    Json record = result.saved[0].toJson();
    record["displayName"] = "old\u2028\u0085\u200Bname.txt";
    record["storedName"] = "old\u0085name.txt";
    const VaultFile older = VaultFile::fromJson(record);
    EXPECT_EQ(older.displayName, u"oldname.txt"_qs);
    EXPECT_EQ(older.storedName, u"old\u0085name.txt"_qs);
}

TEST_F(NotesImportTest, OnlyRegularFilesDirectlyInStagingAreTaken)
{
    const QString outside = dataDir() + QStringLiteral("/secret.txt");
    notes_files::write(outside, "secret");
    const QString nested = *notes->stagingDir() + QStringLiteral("/dir/inner.txt");
    notes_files::write(nested, "inner");
    const QString link = *notes->stagingDir() + QStringLiteral("/link.txt");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()), 0);
    const QString missing = *notes->stagingDir() + QStringLiteral("/missing.txt");
    // This path begins with the staging directory but leaves it again through "..", so a plain
    // prefix check would accept it.
    const QString climbing = *notes->stagingDir() + QStringLiteral("/../../../../secret.txt");

    QList<IncomingFile> files;
    // The running count makes the names unique. failed is keyed by name, and outside and climbing
    // both end in secret.txt, so without it there would be four entries instead of five.
    for (const QString &path : {outside, nested, link, missing, climbing})
        files.append(IncomingFile{path, path.section(u'/', -1) + QString::number(files.size()), std::nullopt});
    const ImportResult result = import(files);
    EXPECT_TRUE(result.saved.isEmpty());
    EXPECT_EQ(result.failed.size(), 5);
    for (const QString &reason : result.failed)
        EXPECT_EQ(reason, u"The file could not be read");
    // Refused files are left alone, unlike an oversized staged file, which is removed. For the
    // link, the link itself is checked and not its target.
    EXPECT_EQ(notes_files::read(outside), "secret");
    EXPECT_EQ(notes_files::read(nested), "inner");
    EXPECT_EQ(NotesFileSystem::status(link).type, NotesFileType::link);
    EXPECT_EQ(importSummary({}, result), u"5 couldn't be saved");
}

TEST_F(NotesImportTest, ClosingDuringADuplicateQuestionEndsTheImport)
{
    import({stage(QStringLiteral("a.txt"), "dup")});
    const IncomingFile second = stage(QStringLiteral("b.txt"), "dup");
    const IncomingFile third = stage(QStringLiteral("c.txt"), "other");
    // The handler closes the service while the import waits for its answer, so close() must not
    // wait for the import to end, or neither could go on. The answer keepBoth then no longer
    // counts: b.txt is not stored, c.txt is not taken either although its content is new, and both
    // staged files stay.
    const ImportResult result = awaitOk(notes->importFiles(
        {second, third}, std::nullopt, [this](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            auto closing = notes->close();
            co_await closing;
            co_return DuplicateChoice::keepBoth;
        }));
    EXPECT_TRUE(result.saved.isEmpty());
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_TRUE(notes_files::exists(second.path));
    EXPECT_TRUE(notes_files::exists(third.path));
}

TEST(ImportSummary, Lines)
{
    ImportResult result;
    result.saved = {VaultFile{}, VaultFile{}};
    result.skipped = {QStringLiteral("a"), QStringLiteral("b")};
    result.failed = {{QStringLiteral("x"), QStringLiteral("Could not be saved")},
        {QStringLiteral("y"), QStringLiteral("Larger than 100 MB")}};
    // z from the first argument and y from the result count together as too large, which leaves x
    // as the one that couldn't be saved.
    EXPECT_EQ(importSummary({{QStringLiteral("z"), QStringLiteral("too_big")}}, result),
        u"Saved 2 files · 2 too large (over 100 MB) · 2 duplicates skipped · 1 couldn't be saved");
    result.failed.insert(QStringLiteral("w"), QStringLiteral("Not enough storage on the phone"));
    // An empty name stands for a message that belongs to no file, and its text is shown as
    // written. With these two reasons present, the count for x no longer appears.
    result.failed.insert(QString(), QStringLiteral("Notes are not loaded"));
    EXPECT_EQ(importSummary({}, result),
        u"Saved 2 files · 1 too large (over 100 MB) · 2 duplicates skipped · Not enough storage on the phone · Notes "
        u"are not loaded");
    // This third wording for the size limit, after "too_big" and "Larger than 100 MB", goes into
    // the same count.
    EXPECT_EQ(importSummary({{QStringLiteral("big.mov"), QStringLiteral("File size over limit")}}),
        u"1 too large (over 100 MB)");
    EXPECT_EQ(importSummary({{QString(), QStringLiteral("The file picker could not be opened")}}),
        u"The file picker could not be opened");
    EXPECT_EQ(importSummary({}), u"No files were saved");
    ImportResult one;
    one.saved = {VaultFile{}};
    EXPECT_EQ(importSummary({}, one), u"Saved 1 file");
}

} // namespace
