#pragma once

#include "models/notes/notes_filter.h"
#include "models/notes/vault_entry.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class DeskNotesChip;
class DeskNotesEntryModel;
class DesktopNotesPage;
class NotesEmptyState;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class SearchField;
class QToolButton;

// The middle column of the Notes page: scope, sort and new-note buttons, the search field, the
// kind chips and the entries as painted cards with their context menu.
class DeskNotesListPane final : public QWidget
{
    Q_OBJECT

public:
    explicit DeskNotesListPane(DesktopNotesPage &page, QWidget *parent = nullptr);

    void refresh(const QList<VaultEntry> &entries);
    // Narrow, with the folders in a drawer that the scope button opens.
    void setCompact(bool compact);
    QLineEdit *searchField() const;
    QListView *list() const { return m_list; }
    DeskNotesEntryModel *model() const { return m_model; }
    QString resultText() const;
    NotesEmptyState *emptyState() const { return m_empty; }

    QCoro::Task<void> entryMenu(VaultEntry entry, QPoint globalPos);
    QCoro::Task<void> moveEntry(VaultEntry entry);
    QCoro::Task<void> archiveEntry(VaultEntry entry);
    QCoro::Task<void> trashEntry(VaultEntry entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshHeader();
    void fitScope();
    void refreshEmpty();
    QCoro::Task<void> pickSort();

    DesktopNotesPage &m_page;
    QPushButton *m_scope;
    QString m_scopeLabel;
    QToolButton *m_sort;
    SearchField *m_search;
    QList<DeskNotesChip *> m_chips;
    QLabel *m_results;
    QStackedWidget *m_stack;
    QListView *m_list;
    DeskNotesEntryModel *m_model;
    NotesEmptyState *m_empty;
    bool m_compact = false;
};
