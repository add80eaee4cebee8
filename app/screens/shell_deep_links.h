#pragma once

#include <optional>
#include <QString>

// Where a deep-link route leads in the shell: a tab and, for the Vorez page, its sub-view.
struct ShellTarget
{
    int tab = 0;
    std::optional<int> vorezSubTab;

    bool operator==(const ShellTarget &) const = default;
};

// The tab a route names; routes match exactly, case included. None for any other route.
std::optional<ShellTarget> shellTargetForDeepLink(const QString &route);
