#pragma once

#include <QWidget>

class GlyphButton;
class NotesService;

// The grid/list switch of the notes pages: it shows the layout it switches to ("<prefix>_view_list"
// or "<prefix>_view_grid") and stores the choice in the vault's settings, which every notes page
// follows.
class NotesViewToggle final : public QWidget
{
    Q_OBJECT

public:
    NotesViewToggle(NotesService &notes, const QString &keyPrefix, QWidget *parent = nullptr);

    // Shows the button for the other layout; neither while the store is not ready.
    void refresh();

private:
    NotesService &m_notes;
    GlyphButton *m_toList;
    GlyphButton *m_toGrid;
};
