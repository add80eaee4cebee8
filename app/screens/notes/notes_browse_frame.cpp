/*
 * Installs itself as the single widget of the page's layout and wires the list's gestures to the
 * selection. The page then calls showSelection after each redraw, and this swaps the header and
 * create button for the selection bar or back.
 */
#include "screens/notes/notes_browse_frame.h"

#include "screens/notes/notes_selection.h"
#include "ui/app_colors.h"
#include "widgets/notes/notes_create_button.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <QPainter>
#include <QVBoxLayout>

NotesBrowseFrame::NotesBrowseFrame(
    QWidget *page, NotesSelection &selection, QWidget *header, QWidget *body, VaultEntrySlivers *list)
    : QWidget(page)
    , m_selection(selection)
    , m_header(header)
    , m_create(new NotesCreateButton(page))
{
    // This layout goes on the page, so the page must not have set one of its own: a QWidget keeps
    // its first layout.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(selection.bar());
    column->addWidget(body, 1);
    connect(list, &VaultEntrySlivers::entryTapped, &selection, &NotesSelection::onEntryTap);
    connect(list, &VaultEntrySlivers::entryLongPressed, &selection, &NotesSelection::onEntryLongPress);
}

void NotesBrowseFrame::showSelection(const QList<VaultEntry> &entries)
{
    const bool selecting = m_selection.selecting();
    m_header->setVisible(!selecting);
    m_selection.bar()->setVisible(selecting);
    // The bar's buttons act on the entries passed here, so they must be the ones listed now.
    if (selecting)
        m_selection.refreshBar(entries);
    m_create->setVisible(!selecting);
}

void NotesBrowseFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}
