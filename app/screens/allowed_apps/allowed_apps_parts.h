#pragma once

#include <QList>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// Pieces of the allowed apps screen.

// A titled group: its title in small spaced capitals above a rounded card whose rows the caller
// adds to rows, with a divider between neighbours indented 64 from the left.
QWidget *allowedSection(const QString &key, QLabel **title, QVBoxLayout **rows);
// Puts the rows in the card, dividers between them; the card's old rows go.
void fillAllowedSection(QVBoxLayout *rows, const QList<QWidget *> &made);
// One line of the allowed apps screen: a leading view, a bold name over an optional line, and a
// trailing view.
QWidget *allowedRow(const QString &key, QWidget *leading, const QString &name, const QString &line, QWidget *trailing);
