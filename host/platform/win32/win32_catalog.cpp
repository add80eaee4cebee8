/*
 * Collects catalogue candidates from two sources: the shortcuts in the Start menu folders, and the
 * programs that own a visible top-level window. Shortcuts are read through COM, so the calling
 * thread must have COM initialised, or each of them is skipped. Duplicates are kept: a program
 * with two shortcuts or two windows yields two entries. A shortcut or window that cannot be
 * resolved is passed over without ending the scan.
 */
#include "win32_identity.h"
#include "win32_platform.h"
#include "win32_text.h"

#include <filesystem>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

// The target of a shortcut and its arguments, as stored (environment references unexpanded).
bool readShortcut(const std::wstring &file, std::wstring &target, std::wstring &arguments)
{
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(
            CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void **>(&link))))
        return false;
    IPersistFile *persist = nullptr;
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persist)));
    if (ok)
        ok = SUCCEEDED(persist->Load(file.c_str(), STGM_READ));
    if (ok) {
        wchar_t path[260] = {};
        wchar_t args[1024] = {};
        // The results are not tested: a shortcut without a file target leaves the zeroed buffer
        // empty, and the caller then drops it for lacking ".exe".
        link->GetPath(path, 260, nullptr, SLGP_RAWPATH);
        link->GetArguments(args, 1024);
        target = path;
        arguments = args;
    }
    if (persist)
        persist->Release();
    link->Release();
    return ok;
}

// A launcher ("update.exe --processStart App.exe") stands for the program it starts.
bool applyLauncherRule(std::wstring &exe, std::wstring &path, const std::wstring &arguments)
{
    // Written in lower case because the caller passes the executable and the arguments
    // lower-cased.
    const std::wstring switchText = L"--processstart";
    if (exe != L"update.exe" || arguments.size() < switchText.size())
        return true;
    const size_t at = arguments.find(switchText);
    if (at == std::wstring::npos)
        return true;
    std::wstring rest;
    for (wchar_t c : arguments.substr(at + switchText.size())) {
        if (c != L'"')
            rest.push_back(c);
    }
    const size_t start = rest.find_first_not_of(L' ');
    // The switch names no program, so false tells the caller to drop the shortcut.
    if (start == std::wstring::npos)
        return false;
    // For ` "app.exe" --x` after the switch, removing the quotes leaves ` app.exe --x`; start is
    // 1, the next space is at 8, and the 7 characters between are "app.exe". Without a later space
    // the length is oversized and substr stops at the end.
    exe = rest.substr(start, rest.find(L' ', start) - start);
    // The target was the launcher's own path, which would be wrong for the program it starts.
    path.clear();
    return true;
}

void scanStartMenuFolder(const std::wstring &root, std::vector<CatalogEntry> &entries)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(root, error);
    // With an error code nothing is thrown by the walk: a missing root or a failing step ends the
    // loop and keeps the entries found so far.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::wstring file = it->path().wstring();
        if (win32Text::asciiLower(it->path().extension().wstring()) != L".lnk")
            continue;
        std::wstring target;
        std::wstring arguments;
        if (!readShortcut(file, target, arguments))
            continue;
        std::wstring exe = win32Text::asciiLower(win32Text::fileNamePart(target));
        std::wstring path = target;
        if (!applyLauncherRule(exe, path, win32Text::asciiLower(arguments)))
            continue;
        // Five characters is the least that leaves a name before ".exe", as in "a.exe".
        if (exe.size() < 5 || !win32Text::endsWith(exe, L".exe"))
            continue;
        entries.push_back({win32Text::toUtf8(exe), win32Text::toUtf8(it->path().stem().wstring()),
            win32Text::toUtf8(path), win32Text::toUtf8(file), {}});
    }
}

BOOL CALLBACK addWindowProgram(HWND window, LPARAM data)
{
    auto *entries = reinterpret_cast<std::vector<CatalogEntry> *>(data);
    // Keeps titled, visible windows without an owner, which leaves out dialogs owned by another
    // window and tool windows. TRUE is returned even for a skipped window, because FALSE would
    // stop the enumeration.
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) || GetWindowTextLengthW(window) == 0
        || (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
        return TRUE;
    const std::wstring path = win32Identity::processImagePath(win32Identity::owningProcessId(window));
    if (path.empty())
        return TRUE;
    std::wstring name = win32Identity::versionInfoString(path, L"FileDescription");
    if (name.empty())
        name = win32Text::stem(path);
    entries->push_back({win32Text::toUtf8(win32Text::asciiLower(win32Text::fileNamePart(path))),
        win32Text::toUtf8(name), win32Text::toUtf8(path), win32Text::toUtf8(path), {}});
    return TRUE;
}

} // namespace

std::vector<CatalogEntry> Win32Platform::installedPrograms()
{
    std::vector<CatalogEntry> entries;
    for (const KNOWNFOLDERID &folder : {FOLDERID_Programs, FOLDERID_CommonPrograms}) {
        PWSTR path = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(folder, 0, nullptr, &path)))
            scanStartMenuFolder(path, entries);
        // The buffer is to be freed whether or not the call succeeded; freeing null does nothing.
        CoTaskMemFree(path);
    }
    return entries;
}

std::vector<CatalogEntry> Win32Platform::windowPrograms()
{
    std::vector<CatalogEntry> entries;
    // EnumWindows returns only after the last callback, so passing the address of a local vector
    // is valid.
    EnumWindows(addWindowProgram, reinterpret_cast<LPARAM>(&entries));
    return entries;
}
