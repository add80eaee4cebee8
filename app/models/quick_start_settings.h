#pragma once

#include "json.h"
#include "models/vorez_activity_type.h"
#include "models/vorez_mode.h"

#include <optional>
#include <QString>

// The remembered settings of the last quick start; default-constructed they are the defaults
// used wherever none are stored.
struct QuickStartSettings
{
    static constexpr int minMinutes = 5;
    static constexpr int maxMinutes = 1440;

    int durationMinutes = 25;
    VorezMode mode = VorezMode::force;
    VorezActivityType activityType = VorezActivityType::deepWork;
    std::optional<QString> learningTopic;

    static QuickStartSettings fromJson(const Json &object);
    Json toJson() const;
};
