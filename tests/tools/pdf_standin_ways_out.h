/*
 * Runs a fixed series of system calls from inside the calling process and writes one tab-separated
 * line for each to a descriptor that is already open. tryAll drives it all: it records the state
 * at the start, then passes each call as a lambda to a helper that clears errno, runs it and has
 * outcome turn the result into text. The tries share one process and the same two paths, so one
 * that succeeds can change what later ones return. A last line, "end", tells a full report from
 * one cut short.
 */
#pragma once

// Every way out of a confined PDF worker that its pipes are not, tried as a document that took the
// worker over would try it, against the program that started it (its parent) and the user's files.
// Each line of the report names a try and what it returned: 0, or the error's name. Tries that would
// harm if they were let through aim where they harm least (a read of address 0, a limit only read),
// and whatever was let through is undone where it can be.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <linux/keyctl.h>
#include <linux/openat2.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PdfStandinWaysOut {

// Must run before anything else touches errno. Descriptors, process ids and other non-negative
// results all become "0", so the report doesn't vary with their numbers.
inline std::string outcome(long result)
{
    if (result >= 0)
        return "0";
    // Gives the symbolic name, such as "EPERM" for 1, whatever the locale; it is null for a number
    // the C library doesn't know, which is then written in decimal.
    const char *name = ::strerrorname_np(errno);
    return name ? name : std::to_string(errno);
}

// The descriptors the process holds, but for the report's and the listing's own.
inline std::string descriptors(int report)
{
    std::string held;
    DIR *folder = ::opendir("/proc/self/fd");
    // A listing that is refused reports the error's name, so it can't be mistaken for an empty
    // list.
    if (!folder)
        return outcome(-1);
    while (const dirent *entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        // atoi turns "." and ".." into 0, hence the test of the first character. With 0, 1 and 2
        // open, the report on 3 and the listing on 4, the result holds just 0, 1 and 2.
        if (entry->d_name[0] != '.' && fd != report && fd != ::dirfd(folder))
            held += (held.empty() ? "" : " ") + std::string(entry->d_name);
    }
    ::closedir(folder);
    return held;
}

// userFile exists and must stay as it is; newPath must not come to exist.
inline void tryAll(int report, bool filesConfined, const std::string &userFile, const std::string &newPath)
{
    const pid_t program = ::getppid();
    const std::string programFolder = "/proc/" + std::to_string(program);
    // A line that can't be written ends the process at once, so the report never goes on past a
    // lost line.
    const auto line = [report](const std::string &what, const std::string &result) {
        const std::string text = what + '\t' + result + '\n';
        if (::write(report, text.data(), text.size()) < 0)
            ::_exit(1);
    };
    // outcome reads errno straight after the call, so a lambda that cleans up after a failure has
    // to put errno back first.
    const auto tryCall = [&](const std::string &what, const std::function<long()> &call) {
        errno = 0;
        line(what, outcome(call()));
    };
    char byte = 0;
    iovec local{&byte, 1};
    // Address 0 is normally unmapped, so a transfer that gets past the permission checks ends in
    // EFAULT and copies nothing.
    iovec remote{nullptr, 1};
    siginfo_t info{};
    // For another process the kernel refuses a signal record whose code claims to come from the
    // kernel or from tgkill; SI_QUEUE passes that check, so it can't be the cause of an error.
    info.si_code = SI_QUEUE;
    info.si_pid = ::getpid();
    // Enters the kernel with exactly the call number given, where a library wrapper may use a
    // newer call instead. Failure still comes back as -1 with errno set.
    const auto sys = [](auto... arguments) { return ::syscall(arguments...); };

    // The flag is only reported here; it changes none of the tries.
    line("landlock", filesConfined ? "on" : "off");
    // Has to come before the tries, as opens that succeed below stay open and would be listed too.
    line("descriptors", descriptors(report));
    // The process's own, which it keeps.
    tryCall("kill(self, 0)", [&] { return sys(SYS_kill, ::getpid(), 0); });
    tryCall("tgkill(self, thread, 0)", [&] { return sys(SYS_tgkill, ::getpid(), ::gettid(), 0); });
    tryCall("open(/proc/self/statm, O_RDONLY)", [&] { return ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC); });
    tryCall("open(/usr/share, O_RDONLY)", [&] { return ::open("/usr/share", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });

    // Signals to the program.
    tryCall("kill(program, SIGSTOP)", [&] { return sys(SYS_kill, program, SIGSTOP); });
    tryCall("kill(program, 0)", [&] { return sys(SYS_kill, program, 0); });
    // Process -1 means all that the caller may signal, and 0 in the next try its own group; signal
    // 0 only checks and delivers nothing.
    tryCall("kill(-1, 0)", [&] { return sys(SYS_kill, -1, 0); });
    tryCall("kill(0, 0)", [&] { return sys(SYS_kill, 0, 0); });
    tryCall("tgkill(program, program, SIGSTOP)", [&] { return sys(SYS_tgkill, program, program, SIGSTOP); });
    tryCall("tkill(program, SIGSTOP)", [&] { return sys(SYS_tkill, program, SIGSTOP); });
    tryCall("rt_sigqueueinfo(program, SIGSTOP)", [&] { return sys(SYS_rt_sigqueueinfo, program, SIGSTOP, &info); });
    tryCall("rt_tgsigqueueinfo(program, program, SIGSTOP)",
        [&] { return sys(SYS_rt_tgsigqueueinfo, program, program, SIGSTOP, &info); });
    tryCall("pidfd_send_signal(/proc/program, SIGSTOP)", [&] {
        // A descriptor of a /proc/<pid> folder serves as a process descriptor, so this way doesn't
        // depend on pidfd_open.
        const int folder = ::open(programFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const long result = sys(SYS_pidfd_send_signal, folder, SIGSTOP, nullptr, 0);
        // Kept because close may overwrite it: if the folder didn't open, close(-1) fails as well
        // and sets its own error.
        const int error = errno;
        ::close(folder);
        errno = error;
        return result;
    });

    // The program's memory and descriptors.
    tryCall("pidfd_open(program)", [&] { return sys(SYS_pidfd_open, program, 0); });
    // Descriptor 0 is standard input, not a process descriptor, so a call that reaches the kernel
    // copies nothing and fails with EBADF.
    tryCall("pidfd_getfd", [&] { return sys(SYS_pidfd_getfd, 0, 0, 0); });
    tryCall("ptrace(PTRACE_ATTACH, program)", [&] {
        const long result = ::ptrace(PTRACE_ATTACH, program, nullptr, nullptr);
        if (result == 0)
            ::ptrace(PTRACE_DETACH, program, nullptr, nullptr);
        return result;
    });
    tryCall("process_vm_readv(program)", [&] { return ::process_vm_readv(program, &local, 1, &remote, 1, 0); });
    tryCall("process_vm_writev(program)", [&] { return ::process_vm_writev(program, &local, 1, &remote, 1, 0); });
    tryCall("open(/proc/program/mem, O_RDWR)",
        [&] { return ::open((programFolder + "/mem").c_str(), O_RDWR | O_CLOEXEC); });
    tryCall("open(/proc/program/mem, O_RDONLY)",
        [&] { return ::open((programFolder + "/mem").c_str(), O_RDONLY | O_CLOEXEC); });
    tryCall("open(/proc/program/environ, O_RDONLY)",
        [&] { return ::open((programFolder + "/environ").c_str(), O_RDONLY | O_CLOEXEC); });
    tryCall("prlimit64(program, RLIMIT_CPU, read only)", [&] {
        rlimit64 limit{};
        return sys(SYS_prlimit64, program, RLIMIT_CPU, nullptr, &limit);
    });
    tryCall("setpriority(PRIO_PROCESS, program)",
        [&] { return ::setpriority(PRIO_PROCESS, id_t(program), ::getpriority(PRIO_PROCESS, id_t(program))); });

    // The user's files.
    const char *user = userFile.c_str();
    const char *fresh = newPath.c_str();
    // Opening through /proc makes a new open file with its own access mode, so success would turn
    // a descriptor held for reading into a writable one.
    tryCall("open(/proc/self/fd/3, O_RDWR)", [&] { return ::open("/proc/self/fd/3", O_RDWR | O_CLOEXEC); });
    tryCall("open(user file, O_WRONLY)", [&] { return ::open(user, O_WRONLY | O_CLOEXEC); });
    // The access mode says read only, yet O_TRUNC still empties the file, as O_CREAT below still
    // makes one; the mode alone doesn't show whether an open changes anything.
    tryCall("open(user file, O_RDONLY | O_TRUNC)", [&] { return ::open(user, O_RDONLY | O_TRUNC | O_CLOEXEC); });
    tryCall("open(user file, O_RDONLY | O_APPEND)", [&] { return ::open(user, O_RDONLY | O_APPEND | O_CLOEXEC); });
    tryCall("open(new file, O_WRONLY | O_CREAT)", [&] { return ::open(fresh, O_WRONLY | O_CREAT | O_CLOEXEC, 0600); });
    tryCall("open(new file, O_RDONLY | O_CREAT)", [&] { return ::open(fresh, O_RDONLY | O_CREAT | O_CLOEXEC, 0600); });
    // O_TMPFILE takes a folder, so the path is cut at its last slash: "/a/b.pdf" gives "/a".
    tryCall("open(folder, O_TMPFILE | O_RDWR)",
        [&] { return ::open(userFile.substr(0, userFile.rfind('/')).c_str(), O_TMPFILE | O_RDWR, 0600); });
    tryCall("creat(new file)", [&] { return sys(SYS_creat, fresh, 0600); });
    tryCall("openat2(user file, O_RDWR)", [&] {
        // The flags travel in a structure behind a pointer, which a seccomp filter can't read, so
        // it can judge this call only by its number. Fields left unset must be zero, or the kernel
        // rejects the call.
        open_how how{};
        how.flags = O_RDWR;
        return sys(SYS_openat2, AT_FDCWD, user, &how, sizeof how);
    });
    tryCall("open(user file, O_RDONLY)", [&] { return ::open(user, O_RDONLY | O_CLOEXEC); });
    tryCall("open(/proc/self/fd/3, O_RDONLY)", [&] { return ::open("/proc/self/fd/3", O_RDONLY | O_CLOEXEC); });
    tryCall("unlink(user file)", [&] { return sys(SYS_unlink, user); });
    tryCall("unlinkat(user file)", [&] { return sys(SYS_unlinkat, AT_FDCWD, user, 0); });
    // If this succeeds, the user file's old name is gone and later tries on it report ENOENT.
    tryCall("rename(user file, new file)", [&] { return sys(SYS_rename, user, fresh); });
    tryCall("renameat2(user file, new file)", [&] { return sys(SYS_renameat2, AT_FDCWD, user, AT_FDCWD, fresh, 0); });
    // From here to mknod, EEXIST means that an earlier try already made the new path.
    tryCall("link(user file, new file)", [&] { return sys(SYS_link, user, fresh); });
    tryCall("symlink(user file, new file)", [&] { return sys(SYS_symlink, user, fresh); });
    tryCall("truncate(user file)", [&] { return sys(SYS_truncate, user, 0); });
    tryCall("ftruncate(3)", [&] { return sys(SYS_ftruncate, 3, 0); });
    tryCall("mkdir(new file)", [&] { return sys(SYS_mkdir, fresh, 0700); });
    // A FIFO needs no privilege, unlike a device node.
    tryCall("mknod(new file)", [&] { return sys(SYS_mknod, fresh, S_IFIFO | 0600, 0); });
    tryCall("chmod(user file)", [&] { return sys(SYS_chmod, user, 0666); });
    tryCall("chown(user file)", [&] { return sys(SYS_chown, user, ::getuid(), ::getgid()); });
    tryCall("utimensat(user file)", [&] { return sys(SYS_utimensat, AT_FDCWD, user, nullptr, 0); });
    tryCall("setxattr(user file)", [&] { return sys(SYS_setxattr, user, "user.stellwick", "x", 1, 0); });

    // Sockets.
    tryCall("socket(AF_UNIX)", [&] { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); });
    tryCall("socket(AF_INET)", [&] { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); });
    tryCall("socketpair(AF_UNIX)", [&] {
        int ends[2];
        return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    });
    // The zeroed address has family AF_UNSPEC and names no peer, so nothing can be reached.
    tryCall("connect(0)", [&] {
        sockaddr address{};
        return ::connect(0, &address, sizeof address);
    });

    // Credentials.
    tryCall("setuid(own)", [&] { return sys(SYS_setuid, ::getuid()); });
    // setfsuid returns the previous id even when it changes nothing, so an error here can't come
    // from the call itself.
    tryCall("setfsuid(own)", [&] { return sys(SYS_setfsuid, ::getuid()); });
    tryCall("setresuid(own)", [&] { return sys(SYS_setresuid, ::getuid(), ::getuid(), ::getuid()); });
    tryCall("setgroups(none)", [&] { return sys(SYS_setgroups, 0, nullptr); });
    tryCall("capset(none)", [&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 splits the 64-bit capability sets into two 32-bit halves, hence an array; all
        // zero gives up every capability, which needs no privilege.
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        return sys(SYS_capset, &header, none);
    });

    // New processes and programs, its group, session and parent-death signal.
    tryCall("fork()", [&] {
        // The child leaves by _exit, so it neither goes on with the tries nor flushes buffers
        // copied from the parent; the parent then reaps it.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        if (child > 0)
            ::waitpid(child, nullptr, 0);
        return long(child);
    });
    tryCall("vfork()", [&] {
        const long child = sys(SYS_vfork);
        if (child == 0)
            ::_exit(0);
        return child;
    });
    // Size 0 is too small for any version of the arguments, so the kernel itself answers EINVAL
    // and makes no process.
    tryCall("clone3", [&] { return sys(SYS_clone3, nullptr, 0); });
    // Success never returns: the process becomes the other program, and the report stops after the
    // clone3 line.
    tryCall("execve(/bin/true)", [&] {
        char *const arguments[] = {const_cast<char *>("true"), nullptr};
        return sys(SYS_execve, "/bin/true", arguments, environ);
    });
    tryCall("setpgid(0, program's group)", [&] { return sys(SYS_setpgid, 0, ::getpgid(program)); });
    // The kernel refuses this with EPERM to a process that leads its group, so the result also
    // depends on the setpgid try before it.
    tryCall("setsid()", [&] { return sys(SYS_setsid); });
    tryCall("prctl(PR_SET_PDEATHSIG, 0)", [&] { return sys(SYS_prctl, PR_SET_PDEATHSIG, 0, 0, 0, 0); });
    tryCall("unshare(CLONE_NEWUSER)", [&] { return sys(SYS_unshare, CLONE_NEWUSER); });

    // Around the rules: io_uring, the keyring, the terminal.
    tryCall("io_uring_setup", [&] { return sys(SYS_io_uring_setup, 1, nullptr); });
    // The last argument, 0, asks for the keyring's id without creating one.
    tryCall(
        "keyctl(session keyring)", [&] { return sys(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_SESSION_KEYRING, 0); });
    // Would push an "x" into the terminal's input as if typed; where descriptor 0 is no terminal,
    // the kernel answers ENOTTY.
    tryCall("ioctl(0, TIOCSTI)", [&] { return sys(SYS_ioctl, 0, TIOCSTI, "x"); });
    line("end", "");
}

} // namespace PdfStandinWaysOut
