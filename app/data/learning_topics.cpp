/*
 * Supplies the learning tracks as one list, built on first use and shared by reference; a stored
 * title matches its track only while the wording here stays the same.
 */
#include "data/learning_topics.h"

using namespace Qt::StringLiterals;

const QList<LearningTopic> &learningTopics()
{
    static const QList<LearningTopic> topics{
        {u"JavaScript"_s, 0xe86f}, // code
        {u"React & Hooks"_s, 0xe8b8}, // settings
        {u"Node.js & Backend"_s, 0xe875}, // dns
        {u"Algorithms & Logic"_s, 0xe8e8}, // account tree
        {u"Python Mastery"_s, 0xeb8e}, // terminal
        {u"System Design"_s, 0xe1db}, // storage
        {u"Mental Math & Logic"_s, 0xea5f}, // calculate
        {u"Technical Communication"_s, 0xe0ca}, // chat bubble
    };
    return topics;
}
