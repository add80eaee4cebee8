#pragma once

#include <algorithm>

// Where the desktop note editor's text, top bar and checklist rows start and end in a pane
// `paneWidth` wide. Lines keep a readable length on a wide pane: the right margin is the larger of
// 36 and the pane's width less 756. A pane as narrow as the smallest window leaves it starts the
// text nearer its edge, so a word and a folder's name still fit a line.
namespace DeskNoteMargins {

constexpr int narrowPane = 320;

inline bool narrow(int paneWidth)
{
    return paneWidth < narrowPane;
}

inline int left(int paneWidth)
{
    return narrow(paneWidth) ? 16 : 36;
}

inline int right(int paneWidth)
{
    return std::max(36, paneWidth - 756);
}

} // namespace DeskNoteMargins
