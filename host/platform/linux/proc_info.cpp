/*
 * Looks up a process by its id under /proc and gives an empty text instead of an error.
 */
#include "proc_info.h"

#include "host_text.h"

#include <fstream>
#include <limits.h>
#include <unistd.h>

namespace procInfo {

std::string executablePath(pid_t pid)
{
    if (pid <= 0)
        return {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
    // incomplete and is dropped.
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<size_t>(length));
    return path;
}

std::string commandName(pid_t pid)
{
    if (pid <= 0)
        return {};
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return hostText::asciiLower(name);
}

} // namespace procInfo
