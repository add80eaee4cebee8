#pragma once

#include <QList>
#include <QStringList>

// The constant item lists of the word-recall campaign, in their fixed order.
const QStringList &recallWords();
const QStringList &recallPictureNames();
// Groups of four words that look alike; a round's wrong options come from its targets' groups.
const QList<QStringList> &recallLookalikeGroups();
