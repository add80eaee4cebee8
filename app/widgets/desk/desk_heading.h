#pragma once

#include <QString>

class DeskTextLabel;
class QWidget;

// A section heading: weight 700 in the text colour.
DeskTextLabel *makeDeskHeading(const QString &text, double size, QWidget *parent = nullptr);
