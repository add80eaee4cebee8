#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;
class VorezController;

// The quick notes the shell opens. "Write it down instead" on the blocked-program screen: the quick note for the
// thought that led to the program, linked to the controller's session whatever its state.
QCoro::Task<void> writeItDownInstead(QWidget *context, VorezController &controller, QString program);
// Park a thought where the running-session page cannot take it: the quick note, for the session
// when one is effectively active, else a plain note.
QCoro::Task<void> parkThoughtInQuickNote(QWidget *context, VorezController &controller);
