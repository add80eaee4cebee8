#pragma once

#include <QDateTime>
#include <QString>

struct Note;
struct NoteSessionLink;

// The wording of the desktop Notes page: compact dates, previews, tags and footer counts.
namespace DeskNotesTexts {

// Locale patterns Qt 6.4 cannot build from skeletons: month and day, and with the year.
QString monthDayPattern(const QLocale &locale);
QString monthDayYearPattern(const QLocale &locale);

// The compact date of a card, by calendar days from the instant's day to today.
QString date(qint64 instantMs);
// What the editor's meta line says about the last edit.
QString editedLabel(qint64 updatedAtMs);
QString preview(const Note &note);
QString sessionTag(const NoteSessionLink &link);
QString sessionLinkLabel(const NoteSessionLink &link);
QString pageSubtitle(bool ready, int count);
QString unreadableBanner(int count);
QString resultLine(int count);
QString wordCount(int words);
// Empty below 180,000 characters.
QString characterCount(int length);

} // namespace DeskNotesTexts
