#pragma once

#include "models/notes/trash_entry.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class NotesService;
class QLabel;

// One entry of the trash: its tile, title, kind and deletion lines, and the restore and
// delete-forever buttons.
class NotesTrashRow final : public QWidget
{
    Q_OBJECT

public:
    NotesTrashRow(NotesService &service, QWidget *parent = nullptr);

    void setEntry(const TrashEntry &entry);
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restore();
    QCoro::Task<void> deleteForever();

    NotesService &m_service;
    std::optional<TrashEntry> m_entry;
    QColor m_tint;
    QString m_glyph;
    QLabel *m_title;
    QLabel *m_kind;
    QLabel *m_deleted;
};
