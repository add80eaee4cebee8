#pragma once

#include "platform/window_identity.h"

#include <string>
#include <windows.h>

// Who stands behind a window: its process (universal apps through their frame host), the
// image path and one string of the image's version resource.
namespace win32Identity {

DWORD owningProcessId(HWND window);
std::wstring processImagePath(DWORD pid);
std::wstring versionInfoString(const std::wstring &path, const wchar_t *name);
WindowIdentity identifyWindow(HWND window);

} // namespace win32Identity
