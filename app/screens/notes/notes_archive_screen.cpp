/*
 * Shows either an empty state or a keyed list of rows, and fills both again from the notes service
 * whenever it signals a change. Each row's buttons call back with the note's id. Unarchiving and
 * trashing only ask the service for the change; the list itself is updated by the next refresh.
 * Both then show a message whose undo sends the opposite request to the service.
 */
#include "screens/notes/notes_archive_screen.h"

#include "navigation/navigator.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_archive_row.h"
#include "services/notes/notes_service.h"
#include "state/guarded_task.h"
#include "ui/material_icons.h"
#include "widgets/notes/keyed_row_list.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_page_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString archiveKeyPrefix = QStringLiteral("archive-");

} // namespace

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
    m_list = new KeyedRowList(0);
    m_list->setObjectName(QStringLiteral("archive_list"));
    column->addWidget(m_list, 1);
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
    // While the store isn't ready the list counts as empty, so the empty state covers that time
    // too.
    const QList<Note> notes = m_service.status() == NotesStatus::ready ? m_service.archived() : QList<Note>();
    m_empty->setVisible(notes.isEmpty());
    m_list->setVisible(!notes.isEmpty());
    QStringList keys;
    for (const Note &note : notes)
        keys.append(archiveKeyPrefix + note.id);
    // The builder gets nothing but a key, so it cuts the prefix off again: "archive-42" gives
    // "42". The connections capture that id by value, because the notes of this call are gone by
    // the time a button is pressed.
    m_list->setRows(keys, [this](const QString &key) {
        auto *row = new NotesArchiveRow;
        const QString id = key.mid(archiveKeyPrefix.size());
        connect(row, &NotesArchiveRow::openRequested, this, [this, id] {
            guarded(NoteEditorScreen::open(this, m_service, id), QStringLiteral("[NotesArchive] open: "));
        });
        connect(row, &NotesArchiveRow::unarchiveRequested, this, [this, id] { unarchive(id); });
        connect(row, &NotesArchiveRow::trashRequested, this, [this, id] { trash(id); });
        return row;
    });
    // Content is set here for every note on each refresh, not in the builder, so an edited title
    // or renamed folder reaches the row. The cast holds because the builder makes nothing but
    // NotesArchiveRow. A note whose folder isn't found gets no folder name.
    for (const Note &note : notes) {
        const std::optional<NoteFolder> folder = m_service.folderById(note.folderId);
        static_cast<NotesArchiveRow *>(m_list->row(archiveKeyPrefix + note.id))
            ->setNote(note, folder ? std::optional<QString>(folder->name) : std::nullopt);
    }
}

void NotesArchiveScreen::unarchive(const QString &noteId)
{
    NotesFeedback::run(this, m_service.setArchived({noteId}, false));
    // The undo may be tapped after this page has been closed, so it holds a weak pointer and then
    // does nothing.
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
