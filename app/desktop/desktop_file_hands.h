#pragma once

struct DesktopFileHands;

// The desktop's own ways with files, for the phone form's stand-in of the phone's file services: a
// file dialog in the program's window, the desktop's program for a file, and the clipboard.
namespace DesktopFileHandsKit {

DesktopFileHands make();

} // namespace DesktopFileHandsKit
