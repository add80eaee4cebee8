#pragma once

#include <array>
#include <QString>

// The four trained abilities; this order is the order of domain maps and of weakest-domain ties.
enum class CognitiveDomain { vorez, memory, speed, logic };

const std::array<CognitiveDomain, 4> &allCognitiveDomains();
QString label(CognitiveDomain domain);
