#pragma once

#include <QString>
#include <vector>

// The quick sum a distraction twist asks between study and picking.
struct RecallSum
{
    QString text;
    int answer;
    std::vector<int> options;
};
