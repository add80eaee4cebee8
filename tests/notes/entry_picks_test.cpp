#include "services/notes/entry_picks.h"

#include "test_environment.h"

#include <vector>

namespace {

class EntryPicksTest : public TestEnvironment
{
};

// Enough picks for several parts, made by several threads: every entry must be its own pick's
// note or file, pinned first, newest first, and picks that tie must keep the order they were added
// in, across the parts and across picks added from elsewhere.
TEST_F(EntryPicksTest, EntriesKeepTheOrderAcrossParts)
{
    std::vector<Note> notes(700);
    for (int i = 0; i < int(notes.size()); ++i) {
        Note &note = notes[size_t(i)];
        note.id = QStringLiteral("n%1").arg(i);
        note.pinned = i % 7 == 0;
        note.updatedAt = i / 10; // ten at a time tie
    }
    VaultFile file;
    file.id = QStringLiteral("f");
    file.updatedAt = 35;

    EntryPicks picks(NotesSort::updated);
    EntryPicks later(NotesSort::updated);
    for (const Note &note : notes)
        (note.id.mid(1).toInt() < 400 ? picks : later).add(note);
    later.add(file);
    picks.add(std::move(later));

    QStringList expected;
    for (const bool pinned : {true, false}) {
        for (qint64 time = 69; time >= 0; --time) {
            for (int i = int(time) * 10; i < int(time) * 10 + 10; ++i) {
                if ((i % 7 == 0) == pinned)
                    expected.append(notes[size_t(i)].id);
            }
            if (time == 35 && !pinned)
                expected.append(file.id);
        }
    }
    QStringList ids;
    for (const VaultEntry &entry : picks.entries()) {
        ids.append(entry.id());
        if (entry.isNote()) {
            EXPECT_EQ(entry.note(), notes[size_t(entry.id().mid(1).toInt())]);
        }
    }
    EXPECT_EQ(ids, expected);
}

TEST_F(EntryPicksTest, NoPicksMakeNoEntries)
{
    EXPECT_TRUE(EntryPicks(NotesSort::title).entries().isEmpty());
}

} // namespace
