/*
 * Converts between UTF-16 and UTF-8 and takes paths apart as plain text, without touching the file
 * system. Both conversions work in two passes, one to measure and one to fill, and reject
 * malformed input as a whole instead of putting in replacement characters. The path helpers build
 * on fileNamePart, which stem calls first.
 */
#include "win32_text.h"

#include <algorithm>
#include <windows.h>

namespace win32Text {

std::string toUtf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int units = static_cast<int>(std::min<size_t>(text.size(), 32767));
    // An explicit length is passed, so the count has no terminator and matches the string's size.
    const int bytes
        = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::wstring toUtf16(const std::string &text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring utf16(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, utf16.data(), units);
    return utf16;
}

std::wstring asciiLower(std::wstring text)
{
    for (wchar_t &c : text) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + (L'a' - L'A'));
    }
    return text;
}

std::wstring fileNamePart(const std::wstring &path)
{
    const size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos)
        return path.substr(separator + 1);
    // A drive without a separator is cut too: C:app.exe gives app.exe.
    if (path.size() >= 2 && path[1] == L':')
        return path.substr(2);
    return path;
}

std::wstring stem(const std::wstring &path)
{
    const std::wstring name = fileNamePart(path);
    if (name == L"." || name == L"..")
        return name;
    const size_t dot = name.find_last_of(L'.');
    // The last dot counts, and a leading one starts no extension: a.b.exe gives a.b, while .exe
    // stays whole.
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

bool endsWith(const std::wstring &text, const std::wstring &suffix)
{
    // The size test must come first, or the unsigned subtraction would wrap for a short text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace win32Text
