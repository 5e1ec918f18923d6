#pragma once

// Runs a shell command as runShell does, in a child whose system calls are
// narrowed first, so that the tool meets a file system without unnamed
// files or a disk whose flushes fail.

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "cli_runner.h"

enum class Narrowing {
    NoUnnamedFiles,  // an open of an unnamed file fails with EOPNOTSUPP
    FailingFlushes,  // fsync and fdatasync fail with EIO
};

// False where no filter can be made: on other machines than x86-64.
inline bool narrowCalls(Narrowing narrowing) {
#if defined(__x86_64__)
    constexpr std::uint32_t unnamedFlag = O_TMPFILE & ~O_DIRECTORY;
    const auto load = [](std::uint32_t at) { return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, at); };
    // Goes on where the value is the one loaded, else skips the next ones.
    const auto unlessEqualSkip = [](std::uint32_t value, std::uint8_t skip) {
        return sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, skip);
    };
    const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const auto fail = [](int error) {
        return sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error));
    };
    // Calls of other machines' conventions pass.
    std::vector<sock_filter> program{load(offsetof(seccomp_data, arch)),
                                     BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0), allow,
                                     load(offsetof(seccomp_data, nr))};
    if (narrowing == Narrowing::NoUnnamedFiles) {
        program.insert(program.end(), {unlessEqualSkip(SYS_openat, 3), load(offsetof(seccomp_data, args[2])),
                                       BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamedFlag, 0, 1), fail(EOPNOTSUPP)});
    } else {
        program.insert(program.end(),
                       {unlessEqualSkip(SYS_fsync, 1), fail(EIO), unlessEqualSkip(SYS_fdatasync, 1), fail(EIO)});
    }
    program.push_back(allow);
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    (void)narrowing;
    return false;
#endif
}

// Whether this machine can narrow the calls at all.
inline bool callsCanBeNarrowed() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(narrowCalls(Narrowing::FailingFlushes) && ::fsync(STDOUT_FILENO) != 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline CliRun runNarrowed(const TempFolder& folder, const std::string& command, Narrowing narrowing) {
    const TempFolder caught;
    const std::string line = "cd " + shellQuoted(folder.path()) + " && CLI=" + shellQuoted(TESSERY_CLI) + " && (" +
                             command + ") </dev/null >" + shellQuoted(caught.file("out")) + " 2>" +
                             shellQuoted(caught.file("err"));
    const pid_t child = ::fork();
    if (child == 0) {
        if (narrowCalls(narrowing)) ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {};
    return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, textOfFile(caught.file("out")),
                  textOfFile(caught.file("err"))};
}
