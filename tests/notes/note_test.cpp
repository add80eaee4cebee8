/*
 * Checks the Note record: how it is read from and written to JSON, and the texts, counts and
 * comparisons worked out from its fields. The reading tests go through parse and draw the line
 * between values that fall back to a default and values that make the note unreadable. The
 * remaining tests build notes in memory, mostly with item, and compare the derived text exactly,
 * including spaces and line breaks. Ids and missing times depend on the fixture's clock.
 */
#include "models/notes/note.h"
#include "models/notes/notes_ids.h"
#include "models/notes/notes_read_error.h"

#include "test_environment.h"

#include <QRegularExpression>

namespace {

class NoteTest : public TestEnvironment
{
};

Note parse(const char *text)
{
    return Note::fromJson(Json::parse(text));
}

// Each item takes its id from NotesIds, so tests built on this helper compare text and never whole
// items.
ChecklistItem item(const QString &text, bool checked = false)
{
    return ChecklistItem{NotesIds::next(QStringLiteral("item")), text, checked, std::nullopt};
}

TEST_F(NoteTest, FullNoteRoundTripsAndWritesKeysInOrder)
{
    // The fields set here differ from their defaults, so one that is lost in writing or reading
    // breaks the equality below.
    Note note;
    note.id = QStringLiteral("note_1_abcd");
    note.title = QStringLiteral("Title");
    note.body = QStringLiteral("Body");
    note.kind = NoteKind::checklist;
    note.items = {ChecklistItem{QStringLiteral("item_1"), QStringLiteral("a"), true, 42}};
    note.folderId = QStringLiteral("fold_1");
    note.pinned = true;
    note.colorKey = QStringLiteral("teal");
    note.archived = true;
    note.trashedAt = 7;
    note.trashedWithFolderId = QStringLiteral("fold_2");
    note.createdAt = 100;
    note.updatedAt = 200;
    note.origin = NoteOrigin::sessionCapture;
    note.session = NoteSessionLink{QStringLiteral("s1"), 50, 25, QStringLiteral("maths")};
    note.sourceApp = QStringLiteral("chat");

    const Json json = note.toJson();
    // The keys are collected by iterating, so the check holds only while Json keeps insertion
    // order; a sorted object would start with "archived" instead of "v".
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
        (std::vector<std::string>{"v", "id", "title", "body", "kind", "items", "folderId", "pinned", "colorKey",
            "archived", "trashedAt", "trashedWithFolderId", "createdAt", "updatedAt", "origin", "session",
            "sourceApp"}));
    EXPECT_EQ(json["kind"], "checklist");
    EXPECT_EQ(json["origin"], "sessionCapture");
    EXPECT_EQ(Note::fromJson(json), note);

    // A higher version number and an unknown key must not stop a note from being read, and neither
    // leaves a trace in the result.
    Json extra = json;
    extra["v"] = 9;
    extra["unknown"] = "x";
    EXPECT_EQ(Note::fromJson(extra), note);
}

TEST_F(NoteTest, MinimalNoteUsesDefaults)
{
    // Fractions are cut off, so 12.9 becomes 12, and updatedAt copies createdAt when it is
    // missing.
    const Note note = parse(R"({"id":"n","createdAt":12.9,"items":[]})");
    EXPECT_EQ(note.createdAt, 12);
    EXPECT_EQ(note.updatedAt, 12);
    EXPECT_EQ(note.kind, NoteKind::text);
    EXPECT_EQ(note.origin, NoteOrigin::manual);
    EXPECT_EQ(note.colorKey, u"default");
    EXPECT_TRUE(note.items.isEmpty());
    // An empty list is left out when writing, so a note read with "items":[] and one read without
    // the key are stored alike.
    EXPECT_FALSE(note.toJson().contains("items"));
    EXPECT_FALSE(note.toJson().contains("folderId"));

    EXPECT_EQ(parse(R"({"id":"n"})").createdAt, clock->nowMs());
    // Cutting goes towards zero: -3.7 gives -3, where rounding down would give -4.
    EXPECT_EQ(parse(R"({"id":"n","createdAt":-3.7})").createdAt, -3);
    // Unknown names for kind and origin fall back to text and manual, but an unknown colour key is
    // kept. A kind of the wrong type also falls back, unlike most mistyped fields in the next
    // test.
    EXPECT_EQ(parse(R"({"id":"n","kind":"drawing","origin":"alien","colorKey":"nope"})").kind, NoteKind::text);
    EXPECT_EQ(parse(R"({"id":"n","origin":"alien"})").origin, NoteOrigin::manual);
    EXPECT_EQ(parse(R"({"id":"n","colorKey":"nope"})").colorKey, u"nope");
    EXPECT_EQ(parse(R"({"id":"n","kind":3})").kind, NoteKind::text);
}

TEST_F(NoteTest, WronglyTypedValuesMakeTheNoteUnreadable)
{
    // One bad value, even inside an item or the session, refuses the whole note. 1e300 is a valid
    // JSON number but too large for a 64-bit integer, and [1] is valid JSON but not an object.
    for (const char *text :
        {R"({"title":"no id"})", R"({"id":5})", R"({"id":"n","title":3})", R"({"id":"n","items":"x"})",
            R"({"id":"n","pinned":"yes"})", R"({"id":"n","createdAt":"1"})", R"({"id":"n","items":[{"text":4}]})",
            R"({"id":"n","session":{"sessionId":"s","topic":1}})", R"({"id":"n","createdAt":1e300})", R"([1])"}) {
        EXPECT_THROW(parse(text), NotesReadError) << text;
    }
}

TEST_F(NoteTest, ItemsSkipNonObjectsAndGetFreshIds)
{
    // The bare 3 is skipped, while an object with a mistyped text would throw. The remaining item
    // has no id and is given one: the prefix, a run of digits and four characters from 0-9a-z.
    const Note note = parse(R"({"id":"n","items":[3,{"text":"only"}]})");
    ASSERT_EQ(note.items.size(), 1);
    EXPECT_EQ(note.items[0].text, u"only");
    EXPECT_FALSE(note.items[0].checked);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^item_\\d+_[0-9a-z]{4}$")).match(note.items[0].id).hasMatch());
}

TEST_F(NoteTest, SessionNeedsAnObjectWithASessionId)
{
    // An empty session id, or a session that is not an object, means no link; neither makes the
    // note unreadable.
    EXPECT_FALSE(parse(R"({"id":"n","session":{"sessionId":""}})").session);
    EXPECT_FALSE(parse(R"({"id":"n","session":"s1"})").session);
    const auto link = parse(R"({"id":"n","session":{"sessionId":"s","startedAt":5.5}})").session;
    // The assertion ends the test here if there is no link, since the lines below dereference it.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->startedAt, 5);
    EXPECT_EQ(link->durationMinutes, 0);
    EXPECT_FALSE(link->toJson().contains("topic"));
}

TEST_F(NoteTest, ChecklistPreviewTakesSixNonEmptyItems)
{
    Note note;
    note.kind = NoteKind::checklist;
    // The blank item is neither shown nor counted towards the six. Eight items have text, so the
    // preview holds "a" and x0 to x4 and leaves out x5 and x6. Each text is trimmed after its box
    // mark.
    note.items = {item(QStringLiteral(" ")), item(QStringLiteral("a"), true)};
    for (int i = 0; i < 7; ++i)
        note.items.append(item(QStringLiteral(" x%1 ").arg(i)));
    EXPECT_EQ(note.preview(), QStringLiteral("☑ a\n☐ x0\n☐ x1\n☐ x2\n☐ x3\n☐ x4"));
}

TEST_F(NoteTest, TextPreviewCutsAfter240CodeUnits)
{
    Note note;
    // The length is measured after trimming: 244 units with the spaces, exactly 240 without, so
    // nothing is cut and no ellipsis is added. With 241 units the first 240 are kept and the
    // ellipsis comes on top, giving 241 again.
    note.body = QStringLiteral("  ") + QString(240, u'a') + QStringLiteral("  ");
    EXPECT_EQ(note.preview(), QString(240, u'a'));
    note.body = QString(241, u'b');
    EXPECT_EQ(note.preview(), QString(240, u'b') + QStringLiteral("…"));
}

TEST_F(NoteTest, PlainTextOfChecklistAndTextNote)
{
    Note list;
    list.kind = NoteKind::checklist;
    list.title = QStringLiteral(" Shop ");
    // The empty item leaves no line behind, and the body added below follows the items after a
    // blank line.
    list.items = {item(QStringLiteral("milk"), true), item(QStringLiteral("")), item(QStringLiteral(" eggs "))};
    EXPECT_EQ(list.plainText(), QStringLiteral("Shop\n\n[x] milk\n[ ] eggs"));
    list.body = QStringLiteral(" remember ");
    EXPECT_EQ(list.plainText(), QStringLiteral("Shop\n\n[x] milk\n[ ] eggs\n\nremember"));

    Note text;
    text.title = QStringLiteral("T");
    // The body of a text note is trimmed only at its end, because spaces at the start may be
    // indentation.
    text.body = QStringLiteral("   indented\nline   ");
    EXPECT_EQ(text.plainText(), QStringLiteral("T\n\n   indented\nline"));
    // Without a title the blank line after it must go too, or the text would start with two line
    // breaks.
    text.title.clear();
    EXPECT_EQ(text.plainText(), QStringLiteral("   indented\nline"));
}

TEST_F(NoteTest, SearchTextWordCountAndEmptiness)
{
    Note note;
    note.title = QStringLiteral("Big Idea");
    note.body = QStringLiteral("one  two\tthree");
    note.items = {item(QStringLiteral("four five"))};
    note.sourceApp = QStringLiteral("Chat");
    note.session = NoteSessionLink{QStringLiteral("s"), 0, 0, QStringLiteral("Physics")};
    // The parts are joined by line breaks and lowered, but spaces and tabs inside them stay, so
    // the double space after "one" is still there.
    EXPECT_EQ(note.searchText(), QStringLiteral("big idea\none  two\tthree\nfour five\nchat\nphysics"));
    // Plain ASCII is lowered apart from other text; both agree with the full case mapping.
    for (const QString &title : {QStringLiteral("ABC xyz [@`{] 09"), QStringLiteral("ÄRGER über İstanbul ΣΑΣ Abc"),
             QStringLiteral("Plain START then ÉCOLE")}) {
        Note mixed;
        mixed.title = title;
        // A note without items still joins four parts: title, body, source app and topic. The last
        // three are empty here, which leaves three line breaks after the title.
        EXPECT_EQ(mixed.searchText(), (title + QStringLiteral("\n\n\n")).toLower()) << qPrintable(title);
    }
    // Title, body and items count: 2 + 3 + 2 = 7. Adding the source app and the topic would give
    // 9.
    EXPECT_EQ(note.wordCount(), 7);

    Note empty;
    // Spaces and line breaks alone do not count as content, in the title or in an item; a single
    // item with text is enough to end that.
    empty.title = QStringLiteral("  ");
    empty.items = {item(QStringLiteral(" \n"))};
    EXPECT_TRUE(empty.isEmpty());
    empty.items.append(item(QStringLiteral("x")));
    EXPECT_FALSE(empty.isEmpty());
}

TEST_F(NoteTest, SameContentIgnoresStampsOriginAndSession)
{
    Note a;
    a.id = QStringLiteral("n");
    a.title = QStringLiteral("t");
    // Starting from a copy means that only the fields changed below can make a difference. The
    // folder a note was trashed with is ignored, but the folder it lies in counts as content.
    Note b = a;
    b.updatedAt = 99;
    b.origin = NoteOrigin::reflection;
    b.session = NoteSessionLink{QStringLiteral("s"), 1, 2, std::nullopt};
    b.trashedWithFolderId = QStringLiteral("f");
    EXPECT_TRUE(a.sameContentAs(b));
    b.folderId = QStringLiteral("f");
    EXPECT_FALSE(a.sameContentAs(b));
}

TEST_F(NoteTest, IdsHaveTheDocumentedForm)
{
    const QString id = NotesIds::next(QStringLiteral("fold"));
    // Cutting at the last underscore removes the four trailing characters, which cannot be
    // predicted. What is left is the prefix and the clock's time in milliseconds, so the clock
    // must not move between the two calls.
    EXPECT_EQ(id.left(id.lastIndexOf(u'_')), QStringLiteral("fold_") + QString::number(clock->nowMs()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^fold_\\d+_[0-9a-z]{4}$")).match(id).hasMatch());
    EXPECT_EQ(noteKindNames.describe(NoteKind::text), u"NoteKind.text");
}

TEST_F(NoteTest, SessionLinkFromSessionTakesIdTimesAndTopic)
{
    VorezSession session;
    session.id = QStringLiteral("sess_5");
    session.startedAt = 5000;
    session.durationMinutes = 45;
    session.learningTopic = QStringLiteral("Graphs");
    EXPECT_EQ(NoteSessionLink::fromSession(session),
        (NoteSessionLink{QStringLiteral("sess_5"), 5000, 45, QStringLiteral("Graphs")}));
    // The topic is optional in the session and stays absent in the link, not turned into an empty
    // string.
    session.learningTopic.reset();
    EXPECT_FALSE(NoteSessionLink::fromSession(session).topic);
}

} // namespace
