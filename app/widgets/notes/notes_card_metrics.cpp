/*
 * Card heights are sums of scaled text lines and fixed spacing.
 */
#include "widgets/notes/notes_card_metrics.h"

double NotesCardMetrics::chipHeight(double scale)
{
    const double chip = line(scale, 11, 1.25);
    // At scale 1 the line is 13.75, giving 19.75; 12 or less gives 18.
    return chip > 12 ? chip + 6 : 18;
}

double NotesCardMetrics::listExtent(double scale)
{
    return line(scale, 15, 1.25) + 24 + 4 + 2 * line(scale, 13, 1.35) + 6 + chipHeight(scale) + 2;
}

double NotesCardMetrics::gridExtent(double scale)
{
    return 2 * line(scale, 15, 1.25) + 24 + 6 + 4 * line(scale, 13, 1.35) + 8 + chipHeight(scale) + 2;
}
