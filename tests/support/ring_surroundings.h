#pragma once

#include <QList>
#include <QRgb>

class QWidget;

// The distinct colours that `root`'s rendered picture shows inside `ring`'s square but outside the
// circle its stroke can reach, so a test can check that the ring lies on its card's own colour.
QList<QRgb> coloursAroundRing(QWidget &root, const QWidget &ring, double strokeReach);
