/*
 * Shows a pressable row that opens the quick note sheet for one session, with a subtitle rebuilt
 * from the notes store. The constructor builds the row, subscribes to the store's change signal
 * and then calls refresh() for the first state. The sheet's outcome is not passed back to the row:
 * the count moves when the store signals a change and refresh() reads it again.
 */
#include "screens/notes/capture_thought_card.h"

#include "screens/notes/quick_note_sheet.h"
#include "services/notes/notes_service.h"
#include "state/guarded_task.h"
#include "state/notes/session_notes.h"
#include "ui/material_icons.h"
#include "widgets/notes/session_card_look.h"
#include "widgets/notes/session_notes_row.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

QCoro::Task<void> parkThoughtFromCard(QWidget *context, NotesService &notes, VorezSession session)
{
    auto parking = QuickNoteSheet::show(context, notes,
        {.hint = CaptureThoughtCard::captureHint,
            .origin = NoteOrigin::sessionCapture,
            .session = NoteSessionLink::fromSession(session)});
    co_await std::move(parking);
}

} // namespace

CaptureThoughtCard::CaptureThoughtCard(NotesService &notes, VorezSession session, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_session(std::move(session))
    , m_row(new SessionNotesRow(QStringLiteral("capture_thought_card"), 0xe3c9, MaterialIcons::add,
          [this] { guarded(parkThoughtFromCard(this, m_notes, m_session), QStringLiteral("[CaptureThoughtCard] ")); }))
{
    setObjectName(QStringLiteral("capture_thought"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->addWidget(m_row);
    connect(&m_notes, &NotesService::changed, this, &CaptureThoughtCard::refresh);
    refresh();
}

void CaptureThoughtCard::refresh()
{
    const NotesStatus status = m_notes.status();
    const bool shown = status != NotesStatus::unavailable && status != NotesStatus::error;
    setVisible(shown);
    if (!shown)
        return;
    // Until the store is ready the count stays 0, so the card shows the invitation instead of a
    // number. A count of 1 gives "1 thought parked this session", 3 gives "3 thoughts parked this
    // session".
    const int parked = status == NotesStatus::ready ? SessionNotes::parkedCount(m_notes, m_session.id) : 0;
    m_row->setTexts(QStringLiteral("Capture a thought"),
        parked > 0 ? QStringLiteral("%1 %2 parked this session")
                         .arg(parked)
                         .arg(parked == 1 ? QStringLiteral("thought") : QStringLiteral("thoughts"))
                   : QStringLiteral("Park it in a note and stay focused"));
}

void CaptureThoughtCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSessionCard(painter, rect());
}
