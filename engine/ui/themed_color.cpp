/*
 * Keeps a palette role in step with the theme through a child object that reapplies a colour
 * function on each change signal. The child's object name carries the role's number, by which a
 * later follow or fix finds and deletes it, so followers of different roles on one widget stay
 * independent.
 */
#include "themed_color.h"

#include "app_colors.h"

#include <QWidget>

namespace {

QString followerKey(QPalette::ColorRole role)
{
    return QStringLiteral("themed_color_%1").arg(int(role));
}

void setRole(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    // Starts from the widget's current palette, so its other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// Lives as a child of its widget, so it ends with it.
class ThemedRole final : public QObject
{
public:
    ThemedRole(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> color)
        : QObject(widget)
        , m_widget(widget)
        , m_role(role)
        , m_color(std::move(color))
    {
        setObjectName(followerKey(role));
        apply();
        connect(&AppColors::instance(), &AppColors::changed, this, &ThemedRole::apply);
    }

private:
    void apply() { setRole(m_widget, m_role, m_color()); }

    QWidget *m_widget;
    QPalette::ColorRole m_role;
    std::function<QColor()> m_color;
};

void stopFollowing(QWidget *widget, QPalette::ColorRole role)
{
    // Deleting null does nothing, so a role without a follower needs no check.
    delete widget->findChild<ThemedRole *>(followerKey(role), Qt::FindDirectChildrenOnly);
}

} // namespace

void ThemedColor::follow(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> color)
{
    stopFollowing(widget, role);
    new ThemedRole(widget, role, std::move(color));
}

void ThemedColor::fix(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    stopFollowing(widget, role);
    setRole(widget, role, color);
}
