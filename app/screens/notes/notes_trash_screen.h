#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class NotesEmptyState;
class NotesService;
class KeyedRowList;
class QPushButton;

// What was moved to the trash, newest first, with when each goes for good: each restores or is
// deleted for good (asked first), and the whole trash can be emptied. Follows the store in place.
class NotesTrashScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit NotesTrashScreen(NotesService &service, QWidget *parent = nullptr);

    // Pushes the page; completes when it is closed.
    static QCoro::Task<void> open(QWidget *context, NotesService &service);

    // By whole 24-hour periods since the time: "Deleted today", "Deleted yesterday", "Deleted <n> days ago".
    static QString deletedLabel(qint64 trashedAtMs);
    static QString daysLeftLabel(int days);

private:
    void refresh();
    QCoro::Task<void> emptyTrash();

    NotesService &m_service;
    QPushButton *m_emptyButton = nullptr;
    NotesEmptyState *m_empty = nullptr;
    KeyedRowList *m_list = nullptr;
};
