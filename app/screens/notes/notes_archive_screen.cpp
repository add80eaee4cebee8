#include "screens/notes/notes_archive_screen.h"

#include "navigation/navigator.h"
#include "screens/notes/notes_archive_row.h"
#include "services/notes/notes_service.h"
#include "ui/material_icons.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_page_bar.h"

#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

NotesArchiveScreen::NotesArchiveScreen(NotesService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("notes_archive"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(notesPageBar(this, QStringLiteral("archive"), QStringLiteral("Archive")));
    m_empty = new NotesEmptyState(0xe149, QStringLiteral("No archived notes"),
        QStringLiteral("Archive notes you want to keep but don't need to see every day."));
    m_empty->setObjectName(QStringLiteral("archive_empty"));
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("archive_list"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(16, 8, 16, 16);
    m_list->setSpacing(0);
    m_list->addStretch();
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    connect(&m_service, &ChangeNotifier::changed, this, &NotesArchiveScreen::refresh);
    refresh();
}

QCoro::Task<void> NotesArchiveScreen::open(QWidget *context, NotesService &service)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    co_await navigator->push(new NotesArchiveScreen(service));
}

void NotesArchiveScreen::refresh()
{
    const QList<Note> notes = m_service.status() == NotesStatus::ready ? m_service.archived() : QList<Note>();
    m_empty->setVisible(notes.isEmpty());
    m_scroll->setVisible(!notes.isEmpty());
    QSet<QString> shown;
    // The stretch stays last; rows are taken out and put back in order, each kept by its note.
    while (m_list->count() > 1)
        delete m_list->takeAt(0);
    for (const Note &note : notes) {
        NotesArchiveRow *row = m_rows.value(note.id);
        if (!row) {
            row = new NotesArchiveRow;
            row->setObjectName(QStringLiteral("archive-") + note.id);
            const QString id = note.id;
            connect(row, &NotesArchiveRow::unarchiveRequested, this, [this, id] { unarchive(id); });
            connect(row, &NotesArchiveRow::trashRequested, this, [this, id] { trash(id); });
            m_rows.insert(id, row);
        }
        const std::optional<NoteFolder> folder = m_service.folderById(note.folderId);
        row->setNote(note, folder ? std::optional<QString>(folder->name) : std::nullopt);
        m_list->insertWidget(m_list->count() - 1, row);
        shown.insert(note.id);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
}

void NotesArchiveScreen::unarchive(const QString &noteId)
{
    NotesFeedback::run(this, m_service.setArchived({noteId}, false));
    const QPointer<NotesArchiveScreen> self(this);
    NotesFeedback::show(this, QStringLiteral("Note unarchived"), [self, noteId] {
        if (self)
            NotesFeedback::run(self, self->m_service.setArchived({noteId}, true));
    });
}

void NotesArchiveScreen::trash(const QString &noteId)
{
    NotesFeedback::run(this, m_service.trash({noteId}));
    const QPointer<NotesArchiveScreen> self(this);
    NotesFeedback::show(this, QStringLiteral("Moved to Trash"), [self, noteId] {
        if (self)
            NotesFeedback::run(self, self->m_service.restore({noteId}));
    });
}
