#pragma once

#include "json.h"
#include "models/session_record.h"

#include <QList>

// Takes the back end's finished sessions into the local history: a server session that started
// within two minutes of a local record of the same length, or of one that ended early, is that
// record (it may lend it its platform); failing those, so is a completed record of the same
// platform that is longer, since the back end never learns of an end moved out. Any other becomes
// a "srv_" record. When something changed
// the history is sorted newest first and cut to 100 records, and true is returned.
bool mergeServerSessionsInto(QList<SessionRecord> &history, const QList<Json> &serverSessions);
