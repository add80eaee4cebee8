#pragma once

#include "models/notes/notes_filter.h"

#include <QList>
#include <QScrollArea>

class QAbstractButton;

// The six filter chips in one sideways-scrolling row ("notes-filter-<name>"). A tap on any chip,
// the chosen one too, reports its filter; ignoring an unchanged one is the caller's.
class NotesFilterChipRow final : public QScrollArea
{
    Q_OBJECT

public:
    explicit NotesFilterChipRow(QWidget *parent = nullptr);

    void setSelected(NotesFilter filter);

Q_SIGNALS:
    void filterChosen(NotesFilter filter);

private:
    QList<QAbstractButton *> m_chips;
};
