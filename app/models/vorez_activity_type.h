#pragma once

#include "models/enum_table.h"

enum class VorezActivityType { aiLearning, brainTraining, deepWork, silentVorez };

template <> struct EnumTable<VorezActivityType>
{
    static constexpr std::array<std::pair<VorezActivityType, std::string_view>, 4> entries{{
        {VorezActivityType::aiLearning, "aiLearning"},
        {VorezActivityType::brainTraining, "brainTraining"},
        {VorezActivityType::deepWork, "deepWork"},
        {VorezActivityType::silentVorez, "silentVorez"},
    }};
};

// The activity as the back end names it ("learning", "brain_training", "deep_work", "silent_vorez").
QString backendActivityName(VorezActivityType type);
