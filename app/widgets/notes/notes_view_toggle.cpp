/*
 * Switches the notes between grid and list through two buttons that share one handler. A click
 * writes the opposite mode to the service's settings; the buttons themselves change only when
 * refresh() reads those settings back, so the owner has to call it after the settings or the
 * store's status change.
 */
#include "widgets/notes/notes_view_toggle.h"

#include "services/notes/notes_service.h"
#include "widgets/glyph_button.h"
#include "widgets/notes/notes_feedback.h"

#include <QHBoxLayout>

namespace {

constexpr char16_t toggleListGlyph = 0xe896;
constexpr char16_t toggleGridGlyph = 0xe9b0;

} // namespace

NotesViewToggle::NotesViewToggle(NotesService &notes, const QString &keyPrefix, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
{
    const auto toggle = [this] {
        // Edits a copy of the current settings, so the other fields are written back as they were.
        NotesSettings settings = m_notes.settings();
        settings.viewMode = settings.viewMode == NotesViewMode::grid ? NotesViewMode::list : NotesViewMode::grid;
        NotesFeedback::run(this, m_notes.updateSettings(settings));
    };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_toList = new GlyphButton(toggleListGlyph, QStringLiteral("List view"), toggle, 40);
    m_toList->setObjectName(keyPrefix + QStringLiteral("_view_list"));
    row->addWidget(m_toList);
    m_toGrid = new GlyphButton(toggleGridGlyph, QStringLiteral("Grid view"), toggle, 40);
    m_toGrid->setObjectName(keyPrefix + QStringLiteral("_view_grid"));
    row->addWidget(m_toGrid);
    refresh();
}

void NotesViewToggle::refresh()
{
    const bool ready = m_notes.status() == NotesStatus::ready;
    const NotesViewMode mode = m_notes.settings().viewMode;
    // The two conditions exclude each other: in grid mode only the list button shows, in list mode
    // only the grid button.
    m_toList->setVisible(ready && mode == NotesViewMode::grid);
    m_toGrid->setVisible(ready && mode == NotesViewMode::list);
}
