#pragma once

#include <string>
#include <sys/types.h>

// What /proc tells about a process; empty texts when it has ended or cannot be read.
namespace procInfo {

// The running image, /proc/<pid>/exe (never a script's name).
std::string executablePath(pid_t pid);
// The kernel's name of the process, /proc/<pid>/comm, lower-cased: the same text the process
// scan of the blocking engine uses.
std::string commandName(pid_t pid);

} // namespace procInfo
