#include "data/domain_palette.h"

#include <array>

const DomainLook &DomainPalette::of(CognitiveDomain domain)
{
    // In the order of CognitiveDomain.
    static constexpr std::array<DomainLook, 4> looks{{
        {0xFFA855F7, 0xFF7C3AED, 0xFFC084FC, 0xFF7C3AED, 0xe3b4}, // vorez: center_focus_strong
        {0xFF06B6D4, 0xFF0891B2, 0xFF22D3EE, 0xFF0E7490, 0xe322}, // memory: memory
        {0xFFEF4444, 0xFFDC2626, 0xFFF87171, 0xFFB91C1C, 0xe9e4}, // speed: speed
        {0xFFF59E0B, 0xFFD97706, 0xFFFBBF24, 0xFFB45309, 0xe87b}, // logic: extension
    }};
    return looks.at(std::size_t(domain));
}
