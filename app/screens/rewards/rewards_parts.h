#pragma once

#include "widgets/dialog_surface.h"

#include <QWidget>

// A short dialog with a title, a text and one or two buttons; closes with true on its action.
class RewardsDialog final : public DialogSurface
{
    Q_OBJECT

public:
    RewardsDialog(const QString &title, const QString &text, const QString &action, const QString &actionKey,
        bool withCancel, QWidget *parent = nullptr);
};
