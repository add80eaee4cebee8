#pragma once

#include "json.h"
#include "models/session_record.h"

#include <QColor>
#include <QString>

// What one row of the activity lists shows.
struct ActivityRow
{
    char16_t icon = 0;
    QColor color;
    QString title;
    QString subtitle;
    QString badge; // empty: none
    QColor badgeColor;
};

// A row for one entry of the back end's activity feed. A value the entry lacks is left out of
// the text rather than written as a placeholder.
ActivityRow feedEntryRow(const Json &entry);
// A row for one local session record.
ActivityRow sessionRecordRow(const SessionRecord &record);
