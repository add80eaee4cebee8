/*
 * Holds the two ways of reading one index element against each other: the plain reader, which
 * works without building a document, and the full document reader. The plain reader may decline
 * any input, but what it accepts must equal the document's result; read() must then reach the
 * document's outcome for either. A table of texts fixes which inputs are read plainly, and a
 * second test takes notes through toJson() to make sure the form they are written in is among
 * them.
 */
#include "services/notes/notes_index_element.h"

#include "test_environment.h"

#include <string>

using namespace std::string_literals;

namespace {

class NotesIndexElementTest : public TestEnvironment
{
};

// Whatever the plain reader gives must be what the document gives; it may only decline.
void expectSameAsDocument(const std::string &text, bool plain, const char *name)
{
    // An empty result means declined, not malformed: a null value or a fraction is good JSON that
    // is left to the document.
    const auto direct = NotesIndexElement::readPlain(text);
    EXPECT_EQ(direct.has_value(), plain) << name;
    const NotesIndexElement::Reading document = NotesIndexElement::readDocument(text);
    if (direct) {
        // Stops here if the document refuses what the plain reader took; the comparisons below
        // need its entry.
        ASSERT_TRUE(document.wellFormed && document.entry) << name;
        EXPECT_EQ(direct->note, document.entry->note) << name;
        EXPECT_EQ(direct->mtime, document.entry->mtime) << name;
    }
    // The combined reader must agree with the document whether or not the plain reader declined.
    const NotesIndexElement::Reading reading = NotesIndexElement::read(text);
    EXPECT_EQ(reading.wellFormed, document.wellFormed) << name;
    // An item without an id gets a fresh one on every read, so only the outcome is compared.
    EXPECT_EQ(reading.entry.has_value(), document.entry.has_value()) << name;
}

// An element whose title holds middle between plain runs longer than one step, at several offsets.
std::string longText(const std::string &middle)
{
    std::string title;
    // Run lengths just below, at and just above a step of sixteen, and just below two steps, so
    // that middle falls at different offsets within a step.
    for (const size_t before : {15, 16, 17, 31})
        title += std::string(before, 'a') + middle;
    // The closing run of 20 puts a whole step after the last middle, so a fault is not found
    // merely because the text ends there.
    return "{\"id\":\"a\",\"createdAt\":5,\"title\":\"" + title + std::string(20, 'b') + "\"}";
}

TEST_F(NotesIndexElementTest, ReadsWhatTheDocumentReads)
{
    // Cases marked false mix broken JSON with valid JSON the plain reader leaves alone, such as an
    // unknown or repeated key. Numbers show the line between them: 18 digits are read plainly,
    // while 19 are declined even though 1234567890123456789 fits in 64 bits. The 4294967296
    // minutes are 2 to the power of 32, one more than 32 bits can hold.
    const struct
    {
        // Printed with a failed check, since the texts differ too little to tell the cases apart.
        const char *name;
        // A std::string and not a pointer, so that the case with a zero byte keeps what follows
        // it. That literal needs its s suffix for the same reason.
        std::string text;
        bool plain; // read without a document
    } cases[] = {
        {"minimal", R"({"id":"a","createdAt":5})", true},
        {"every field",
            R"({"v":1,"id":"n","title":"T","body":"B","kind":"checklist","items":[{"id":"i","text":"x","checked":true,"checkedAt":-3},{"id":"j","text":"","checked":false}],"folderId":"f","pinned":true,"colorKey":"red","archived":false,"trashedAt":0,"trashedWithFolderId":"g","createdAt":1700000000000,"updatedAt":1700000000001,"origin":"shared","session":{"sessionId":"s","startedAt":9,"durationMinutes":25,"topic":"physics"},"sourceApp":"app","_mtime":123})",
            true},
        {"spacing", " {\n\t\"id\" : \"a\" ,\r\n \"createdAt\" : 5 , \"items\" : [ ] } ", true},
        {"unknown kind and origin read as their defaults",
            R"({"id":"a","createdAt":5,"kind":"drawing","origin":"elsewhere"})", true},
        {"escapes", R"({"id":"a","createdAt":5,"title":"\"\\\/\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00\u0000"})", true},
        {"multi-byte text", "{\"id\":\"\xC3\xA4\",\"createdAt\":5,\"body\":\"\xE6\x97\xA5 \xF0\x9F\x98\x80\"}", true},
        {"multi-byte text beside an escape", "{\"id\":\"a\",\"createdAt\":5,\"body\":\"\xE2\x82\xAC\\n\xC3\xA4\"}",
            true},
        {"negative zero and the largest plain number", R"({"id":"a","createdAt":-0,"updatedAt":999999999999999999})",
            true},
        {"no creation time", R"({"id":"a"})", false},
        {"null", R"({"id":"a","createdAt":5,"folderId":null})", false},
        {"a fraction", R"({"id":"a","createdAt":5.0})", false},
        {"an exponent", R"({"id":"a","createdAt":5e3})", false},
        {"a long number", R"({"id":"a","createdAt":1234567890123456789})", false},
        {"a repeated key", R"({"id":"a","createdAt":5,"title":"x","title":"y"})", false},
        {"an unknown key", R"({"id":"a","createdAt":5,"extra":[1,2]})", false},
        {"an escaped key", R"({"\u0069d":"a","createdAt":5})", false},
        {"an item without an id", R"({"id":"a","createdAt":5,"items":[{"text":"x"}]})", false},
        {"an item that is no object", R"({"id":"a","createdAt":5,"items":[1,{"id":"i"}]})", false},
        {"a session without its id", R"({"id":"a","createdAt":5,"session":{"sessionId":"","startedAt":"x"}})", false},
        {"minutes beyond 32 bits",
            R"({"id":"a","createdAt":5,"session":{"sessionId":"s","durationMinutes":4294967296}})", false},
        {"a kind that is no text", R"({"id":"a","createdAt":5,"kind":1})", false},
        {"a wrongly typed value", R"({"id":"a","createdAt":5,"pinned":"yes"})", false},
        {"a time as text", R"({"id":"a","createdAt":5,"_mtime":"soon"})", false},
        {"no id", R"({"createdAt":5})", false},
        {"not an object", R"(["id","a"])", false},
        {"a leading zero", R"({"id":"a","createdAt":05})", false},
        {"a word run on", R"({"id":"a","createdAt":5,"pinned":truex})", false},
        {"a bad escape", R"({"id":"a","createdAt":5,"title":"\q"})", false},
        {"a lone high surrogate", R"({"id":"a","createdAt":5,"title":"\ud83dx"})", false},
        {"a lone low surrogate", R"({"id":"a","createdAt":5,"title":"\ude00"})", false},
        {"a short escape", R"({"id":"a","createdAt":5,"title":"\u00e"})", false},
        {"a control character", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"\x01\"}", false},
        {"an overlong form", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"\xC0\xAF\"}", false},
        {"an encoded surrogate", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"\xED\xA0\x80\"}", false},
        {"beyond U+10FFFF", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"\xF4\x90\x80\x80\"}", false},
        {"a cut sequence", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"\xE6\x97\"}", false},
        {"a trailing comma", R"({"id":"a","createdAt":5,})", false},
        {"an unclosed text", R"({"id":"a","createdAt":5,"title":"x})", false},
        {"an unclosed object", R"({"id":"a","createdAt":5)", false},
        {"text after the object", R"({"id":"a","createdAt":5} x)", false},
        {"a zero byte inside", "{\"id\":\"a\",\0\"createdAt\":5}"s, false},
        // Long texts are stepped over sixteen bytes at a time: what ends or breaks a plain run must
        // count wherever it falls in a step.
        {"a long text", longText(""), true},
        {"a long text with a late escape", longText("\\n"), true},
        {"a long text with multi-byte text across a step", longText("\xC3\xA4"), true},
        {"a long text ending on a step", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"" + std::string(32, 'x') + "\"}",
            true},
        {"a long text with a late control character", longText("\x1F"), false},
        {"a long text with a late bad escape", longText("\\q"), false},
        {"a long text cut in a sequence",
            "{\"id\":\"a\",\"createdAt\":5,\"title\":\"" + std::string(17, 'x') + "\xE6\x97\"}", false},
        {"a long text that never closes", "{\"id\":\"a\",\"createdAt\":5,\"title\":\"" + std::string(40, 'x'), false},
    };
    // Checks that do not match are reported and the loop goes on, so one run shows every case that
    // differs.
    for (const auto &c : cases)
        expectSameAsDocument(c.text, c.plain, c.name);
}

// The form the index is written in never needs a document.
TEST_F(NotesIndexElementTest, WrittenNotesReadWithoutADocument)
{
    Note text;
    text.id = QStringLiteral("n1");
    // Quotes, a backslash and a control character force escapes when written, the brackets must
    // not be taken for the end of an element, and the last two characters need two and four bytes
    // in UTF-8.
    text.title = QStringLiteral("Quote \" and \\ and ] } \x01 \u00e9 \U0001F600");
    text.body = QStringLiteral("line\nline \u2713");
    text.colorKey = QStringLiteral("blue");
    text.trashedAt = 77;
    text.createdAt = 1'700'000'000'000;
    text.updatedAt = 1'700'000'000'500;
    Note list;
    list.id = QStringLiteral("n2");
    list.kind = NoteKind::checklist;
    // One item has a check time, the other has neither a time nor any text, so the optional parts
    // are read both present and absent.
    list.items = {ChecklistItem{QStringLiteral("i1"), QStringLiteral("[x]"), true, 5},
        ChecklistItem{QStringLiteral("i2"), {}, false, std::nullopt}};
    list.folderId = QStringLiteral("f1");
    // Together with the fields around it this fills the parts that the first note leaves at their
    // defaults.
    list.session = NoteSessionLink{QStringLiteral("s1"), 1000, 25, QStringLiteral("physics")};
    list.origin = NoteOrigin::sessionCapture;
    list.sourceApp = QStringLiteral("reader");
    for (const Note &note : {text, list}) {
        Json element = note.toJson();
        // The file time is not part of the note, so it is added to the element afterwards, and
        // must come back beside the note and not in it.
        element["_mtime"] = 42;
        // Compact form first, asserted directly so that a decline fails the test here instead of
        // being covered by the document reader.
        const auto entry = NotesIndexElement::readPlain(element.dump());
        ASSERT_TRUE(entry) << qPrintable(note.id);
        EXPECT_EQ(entry->note, note);
        EXPECT_EQ(entry->mtime, 42);
        // Line breaks and indentation must not push the same element over to the document reader.
        expectSameAsDocument(element.dump(2), true, "indented");
    }
}

} // namespace
