#pragma once

// Where the kernel offers Landlock, the PDF worker's file system once its document could have taken
// it over: read-only, and only what the libraries read while they open, render and search. A path
// that does not exist is left out. The whole of /proc is readable, since the worker reads its own
// memory use there by a name a rule could not hold for good (its folder in /proc is made anew when
// looked up again); another process's memory, environment and descriptors stay out of reach all
// the same, as Landlock refuses the ptrace access they ask for to a process outside its domain.

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif

namespace PdfWorkerLandlock {

// The libraries' data and the fonts PDFium looks for (it lists /usr/share/fonts and
// /usr/local/share/fonts itself, without fontconfig), the process's own files, and the count of
// processors the C library reads.
inline constexpr const char *readablePaths[] = {"/usr", "/proc", "/sys/devices/system/cpu/online"};

// False where the kernel has no Landlock, or refused the rules.
inline bool confineFiles()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    // Every right the kernel knows of is handled, so none is left open by being unnamed.
    __u64 handled = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
    if (abi >= 2)
        handled |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        handled |= LANDLOCK_ACCESS_FS_TRUNCATE;
    if (abi >= 5)
        handled |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    const landlock_ruleset_attr attributes{handled};
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0)
        return false;
    for (const char *path : readablePaths) {
        const int fd = ::open(path, O_PATH | O_CLOEXEC);
        struct stat status
        {
        };
        if (fd < 0)
            continue;
        if (::fstat(fd, &status) == 0) {
            const landlock_path_beneath_attr rule{S_ISDIR(status.st_mode)
                    ? LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR
                    : LANDLOCK_ACCESS_FS_READ_FILE,
                fd};
            ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        }
        ::close(fd);
    }
    const bool confined = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return confined;
}

} // namespace PdfWorkerLandlock
