/*
 * Puts texts in index.json and compares what NotesIndex reads from them with what one plain JSON
 * parse would give. The small tests cover a table of good and bad texts, a round trip of two notes
 * and the rule for repeated ids. The two large tests build lists big enough to be shared among
 * threads and hold the result to the order and content of a sequential reading. A rejected text
 * shows as an index without ids, the same as a valid empty list, so the tables state only which
 * ids must come out.
 */
#include "services/notes/notes_index.h"

#include "notes_files.h"
#include "test_environment.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace std::string_literals;

namespace {

class NotesIndexTest : public TestEnvironment
{
protected:
    QString indexFile() const { return dataDir() + QStringLiteral("/index.json"); }

    // Goes through a real file because read takes a path. Each call replaces the same index.json,
    // so a table of cases can share one test. The conversion keeps the length of the string, so
    // zero bytes inside a text reach the file.
    NotesIndexEntries readText(const std::string &text) const
    {
        notes_files::write(indexFile(), QByteArray::fromStdString(text));
        return NotesIndex::read(indexFile());
    }

    // Sorted, so callers check which ids were read and not their order. Tests for which the order
    // matters call ids() themselves.
    static QStringList idsOf(const NotesIndexEntries &index)
    {
        QStringList ids = index.ids();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// The index is cut into pieces before it is parsed; a text must pass exactly when one parse of
// the whole would pass, whatever its pieces hold.
TEST_F(NotesIndexTest, ReadsWhatOneParseOfTheWholeAccepts)
{
    const QStringList none;
    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    // A wrong type and wrong syntax cost different amounts. In the case of unreadable elements,
    // seven of the nine are dropped, among them c for a time that is text and d for a pin that is
    // text, and a and b remain. One syntax error, such as a missing comma between two keys, loses
    // the entire list, including the elements before it.
    const struct
    {
        const char *name;
        // A std::string and not a character pointer, since two cases hold a zero byte: their
        // literals carry the s suffix and so keep what follows it.
        std::string text;
        QStringList ids;
    } cases[] = {
        {"plain", R"({"v":1,"generatedAt":0,"notes":[{"id":"a","_mtime":5},{"id":"b"}]})", ab},
        {"spacing and a byte order mark",
            "\xEF\xBB\xBF \n{ \"v\" : 1 ,\r\n\t\"notes\" : [ {\"id\":\"a\"} , {\"id\":\"b\"} ] } \n", ab},
        {"text that looks like structure",
            R"({"v":1,"notes":[{"id":"a","title":"]}\",{[\\"},{"id":"b","body":"\\\\"}]})", ab},
        {"keys in another order", R"({"notes":[{"id":"a"},{"id":"b"}],"generatedAt":-1.5e3,"v":1})", ab},
        {"version written as 1.0", R"({"v":1.0,"notes":[{"id":"a"},{"id":"b"}]})", ab},
        {"repeated keys count with their last value", R"({"v":2,"notes":{},"v":1,"notes":[{"id":"a"},{"id":"b"}]})",
            ab},
        {"a repeated list replaces the first", R"({"v":1,"notes":[{"id":"a"}],"notes":[]})", none},
        {"unreadable elements are skipped",
            R"({"v":1,"notes":[1,"x",null,[],{"title":"no id"},{"id":"c","_mtime":"soon"},{"id":"d","pinned":"yes"},{"id":"a"},{"id":"b"}]})",
            ab},
        {"multi-byte text", R"({"v":1,"notes":[{"id":"ä","title":"日本"}]})", {QStringLiteral("ä")}},
        {"a zero byte ends the text", "{\"v\":1,\"notes\":[{\"id\":\"a\"},{\"id\":\"b\"}]}\0junk"s, ab},
        {"empty list", R"({"v":1,"notes":[ ]})", none},
        {"empty text", "", none},
        {"truncated", R"({"v":1,"notes":[{"id":"a"},{"id":"b"})", none},
        {"text after the object", R"({"v":1,"notes":[{"id":"a"}]} x)", none},
        {"a zero byte inside the list", "{\"v\":1,\"notes\":[{\"id\":\"a\"}\0]}"s, none},
        {"comma before a bracket", R"({"v":1,"notes":[{"id":"a"},]})", none},
        {"comma before a brace", R"({"v":1,"notes":[{"id":"a"}],})", none},
        {"brackets that do not match", R"({"v":1,"notes":[{"id":"a"]}]})", none},
        {"a list closed by a brace", R"({"v":1,"notes":[{"id":"a"}}})", none},
        {"a broken element among good ones", R"({"v":1,"notes":[{"id":"a"},{"id":"b" "title":"x"},{"id":"c"}]})", none},
        {"a bad escape", R"({"v":1,"notes":[{"id":"a","title":"\q"}]})", none},
        {"a control character in a text", "{\"v\":1,\"notes\":[{\"id\":\"a\",\"title\":\"\x01\"}]}", none},
        {"invalid UTF-8 in a text", "{\"v\":1,\"notes\":[{\"id\":\"a\",\"title\":\"\xff\"}]}", none},
        {"a number with a leading zero", R"({"v":1,"generatedAt":01,"notes":[{"id":"a"}]})", none},
        {"a missing colon", R"({"v":1,"notes" [{"id":"a"}]})", none},
        {"an unquoted key", R"({v:1,"notes":[{"id":"a"}]})", none},
        {"version 2", R"({"v":2,"notes":[{"id":"a"}]})", none},
        {"version as text", R"({"v":"1","notes":[{"id":"a"}]})", none},
        {"no version", R"({"notes":[{"id":"a"}]})", none},
        {"notes that are no list", R"({"v":1,"notes":{"id":"a"}})", none},
        {"a list at the top", R"([{"v":1,"notes":[]}])", none},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(readText(c.text)), c.ids) << c.name;
}

TEST_F(NotesIndexTest, WrittenContentReadsBackWithItsTimes)
{
    Note text;
    text.id = QStringLiteral("n1");
    // Quotes, a backslash and closing brackets inside a text must be escaped by the writer and
    // must not be taken for structure by the reader.
    text.title = QStringLiteral("Quote \" and \\ and ] }");
    text.body = QStringLiteral("line\nline ✓");
    Note list;
    list.id = QStringLiteral("n2");
    list.kind = NoteKind::checklist;
    list.items = {ChecklistItem{QStringLiteral("i1"), QStringLiteral("[x]"), true, 5}};
    list.session = NoteSessionLink{QStringLiteral("s1"), 1000, 25, QStringLiteral("physics")};
    // The second note has no time.
    NotesIndex::write(indexFile(), {{text, list}, {1234}, 99});

    // The 99 given as the last member is looked up in the raw file, as the entries that read
    // returns are asked only for notes and their times.
    EXPECT_EQ(notes_files::readJson(indexFile())["generatedAt"], 99);
    auto index = NotesIndex::read(indexFile());
    ASSERT_EQ(index.ids(), (QStringList{text.id, list.id}));
    ASSERT_TRUE(index.find(text.id) && index.find(list.id));
    EXPECT_EQ(index.find(text.id)->note, text);
    // Times belong to notes by position, and their list may be shorter: 1234 goes to the first
    // note, and the second, past the end of the list, reads back as -1.
    EXPECT_EQ(index.find(text.id)->mtime, 1234);
    EXPECT_EQ(index.find(list.id)->note, list);
    EXPECT_EQ(index.find(list.id)->mtime, -1);
}

TEST_F(NotesIndexTest, LaterEntryReplacesAnEarlierOne)
{
    auto index = readText(
        R"({"v":1,"notes":[{"id":"a","title":"first","_mtime":1},{"id":"b"},{"id":"a","title":"second","_mtime":2}]})");
    // From a, b, a the result is b, a: a repeated id gives up its first place and takes that of
    // its last entry, along with that entry's title and time. A NoteRecords batch differs, as
    // there the later note takes the earlier place.
    ASSERT_EQ(index.ids(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    const NotesIndexEntry *a = index.find(QStringLiteral("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->note.title, u"second");
    EXPECT_EQ(a->mtime, 2);
    EXPECT_FALSE(index.find(QStringLiteral("c")));
}

// In a list large enough to be read and filed by several threads, each id's last entry counts,
// wherever its other entries lie.
TEST_F(NotesIndexTest, LaterEntriesCountAcrossALargeList)
{
    // Each id occurs three times, 400 elements apart: n5 stands at 5, 405 and 805. With bodies of
    // 500 characters, the 1200 elements take more than 600,000 bytes.
    constexpr int ids = 400;
    Json notes = Json::array();
    for (int i = 0; i < 3 * ids; ++i) {
        Note note;
        note.id = QStringLiteral("n%1").arg(i % ids);
        note.body = QString(500, u'x');
        note.createdAt = i;
        Json json = note.toJson();
        json["_mtime"] = i;
        notes.push_back(std::move(json));
    }
    NotesIndexEntries index = readText(Json{{"v", 1}, {"notes", notes}}.dump());
    QStringList expected;
    for (int i = 0; i < ids; ++i) {
        expected.append(QStringLiteral("n%1").arg(i));
        // The last entry of n5 was written with the time 805, which is 2 * 400 + 5. A time of 5 or
        // 405 would mean that an earlier entry had won.
        const NotesIndexEntry *entry = index.find(expected.last());
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->mtime, 2 * ids + i);
    }
    EXPECT_EQ(index.ids(), expected);
}

// A large list is read in parts from guessed element starts: whatever the guesses meet, it must read
// as one thread reading from the start would. Each kind of list below is some 600 KB.
TEST_F(NotesIndexTest, LargeListsReadAsFromTheStart)
{
    // The extra text goes in directly behind the opening brace, so unless empty it must end in a
    // comma to join the keys that follow. The title imitates the start of another element, with
    // its quotes escaped by dump. Bodies of 300 to 499 characters, and items in every third note,
    // keep the elements from starting at regular distances.
    const auto element = [](int i, const std::string &extra) {
        Note note;
        note.id = QStringLiteral("n%1").arg(i);
        note.title = QStringLiteral("note %1 ,{\"id\":\"fake\",\"createdAt\":1}").arg(i);
        note.body = QString(300 + i % 200, u'x');
        if (i % 3 == 0)
            note.items = {ChecklistItem{QStringLiteral("a%1").arg(i), QStringLiteral("x"), false, {}},
                ChecklistItem{QStringLiteral("b%1").arg(i), QStringLiteral("y"), true, 5}};
        note.createdAt = i;
        Json json = note.toJson();
        json["_mtime"] = i;
        std::string text = json.dump();
        return text.insert(1, extra);
    };
    const struct
    {
        const char *name;
        // Put at the start of every element.
        std::function<std::string(int)> extra;
        bool readable;
    } cases[] = {
        {"the written form", [](int) { return std::string(); }, true},
        // No element reads in the written form, so no part finds a start and one thread reads all.
        {"an unknown key in every element", [](int) { return std::string(R"("extra":1,)"); }, true},
        // Objects that do read as notes in the written form sit inside the elements, and every
        // guess lands on one.
        {"note-like objects inside the elements",
            [](int i) { return "\"extra\":[0,{\"id\":\"fake" + std::to_string(i) + "\",\"createdAt\":1}],"; }, true},
        {"one broken element far into the list", [](int i) { return std::string(i == 1200 ? R"("extra":,)" : ""); },
            false},
    };
    for (const auto &c : cases) {
        std::string text = R"({"v":1,"generatedAt":3,"notes":[)";
        for (int i = 0; i < 1500; ++i)
            text += (i == 0 ? "" : ",") + element(i, c.extra(i));
        text += "]}";
        const NotesIndexEntries index = readText(text);
        // Element 1200 of 1500 is broken, so many elements before it read well, and still none of
        // them may be returned.
        if (!c.readable) {
            EXPECT_TRUE(index.ids().isEmpty()) << c.name;
            continue;
        }
        QStringList expected;
        // The expected ids and notes come from one parse of the same text, so the divided reading
        // is measured against an independent result.
        const Json whole = Json::parse(text);
        for (const Json &each : whole["notes"])
            expected.append(QString::fromStdString(each["id"].get<std::string>()));
        // Stops here on a difference, because the loop below pairs entry and element by position.
        ASSERT_EQ(index.ids(), expected) << c.name;
        for (qsizetype at = 0; at < index.size(); ++at) {
            const Json &each = whole["notes"][size_t(at)];
            ASSERT_TRUE(index.entry(at)) << c.name << ' ' << at;
            EXPECT_EQ(index.entry(at)->note, Note::fromJson(each)) << c.name << ' ' << at;
            // Each element's time is its own number, so a part put in the wrong place shows up
            // here.
            EXPECT_EQ(index.entry(at)->mtime, at) << c.name << ' ' << at;
        }
    }
}

} // namespace
