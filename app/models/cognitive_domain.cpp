/*
 * Lists the domains in declaration order and gives each a fixed English label. The switch has no
 * default, so a value outside the enumeration leaves it and yields an empty string.
 */
#include "models/cognitive_domain.h"

using namespace Qt::StringLiterals;

const std::array<CognitiveDomain, 4> &allCognitiveDomains()
{
    static constexpr std::array<CognitiveDomain, 4> domains{
        CognitiveDomain::vorez, CognitiveDomain::memory, CognitiveDomain::speed, CognitiveDomain::logic};
    return domains;
}

QString label(CognitiveDomain domain)
{
    switch (domain) {
    case CognitiveDomain::vorez:
        return u"Vorez"_s;
    case CognitiveDomain::memory:
        return u"Memory"_s;
    case CognitiveDomain::speed:
        return u"Speed"_s;
    case CognitiveDomain::logic:
        return u"Logic"_s;
    }
    return {};
}
