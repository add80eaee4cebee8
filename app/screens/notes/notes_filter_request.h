#pragma once

#include "models/notes/notes_filter.h"
#include "value_notifier.h"

#include <QObject>

// The shell's requests to show the notes on a filter ("Review them now" asks for the parked
// thoughts). Every request is told, also one naming the filter asked for last: the user may have
// searched or picked another chip since, and a request always ends that.
class NotesFilterRequest final : public QObject
{
    Q_OBJECT

public:
    explicit NotesFilterRequest(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // The filter asked for last: where a page made later starts.
    ValueNotifier<NotesFilter> &last() { return m_last; }
    void request(NotesFilter filter)
    {
        m_last.setValue(filter);
        Q_EMIT requested(filter);
    }

Q_SIGNALS:
    void requested(NotesFilter filter);

private:
    ValueNotifier<NotesFilter> m_last{NotesFilter::all};
};
