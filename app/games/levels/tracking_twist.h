#pragma once

#include <QString>

// Twists of an object-tracking round; member names also go into result metrics.
enum class TrackingTwist { speedSurge, blink, decoyFlash };

inline constexpr TrackingTwist allTrackingTwists[]
    = {TrackingTwist::speedSurge, TrackingTwist::blink, TrackingTwist::decoyFlash};

QString memberName(TrackingTwist twist);
