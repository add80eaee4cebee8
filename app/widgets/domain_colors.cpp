/*
 * Looks up a domain's palette entry on each call and lets AppColors::pick choose between its dark
 * and light shades, passed in that order.
 */
#include "widgets/domain_colors.h"

#include "data/domain_palette.h"
#include "ui/app_colors.h"

QColor domainColor(CognitiveDomain domain)
{
    const DomainLook &look = DomainPalette::of(domain);
    return AppColors::pick(look.dark, look.light);
}

QColor domainTextColor(CognitiveDomain domain)
{
    const DomainLook &look = DomainPalette::of(domain);
    return AppColors::pick(look.textDark, look.textLight);
}
