#pragma once

#include "models/notes/vault_entry.h"

#include <QList>
#include <QWidget>

class NotesCreateButton;
class NotesSelection;
class VaultEntrySlivers;

// What the phone notes home and a folder page share: the page's background and, top to bottom,
// the header, the selection bar that takes its place while something is selected, and the body
// with the entry list, whose taps and long presses go to the selection. The floating "Create"
// button sits over the page and gives way to the selection too. The page keeps its own content.
class NotesBrowseFrame final : public QWidget
{
    Q_OBJECT

public:
    NotesBrowseFrame(QWidget *page, NotesSelection &selection, QWidget *header, QWidget *body, VaultEntrySlivers *list);

    NotesCreateButton *createButton() const { return m_create; }
    // The header or the selection bar, and the create button, for the entries the page shows now.
    void showSelection(const QList<VaultEntry> &entries);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NotesSelection &m_selection;
    QWidget *m_header;
    NotesCreateButton *m_create;
};
