#pragma once

#include "platform/desktop_os.h"

#include <QString>
#include <QStringList>

// One row of the known desktop programs: the ids under which each system reports it, and the
// web sites that belong to it.
struct KnownProgram
{
    QString name;
    QString category;
    QString glyph;
    QStringList windowsIds; // lower-case executable file names
    QStringList macIds; // lower-case bundle identifiers
    QStringList linuxIds; // lower-case program and application ids
    QStringList sites; // companion host names

    const QStringList &idsFor(DesktopOs os) const
    {
        switch (os) {
        case DesktopOs::windows:
            return windowsIds;
        case DesktopOs::macos:
            return macIds;
        case DesktopOs::linux:
            break;
        }
        return linuxIds;
    }
};
