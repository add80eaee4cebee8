#pragma once

#include <QList>
#include <QString>

// The fixed learning tracks a scheduled session can run with; a schedule stores the title.
struct LearningTopic
{
    QString title;
    char16_t glyph; // Material icon code point
};

const QList<LearningTopic> &learningTopics();
