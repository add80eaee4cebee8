#pragma once

#include <QString>

class QColor;
class QLabel;
class QWidget;

// The top bar of an adaptive test: a back arrow that closes the game (absent when the game is
// embedded; key "<prefix>_back"), the title in the game's colour and the status line below it.
QWidget *adaptiveTopBar(QWidget *game, const QString &keyPrefix, bool embedded, const QString &title,
    const QColor &titleColor, QLabel *status);
