#pragma once

#include <ostream>
#include <QString>

// Without it GoogleTest prints a QString as a list of two-byte objects.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
