/*
 * Gives each activity its back-end name, a separate set from the camelCase names in the enum
 * table.
 */
#include "models/vorez_activity_type.h"

QString backendActivityName(VorezActivityType type)
{
    switch (type) {
    case VorezActivityType::aiLearning:
        return QStringLiteral("learning");
    case VorezActivityType::brainTraining:
        return QStringLiteral("brain_training");
    case VorezActivityType::deepWork:
        return QStringLiteral("deep_work");
    case VorezActivityType::silentVorez:
        return QStringLiteral("silent_vorez");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}
