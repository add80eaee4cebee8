#pragma once

// The fixed heights of note cards, from the text scale, so lists never measure cards one by one.
class NotesCardMetrics final
{
public:
    NotesCardMetrics() = delete;

    static double line(double scale, double fontSize, double heightFactor) { return scale * fontSize * heightFactor; }
    static double chipHeight(double scale);
    static double listExtent(double scale);
    static double gridExtent(double scale);
};
