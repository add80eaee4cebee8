#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class NotesEmptyState;
class NotesService;
class KeyedRowList;

// The archived notes, most recently edited first: each opens, unarchives or goes to the trash,
// the last two with "Undo". Follows the store's changes in place.
class NotesArchiveScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit NotesArchiveScreen(NotesService &service, QWidget *parent = nullptr);

    // Pushes the page; completes when it is closed.
    static QCoro::Task<void> open(QWidget *context, NotesService &service);

private:
    void refresh();
    void unarchive(const QString &noteId);
    void trash(const QString &noteId);

    NotesService &m_service;
    NotesEmptyState *m_empty = nullptr;
    KeyedRowList *m_list = nullptr;
};
