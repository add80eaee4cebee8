#pragma once

#include <QString>

// The icon-font symbol a picture name stands for; a name without one shows a question mark.
char16_t recallPictureGlyph(const QString &name);
