/*
 * Traces a window handle back to a program: the owning process id comes first, then the image path
 * of that process, then a string from the version resource of the file at that path.
 * identifyWindow runs these steps in that order and converts the results to UTF-8. A step that
 * fails yields an empty string instead of an error, so an identity can come back with just its pid
 * and window filled in.
 */
#include "win32_identity.h"

#include "win32_text.h"

#include <cstdio>
#include <vector>

namespace win32Identity {

namespace {

struct FrameSearch
{
    DWORD frameHost = 0;
    DWORD found = 0;
};

BOOL CALLBACK findForeignChild(HWND child, LPARAM data)
{
    // The search state travels through the LPARAM. Returning FALSE stops the enumeration at the
    // first child whose process differs from the frame host's.
    auto *search = reinterpret_cast<FrameSearch *>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(child, &pid);
    if (pid != search->frameHost) {
        search->found = pid;
        return FALSE;
    }
    return TRUE;
}

} // namespace

DWORD owningProcessId(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The frame host owns the outer window of universal apps, while the app's content sits in a
    // child window of another process. An unreadable path compares unequal, so the pid is returned
    // as it is.
    if (win32Text::asciiLower(win32Text::fileNamePart(processImagePath(pid))) != L"applicationframehost.exe")
        return pid;
    FrameSearch search{pid, 0};
    EnumChildWindows(window, findForeignChild, reinterpret_cast<LPARAM>(&search));
    return search.found != 0 ? search.found : pid;
}

std::wstring processImagePath(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return {};
    wchar_t buffer[520] = {};
    DWORD size = 520;
    std::wstring path;
    // On input size is the buffer's capacity in characters, on success the length without the
    // terminator.
    if (QueryFullProcessImageNameW(process, 0, buffer, &size))
        path.assign(buffer, size);
    CloseHandle(process);
    return path;
}

std::wstring versionInfoString(const std::wstring &path, const wchar_t *name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> data(size, 0);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return {};
    void *translation = nullptr;
    UINT length = 0;
    // One translation entry is two WORDs, language and code page, hence at least 4 bytes.
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translation, &length) || length < 4)
        return {};
    const auto *words = static_cast<const WORD *>(translation);
    wchar_t block[128] = {};
    // The first translation is used: words 0x0409 and 0x04b0 with OriginalFilename give
    // \StringFileInfo\040904b0\OriginalFilename.
    std::swprintf(block, 128, L"\\StringFileInfo\\%04x%04x\\%ls", words[0], words[1], name);
    void *value = nullptr;
    if (!VerQueryValueW(data.data(), block, &value, &length) || length == 0)
        return {};
    // The value points into data, so it is copied out before the vector goes.
    return std::wstring(static_cast<const wchar_t *>(value));
}

WindowIdentity identifyWindow(HWND window)
{
    const DWORD pid = owningProcessId(window);
    const std::wstring path = processImagePath(pid);
    WindowIdentity identity;
    identity.exe = win32Text::toUtf8(win32Text::asciiLower(win32Text::fileNamePart(path)));
    identity.original = win32Text::toUtf8(win32Text::asciiLower(versionInfoString(path, L"OriginalFilename")));
    identity.path = win32Text::toUtf8(path);
    identity.pid = static_cast<std::int64_t>(pid);
    identity.window = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
    return identity;
}

} // namespace win32Identity
