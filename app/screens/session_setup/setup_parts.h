#pragma once

#include <functional>
#include <QString>

class QLabel;
class QWidget;

// Pieces the pages of the phone form's session setup share.

// The app bar: a back arrow that closes the page, the title and an optional action at the end.
QWidget *setupAppBar(const QString &title, QWidget *action = nullptr);
// Gives the page the theme's page background.
void paintSetupBackground(QWidget *page);
// A plain-text label in a theme colour.
QLabel *setupLabel(const QString &text, double size, int weight, std::function<QColor()> color, bool wrap = false);
