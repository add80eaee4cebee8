#pragma once

class QPainter;
class QRect;

// The card both session cards (the reflection prompt, the thought capture) are drawn on: the
// surface with a hairline border and corners of 16.
void paintSessionCard(QPainter &painter, const QRect &rect);
