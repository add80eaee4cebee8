#include "models/display_name.h"

QString defaultDisplayName()
{
    return QStringLiteral("Vorez Champion");
}
