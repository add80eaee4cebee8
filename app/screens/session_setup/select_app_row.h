#pragma once

#include "models/app_info.h"

#include <QAbstractButton>

// One app of the app selection: its icon in a rounded tile, its name over its package name and a
// check box; a blocked app's row has an accent border. A tap emits clicked; the screen toggles
// the app and sets the row's check from the state object.
class SelectAppRow final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SelectAppRow(const AppInfo &app, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    // The check follows the state object, set by the screen, never the tap itself.
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_package;
};
