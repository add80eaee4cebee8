/*
 * Picks a session's title: a non-empty learning topic wins whatever the activity, otherwise the
 * activity type gives a fixed English name.
 */
#include "models/session_title.h"

#include "models/vorez_session.h"

using namespace Qt::StringLiterals;

QString sessionTitle(const VorezSession &session)
{
    if (session.learningTopic && !session.learningTopic->isEmpty())
        return *session.learningTopic;
    switch (session.activityType) {
    case VorezActivityType::aiLearning:
        return u"Learning"_s;
    case VorezActivityType::brainTraining:
        return u"Brain training"_s;
    case VorezActivityType::deepWork:
        return u"Deep work"_s;
    case VorezActivityType::silentVorez:
        // Leaves for the return below the switch, so a value outside the enumerators gets a title
        // too.
        break;
    }
    return u"Silent vorez"_s;
}
