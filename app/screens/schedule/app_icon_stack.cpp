/*
 * Shows the leading apps of a list as child icons over squares that the widget paints itself.
 * setApps rebuilds the icons and fixes the widget's size, and paintEvent draws one square per
 * remembered package, so both use the same step.
 */
#include "screens/schedule/app_icon_stack.h"

#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"

#include <QPainter>

AppIconStack::AppIconStack(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("app_icon_stack"));
}

void AppIconStack::setApps(const QList<AppInfo> &apps)
{
    QStringList packages;
    for (qsizetype i = 0; i < std::min<qsizetype>(apps.size(), shown); ++i)
        packages.append(apps.at(i).packageName);
    // A repeated call with the same leading packages in the same order keeps the icons it has.
    if (packages == m_packages)
        return;
    m_packages = packages;
    qDeleteAll(m_icons);
    m_icons.clear();
    for (qsizetype i = 0; i < packages.size(); ++i) {
        const AppInfo &app = apps.at(i);
        auto *icon = new AppIcon({.package = app.packageName,
                                     .emoji = app.iconEmoji,
                                     .fallbackIcon = appCategoryIcon(app.category),
                                     .size = 21,
                                     .radius = 6},
            this);
        icon->move(int(i) * step + (square - 21) / 2, (square - 21) / 2);
        // A child added to a parent that is already visible stays hidden until shown.
        icon->show();
        m_icons.append(icon);
    }
    // Three apps take 2 * 15 + 24 = 54; none take no width.
    setFixedSize(packages.isEmpty() ? 0 : int(packages.size() - 1) * step + square, square);
    update();
}

void AppIconStack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Desk::surface());
    for (qsizetype i = 0; i < m_packages.size(); ++i)
        painter.drawRoundedRect(QRectF(i * step, 0, square, square), 8, 8);
}
