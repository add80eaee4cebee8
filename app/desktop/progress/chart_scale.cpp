/*
 * Picks a round tick step and the top value for a chart's vertical axis.
 */
#include "desktop/progress/chart_scale.h"

#include <algorithm>
#include <array>

// A max of 100 gives a target of 115; 15 and 30 would need more than three steps, 60 does not, so
// the top is 115 with one tick at 60. Zero or less is scaled as 60.
ChartScale ChartScale::forMax(int max)
{
    static constexpr std::array<int, 9> steps{15, 30, 60, 120, 180, 240, 360, 480, 720};
    const double target = (max <= 0 ? 60.0 : double(max)) * 1.15;
    int step = steps.back();
    for (const int candidate : steps) {
        if (target / candidate <= 3) {
            step = candidate;
            break;
        }
    }
    ChartScale scale;
    scale.top = std::max(target, double(step));
    for (int tick = step; tick <= scale.top && scale.ticks.size() < 3; tick += step)
        scale.ticks.append(tick);
    return scale;
}
