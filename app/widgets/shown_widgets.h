#pragma once

#include <QList>

// The widgets of a pool that are not hidden, in pool order: pools grow and hide their spare
// widgets instead of deleting them.
template <typename T> QList<T *> shownWidgets(const QList<T *> &pool)
{
    QList<T *> shown;
    for (T *widget : pool) {
        if (!widget->isHidden())
            shown.append(widget);
    }
    return shown;
}
