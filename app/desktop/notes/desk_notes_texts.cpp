/*
 * Turns notes, session links and counts into the short English strings of the Notes page. The
 * functions keep no state: the date texts depend on the instant passed in, on Clock::today() and
 * on the default locale. The helpers at the top settle day distance, month order and digit
 * grouping, so that the public functions agree on them. Missing titles, topics and durations lead
 * to shorter wording instead of blank gaps.
 */
#include "desktop/notes/desk_notes_texts.h"

#include "clock.h"
#include "models/notes/note.h"
#include "models/notes/note_session_link.h"
#include "services/notes/notes_service.h"
#include "widgets/notes/vault_tile_look.h"

#include <cmath>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Below this length characterCount stays silent, so the counter appears only for long bodies.
constexpr int characterCountFrom = 180'000;

bool monthComesFirst(const QLocale &locale)
{
    // Only the order of the letters matters: "M/d/yy" has M at 0 and d at 2, so the month comes
    // first; "dd/MM/yyyy" has them at 3 and 0, so the day does.
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    return shortDate.indexOf(QLatin1Char('M')) < shortDate.indexOf(QLatin1Char('d'));
}

// Whole calendar days from the instant's local day to today; a daylight-saving day counts as one.
qint64 daysAgo(qint64 instantMs)
{
    // Dates are compared, not elapsed hours: 23:59 seen two minutes later, after midnight, is
    // already 1 day ago. An instant on a later day gives a negative number.
    const QDate day = QDateTime::fromMSecsSinceEpoch(instantMs).date();
    return day.daysTo(Clock::today());
}

QString groupedNumber(int value)
{
    return QLocale().toString(value);
}

} // namespace

namespace DeskNotesTexts {

QString monthDayPattern(const QLocale &locale)
{
    return monthComesFirst(locale) ? QStringLiteral("MMM d") : QStringLiteral("d MMM");
}

QString monthDayYearPattern(const QLocale &locale)
{
    return monthComesFirst(locale) ? QStringLiteral("MMM d, yyyy") : QStringLiteral("d MMM yyyy");
}

QString date(qint64 instantMs)
{
    const QLocale locale;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(instantMs);
    const qint64 days = daysAgo(instantMs);
    // Also catches instants dated after today, whose distance is negative; they show a time like
    // today's.
    if (days < 1)
        return locale.toString(when.time(), QLocale::ShortFormat);
    if (days == 1)
        return QStringLiteral("Yesterday");
    // Stops at 6 because a note 7 days old would show the same weekday name as today.
    if (days <= 6)
        return locale.toString(when.date(), QStringLiteral("ddd"));
    // The year appears only when it differs from the current one. On January 10, a note from
    // December 20 is 21 days old and gets its year.
    if (when.date().year() == Clock::today().year())
        return locale.toString(when.date(), monthDayPattern(locale));
    return locale.toString(when.date(), monthDayYearPattern(locale));
}

QString editedLabel(qint64 updatedAtMs)
{
    const QLocale locale;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(updatedAtMs);
    // Follows the steps of date() but has no weekday step: an edit 3 days ago already shows month
    // and day.
    const qint64 days = daysAgo(updatedAtMs);
    if (days < 1)
        return QStringLiteral("Edited ") + locale.toString(when.time(), QLocale::ShortFormat);
    if (days == 1)
        return QStringLiteral("Edited yesterday");
    const QString pattern
        = when.date().year() == Clock::today().year() ? monthDayPattern(locale) : monthDayYearPattern(locale);
    return QStringLiteral("Edited ") + locale.toString(when.date(), pattern);
}

QString preview(const Note &note)
{
    if (note.kind == NoteKind::checklist) {
        int filled = 0;
        int done = 0;
        for (const ChecklistItem &item : note.items) {
            // Blank rows count neither as items nor as done, even when checked. Rows "Milk"
            // (checked), "Eggs" and "" give "1 of 2 done".
            if (item.text.trimmed().isEmpty())
                continue;
            ++filled;
            done += item.checked ? 1 : 0;
        }
        if (filled == 0)
            return QStringLiteral("Empty checklist");
        return QStringLiteral("Checklist · %1 of %2 done").arg(done).arg(filled);
    }
    QString text = note.body.trimmed();
    // An untitled note's preview begins after the first line of its body: "Milk\nEggs" gives
    // "Eggs", and a body of one line gives an empty preview.
    if (note.title.trimmed().isEmpty()) {
        const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
        text = lineBreak < 0 ? QString() : text.mid(lineBreak + 1).trimmed();
    }
    // Cutting before the replacement keeps the pattern from running over a long body. Collapsed
    // spaces can make the result shorter than 300.
    text.truncate(300);
    // Unicode's white space: line and paragraph separators count as well.
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.replace(spaces, QStringLiteral(" "));
}

QString sessionTag(const NoteSessionLink &link)
{
    const QString topic = link.topic.value_or(QString()).trimmed();
    const int minutes = link.durationMinutes;
    if (topic.isEmpty())
        return minutes < 1 ? QStringLiteral("Vorez session") : QStringLiteral("%1-min session").arg(minutes);
    // The result never exceeds 25 characters with the ellipsis: a topic of 24 stays whole, one of
    // 25 becomes its first 24 plus "…".
    QString text = topic.size() >= 25 ? topic.left(24) + QStringLiteral("…") : topic;
    if (minutes > 0)
        text += QStringLiteral(" · %1 min").arg(minutes);
    return text;
}

QString sessionLinkLabel(const NoteSessionLink &link)
{
    const QLocale locale;
    // A duration below one minute is left out, giving "From your session · …" instead of "From
    // your 0-min session · …".
    const QString minutes
        = link.durationMinutes >= 1 ? QString::number(link.durationMinutes) + QStringLiteral("-min ") : QString();
    const QDate day = QDateTime::fromMSecsSinceEpoch(link.startedAt).date();
    return QStringLiteral("From your ") + minutes + QStringLiteral("session · ")
        + locale.toString(day, monthDayPattern(locale));
}

QString pageSubtitle(bool ready, int count)
{
    // Until the notes are ready the count is ignored, so no number is shown that could be mistaken
    // for the real total.
    if (!ready)
        return QStringLiteral("Kept on this PC only");
    return itemCountLabel(count) + QStringLiteral(" · kept on this PC only");
}

QString unreadableBanner(int count)
{
    if (count == 1)
        return QStringLiteral("1 note couldn't be read. It was set aside, not deleted.");
    return QStringLiteral("%1 notes couldn't be read. They were set aside, not deleted.").arg(count);
}

QString resultLine(int count)
{
    if (count == 0)
        return QStringLiteral("No results");
    return count == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(count);
}

QString wordCount(int words)
{
    return groupedNumber(words) + (words == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
}

QString characterCount(int length)
{
    if (length < characterCountFrom)
        return {};
    // At or beyond the limit the text names the limit itself, not the length passed in.
    if (length >= NotesService::maxBodyLength)
        return QStringLiteral("Character limit reached (%1)").arg(groupedNumber(NotesService::maxBodyLength));
    return QStringLiteral("%1 / %2 characters").arg(groupedNumber(length), groupedNumber(NotesService::maxBodyLength));
}

} // namespace DeskNotesTexts
