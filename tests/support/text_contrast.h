#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <string>

class QImage;
class QWidget;

// A text measured in a picture: the colour of its strokes against the colour behind it.
struct FaintText
{
    QString where; // the widget's class and key
    QString text;
    QRgb stroke = 0;
    QRgb behind = 0;
    double ratio = 1;
};

// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
double contrastRatio(QRgb a, QRgb b);

// The texts shown in `root`'s rendered picture whose strokes stand out from what lies behind them
// by less than 3:1. A text is measured in the pixels of its box: the commonest colour there is
// what lies behind, the colour furthest from it the strokes. Measured are labels, buttons, line
// edits and text views with a text, and painted widgets that name their text in a "text"
// property. Left out: hidden, covered (a sheet's scrim lies over the page), disabled and dimmed
// widgets (faint on purpose, as a step not reached yet under an opacity effect), empty fields
// (their placeholder is a hint), and texts without a letter or digit (icons of the icon font,
// emoji, arrows).
QList<FaintText> faintTexts(QWidget &root);
// The same, measured in a picture of `root` already taken.
QList<FaintText> faintTexts(QWidget &root, const QImage &picture);
// Every text faintTexts measures in the picture, faint or not.
QList<FaintText> measuredTexts(QWidget &root, const QImage &picture);
bool isFaint(const FaintText &text);

// What a failure says of a faint text in the picture `name`.
std::string faintTextMessage(const QString &name, const FaintText &text);

// Fails the running test for each faint text of `root`, naming the picture `name`.
void expectReadableTexts(QWidget &root, const QString &name);
void expectReadableTexts(QWidget &root, const QImage &picture, const QString &name);
