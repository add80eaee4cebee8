/*
 * Pins the name, icon and colours of each domain in dark and light mode. The colour functions take
 * no mode argument but follow the one last set through AppColors::setDark(), which is shared
 * state, so each group of checks sets the mode first.
 */
#include "data/domain_palette.h"
#include "ui/app_colors.h"
#include "widgets/domain_colors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DomainPalette, OneLookPerDomain)
{
    struct Case
    {
        CognitiveDomain domain;
        QString name;
        // Fill and text colours are listed apart because they can differ within a mode. The values
        // are 0xAARRGGBB, all fully opaque.
        QRgb dark, light, textDark, textLight;
        char16_t icon;
    };
    const Case cases[] = {
        {CognitiveDomain::vorez, u"Vorez"_s, 0xFFA855F7, 0xFF7C3AED, 0xFFC084FC, 0xFF7C3AED, 0xe3b4},
        {CognitiveDomain::memory, u"Memory"_s, 0xFF06B6D4, 0xFF0891B2, 0xFF22D3EE, 0xFF0E7490, 0xe322},
        {CognitiveDomain::speed, u"Speed"_s, 0xFFEF4444, 0xFFDC2626, 0xFFF87171, 0xFFB91C1C, 0xe9e4},
        {CognitiveDomain::logic, u"Logic"_s, 0xFFF59E0B, 0xFFD97706, 0xFFFBBF24, 0xFFB45309, 0xe87b},
    };
    for (const Case &c : cases) {
        const std::string what = c.name.toStdString();
        EXPECT_EQ(label(c.domain), c.name);
        EXPECT_EQ(DomainPalette::of(c.domain).icon, c.icon) << what;
        AppColors::setDark(true);
        EXPECT_EQ(domainColor(c.domain).rgba(), c.dark) << what;
        EXPECT_EQ(domainTextColor(c.domain).rgba(), c.textDark) << what;
        AppColors::setDark(false);
        EXPECT_EQ(domainColor(c.domain).rgba(), c.light) << what;
        EXPECT_EQ(domainTextColor(c.domain).rgba(), c.textLight) << what;
    }
    // Restores dark mode so that tests running later in the same process do not inherit the light
    // mode left by the loop.
    AppColors::setDark(true);
}

} // namespace
