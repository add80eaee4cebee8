#pragma once

// The system calls the PDF worker may no longer make once its document could have taken it over.
// The viewer ends the worker by its own number and by its process group, and the program's death
// ends it through its parent-death signal; a worker that could leave its group or session, or
// clear that signal, could outlive both. So those calls are refused, and so are new processes and
// programs (threads are not): nothing the worker started would be ended once the program died.
// clone3 keeps its flags where a filter cannot read them, so it looks absent and the C library
// falls back to clone. The sanitizers' leak check clones a tracer at exit, which keeps SIGKILL as
// its parent-death signal: sanitized builds allow new processes, and that signal may be set again.

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace PdfWorkerFilter {

inline void confine()
{
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr __u32 arch = AUDIT_ARCH_X86_64;
#else
    constexpr __u32 arch = AUDIT_ARCH_AARCH64;
#endif
    constexpr __u32 refuse = SECCOMP_RET_ERRNO | EPERM;
    constexpr __u32 allow = SECCOMP_RET_ALLOW;
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
#if defined(__x86_64__)
    // The x32 calls, numbered past this bit, would pass the checks below.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
#endif
    std::vector<long> refused{__NR_setpgid, __NR_setsid};
#if !defined(__SANITIZE_ADDRESS__)
    refused.insert(refused.end(), {__NR_execve, __NR_execveat});
#if defined(__NR_fork)
    refused.insert(refused.end(), {__NR_fork, __NR_vfork});
#endif
#endif
    for (const long call : refused) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
    }
#if !defined(__SANITIZE_ADDRESS__)
    program.insert(program.end(),
        {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            // clone: a thread, or refused. Its flags are the first argument; CLONE_THREAD lies in
            // its lower half, which comes first.
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 4),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, refuse),
            BPF_STMT(BPF_RET | BPF_K, allow),
        });
#endif
    // The nr is still loaded here. prctl's option is an int and its signal must fit one: the lower
    // halves decide.
    program.insert(program.end(),
        {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_prctl, 0, 5),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_PDEATHSIG, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SIGKILL, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, refuse),
            BPF_STMT(BPF_RET | BPF_K, allow),
        });
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter);
#endif
}

} // namespace PdfWorkerFilter
