#pragma once

#include "widgets/dialog_surface.h"

#include <QWidget>

// The blue bar of the level row.
class RewardsLevelBar final : public QWidget
{
    Q_OBJECT

public:
    explicit RewardsLevelBar(QWidget *parent = nullptr);

    void setShare(double share);
    double share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_share = 0;
};

// A short dialog with a title, a text and one or two buttons; closes with true on its action.
class RewardsDialog final : public DialogSurface
{
    Q_OBJECT

public:
    RewardsDialog(const QString &title, const QString &text, const QString &action, const QString &actionKey,
        bool withCancel, QWidget *parent = nullptr);
};
