/*
 * Maps a notes filter to its label and its icon through two parallel switches, so a new filter
 * needs a case in both.
 */
#include "widgets/notes/notes_filter_chips.h"

#include "ui/material_icons.h"

QString NotesFilterChips::labelOf(NotesFilter filter)
{
    switch (filter) {
    // Leaves the switch for the fallback at the end, which also serves a value outside the enum.
    // Without a default label the compiler can warn about a filter that has no case.
    case NotesFilter::all:
        break;
    case NotesFilter::notes:
        return QStringLiteral("Notes");
    case NotesFilter::checklists:
        return QStringLiteral("Checklists");
    case NotesFilter::files:
        return QStringLiteral("Files");
    case NotesFilter::fromSessions:
        return QStringLiteral("From sessions");
    case NotesFilter::parked:
        return QStringLiteral("Parked thoughts");
    }
    return QStringLiteral("All");
}

char16_t NotesFilterChips::iconOf(NotesFilter filter)
{
    switch (filter) {
    // Shares the fallback icon in the same way.
    case NotesFilter::all:
        break;
    case NotesFilter::notes:
        return MaterialIcons::notes;
    case NotesFilter::checklists:
        return 0xe6b1; // checklist
    case NotesFilter::files:
        return 0xe24d; // insert_drive_file
    case NotesFilter::fromSessions:
        return MaterialIcons::timer;
    case NotesFilter::parked:
        return 0xe54f; // local_parking
    }
    return MaterialIcons::apps;
}
