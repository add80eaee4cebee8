#pragma once

#include <QString>

// Starts a program the catalogue listed, never through a shell: an absolute path of an
// existing executable (without arguments), or an absolute .desktop file inside an XDG
// applications folder (its Exec split by the entry rules; Terminal=true refused).
class AppLauncher final
{
public:
    static bool launch(const QString &path);
};
