#include "services/notes/note_search_text.h"

#include "services/notes/search_term.h"

#include "test_environment.h"

namespace {

class NoteSearchTextTest : public TestEnvironment
{
};

ChecklistItem searchItem(const QString &text)
{
    return ChecklistItem{QStringLiteral("item"), text, false, std::nullopt};
}

// Only the fields that lowering changes are copied: whatever mix of them a note has, every term
// must match exactly where it matches the whole lowered text.
TEST_F(NoteSearchTextTest, MatchesAsTheWholeLoweredText)
{
    Note plain;
    plain.title = QStringLiteral("big idea");
    plain.body = QStringLiteral("one  two\tthree");
    plain.items = {searchItem(QStringLiteral("four five")), searchItem(QStringLiteral("six"))};
    plain.sourceApp = QStringLiteral("chat");
    plain.session = NoteSessionLink{QStringLiteral("s"), 0, 0, QStringLiteral("physics")};

    Note capitals = plain;
    capitals.title = QStringLiteral("Big Idea");
    capitals.items[1].text = QStringLiteral("SIX");
    capitals.session->topic = QStringLiteral("Physics");

    Note others = plain;
    others.body = QStringLiteral("ÄRGER über İstanbul ΣΑΣ école");
    others.sourceApp = QStringLiteral("Chat");
    others.session.reset();

    Note bare;
    bare.title = QStringLiteral("ABC");

    const QStringList terms{QStringLiteral("big"), QStringLiteral("idea"), QStringLiteral("two"),
        QStringLiteral("five"), QStringLiteral("six"), QStringLiteral("chat"), QStringLiteral("physics"),
        QStringLiteral("ärger"), QStringLiteral("über"), QStringLiteral("i̇stanbul"), QStringLiteral("σας"),
        QStringLiteral("école"), QStringLiteral("abc"), QStringLiteral("e"), QStringLiteral("absent")};
    for (const Note *note : {&plain, &capitals, &others, &bare}) {
        const NoteSearchText searchText(*note);
        const QString whole = note->searchText();
        for (const QString &term : terms) {
            EXPECT_EQ(searchText.contains(*note, SearchTerm(term)), whole.contains(term))
                << qPrintable(note->title) << " / " << qPrintable(term);
        }
    }
}

// Texts are checked for capitals and letters beyond ASCII eight characters at a time: one found
// anywhere in a step, or in the rest after the last step, must be lowered.
TEST_F(NoteSearchTextTest, FindsCapitalsAnywhereInLongTexts)
{
    for (const qsizetype length : {1, 7, 8, 9, 16, 17, 23}) {
        for (qsizetype at = 0; at < length; ++at) {
            for (const QChar odd : {QChar(u'A'), QChar(u'Q'), QChar(u'Z'), QChar(u'\u00C4')}) {
                Note note;
                note.body = QString(length, u'.');
                note.body[at] = odd;
                const QString term = QString(odd).toLower();
                EXPECT_TRUE(NoteSearchText(note).contains(note, SearchTerm(term)))
                    << length << ' ' << at << ' ' << qPrintable(term);
            }
        }
    }
}

// A term is checked eight places at a time by its first and last characters: wherever it stands,
// across a step or in the rest after the last step, and whatever its length, it must be found
// exactly where a plain search finds it, and near misses (ends that agree around another middle,
// or a character that differs only in its high byte) must not be.
TEST_F(NoteSearchTextTest, TermsAreFoundWhereAPlainSearchFindsThem)
{
    const QString word = QStringLiteral("abcdefghijklmnopqrst");
    for (qsizetype termLength = 1; termLength <= word.size(); ++termLength) {
        const QString termText = word.first(termLength);
        const SearchTerm term(termText);
        for (qsizetype textLength = 0; textLength <= 40; ++textLength) {
            for (qsizetype at = 0; at + termLength <= textLength; ++at) {
                QString text(textLength, u'.');
                text.replace(at, termLength, termText);
                EXPECT_TRUE(term.isIn(text)) << termLength << ' ' << textLength << ' ' << at;
                QString nearMiss = text;
                nearMiss[at + termLength / 2] = QChar(u'\u0100' + termText[termLength / 2].unicode());
                EXPECT_EQ(term.isIn(nearMiss), nearMiss.contains(termText))
                    << termLength << ' ' << textLength << ' ' << at;
            }
            EXPECT_EQ(term.isIn(QString(textLength, u'a')), termLength == 1 && textLength > 0);
        }
    }
    EXPECT_TRUE(SearchTerm(QString()).isIn(QString()));
    EXPECT_FALSE(SearchTerm(QStringLiteral("ab")).isIn(QString()));
}

} // namespace
