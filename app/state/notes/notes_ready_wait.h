#pragma once

#include <QCoro/QCoroTask>

class NotesService;

// Whether the notes store is ready: at once when it is, else after its current opening ends or
// the time limit passes (on the engine's clock), whichever comes first. Never fails.
QCoro::Task<bool> waitForNotesReady(NotesService &notes, int limitMs);
