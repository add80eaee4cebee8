#pragma once

#include "models/cognitive_domain.h"

#include <QtGlobal>

// How one brain-training domain looks, as 32-bit ARGB colours for the dark and the light theme:
// its colour, and the shade that writes text on a surface tinted with it. The domain's name is
// `label(domain)`.
struct DomainLook
{
    quint32 dark = 0;
    quint32 light = 0;
    quint32 textDark = 0;
    quint32 textLight = 0;
    char16_t icon = 0; // Material Icons code point
};

class DomainPalette final
{
public:
    DomainPalette() = delete;

    static const DomainLook &of(CognitiveDomain domain);
};
