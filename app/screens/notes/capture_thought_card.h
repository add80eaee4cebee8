#pragma once

#include "models/vorez_session.h"

#include <QWidget>

class NotesService;
class SessionNotesRow;

// The running-session card that opens the quick note to park a thought and counts the thoughts
// parked so far. Hidden while the store is unavailable or failed.
class CaptureThoughtCard final : public QWidget
{
    Q_OBJECT

public:
    CaptureThoughtCard(NotesService &notes, VorezSession session, QWidget *parent = nullptr);

    static inline const QString captureHint = QStringLiteral("What came up? Write it down and get back to vorez.");

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    NotesService &m_notes;
    VorezSession m_session;
    SessionNotesRow *m_row;
};
