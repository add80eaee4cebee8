#pragma once

#include <string>

// The host's text rules on Windows: UTF-16 inside, UTF-8 across the platform interface.
namespace win32Text {

// At most 32,767 units are converted; text that cannot be converted becomes empty.
std::string toUtf8(const std::wstring &text);
std::wstring toUtf16(const std::string &text);
// Only the ASCII letters A to Z change.
std::wstring asciiLower(std::wstring text);
// The text after the last backslash or slash, or after a drive designator.
std::wstring fileNamePart(const std::wstring &path);
std::wstring stem(const std::wstring &path);
bool endsWith(const std::wstring &text, const std::wstring &suffix);

} // namespace win32Text
