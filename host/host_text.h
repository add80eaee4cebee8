#pragma once

#include <QString>
#include <string>

// The host's text rules, shared by every back end.
namespace hostText {

// Only the ASCII letters A to Z change; accented and other letters stay as they are.
QString asciiLower(const QString &text);
std::string asciiLower(std::string text);
// The text after the last slash or backslash (and after a drive designator such as C:).
QString fileNamePart(const QString &path);
// The file name without its extension; "." and ".." and a leading full stop start none.
QString stem(const QString &path);
// At most that many UTF-16 units, never splitting a surrogate pair.
QString truncated(const QString &text, qsizetype units);
// UTF-8 for the platform interface; text that is not valid UTF-8 becomes empty.
QString fromUtf8(const std::string &text);
std::string toUtf8(const QString &text);

} // namespace hostText
