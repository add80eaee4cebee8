#pragma once

#include "models/notes/vault_entry.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

class GlyphButton;
class NotesService;
class QLabel;
class Route;

// The multi-selection of the phone notes screens: a long press selects, a tap then toggles, and
// the selection bar pins, recolours, moves, trashes, archives and shares what is selected. Owned
// by the screen that shows it; every action clears the selection before the store changes.
class NotesSelection final : public QObject
{
    Q_OBJECT

public:
    NotesSelection(QWidget *screen, NotesService &notes);

    const QSet<QString> &ids() const { return m_ids; }
    bool selecting() const { return !m_ids.isEmpty(); }
    void clear();
    void toggle(const QString &id);
    // Keeps only the ids the list shows; tells nobody.
    void prune(const QList<VaultEntry> &entries);

    void onEntryTap(const VaultEntry &entry);
    void onEntryLongPress(const VaultEntry &entry);
    // The back action clears a selection before it may close the route.
    void guardRoute(Route *route);

    // The bar shown in place of the screen's header while something is selected.
    QWidget *bar() const { return m_bar; }
    // Sets the bar for the screen's current list.
    void refreshBar(const QList<VaultEntry> &entries);

Q_SIGNALS:
    void changed();

private:
    QList<VaultEntry> selectedOf(const QList<VaultEntry> &entries) const;
    void pinSelected(const QList<VaultEntry> &selected, bool pinned);
    QCoro::Task<void> colorSelected(QList<VaultEntry> selected);
    QCoro::Task<void> moveSelected(QList<VaultEntry> selected);
    void trashSelected(const QList<VaultEntry> &selected);
    void archiveSelected(const QList<VaultEntry> &selected);
    QCoro::Task<void> shareSelected(QList<VaultEntry> selected);
    QCoro::Task<void> openMenu();

    QWidget *m_screen;
    NotesService &m_notes;
    QSet<QString> m_ids;
    QList<VaultEntry> m_shown; // the selected entries the bar acts on, in list order
    QWidget *m_bar;
    QLabel *m_title;
    GlyphButton *m_pin;
    GlyphButton *m_color;
    GlyphButton *m_move;
    GlyphButton *m_more;
};

// The widget under the navigator that outlives the notes screens, so a message taken before a
// wait still shows after its screen closed.
QWidget *notesMessageHost(QWidget *screen);
