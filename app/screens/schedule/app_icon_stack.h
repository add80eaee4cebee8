#pragma once

#include "models/app_info.h"

#include <QList>
#include <QWidget>

// The first three apps of a list as overlapping icons, each on a square of the card colour.
class AppIconStack final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shown = 3;
    static constexpr int step = 15;
    static constexpr int square = 24;

    explicit AppIconStack(QWidget *parent = nullptr);

    void setApps(const QList<AppInfo> &apps);
    QStringList packages() const { return m_packages; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_packages;
    QList<QWidget *> m_icons;
};
