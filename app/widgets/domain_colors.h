#pragma once

#include "models/cognitive_domain.h"

#include <QColor>

// A domain's colours in the current theme (AppColors): the domain colour of dots, bars and
// lines, and the shade for text on a surface tinted with it.
QColor domainColor(CognitiveDomain domain);
QColor domainTextColor(CognitiveDomain domain);
