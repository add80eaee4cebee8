#pragma once

#include "models/notes/note.h"
#include "models/vorez_session.h"

#include <functional>
#include <QCoro/QCoroTask>
#include <QWidget>

class NotesService;
class SessionNotesRow;

// The completion screen's invitation to reflect on the session that ended, or to reopen the
// reflection, with the way to the thoughts parked during it. Shown only while the store is ready.
class ReflectionPromptCard final : public QWidget
{
    Q_OBJECT

public:
    ReflectionPromptCard(
        NotesService &notes, VorezSession session, std::function<void()> onReviewParked, QWidget *parent = nullptr);

    // The untouched template of a new reflection; stored only once the user changes it.
    static Note reflectionDraft(const NotesService &notes, const VorezSession &session);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QCoro::Task<void> openReflection();

    NotesService &m_notes;
    VorezSession m_session;
    SessionNotesRow *m_reflect;
    QWidget *m_divider;
    SessionNotesRow *m_parked;
};
