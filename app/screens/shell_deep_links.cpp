/*
 * Looks a route name up in a small fixed table and gives the tab, with its sub-view where one
 * applies. Several names may share a target, such as the three that lead to {2, 0}.
 */
#include "screens/shell_deep_links.h"

#include <array>
#include <utility>

std::optional<ShellTarget> shellTargetForDeepLink(const QString &route)
{
    // Tab numbers as MainShell counts them: 0 Home, 2 Vorez (0 games, 1 progress), 3 Notes.
    static const std::array<std::pair<QStringView, ShellTarget>, 8> targets{{
        {u"view_session", {0, std::nullopt}},
        {u"quick_start_25", {0, std::nullopt}},
        {u"vorez_games", {2, 0}},
        {u"ai_tutor", {2, 0}},
        {u"brain_training", {2, 0}},
        {u"progress", {2, 1}},
        {u"analytics", {2, 1}},
        {u"notes", {3, std::nullopt}},
    }};
    for (const auto &[name, target] : targets) {
        if (route == name)
            return target;
    }
    // An empty optional keeps an unknown route apart from tab 0, a real target.
    return std::nullopt;
}
