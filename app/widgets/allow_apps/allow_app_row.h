#pragma once

#include "models/app_info.h"

#include <QAbstractButton>

// One app of the allow-apps sheet: its icon, its name, "Common distraction" under it for a
// distracting app, and a check box for the selection.
class AllowAppRow final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AllowAppRow(const AppInfo &app, QWidget *parent = nullptr);

    bool distracting() const { return m_distracting; }
    QSize sizeHint() const override;

protected:
    // The check follows the sheet's selection.
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_distracting;
};
