// The record readers on any JSON text, as a stored file or a server reply would hold it. An
// unreadable record is the expected refusal (RecordFormatError, NotesReadError for notes); any
// other exception or fault is a finding. A record that reads must write a record that reads back
// the same, and its derived figures must compute.
#include "json.h"
#include "models/blocking_rule.h"
#include "models/notes/note.h"
#include "models/notes/note_folder.h"
#include "models/notes/notes_json.h"
#include "models/notes/notes_read_error.h"
#include "models/progress_stats.h"
#include "models/record_format_error.h"
#include "models/user_profile.h"
#include "models/vorez_schedule.h"
#include "models/vorez_session.h"
#include "services/notes/notes_index_element.h"

#include <cstdint>
#include <cstdlib>
#include <QDateTime>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const QDateTime &fixedNow()
{
    static const QDateTime now(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
    return now;
}

// Reads, writes and reads again; the refusal the reader documents ends the check.
template <typename Record, typename Refusal> std::optional<Record> readBack(const Json &document)
{
    try {
        const Record record = Record::fromJson(document);
        const Json written = record.toJson();
        const Record again = Record::fromJson(written);
        require(again.toJson() == written);
        return record;
    } catch (const Refusal &) {
        return std::nullopt;
    }
}

void checkSession(const Json &document)
{
    const auto session = readBack<VorezSession, RecordFormatError>(document);
    if (!session)
        return;
    session->isEffectivelyActive();
    session->remainingMilliseconds();
    session->progressFraction();
    for (const QString &package : session->blockedPackageNames) {
        session->appStartedAt(package);
        session->appRemainingMilliseconds(package);
    }
}

void checkSchedule(const Json &document)
{
    const std::optional<VorezSchedule> schedule = VorezSchedule::fromJson(document);
    if (!schedule)
        return;
    const Json written = schedule->toJson();
    const std::optional<VorezSchedule> again = VorezSchedule::fromJson(written);
    require(again && again->toJson() == written);
    schedule->durationMinutes();
    schedule->nextRun(fixedNow());
}

void checkRule(const Json &document)
{
    const auto rule = readBack<BlockingRule, RecordFormatError>(document);
    if (!rule)
        return;
    rule->isActiveNow(fixedNow(), 30);
    rule->scheduleLabel();
    rule->usageLimitLabel();
}

void checkStats(const Json &document)
{
    const auto stats = readBack<ProgressStats, RecordFormatError>(document);
    if (!stats)
        return;
    stats->blockedOn(fixedNow());
    stats->topDistractionOn(fixedNow());
}

// An element of the notes index read without a document must read as the document reads it.
void checkIndexElement(std::string_view text)
{
    const std::optional<NotesIndexEntry> plain = NotesIndexElement::readPlain(text);
    if (!plain)
        return;
    const NotesIndexElement::Reading document = NotesIndexElement::readDocument(text);
    require(document.wellFormed && document.entry);
    require(document.entry->note == plain->note && document.entry->mtime == plain->mtime);
}

// The notes index: version 1 and a list of notes, each with the modification time it was read at.
void checkNotesIndex(const Json &document)
{
    const Json *notes = json::member(document, "notes");
    if (!notes || !notes->is_array())
        return;
    for (const Json &element : *notes) {
        if (!element.is_object())
            continue;
        checkIndexElement(element.dump());
        Json copy = element;
        try {
            notes_json::integer(copy, "_mtime", -1);
        } catch (const NotesReadError &) {
            continue;
        }
        copy.erase("_mtime");
        readBack<Note, NotesReadError>(copy);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkIndexElement(std::string_view(reinterpret_cast<const char *>(data), size));
    const std::optional<Json> document = json::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document)
        return 0;
    checkSession(*document);
    checkSchedule(*document);
    checkRule(*document);
    readBack<UserProfile, RecordFormatError>(*document);
    checkStats(*document);
    readBack<Note, NotesReadError>(*document);
    readBack<NoteFolder, NotesReadError>(*document);
    checkNotesIndex(*document);
    return 0;
}
