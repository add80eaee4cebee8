#pragma once

// What the PDF worker may still do once its document could have taken it over: PDFium is a large
// library fed with files from anywhere, and a document that exploits one of its faults runs code as
// the worker. Its only way out is meant to be its own pipes. So it signals only itself, opens no
// file for writing and changes none, reaches no other process, makes no socket, keeps its
// credentials and holds no capability, and makes no process or program. The viewer ends the worker
// by its own number and by its process group, and the program's death ends it through its
// parent-death signal: leaving the group or the session, or clearing that signal, is refused too
// (the kernel clears it on any change of credentials). Where the kernel offers Landlock, its file
// system is also cut down to what the libraries read (pdf_worker_landlock.h); the rules here hold
// without it, but for reading: where Landlock is missing, the worker reads what the user may read.
//
// Calls newer than Linux 6.1's last are refused as absent: the libraries fall back from them, and
// whether they write or reach out is unknown to these rules. So are openat2 and clone3, which keep
// their flags where a filter cannot read them: the C library falls back to openat and clone.
//
// The sanitizers' leak check clones a tracer at exit, a process sharing the worker's memory that
// attaches to each of its threads with ptrace and keeps SIGKILL as its parent-death signal. In
// sanitized builds that clone (by its exact flags) and ptrace are allowed; where Landlock confines
// the worker, ptrace reaches nothing outside it.

#include "pdf_worker/pdf_worker_landlock.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace PdfWorkerFilter {

namespace detail {

constexpr __u32 refuse = SECCOMP_RET_ERRNO | EPERM;
constexpr __u32 absent = SECCOMP_RET_ERRNO | ENOSYS;
constexpr __u32 allow = SECCOMP_RET_ALLOW;

// A filter program, each rule a block that decides its call and is jumped over by every other.
// Arguments are read by their lower halves: each one checked is an int to the kernel (a process
// number, open flags, a prctl option, a signal, an ioctl request), which ignores the upper half.
class Program
{
public:
    std::vector<sock_filter> code;

    void loadCall() { code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))); }

    void decide(long call, __u32 action)
    {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }

    // Allowed when the argument holds any of the bits or is one of the values, refused otherwise.
    void allowOnly(long call, int argument, std::initializer_list<__u32> values, __u32 bits = 0)
    {
        const auto tests = __u8(values.size() + (bits ? 1 : 0));
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, __u8(tests + 3)));
        loadArgument(argument);
        // Each test jumps past those after it and the refusal.
        __u8 left = tests;
        if (bits)
            code.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, left--, 0));
        for (const __u32 value : values)
            code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, left--, 0));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, allow));
    }

    // Refused when the argument passes the test (BPF_JSET: holds any of the bits; BPF_JEQ: is the
    // value), allowed otherwise.
    void refuseWhen(long call, int argument, __u16 test, __u32 operand)
    {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 4));
        loadArgument(argument);
        code.push_back(BPF_JUMP(BPF_JMP | test | BPF_K, operand, 0, 1));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, allow));
    }

private:
    // The lower half comes first on the little-endian machines built for.
    void loadArgument(int argument)
    {
        code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, __u32(offsetof(seccomp_data, args) + 8 * argument)));
    }
};

// Each refused whatever its arguments.
inline std::vector<long> refusedCalls()
{
    std::vector<long> calls{// Files changed, made or removed (an open for writing is judged by its flags).
        __NR_unlinkat, __NR_renameat, __NR_renameat2, __NR_truncate, __NR_ftruncate, __NR_fallocate, __NR_mkdirat,
        __NR_linkat, __NR_symlinkat, __NR_mknodat, __NR_fchmod, __NR_fchmodat, __NR_fchown, __NR_fchownat,
        __NR_utimensat, __NR_setxattr, __NR_lsetxattr, __NR_fsetxattr, __NR_removexattr, __NR_lremovexattr,
        __NR_fremovexattr, __NR_open_by_handle_at,
        // Other processes: attached to, read, written, or reached through a pidfd (a folder of /proc
        // serves as one).
        __NR_process_vm_readv, __NR_process_vm_writev, __NR_pidfd_open, __NR_pidfd_getfd, __NR_pidfd_send_signal,
        __NR_process_madvise, __NR_process_mrelease, __NR_kcmp, __NR_move_pages, __NR_migrate_pages,
        __NR_perf_event_open, __NR_tkill, __NR_setpriority, __NR_ioprio_set,
        // Sockets: a display or the session bus would let it type into windows or start programs, the
        // network would carry files away.
        __NR_socket, __NR_socketpair, __NR_connect, __NR_bind, __NR_listen, __NR_accept, __NR_accept4,
        // Credentials, and the parent-death signal the kernel clears when they change.
        __NR_setuid, __NR_setgid, __NR_setreuid, __NR_setregid, __NR_setresuid, __NR_setresgid, __NR_setfsuid,
        __NR_setfsgid, __NR_setgroups, __NR_capset,
        // Its group and session, new programs and namespaces, and what works beside these rules: io_uring
        // makes its calls where no filter sees them, keys outlive the process.
        __NR_setpgid, __NR_setsid, __NR_execve, __NR_execveat, __NR_unshare, __NR_setns, __NR_io_uring_setup,
        __NR_io_uring_enter, __NR_io_uring_register, __NR_keyctl, __NR_add_key, __NR_request_key, __NR_bpf};
#if defined(__x86_64__)
    calls.insert(calls.end(),
        {__NR_creat, __NR_unlink, __NR_rename, __NR_mkdir, __NR_rmdir, __NR_link, __NR_symlink, __NR_mknod, __NR_chmod,
            __NR_chown, __NR_lchown, __NR_utime, __NR_utimes, __NR_futimesat, __NR_fork, __NR_vfork});
#endif
#if !defined(__SANITIZE_ADDRESS__)
    calls.push_back(__NR_ptrace);
#endif
    return calls;
}

// A process that holds capabilities (a program run as root) would be kept from little by the
// rules: all are dropped. Dropping them keeps the parent-death signal, which only a gain clears.
inline void dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    ::syscall(SYS_capset, &header, none);
}

} // namespace detail

// Returns whether Landlock confines the file system as well.
inline bool confine()
{
    using namespace detail;
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    dropCapabilities();
    const bool filesConfined = PdfWorkerLandlock::confineFiles();
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr __u32 arch = AUDIT_ARCH_X86_64;
#else
    constexpr __u32 arch = AUDIT_ARCH_AARCH64;
#endif
    // Linux 6.1's last call, against which the rules were written.
    constexpr __u32 newestRuled = 450;
    const auto self = __u32(::getpid());
    Program program;
    program.code = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    program.loadCall();
#if defined(__x86_64__)
    // The x32 calls, numbered past this bit, would pass the checks below.
    program.code.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1));
    program.code.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
#endif
    program.code.push_back(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, newestRuled, 0, 1));
    program.code.push_back(BPF_STMT(BPF_RET | BPF_K, absent));
    for (const long call : refusedCalls())
        program.decide(call, refuse);
    program.decide(__NR_openat2, absent);
    program.decide(__NR_clone3, absent);
    // Signals go to the process itself and to its own threads only.
    for (const long call : {__NR_kill, __NR_tgkill, __NR_rt_sigqueueinfo, __NR_rt_tgsigqueueinfo})
        program.allowOnly(call, 0, {self});
    // Its own limits and scheduling, by its number or by none; never another process's.
    for (const long call :
        {__NR_prlimit64, __NR_sched_setaffinity, __NR_sched_setscheduler, __NR_sched_setparam, __NR_sched_setattr})
        program.allowOnly(call, 0, {0, self});
    // An open that could write, make or truncate a file. O_TRUNC truncates even a file opened only to
    // be read.
    constexpr __u32 writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
#if defined(__NR_open)
    program.refuseWhen(__NR_open, 1, BPF_JSET, writing);
#endif
    program.refuseWhen(__NR_openat, 2, BPF_JSET, writing);
    // Typing into the terminal the program was started from.
    program.refuseWhen(__NR_ioctl, 1, BPF_JEQ, TIOCSTI);
    // clone: a thread, or the leak check's tracer in sanitized builds; no other process.
#if defined(__SANITIZE_ADDRESS__)
    program.allowOnly(__NR_clone, 0, {CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_UNTRACED}, CLONE_THREAD);
#else
    program.allowOnly(__NR_clone, 0, {}, CLONE_THREAD);
#endif
    // The parent-death signal may be set again as it is, never cleared or changed.
    program.code.insert(program.code.end(),
        {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_prctl, 0, 5),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_PDEATHSIG, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SIGKILL, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, refuse),
            BPF_STMT(BPF_RET | BPF_K, allow),
        });
    program.code.push_back(BPF_STMT(BPF_RET | BPF_K, allow));
    const sock_fprog filter{static_cast<unsigned short>(program.code.size()), program.code.data()};
    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter);
#endif
    return filesConfined;
}

} // namespace PdfWorkerFilter
