#pragma once

#include "widgets/dialog_surface.h"

#include <QCoro/QCoroTask>

class VorezController;

// The question before a session is ended early: ending costs XP and the streak, and a puzzle
// has to be solved first.
class EndSessionDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit EndSessionDialog(QWidget *parent = nullptr);

    // Asks over the navigator that holds the context; true only for "Solve the puzzle".
    static QCoro::Task<bool> ask(QWidget *context);
};

// Whether the controller's session may still be ended early: held, effectively active, not strict.
bool canEndSessionEarly(const VorezController &controller);

// The whole end-early flow: the question, then the puzzle (three correct answers), and only when
// it is solved and the session may still end early, the emergency exit. The controller is a
// process-wide object and is checked after every wait.
QCoro::Task<void> endSessionEarly(QWidget *context, VorezController &controller);
