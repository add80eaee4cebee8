#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program behind a window, as the host reports it. Texts are UTF-8.
struct WindowIdentity
{
    std::string exe; // file name of the executable, lower-cased (ASCII letters only)
    std::string original; // the name the program declares for itself, lower-cased
    std::string path; // full path of the executable
    std::int64_t pid = 0;
    std::uint64_t window = 0;
    // Further lower-cased names of the program (window class, menu entry id); never in exe or original.
    std::vector<std::string> aliases;
};
