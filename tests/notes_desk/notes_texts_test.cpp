/*
 * Pins the exact wording and numbers the notes views show: dates, previews, session tags, counts,
 * failure messages and card sizes. The tests hand plain values to the text and metrics functions
 * and compare what comes back, with no page or window built. The fixture fixes the locale to US
 * English, and the date test also fixes the time zone and the clock, because its expected texts
 * depend on all three.
 */
#include "desktop/notes/desk_notes_texts.h"

#include "local_time_zone.h"
#include "models/notes/note.h"
#include "models/notes/note_session_link.h"
#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_state_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "test_environment.h"
#include "ui/fonts.h"
#include "widgets/clamped_lines.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_card_metrics.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_filter_chips.h"

#include <cerrno>
#include <QFontMetricsF>
#include <QLocale>

namespace {

class NotesTextsTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // Texts such as "12:00 AM", "Mar 24" and "180,000" would read differently under another
        // locale, so the machine's own must not decide them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so US English must not stay in force
        // for tests that run later.
        QLocale::setDefault(QLocale::c());
        TestEnvironment::TearDown();
    }
    // Reads the day and time in the local zone in force at the call, so a test that needs a
    // certain zone must set it first.
    static qint64 at(const QDate &day, const QTime &time) { return QDateTime(day, time).toMSecsSinceEpoch(); }
};

TEST_F(NotesTextsTest, CardDatesCountCalendarDays)
{
    const LocalTimeZone berlin("Europe/Berlin");
    // One minute past midnight, the day after Berlin moved its clocks forward. 23:59 is just two
    // minutes back and must already read "Yesterday", which a count of elapsed hours would miss.
    clock->set(QDateTime(QDate(2025, 3, 31), QTime(0, 1)));
    struct Case
    {
        qint64 instant;
        QString text;
    };
    // The cases sit on the edges: 25 March is six days back and still shows its weekday, 24 March
    // is seven days back and shows month and day, and 31 December 2024 gets its year because that
    // year is over. The week holds the 23-hour 30 March, so seven calendar days come to 167 hours,
    // not 168.
    for (const Case &row : {Case{at(QDate(2025, 3, 30), QTime(23, 59)), u"Yesterday"_qs},
             Case{at(QDate(2025, 3, 31), QTime(0, 0)), u"12:00 AM"_qs},
             Case{at(QDate(2025, 3, 25), QTime(9, 0)), u"Tue"_qs},
             Case{at(QDate(2025, 3, 24), QTime(9, 0)), u"Mar 24"_qs},
             Case{at(QDate(2024, 12, 31), QTime(9, 0)), u"Dec 31, 2024"_qs}})
        EXPECT_EQ(DeskNotesTexts::date(row.instant), row.text) << row.text.toStdString();
    EXPECT_EQ(DeskNotesTexts::editedLabel(at(QDate(2025, 3, 30), QTime(23, 59))), u"Edited yesterday"_qs);
    EXPECT_EQ(DeskNotesTexts::editedLabel(at(QDate(2025, 3, 31), QTime(0, 0))), u"Edited 12:00 AM"_qs);
    EXPECT_EQ(DeskNotesTexts::editedLabel(at(QDate(2025, 3, 3), QTime(9, 0))), u"Edited Mar 3"_qs);
}

TEST_F(NotesTextsTest, PreviewsAndTags)
{
    Note checklist;
    checklist.kind = NoteKind::checklist;
    for (int item = 0; item < 5; ++item) {
        ChecklistItem each = ChecklistItem::create(u"thing %1"_qs.arg(item));
        // Items 0 and 1 are checked and the other three are not. The blank sixth item added below
        // counts in neither number, hence "2 of 5".
        each.checked = item < 2;
        checklist.items.append(each);
    }
    checklist.items.append(ChecklistItem::create(u"   "_qs));
    EXPECT_EQ(DeskNotesTexts::preview(checklist), u"Checklist · 2 of 5 done"_qs);
    checklist.items = {ChecklistItem::create()};
    EXPECT_EQ(DeskNotesTexts::preview(checklist), u"Empty checklist"_qs);

    Note text;
    // With no title set, the first line stands in for it and the preview starts at the second. The
    // empty line and the outer spaces drop out, leaving "second third"; a body of one line leaves
    // nothing to preview.
    text.body = u"First line\nsecond\n\n  third  "_qs;
    EXPECT_EQ(NoteCard::displayTitle(text), u"First line"_qs);
    EXPECT_EQ(DeskNotesTexts::preview(text), u"second third"_qs);
    text.body = u"only line"_qs;
    EXPECT_EQ(DeskNotesTexts::preview(text), QString());

    NoteSessionLink link;
    link.sessionId = u"s1"_qs;
    link.startedAt = at(QDate(2025, 3, 3), QTime(9, 0));
    link.durationMinutes = 25;
    // A topic of 24 characters is the longest shown whole; at 25 the tag keeps the first 24 and
    // adds "…".
    link.topic = QString(24, QLatin1Char('t'));
    EXPECT_EQ(DeskNotesTexts::sessionTag(link), QString(24, QLatin1Char('t')) + u" · 25 min"_qs);
    link.topic = QString(25, QLatin1Char('t'));
    EXPECT_EQ(DeskNotesTexts::sessionTag(link), QString(24, QLatin1Char('t')) + u"… · 25 min"_qs);
    EXPECT_EQ(DeskNotesTexts::sessionLinkLabel(link), u"From your 25-min session · Mar 3"_qs);
    // With zero minutes both texts leave the length out rather than say "0 min", and without a
    // topic the tag falls back to a fixed name.
    link.durationMinutes = 0;
    link.topic.reset();
    EXPECT_EQ(DeskNotesTexts::sessionTag(link), u"Vorez session"_qs);
    EXPECT_EQ(DeskNotesTexts::sessionLinkLabel(link), u"From your session · Mar 3"_qs);
}

// A card keeps the lines of a note's body, whatever mark breaks them; the list's preview runs them
// into one line, each run of white space one space.
TEST_F(NotesTextsTest, PreviewsKeepOrJoinTheLinesOfTheBody)
{
    const QFont font = Fonts::text(13);
    for (const QString &breaker : {u"\n"_qs, u"\r\n"_qs, u"\r"_qs, u"\u2028"_qs, u"\u2029"_qs}) {
        Note text;
        text.title = u"Week"_qs;
        text.body = u"first line"_qs + breaker + u"second line"_qs + breaker + breaker + u"third line  "_qs;
        // Names the failing break by its last character in hex: "2028" for U+2028, but "a" for
        // both "\n" and "\r\n".
        const std::string name = QString::number(breaker.back().unicode(), 16).toStdString();
        // The two breaks in a row leave exactly one empty line, so "\r\n" must count as one break,
        // not two. The four lines stay under the limit of six, so none is marked as cut.
        EXPECT_EQ(clampedLines(text.preview(), font, 400, 6),
            QStringList({u"first line"_qs, u"second line"_qs, QString(), u"third line"_qs}))
            << name;
        EXPECT_EQ(DeskNotesTexts::preview(text), u"first line second line third line"_qs) << name;
    }
    Note spaced;
    spaced.title = u"Week"_qs;
    // U+00A0 is a no-break space; it has to count as white space just like the tab and the two
    // separators.
    spaced.body = u"a\u2029\u2028 \t b\u00a0\u00a0c"_qs;
    EXPECT_EQ(DeskNotesTexts::preview(spaced), u"a b c"_qs);
}

// Lines that run out end with "…": a paragraph cut short, or a whole line with more lines after it.
TEST_F(NotesTextsTest, ClampedLinesMarkWhatTheyLeaveOut)
{
    const QFont font = Fonts::text(13);
    const QFontMetricsF metrics(font);
    EXPECT_EQ(clampedLines(u"one\ntwo\nthree"_qs, font, 400, 2), QStringList({u"one"_qs, u"two…"_qs}));
    // Only empty lines follow "two", so nothing worth a mark is left out. A limit of zero lines
    // gives an empty list, not a lone "…".
    EXPECT_EQ(clampedLines(u"one\ntwo\n\n"_qs, font, 400, 2), QStringList({u"one"_qs, u"two"_qs}));
    EXPECT_EQ(clampedLines(u"one\ntwo"_qs, font, 400, 0), QStringList());
    const QString words = u"Lecture notes on thermodynamics and the kinetic theory of gases, with worked problems"_qs;
    // Measured from the font itself, so the first line breaks after "on" whatever the font's
    // widths are. The "…" on the last line has to fit into this width as well.
    const qreal width = metrics.horizontalAdvance(u"Lecture notes on"_qs) + 2;
    const QStringList lines = clampedLines(words, font, width, 3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first(), u"Lecture notes on"_qs);
    EXPECT_TRUE(lines.last().endsWith(u"…"_qs)) << lines.last().toStdString();
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
}

TEST_F(NotesTextsTest, CountsAndLines)
{
    // The first argument decides whether the count shows: with false, the 2 leaves no trace in the
    // text.
    EXPECT_EQ(DeskNotesTexts::pageSubtitle(true, 1), u"1 item · kept on this PC only"_qs);
    EXPECT_EQ(DeskNotesTexts::pageSubtitle(true, 2), u"2 items · kept on this PC only"_qs);
    EXPECT_EQ(DeskNotesTexts::pageSubtitle(false, 2), u"Kept on this PC only"_qs);
    EXPECT_EQ(DeskNotesTexts::unreadableBanner(1), u"1 note couldn't be read. It was set aside, not deleted."_qs);
    EXPECT_EQ(DeskNotesTexts::unreadableBanner(3), u"3 notes couldn't be read. They were set aside, not deleted."_qs);
    EXPECT_EQ(DeskNotesTexts::resultLine(0), u"No results"_qs);
    EXPECT_EQ(DeskNotesTexts::resultLine(1), u"1 result"_qs);
    EXPECT_EQ(DeskNotesTexts::resultLine(2), u"2 results"_qs);
    EXPECT_EQ(DeskNotesTexts::wordCount(0), u"0 words"_qs);
    EXPECT_EQ(DeskNotesTexts::wordCount(1), u"1 word"_qs);
    EXPECT_EQ(DeskNotesTexts::wordCount(3), u"3 words"_qs);
    // The count stays hidden up to 179,999, shows from 180,000, which is nine tenths of the limit,
    // and gives way to another text at 200,000.
    EXPECT_EQ(DeskNotesTexts::characterCount(179'999), QString());
    EXPECT_EQ(DeskNotesTexts::characterCount(180'000), u"180,000 / 200,000 characters"_qs);
    EXPECT_EQ(DeskNotesTexts::characterCount(200'000), u"Character limit reached (200,000)"_qs);
}

TEST_F(NotesTextsTest, FailureWordingAndCardHeight)
{
    // Taking the error by value as its own type makes the exception pointer hold that exact type,
    // which the wording depends on.
    const auto message = [](auto error) { return NotesFeedback::messageFor(std::make_exception_ptr(error)); };
    // The error number picks the text: ENOSPC reads the same as a full storage, while EACCES gets
    // the general message. An argument error's own message is shown as it is, a state error's is
    // replaced.
    EXPECT_EQ(message(NotesFileError("write", u"/x"_qs, ENOSPC)),
        u"Your phone is out of space. Free some space and try again."_qs);
    EXPECT_EQ(
        message(NotesStorageFullException(u"n1"_qs)), u"Your phone is out of space. Free some space and try again."_qs);
    EXPECT_EQ(message(NotesFileError("write", u"/x"_qs, EACCES)), u"Something went wrong. Try again."_qs);
    EXPECT_EQ(message(NotesArgumentError("Give the folder a name")), u"Give the folder a name"_qs);
    EXPECT_EQ(message(NotesStateError("Notes are not loaded")), u"Notes are still loading. Try again in a moment."_qs);
    EXPECT_EQ(NotesFilterChips::labelOf(NotesFilter::parked), u"Parked thoughts"_qs);
    EXPECT_EQ(NotesFilterChips::labelOf(NotesFilter::fromSessions), u"From sessions"_qs);
    // 109.6 has no exact binary form, so a computed size is compared within a tiny margin.
    EXPECT_NEAR(NotesCardMetrics::listExtent(1.0), 109.6, 1e-9);
    EXPECT_NEAR(NotesCardMetrics::chipHeight(1.0), 19.75, 1e-9);
}

} // namespace
