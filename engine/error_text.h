#pragma once

#include <exception>
#include <QString>

// What a caught failure says, for the debug log: the exception's text, or "unknown error" for
// anything that is not a std::exception.
QString errorText(const std::exception_ptr &error);
